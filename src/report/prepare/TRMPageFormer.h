#pragma once
// The physical pages of a design page: where the next band goes and when a new column or
// page starts.
//
// Page-fit rule. The bottom limit of a page is the bottom of its printable area minus the
// height of the design page's page footer. A band of height h at position y needs a break
// when y + (column footer height, not reserved while the summary prints) + h exceeds the
// bottom limit, or when its LinesPerPage is not 0, its NewColumnAfter is 1 and it has been
// printed LinesPerPage times on this page (× Columns when PrintColFirst is set). The column
// footer never causes a break. On a break a multi-column data band printing down its columns
// (PrintColFirst off) moves to its next column first, a page with page columns to its next
// page column; otherwise a new page starts, and a data band with PrintAtDesignPos continues
// at its design top.
//
// A band that needs a break on a page (or column) where nothing has been placed yet cannot
// fit on any: it is placed there and cut at the bottom limit, and forming goes on. Without
// this, a band taller than the printable area, or a page whose headers leave no room for its
// next band, would start new pages without end; a template must never hang preparation.
//
// New page: the next page number is reported, the column footer printed (not while the
// summary prints), the page footer printed on the pages of this design page that have none
// yet (on the report's first page only with OnFirstPage), a page added, the overlay, the
// page header and the column header printed, the band counters restarted, the remembered
// Suppress values forgotten, and the headers with RepeatHeader of the data being walked
// printed again.
#include "report/prepare/TRMBandPlacement.h"
#include "report/prepare/TRMPageGeometry.h"

#include <QList>
#include <memory>

namespace kestrane::report {

class TRMPrepareContext;
class TRMDesignPageLayout;
class TRMBandPrinter;
struct TRMBandInfo;

class TRMPageFormer {
public:
    explicit TRMPageFormer(TRMPrepareContext& ctx);
    ~TRMPageFormer();

    TRMBandPrinter& printer() { return *m_printer; }
    TRMDesignPageLayout& layout() { return *m_layout; }
    const TRMPageGeometry& geometry() const { return m_geo; }
    int y() const { return m_y; }
    bool startingPage() const { return m_startingPage; }

    // --- one design page ------------------------------------------------------------------
    // A new physical page with the overlay and the views in no band, or, continuing the
    // previous design page (PrintToPrevPage), its last page and position.
    void beginDesignPage(TRMDesignPageLayout& layout, bool continuePrevious);
    // The title, then, unless the title broke the page, the page header (with OnFirstPage)
    // and the column header.
    void printOpening();
    // The column footer, then the summary (without the column footer's reserve).
    void printClosing();
    // The page footer (with OnLastPage, or OnFirstPage on the report's first page) on this
    // design page's pages that have none.
    void endDesignPage();

    // --- bands in the flow ----------------------------------------------------------------
    // Where a band of `height` goes, after any column or page break the page-fit rule asks.
    TRMBandPlacement place(TRMBandInfo& band, int height);
    // The band was printed at `at`: the position moves below it.
    void advance(TRMBandInfo& band, const TRMBandPlacement& at);
    // Whether `height` more fits at the current position without a break.
    bool fits(qint64 height) const;
    void newPage(TRMBandInfo* cause);
    void newColumn(TRMBandInfo& band);

    // The data bands being walked, outermost first: their headers repeat on a new page.
    void pushRun(TRMBandInfo& data) { m_runs.append(&data); }
    void popRun() { m_runs.removeLast(); }

private:
    void addPhysicalPage();
    void setBottomLimit();
    void pageReady();
    void printOverlay();
    void printPageHeaders();
    void printFooters();
    void restartCounters();
    void repeatHeaders(const TRMBandInfo* cause);
    bool needsBreak(const TRMBandInfo& band, int height) const;
    bool linesPassed(const TRMBandInfo& band) const;
    void breakFor(TRMBandInfo& band);
    void nextBandColumn(TRMBandInfo& band);
    void nextPageColumn();
    void enterColumns(TRMBandInfo& band);
    void closeColumns();
    int xOffset(const TRMBandInfo& band) const;
    int pageColumnOffset(const TRMBandInfo& band) const;
    int bandHeight(int kind) const;
    TRMBandInfo* band(int kind) const;

    TRMPrepareContext& m_ctx;
    std::unique_ptr<TRMBandPrinter> m_printer;
    TRMDesignPageLayout* m_layout = nullptr;
    TRMPageGeometry m_geo;
    int m_y = 0;
    int m_bottomLimit = 0;
    int m_firstPageOfDesign = 0;
    int m_breaks = 0;         // column and page breaks so far
    int m_placedSinceTop = 0; // bands placed since the page or column started
    bool m_startingPage = false;
    bool m_summaryPrinting = false;
    int m_pageColumn = 0;
    int m_pageColumnTop = 0;
    TRMBandInfo* m_columnBand = nullptr; // the multi-column band being printed
    int m_columnBottom = 0;              // the lowest bottom of its columns
    QList<TRMBandInfo*> m_runs;
};

} // namespace kestrane::report
