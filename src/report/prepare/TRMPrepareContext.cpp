/*
 * Shared pass state. Progress reporting turns a false answer from any hook into a cancel, and the
 * between-band check asks the cancel hook. Expression evaluation runs through the guard, so an
 * error names the view being computed.
 */
#include "report/prepare/TRMPrepareContext.h"

#include "report/expressions/TRMEvaluator.h"
#include "report/expressions/TRMParser.h"
#include "report/model/TRMReportDesign.h"
#include "report/model/TRMView.h"

namespace kestrane::report {

// The sink keeps views only in the final pass, so the counting pass records pages alone.
// aggregates is declared last and so is built after the other members, receiving this context.
TRMPrepareContext::TRMPrepareContext(TRMReportDesign& r, const TRMPrepareHooks& h, bool counting)
    : report(r), hooks(h), evaluator(r.evaluator()), state(r.evaluator().state),
      countingPass(counting), sink(*r.EMFPages(), !counting), aggregates(*this) {}

void TRMPrepareContext::cancel() {
    // A cancel also stops, so stopped() is true both after the user's cancel and after StopReport.
    m_cancelled = true;
    m_stopped = true;
}

void TRMPrepareContext::reportPage(int pageNo) {
    if (report.OnProgress)
        report.OnProgress(pageNo);
    const QString text =
        (countingPass ? QStringLiteral("进行第一次处理:") : QStringLiteral("正在处理页:")) +
        QString::number(pageNo);
    // Both hooks are always asked, even when the first says no, because pageStarted is called
    // before go is tested.
    bool go = !hooks.progress || hooks.progress(text);
    go = (!hooks.pageStarted || hooks.pageStarted(pageNo, countingPass)) && go;
    if (!go)
        cancel();
}

bool TRMPrepareContext::keepGoing() {
    // Once stopped, the hook is no longer asked and the answer stays false.
    if (!m_stopped && hooks.keepGoing && !hooks.keepGoing())
        cancel();
    return !m_stopped;
}

QVariant TRMPrepareContext::evaluate(const QString& text) {
    QVariant value;
    // The guard keeps the view already set as current, so an error in a nested evaluation names
    // the same view.
    guarded(view, [&] { value = evaluator.evaluate(text); });
    return value;
}

bool TRMPrepareContext::isTrue(const QString& text) {
    return TRMParser::truth(evaluate(text));
}

void TRMPrepareContext::fail(const Error& error, const TRMView* about) const {
    throw TRMPrepareFailure(TRMEvaluator::composePrepareError(
        error.message(), report.objectName(), about != nullptr,
        about ? about->objectName() : QString(), about ? about->Memo : QStringList()));
}

void TRMPrepareContext::useDataset(kestrane::Dataset* dataset) {
    report.DefaultDataset = dataset;
}

} // namespace kestrane::report
