#pragma once
// The preview control: a drawing surface with two scroll bars that shows a report's prepared
// pages. It places the pages for the zoom (TRMPreviewLayout), draws only the pages that meet
// the visible area through the one page renderer (releasing the unpacked views of pages far
// outside it), follows the current page as the user scrolls, pans by dragging, switches zoom
// with the magnifier and finds text (TRMTextSearch). The prepared pages stay the report's:
// the control reads them while it is connected.
#include "report/preview/TRMPageCache.h"
#include "report/preview/TRMPreviewLayout.h"
#include "report/preview/TRMPreviewZoom.h"
#include "report/preview/TRMTextSearch.h"
#include "report/render/TRMPageRenderer.h"

#include <QPoint>
#include <QWidget>
#include <optional>
#include <utility>

class QScrollBar;

namespace kestrane::report {

class TRMEMFPages;
class TRMPreviewHost;
class TRMReportDesign;
class TRMView;

// Which scroll bars the control shows.
enum class TRMScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TRMPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSmallStep = 20;
    // The current page is the one under the line this far below the top of the area.
    static constexpr int kCurrentPageLine = 11;

    explicit TRMPreview(QWidget* parent = nullptr);
    ~TRMPreview() override;

    // --- the report shown ---------------------------------------------------------------
    // Shows the host's prepared pages from page 1 (null: none).
    void connectHost(TRMPreviewHost* host);
    TRMPreviewHost* host() const { return m_host; }
    TRMReportDesign* report() const;
    // The prepared pages changed (opened, prepared again, printed): lays them out anew, page 1.
    void pagesChanged();
    int pageCount() const;
    QString InitialDir;

    // --- pages ---------------------------------------------------------------------------
    int currentPage() const { return m_currentPage; } // from 1; 0 without pages
    // Shows page n (clamped to 1 … page count) at the top of the area.
    void showPage(int n);
    void firstPage() { showPage(1); }
    void prevPage() { showPage(m_currentPage - 1); }
    void nextPage() { showPage(m_currentPage + 1); }
    void lastPage() { showPage(pageCount()); }

    // --- zoom ----------------------------------------------------------------------------
    void setZoom(TRMZoom zoom);
    TRMZoom zoom() const { return m_zoom; }
    double zoomFactor() const { return m_layout.factor(); }
    const TRMPreviewLayout& layout() const { return m_layout; }
    bool magnifier() const { return m_magnifier; }
    void setMagnifier(bool on);

    // --- scrolling ----------------------------------------------------------------------
    TRMScrollStyle scrollBars() const { return m_scrollBars; }
    // A hidden bar still scrolls: keys, the wheel and dragging move the pages as before.
    void setScrollBars(TRMScrollStyle style);
    QScrollBar* verticalBar() const { return m_vbar; }
    QScrollBar* horizontalBar() const { return m_hbar; }
    QWidget* surface() const { return m_surface; }
    void scrollBy(int dx, int dy);
    void scrollTo(int x, int y);
    // One large step: the visible height.
    int largeStep() const;
    // Where on the surface a point of the content is.
    QPoint contentToSurface(QPoint content) const;

    // --- find ----------------------------------------------------------------------------
    // The find dialog, then a search from the first page or on from the current page.
    void find();
    // The same search again, on from the last hit (or the current page's start when the user
    // moved to another page); nothing without a search text.
    void findNext();
    const TRMSearchOptions& searchOptions() const { return m_search; }
    // The last hit's page (from 0, -1 for none) and line bounds (design pixels of the page).
    int hitPage() const { return m_hitPage; }
    QRectF hitRect() const { return m_hitRect; }

    // The number of pages whose views are unpacked now.
    int unpackedPages() const { return m_cache.unpackedCount(); }

Q_SIGNALS:
    // The current page changed (also raised when the pages are shown anew).
    void pageChanged(int page);
    // The page count, the zoom or the magnifier changed.
    void statusChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TRMEMFPages* pages() const;
    void relayout();
    // The report printer's dots per inch over the screen's; 0 when the printer says nothing.
    double printerRatio() const;
    void surfaceResized();
    void updateScrollRanges();
    void paintSurface();
    void drawPageFrame(QPainter& painter, const QRect& rect) const;
    void drawHit(QPainter& painter, const QRect& pageRect) const;
    void followScroll();
    void setCurrentPage(int page);
    void runSearch(int page, int line);
    void scrollToHit();
    // The page under a surface point and the point in that page's design pixels.
    int pageAt(QPoint surfacePoint, QPointF* designPoint = nullptr) const;
    TRMView* viewAt(QPoint surfacePoint);
    void mousePress(QMouseEvent* event);
    void mouseMove(QMouseEvent* event);
    void mouseRelease(QMouseEvent* event);
    void magnify(QPoint surfacePoint);
    QCursor restingCursor() const;

    TRMPreviewHost* m_host = nullptr;
    QWidget* m_surface;
    QScrollBar* m_vbar;
    QScrollBar* m_hbar;
    TRMPreviewLayout m_layout;
    QList<QSizeF> m_pageSizes; // design pixels, read once per set of pages
    std::optional<std::pair<QSize, TRMZoom>> m_laidOutFor; // the area and zoom laid out for
    TRMPageCache m_cache;
    TRMPageRenderer m_renderer;
    TRMZoom m_zoom;
    TRMScrollStyle m_scrollBars = TRMScrollStyle::ssBoth;
    bool m_magnifier = false;
    int m_currentPage = 0;
    bool m_placingPage = false;

    TRMSearchOptions m_search;
    int m_hitPage = -1;
    int m_nextLine = 0;
    QRectF m_hitRect;

    bool m_dragging = false;
    bool m_dragMoved = false;
    QPoint m_dragStart;
    QPoint m_scrollAtDragStart;
};

} // namespace kestrane::report
