/*
 * Prints bands for the page former. print and printBlank take the flowing path: begin fires the
 * band events and may veto, and heightOf measures the stretched views. The former then places the
 * band, which may start a new page or column. The aggregates take the record, the writer emits the
 * views, and the former advances. Last, end fires OnEndBand, prints the child band and acts on
 * page or column requests. printAt skips placement and advancing. bindState points evaluation at
 * the band's dataset and line counters.
 */
#include "report/prepare/TRMBandPrinter.h"

#include "report/expressions/TRMEvaluator.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMDataBinding.h"
#include "report/model/TRMReportDesign.h"
#include "report/prepare/TRMBandInfo.h"
#include "report/prepare/TRMDefaultMeasure.h"
#include "report/prepare/TRMDesignPageLayout.h"
#include "report/prepare/TRMPageFormer.h"
#include "report/prepare/TRMPrepareContext.h"

namespace kestrane::report {

namespace {
// Child bands may name each other; a chain longer than this is a loop.
constexpr int kMaxChildDepth = 16;
} // namespace

TRMBandPrinter::TRMBandPrinter(TRMPrepareContext& ctx, TRMPageFormer& former)
    : m_ctx(ctx), m_former(former), m_writer(ctx) {}

bool TRMBandPrinter::print(TRMBandInfo& band) {
    return printFlowing(band, false);
}

bool TRMBandPrinter::printBlank(TRMBandInfo& band) {
    return printFlowing(band, true);
}

bool TRMBandPrinter::printFlowing(TRMBandInfo& band, bool blank) {
    if (!begin(band))
        return false;
    const int height = heightOf(band, blank);
    TRMBandPlacement at = m_former.place(band, height);
    at.blank = blank;
    // A new page may have printed other bands: this band's state is set again.
    bindState(band);
    m_ctx.state.curY = at.y;
    // Only real records of a data band feed the aggregates; blank copies, headers and footers do
    // not.
    if (band.isData() && !blank)
        m_ctx.aggregates.recordPrinted(band.band);
    m_writer.writeBand(band, at);
    m_former.advance(band, at);
    end(band);
    return true;
}

void TRMBandPrinter::printAt(TRMBandInfo& band, int y) {
    // Views that lie in no band have no band object, so they skip the events and get height 0.
    if (band.band && !begin(band))
        return;
    TRMBandPlacement at;
    at.y = y;
    at.height = band.band ? heightOf(band, false) : 0;
    at.pageLeft = m_former.geometry().left;
    at.pageWidth = m_former.geometry().printableWidth();
    bindState(band);
    m_writer.writeBand(band, at);
    // Fixed bands fire OnEndBand but print no child band and take no page or column request.
    if (band.band && m_ctx.report.OnEndBand)
        m_ctx.report.OnEndBand(band.band);
}

bool TRMBandPrinter::begin(TRMBandInfo& band) {
    // keepGoing is checked before any event fires, so a stopped preparation prints nothing more.
    if (!m_ctx.keepGoing())
        return false;
    TRMBandView* b = band.band;
    if (m_ctx.report.OnBeginBand)
        m_ctx.report.OnBeginBand(b);
    bool printBand = true;
    if (m_ctx.report.OnBeforePrintBand)
        m_ctx.report.OnBeforePrintBand(b, printBand);
    if (printBand && b->Visible) {
        bindState(band);
        return true;
    }
    // A vetoed or invisible band still hands over to its child band when
    // flBandPrintChildIfInvisible is set.
    if (b->bandFlag(flBandPrintChildIfInvisible))
        printChild(band);
    return false;
}

void TRMBandPrinter::end(TRMBandInfo& band) {
    if (m_ctx.report.OnEndBand)
        m_ctx.report.OnEndBand(band.band);
    printChild(band);
    takeRequests(band);
}

void TRMBandPrinter::bindState(const TRMBandInfo& band) {
    // A band with no data band evaluates against the first master's dataset. Line counters are set
    // only for bands tied to a data band.
    const TRMBandInfo* data = band.data ? band.data : m_former.layout().firstMaster();
    m_ctx.useDataset(data ? TRMDataBinding::datasetOf(data->adapter) : nullptr);
    if (band.data) {
        m_ctx.state.line = band.data->line;
        m_ctx.state.lineThrough = band.data->lineThrough;
    }
    m_ctx.state.curY = m_former.y();
}

void TRMBandPrinter::printChild(TRMBandInfo& band) {
    const QString name = band.band ? band.band->ChildBand.trimmed() : QString();
    // The depth limit ends chains of child bands that name each other, such as A to B to A, after
    // 16 nested prints.
    if (name.isEmpty() || m_childDepth >= kMaxChildDepth)
        return;
    TRMBandInfo* child = m_former.layout().bandNamed(name);
    // A name that is unknown, or that names a band other than a child band, is ignored.
    if (!child || child->kind() != btChild)
        return;
    ++m_childDepth;
    print(*child);
    --m_childDepth;
}

void TRMBandPrinter::takeRequests(TRMBandInfo& band) {
    // While the former is starting a page, requests stay pending for a later band's end.
    if (m_former.startingPage())
        return;
    // std::exchange clears each request as it is taken, so one request yields one new page or
    // column.
    if (std::exchange(m_ctx.newPageRequested, false))
        m_former.newPage(&band);
    if (std::exchange(m_ctx.newColumnRequested, false))
        m_former.newColumn(band);
}

int TRMBandPrinter::heightOf(TRMBandInfo& band, bool blank) {
    const TRMBandView* b = band.band;
    if (!b)
        return 0;
    int height = b->Height;
    // A band that is not Stretched keeps its design height, even if views inside it are stretched.
    if (!b->Stretched())
        return height;
    for (TRMViewInfo& info : band.views) {
        if (!info.view->Stretched() || !info.view->Visible)
            continue;
        m_writer.computeText(info, blank);
        // A stretched view never shrinks below its design height. For example, dy 20, design
        // height 30 and measured 50 make the band at least 70 tall.
        info.measured = std::max(info.view->Height, measure(info));
        height = std::max(height, clampToInt(qint64(info.dy) + info.measured));
    }
    return height;
}

int TRMBandPrinter::measure(const TRMViewInfo& info) const {
    const TRMView& v = *info.view;
    // When a measureHeight hook is set, it replaces the default measure.
    return m_ctx.hooks.measureHeight ? m_ctx.hooks.measureHeight(v, v.Width)
                                     : TRMDefaultMeasure::height(v, v.Width);
}

} // namespace kestrane::report
