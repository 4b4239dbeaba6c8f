/*
 * Runs a whole preparation. A process-wide flag refuses nested runs, and a scope object resets the
 * evaluator's state and, on every exit, restores the report's default dataset and current view.
 * The design is snapshotted before alignment and restored afterwards. formPages drives the
 * optional counting pass and the final pass, each with a fresh context; finish deletes the pages
 * unless the status is Prepared, and otherwise may apply page-per-page order.
 */
#include "report/prepare/TRMPreparer.h"

#include "report/expressions/TRMEvaluator.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMReportDesign.h"
#include "report/prepare/TRMBandAlignment.h"
#include "report/prepare/TRMDesignSnapshot.h"
#include "report/prepare/TRMPagePerPageOrder.h"
#include "report/prepare/TRMPrepareContext.h"
#include "report/prepare/TRMReportFormer.h"

namespace kestrane::report {

namespace {

// One flag for every report: while it is set, prepare returns Failed with textBusy().
bool s_preparing = false;

// The preparation's marks on the report, taken off however it ends: the running flag, the
// dataset of unqualified field references, the view being computed, and the built-ins'
// state (which keeps the date and time of the preparation).
class PreparingScope {
public:
    explicit PreparingScope(TRMReportDesign& report)
        : m_report(report), m_dataset(report.DefaultDataset) {
        s_preparing = true;
        TRMPrepareState& state = report.evaluator().state;
        // The state is reset before the start time is set, so every expression in both passes
        // reads the same start time.
        state = TRMPrepareState();
        state.started = QDateTime::currentDateTime();
    }
    ~PreparingScope() {
        TRMPrepareState& state = m_report.evaluator().state;
        // The start time survives the reset at the end, while the rest of the state returns to its
        // defaults.
        const QDateTime started = state.started;
        state = TRMPrepareState();
        state.started = started;
        // The QPointer reads null if the saved dataset was deleted during the preparation.
        m_report.DefaultDataset = m_dataset;
        m_report.setCurrentView(nullptr);
        s_preparing = false;
    }
    PreparingScope(const PreparingScope&) = delete;
    PreparingScope& operator=(const PreparingScope&) = delete;

private:
    TRMReportDesign& m_report;
    QPointer<kestrane::Dataset> m_dataset;
};

} // namespace

QString TRMPreparer::progressCaption(const TRMReportDesign& report) {
    const QString title = report.Title();
    return QStringLiteral("正在准备报表") + (title.isEmpty() ? QString() : u" - " + title);
}

TRMPrepareResult TRMPreparer::prepare(TRMReportDesign& report, const TRMPrepareHooks& hooks) {
    if (s_preparing)
        return {TRMPrepareResult::Failed, textBusy()};
    PreparingScope scope(report);
    report.LocalVariables.Clear();
    // The printer belongs to the printing layer: pages take the paper of their design page.
    TRMDesignSnapshot snapshot(report);
    TRMBandAlignment::alignDesign(report);
    TRMPrepareResult result;
    try {
        result.status = formPages(report, hooks);
    } catch (const TRMPrepareFailure& failure) {
        result = {TRMPrepareResult::Failed, failure.message()};
    } catch (...) {
        snapshot.restore();
        report.EMFPages()->Clear();
        throw;
    }
    snapshot.restore();
    finish(report, result);
    return result;
}

TRMPrepareResult::Status TRMPreparer::formPages(TRMReportDesign& report,
                                                const TRMPrepareHooks& hooks) {
    report.EMFPages()->Clear();
    // The caption is shown once, and a false answer cancels before OnBeginDoc runs.
    if (hooks.progress && !hooks.progress(progressCaption(report)))
        return TRMPrepareResult::Cancelled;
    if (report.OnBeginDoc)
        report.OnBeginDoc();
    int totalPages = 0;
    if (report.DoublePass) {
        // The pages counted here become [TotalPages#] for the final pass: 12 counted pages give
        // totalPages 12, and those pages are cleared before the final pass forms them again.
        if (!runPass(report, hooks, true, 0))
            return TRMPrepareResult::Cancelled;
        totalPages = report.EMFPages()->Count();
        report.EMFPages()->Clear();
    }
    // A cancel in either pass returns at once, so OnEndDoc is not called.
    if (!runPass(report, hooks, false, totalPages))
        return TRMPrepareResult::Cancelled;
    if (report.OnEndDoc)
        report.OnEndDoc();
    // A pass ended by StopReport is not cancelled, so the pages it made count toward Prepared.
    return report.EMFPages()->Count() > 0 ? TRMPrepareResult::Prepared : TRMPrepareResult::NoPages;
}

bool TRMPreparer::runPass(TRMReportDesign& report, const TRMPrepareHooks& hooks, bool counting,
                          int totalPages) {
    TRMPrepareState& state = report.evaluator().state;
    // Page numbering restarts at 1 in each pass.
    state.finalPass = !counting;
    state.totalPages = totalPages;
    state.page = 1;
    TRMPrepareContext ctx(report, hooks, counting);
    // Without OnEndPage the sink reports no closed pages.
    if (report.OnEndPage)
        ctx.sink.onPageClosed = report.OnEndPage;
    TRMReportFormer(ctx).run();
    // Only a cancel fails the pass; StopReport ends forming but keeps the pages.
    return !ctx.cancelled();
}

void TRMPreparer::finish(TRMReportDesign& report, TRMPrepareResult& result) {
    TRMEMFPages& pages = *report.EMFPages();
    if (result.status != TRMPrepareResult::Prepared) {
        pages.Clear();
        return;
    }
    // pageCount() counts design pages, so when all prepared pages come from one design index the
    // reorder leaves their order unchanged.
    if (report.PrintPagePerPage && pages.Count() > 0 && report.pageCount() >= 2)
        TRMPagePerPageOrder::apply(pages);
}

} // namespace kestrane::report
