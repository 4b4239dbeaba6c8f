/*
 * Places bands on the physical pages of one design page at a time. The band printer asks place()
 * for a position, prints there, then calls advance(), which moves the shared cursor m_y. Inside
 * place() the former may leave or enter band columns, move to the next band column or page column,
 * or start a new page. beginDesignPage must run first, since every band lookup goes through
 * m_layout. m_startingPage is set while a page's fixed bands print, so those bands never break the
 * page, never count in m_placedSinceTop, and newPage cannot recurse.
 */
#include "report/prepare/TRMPageFormer.h"

#include "report/expressions/TRMEvaluator.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/prepare/TRMBandPrinter.h"
#include "report/prepare/TRMDesignPageLayout.h"
#include "report/prepare/TRMPrepareContext.h"

#include <algorithm>

namespace kestrane::report {

namespace {

bool isColumnBand(const TRMBandInfo& b) {
    // A data band with more than one column flows through band columns; every other band takes one
    // position per print.
    return b.isData() && b.band->Columns() > 1;
}

// PrintColFirst: records fill a row across the columns, then the next row.
bool across(const TRMBandInfo& b) {
    return b.band->bandFlag(flBandPrintColFirst);
}

// Bands that span the page rather than flow in page columns.
bool inPageColumns(const TRMBandInfo& b) {
    switch (b.kind()) {
    case btOverlay:
    case btPageHeader:
    case btPageFooter:
    case btReportTitle:
    case btReportSummary:
    case btNone:
        return false;
    default:
        return true;
    }
}

} // namespace

TRMPageFormer::TRMPageFormer(TRMPrepareContext& ctx)
    : m_ctx(ctx), m_printer(std::make_unique<TRMBandPrinter>(ctx, *this)) {}

TRMPageFormer::~TRMPageFormer() = default;

TRMBandInfo* TRMPageFormer::band(int kind) const {
    return m_layout->band(kind);
}

int TRMPageFormer::bandHeight(int kind) const {
    const TRMBandInfo* b = band(kind);
    return b ? b->band->Height : 0;
}

// --- one design page ---------------------------------------------------------------------

void TRMPageFormer::beginDesignPage(TRMDesignPageLayout& layout, bool continuePrevious) {
    m_layout = &layout;
    m_geo = TRMPageGeometry::of(layout.page);
    m_summaryPrinting = false;
    m_columnBand = nullptr;
    m_runs.clear();
    m_pageColumn = 0;
    // Continuing keeps the current page and m_y, and page columns start from that position. The
    // bottom limit is recomputed because this design page's page footer may have another height.
    if (continuePrevious && m_ctx.sink.pageCount() > 0) {
        m_firstPageOfDesign = m_ctx.sink.currentPage();
        m_pageColumnTop = m_y;
        setBottomLimit();
        return;
    }
    // Set while the overlay and the views in no band print, so their placement never breaks the
    // new page.
    m_startingPage = true;
    addPhysicalPage();
    m_firstPageOfDesign = m_ctx.sink.currentPage();
    m_y = m_geo.top;
    printOverlay();
    m_printer->printAt(layout.noBand(), 0);
    m_startingPage = false;
    pageReady();
}

void TRMPageFormer::printOpening() {
    // If the title broke the page, newPage has already printed the page header and column header,
    // so they are not printed again.
    const int breaks = m_breaks;
    if (TRMBandInfo* title = band(btReportTitle))
        m_printer->print(*title);
    if (m_breaks != breaks)
        return;
    TRMBandInfo* header = band(btPageHeader);
    if (header && header->band->bandFlag(flBandOnFirstPage))
        m_printer->print(*header);
    if (TRMBandInfo* columnHeader = band(btColumnHeader))
        m_printer->print(*columnHeader);
}

void TRMPageFormer::printClosing() {
    closeColumns();
    if (TRMBandInfo* columnFooter = band(btColumnFooter))
        m_printer->print(*columnFooter);
    // While set, fits() reserves no room for the column footer and newPage does not print it.
    m_summaryPrinting = true;
    if (TRMBandInfo* summary = band(btReportSummary))
        m_printer->print(*summary);
    m_summaryPrinting = false;
}

void TRMPageFormer::endDesignPage() {
    closeColumns();
    const TRMBandInfo* footer = band(btPageFooter);
    if (!footer)
        return;
    // Sink page indexes start at 0 (state.page is index + 1), so index 0 is the report's first
    // page.
    const bool firstPage = m_ctx.sink.currentPage() == 0;
    if (footer->band->bandFlag(flBandOnLastPage) ||
        (firstPage && footer->band->bandFlag(flBandOnFirstPage)))
        printFooters();
}

// --- pages -------------------------------------------------------------------------------

void TRMPageFormer::addPhysicalPage() {
    // The 1-based number of the page about to be added.
    m_ctx.reportPage(m_ctx.sink.pageCount() + 1);
    m_ctx.sink.addPage(m_layout->page, m_layout->index);
    m_ctx.state.page = m_ctx.sink.pageCount();
    m_pageColumn = 0;
    setBottomLimit();
    if (m_ctx.report.OnBeginPage)
        m_ctx.report.OnBeginPage(m_ctx.state.page);
}

void TRMPageFormer::setBottomLimit() {
    // Example: printable bottom 1000 and a page footer 60 high give a limit of 940; without a page
    // footer the limit is 1000.
    m_bottomLimit = clampToInt(qint64(m_geo.bottom) - bandHeight(btPageFooter));
    m_ctx.state.pageBottom = m_bottomLimit;
    m_ctx.state.pageWidth = m_geo.right;
}

void TRMPageFormer::pageReady() {
    m_placedSinceTop = 0;
    m_pageColumnTop = m_y;
    m_ctx.state.curY = m_y;
}

void TRMPageFormer::printOverlay() {
    if (TRMBandInfo* overlay = band(btOverlay))
        m_printer->printAt(*overlay, overlay->band->Top);
}

void TRMPageFormer::printPageHeaders() {
    if (TRMBandInfo* header = band(btPageHeader))
        m_printer->print(*header);
    if (TRMBandInfo* columnHeader = band(btColumnHeader))
        m_printer->print(*columnHeader);
}

void TRMPageFormer::printFooters() {
    TRMBandInfo* footer = band(btPageFooter);
    if (!footer)
        return;
    const bool onFirstPage = footer->band->bandFlag(flBandOnFirstPage);
    // Footers print with the starting flag set, so they never cause a break; the caller's value is
    // put back at the end.
    const bool starting = std::exchange(m_startingPage, true);
    const int current = m_ctx.sink.currentPage();
    // Each page of this design page gets its footer once, at the bottom of that page, by pointing
    // the sink at it. The report's first page is skipped without OnFirstPage. Afterwards the sink
    // points at the current page again.
    for (int k = m_firstPageOfDesign; k <= current; ++k) {
        if (m_ctx.sink.hasFooter(k) || (k == 0 && !onFirstPage))
            continue;
        m_ctx.sink.markFooter(k);
        m_ctx.sink.setTarget(k);
        m_ctx.state.page = k + 1;
        m_printer->printAt(*footer, m_geo.bottom - footer->band->Height);
    }
    m_ctx.sink.setTarget(current);
    m_ctx.state.page = current + 1;
    m_startingPage = starting;
}

void TRMPageFormer::newPage(TRMBandInfo* cause) {
    if (m_startingPage)
        return; // the bands of a page being started never break it again
    // Columns close before anything else prints, so m_y sits below the tallest column.
    closeColumns();
    ++m_breaks;
    m_startingPage = true;
    if (TRMBandInfo* columnFooter = band(btColumnFooter); columnFooter && !m_summaryPrinting)
        m_printer->print(*columnFooter);
    printFooters();
    addPhysicalPage();
    printOverlay();
    m_y = m_geo.top;
    printPageHeaders();
    restartCounters();
    for (int level = 0; level < TRMDesignPageLayout::kLevels; ++level)
        for (const TRMBandInfo* data : m_layout->dataBands(level))
            TRMViewWriter::forgetSuppressed(*data);
    // Runs while m_startingPage is still set, so repeated headers cannot break the fresh page.
    repeatHeaders(cause);
    m_startingPage = false;
    pageReady();
}

void TRMPageFormer::restartCounters() {
    for (TRMBandInfo& b : m_layout->bands()) {
        b.linesOnPage = 0;
        b.column = 1;
    }
}

void TRMPageFormer::repeatHeaders(const TRMBandInfo* cause) {
    // Runs are walked outermost first. The cause itself is not repeated. A run's groups stop at
    // the causing group, or at the group whose footer is the cause, and the walk ends after the
    // cause's own data run. A group whose header is still pending is skipped, since that header
    // prints with the group's first record.
    const TRMBandInfo* causeData = cause ? cause->data : nullptr;
    for (TRMBandInfo* run : m_runs) {
        TRMBandInfo* header = run->header;
        if (header && header != cause && header->band->bandFlag(flBandRepeatHeader))
            m_printer->print(*header);
        for (TRMBandInfo* group : run->groups) {
            if (group == cause || (cause && group->footer == cause))
                break;
            if (group->groupOpen && !group->headerPending &&
                group->band->bandFlag(flBandRepeatHeader))
                m_printer->print(*group);
        }
        if (run == causeData)
            break;
    }
}

// --- the page-fit rule -------------------------------------------------------------------

TRMBandPlacement TRMPageFormer::place(TRMBandInfo& band, int height) {
    // While a page starts, no break or column change happens; the band goes where m_y stands.
    if (!m_startingPage) {
        if (&band != m_columnBand)
            closeColumns();
        if (isColumnBand(band))
            enterColumns(band);
        // In an across row only the first cell may break; later cells share its top.
        const bool rowGoesOn = m_columnBand == &band && across(band) && band.column > 1;
        if (!rowGoesOn && needsBreak(band, height))
            breakFor(band);
    }
    TRMBandPlacement at;
    at.x = xOffset(band);
    at.y = m_y;
    at.height = height;
    at.pageLeft = m_geo.left;
    at.pageWidth = m_geo.printableWidth();
    // A column footer is cut only at the printable bottom, so it may use the page footer's room;
    // other bands are cut at the bottom limit.
    const int limit = band.kind() == btColumnFooter ? m_geo.bottom : m_bottomLimit;
    if (qint64(m_y) + height > limit)
        at.cutAt = limit;
    return at;
}

void TRMPageFormer::advance(TRMBandInfo& band, const TRMBandPlacement& at) {
    // Example: y 900, height 100, cutAt 940 give 40 printed and a bottom of 940.
    const qint64 printed = std::clamp<qint64>(qint64(at.cutAt) - at.y, 0, std::max(at.height, 0));
    const int bottom = clampToInt(at.y + printed);
    ++band.linesOnPage;
    if (!m_startingPage)
        ++m_placedSinceTop;
    // Across: cells share the row top until the last column, then the next row starts below the
    // tallest cell. Down: m_y moves below the cell in its own column.
    if (m_columnBand == &band) {
        m_columnBottom = std::max(m_columnBottom, bottom);
        if (across(band) && band.column < band.band->Columns()) {
            ++band.column; // the row goes on at the same top
        } else if (across(band)) {
            band.column = 1;
            m_y = band.columnTop = m_columnBottom;
        } else {
            m_y = bottom;
        }
    } else {
        m_y = bottom;
    }
    m_ctx.state.curY = m_y;
}

bool TRMPageFormer::fits(qint64 height) const {
    // Example: y 800, column footer 40, limit 940: a band 100 high fits, one 101 high does not.
    const qint64 reserve = m_summaryPrinting ? 0 : bandHeight(btColumnFooter);
    return m_y + reserve + height <= m_bottomLimit;
}

bool TRMPageFormer::needsBreak(const TRMBandInfo& band, int height) const {
    if (band.kind() == btColumnFooter)
        return false;
    // Nothing placed on this page or column yet: a break would give the same room again.
    if (!fits(height))
        return m_placedSinceTop > 0;
    return linesPassed(band);
}

bool TRMPageFormer::linesPassed(const TRMBandInfo& band) const {
    const TRMBandView* b = band.band;
    // Lines are counted here only for NewColumnAfter 1; LinesPerPage 0 or less never breaks.
    if (b->LinesPerPage <= 0 || b->NewColumnAfter != 1)
        return false;
    // Example: LinesPerPage 10 and PrintColFirst with 3 columns break after 30 prints.
    const int perPage = b->LinesPerPage * (isColumnBand(band) && across(band) ? b->Columns() : 1);
    return band.linesOnPage >= perPage;
}

void TRMPageFormer::breakFor(TRMBandInfo& band) {
    // A down-filling band with columns left moves right on the same page.
    if (m_columnBand == &band && !across(band) && band.column < band.band->Columns()) {
        nextBandColumn(band);
        return;
    }
    if (m_layout->page.Columns > 1 && m_pageColumn + 1 < m_layout->page.Columns &&
        inPageColumns(band)) {
        nextPageColumn();
    } else {
        newPage(&band);
        if (band.isData() && band.band->bandFlag(flBandPrintAtDesignPos))
            m_y = std::max(m_y, band.band->Top);
    }
    // After a page-column or page break, closeColumns has cleared the column band, so the band
    // starts at column 1 at the new position.
    if (isColumnBand(band))
        enterColumns(band);
}

void TRMPageFormer::newColumn(TRMBandInfo& band) {
    if (!m_startingPage)
        breakFor(band);
}

// --- columns -----------------------------------------------------------------------------

void TRMPageFormer::nextBandColumn(TRMBandInfo& band) {
    ++m_breaks;
    // linesOnPage restarts so LinesPerPage counts per column.
    ++band.column;
    band.linesOnPage = 0;
    m_y = band.columnTop;
    m_placedSinceTop = 0;
}

void TRMPageFormer::nextPageColumn() {
    closeColumns();
    ++m_breaks;
    ++m_pageColumn;
    restartCounters();
    // Each page column starts where the first one did, set by pageReady or by a continued design
    // page.
    m_y = m_pageColumnTop;
    m_placedSinceTop = 0;
}

void TRMPageFormer::enterColumns(TRMBandInfo& band) {
    if (m_columnBand == &band)
        return;
    m_columnBand = &band;
    band.column = 1;
    band.columnTop = m_y;
    m_columnBottom = m_y;
}

void TRMPageFormer::closeColumns() {
    if (!m_columnBand)
        return;
    // Without this, the next band could overlap a column taller than the last one printed.
    m_y = std::max(m_y, m_columnBottom);
    m_columnBand->column = 1;
    m_columnBand = nullptr;
}

int TRMPageFormer::xOffset(const TRMBandInfo& band) const {
    qint64 x = pageColumnOffset(band);
    if (m_columnBand == &band)
        x += (qint64(band.band->ColumnWidth) + band.band->ColumnGap) * (band.column - 1);
    return clampToInt(x);
}

int TRMPageFormer::pageColumnOffset(const TRMBandInfo& band) const {
    const int n = m_layout->page.Columns;
    // Page-spanning bands and the first page column take no offset.
    if (n <= 1 || m_pageColumn == 0 || !inPageColumns(band))
        return 0;
    const qint64 gap = TRMPageGeometry::toPixels(m_layout->page.ColumnGap);
    // Example: printable width 1000, gap 20, 3 columns: (1000 − 40) / 3 = 320, so page column 2
    // (the third) starts at 2 × 340 = 680.
    const qint64 width = (m_geo.printableWidth() - gap * (n - 1)) / n;
    return clampToInt(m_pageColumn * (width + gap));
}

} // namespace kestrane::report
