/*
 * Drives one pass. It installs the evaluator's aggregate and control hooks for the pass's duration
 * and repeats the report once per record of the report dataset when ReportType is rtMultiple. Each
 * repetition binds the report pages and forms each visible, non-subreport report page through the
 * page former. Expression calls such as NewPage, NewColumn, StopReport and ShowBand arrive in
 * control, which sets flags on the shared context or prints a named band at once. The sink is
 * finished after all repetitions, which closes the last page.
 */
#include "report/prepare/TRMReportFormer.h"

#include "report/expressions/TRMEvaluator.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMDataBinding.h"
#include "report/model/TRMDataset.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/prepare/TRMAdapterRun.h"
#include "report/prepare/TRMBandPrinter.h"
#include "report/prepare/TRMDataLoop.h"
#include "report/prepare/TRMDesignPageLayout.h"
#include "report/prepare/TRMManualBuilder.h"
#include "report/prepare/TRMPrepareContext.h"

namespace kestrane::report {

namespace {

// ShowBand may be called from the band it shows; deeper than this is a loop.
constexpr int kMaxShowBandDepth = 4;

// The evaluator's preparation hooks for the time of a pass.
class EvaluatorHooks {
public:
    // std::exchange installs the new hooks and keeps the evaluator's old ones, which the
    // destructor puts back, so a pass that throws still leaves the evaluator's hooks as they were.
    EvaluatorHooks(TRMEvaluator& ev, TRMEvaluator::FunctionHook aggregate,
                   TRMEvaluator::FunctionHook control)
        : m_ev(ev), m_aggregate(std::exchange(ev.aggregate, std::move(aggregate))),
          m_control(std::exchange(ev.preparationControl, std::move(control))) {}
    ~EvaluatorHooks() {
        m_ev.aggregate = std::move(m_aggregate);
        m_ev.preparationControl = std::move(m_control);
    }
    EvaluatorHooks(const EvaluatorHooks&) = delete;
    EvaluatorHooks& operator=(const EvaluatorHooks&) = delete;

private:
    TRMEvaluator& m_ev;
    TRMEvaluator::FunctionHook m_aggregate;
    TRMEvaluator::FunctionHook m_control;
};

} // namespace

TRMReportFormer::TRMReportFormer(TRMPrepareContext& ctx) : m_ctx(ctx), m_former(ctx) {}

void TRMReportFormer::run() {
    EvaluatorHooks hooks(
        m_ctx.evaluator,
        [this](const QString& n, TRMFunctionArgs& a, QVariant& r) {
            // Aggregate functions are answered by the aggregates of this pass's context.
            return m_ctx.aggregates.call(n, a, r);
        },
        [this](const QString& n, TRMFunctionArgs& a, QVariant& r) { return control(n, a, r); });
    TRMDataset* dataset =
        m_ctx.report.ReportType == rtMultiple ? m_ctx.report.Dataset.data() : nullptr;
    if (!dataset) {
        formOnce();
    } else {
        // The adapter run is held for the whole loop; keepGoing is asked before each record, so a
        // cancel ends the loop before the next repetition starts.
        TRMAdapterRun run(*dataset, nullptr);
        for (; !dataset->Eof() && m_ctx.keepGoing(); dataset->Next())
            formOnce();
    }
    // Also runs after a stop or cancel, so the last page is closed and reported even when forming
    // ended early.
    m_ctx.sink.finish();
}

void TRMReportFormer::formOnce() {
    // Binding is repeated for each repetition, so each record of the report dataset rebinds the
    // pages.
    bindPages();
    // A StopReport or cancel during one design page also skips the design pages after it.
    for (int i = 0; i < m_ctx.report.pageCount() && !m_ctx.stopped(); ++i) {
        TRMPage& page = *m_ctx.report.page(i);
        if (page.Type == ptReport && page.Visible && !page.IsSubReportPage)
            formDesignPage(page, i);
    }
}

void TRMReportFormer::bindPages() {
    for (TRMPage* page : m_ctx.report.pages())
        if (page->Type == ptReport)
            m_ctx.guarded(nullptr, [&] { TRMDataBinding::bindPage(m_ctx.report, *page); });
}

void TRMReportFormer::formDesignPage(TRMPage& page, int index) {
    TRMDesignPageLayout layout(page, index);
    // A skipped design page starts no page and prints none of its bands.
    if (skippedAsEmpty(layout))
        return;
    m_layout = &layout;
    m_ctx.aggregates.beginDesignPage(layout);
    // PrintToPrevPage continues on the last page only when one exists, so the first design page
    // formed starts a new page.
    m_former.beginDesignPage(layout, page.PrintToPrevPage && m_ctx.sink.pageCount() > 0);
    m_former.printOpening();
    formData(layout);
    // Cleared so that a ShowBand outside a design page finds no band.
    m_layout = nullptr;
}

bool TRMReportFormer::skippedAsEmpty(TRMDesignPageLayout& layout) const {
    const TRMBandInfo* master = layout.firstMaster();
    // A page without a master band, or whose master has no adapter, is never skipped, and
    // PrintIfEmpty keeps every page.
    if (!master || !master->band->Adapter || m_ctx.report.PrintIfEmpty)
        return false;
    return !TRMAdapterRun::hasRecords(*master->adapter, master->band);
}

void TRMReportFormer::formData(TRMDesignPageLayout& layout) {
    // The report's handler does the forming; the closing bands and endDesignPage are not called on
    // this path.
    if (m_ctx.report.OnManualBuild) {
        TRMManualBuilder builder(m_former, layout);
        m_ctx.report.OnManualBuild(builder);
        return;
    }
    TRMDataLoop(m_ctx, m_former, layout).run();
    m_former.printClosing();
    m_former.endDesignPage();
}

bool TRMReportFormer::control(const QString& name, TRMFunctionArgs& args, QVariant& result) {
    // Names are matched without regard to case: newpage and NewPage both set the flag.
    const QString n = name.toUpper();
    if (n == u"NEWPAGE")
        m_ctx.newPageRequested = true;
    else if (n == u"NEWCOLUMN")
        m_ctx.newColumnRequested = true;
    else if (n == u"STOPREPORT")
        m_ctx.stopReport();
    else if (n == u"SHOWBAND")
        showBand(args.value(0).toString().isEmpty() ? args.text(0) : args.value(0).toString());
    // "Progress" changes nothing in the pages: the progress hooks report every page anyway.
    result = QVariant();
    return true;
}

void TRMReportFormer::showBand(const QString& name) {
    TRMBandInfo* band = m_layout ? m_layout->bandNamed(name) : nullptr;
    // An unknown name, or a depth of 4, does nothing: a band that shows itself prints at most 4
    // times nested.
    if (!band || m_showBandDepth >= kMaxShowBandDepth)
        return;
    ++m_showBandDepth;
    // The band prints at once, in the middle of whichever band's expression called ShowBand.
    m_former.printer().print(*band);
    --m_showBandDepth;
}

} // namespace kestrane::report
