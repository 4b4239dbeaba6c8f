/*
 * Draws the host report's prepared pages on a scrolled surface and handles zoom, text search and
 * mouse input there. The surface is driven through eventFilter, which routes paint, resize, mouse
 * and wheel events to paintSurface, surfaceResized and the mouse handlers. TRMPreviewLayout places
 * pages in content coordinates, and the scroll bars give the offset of the visible area. The
 * current page follows the vertical bar, except while m_placingPage marks a scroll the code makes
 * itself. Page views come from a cache trimmed to pages near the visible ones. Zoom and magnifier
 * state pass to later previews through TRMLastPreviewZoom.
 */
#include "report/preview/TRMPreview.h"

#include "report/model/TRMBandView.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/preview/TRMFindDialog.h"
#include "report/preview/TRMMagnifierCursor.h"
#include "report/preview/TRMPreviewHost.h"
#include "report/print/TRMPrinterList.h"
#include "report/print/TRMPrinterSystem.h"
#include "ui/modal/ModalRunner.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kestrane::report {

namespace {

const QColor kBackground(128, 128, 128);
// Pages this many rows away from the visible ones keep their views; farther ones let go.
constexpr int kKeptNeighbours = 2;

} // namespace

TRMPreview::TRMPreview(QWidget* parent)
    : QWidget(parent), m_surface(new QWidget(this)), m_vbar(new QScrollBar(Qt::Vertical, this)),
      m_hbar(new QScrollBar(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("TRMPreview"));
    m_surface->setObjectName(QStringLiteral("surface"));
    // This suits paintSurface, which fills the whole surface with the background before drawing
    // any page.
    m_surface->setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface->setMouseTracking(true);
    m_surface->setFocusPolicy(Qt::StrongFocus);
    m_surface->setContextMenuPolicy(Qt::CustomContextMenu);
    m_surface->installEventFilter(this);
    m_vbar->setObjectName(QStringLiteral("VScrollBar"));
    m_hbar->setObjectName(QStringLiteral("HScrollBar"));
    m_vbar->setSingleStep(kSmallStep);
    m_hbar->setSingleStep(kSmallStep);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_surface, 0, 0);
    grid->addWidget(m_vbar, 0, 1);
    grid->addWidget(m_hbar, 1, 0);
    // A vertical scroll updates the current page before repainting; a horizontal one only
    // repaints.
    connect(m_vbar, &QScrollBar::valueChanged, this, [this] {
        followScroll();
        m_surface->update();
    });
    connect(m_hbar, &QScrollBar::valueChanged, m_surface, qOverload<>(&QWidget::update));

    // Zoom and magnifier start from the last preview's values, which setZoom and setMagnifier
    // write back.
    const TRMLastPreviewZoom& last = TRMLastPreviewZoom::instance();
    m_zoom = last.zoom;
    m_magnifier = last.magnifier;
    m_surface->setCursor(restingCursor());
}

TRMPreview::~TRMPreview() = default;

// --- the report shown ------------------------------------------------------------------------

void TRMPreview::connectHost(TRMPreviewHost* host) {
    m_host = host;
    pagesChanged();
}

TRMReportDesign* TRMPreview::report() const {
    return m_host ? &m_host->report() : nullptr;
}

const TRMEMFPages* TRMPreview::pages() const {
    return m_host ? m_host->report().EMFPages() : nullptr;
}

int TRMPreview::pageCount() const {
    return pages() ? pages()->Count() : 0;
}

void TRMPreview::pagesChanged() {
    // Everything derived from the old pages is dropped, including the layout key, so relayout
    // below runs even when the surface and zoom are unchanged.
    m_cache.clear();
    m_pageSizes = pages() ? TRMPreviewLayout::pageSizes(*pages()) : QList<QSizeF>{};
    m_laidOutFor.reset();
    m_hitPage = -1;
    // Set to 0 so that showPage(1) below is a change and emits pageChanged; with no pages it stays
    // 0 without a signal.
    m_currentPage = 0;
    relayout();
    showPage(1);
    Q_EMIT statusChanged();
}

// --- layout and scrolling --------------------------------------------------------------------

void TRMPreview::relayout() {
    // The same pages in the same area at the same zoom keep their places.
    const std::pair<QSize, TRMZoom> key{m_surface->size(), m_zoom};
    if (m_laidOutFor == key)
        return;
    m_laidOutFor = key;
    // Only printer-resolution zoom passes the printer ratio; every other mode passes 0.
    m_layout.update(m_pageSizes, m_surface->size(), m_zoom,
                    m_zoom.mode == TRMZoomMode::PrinterResolution ? printerRatio() : 0);
    updateScrollRanges();
    m_surface->update();
}

double TRMPreview::printerRatio() const {
    const TRMReportDesign* shown = report();
    if (!shown)
        return 0;
    const TRMPrinterList& list = TRMPrinterList::instance();
    const QString device = list.deviceName(list.indexOf(shown->PrinterName));
    const int dpi = device.isEmpty() ? 0 : printerSystem().resolution(device);
    // The ratio is printer dpi over surface dpi: a 600 dpi printer on a 96 dpi surface gives 6.25.
    // An unknown printer or a zero dpi gives 0, and the surface dpi is held at 1 or more.
    return dpi > 0 ? double(dpi) / std::max(1, m_surface->logicalDpiX()) : 0;
}

void TRMPreview::setScrollBars(TRMScrollStyle style) {
    m_scrollBars = style;
    m_vbar->setVisible(style == TRMScrollStyle::ssVertical || style == TRMScrollStyle::ssBoth);
    m_hbar->setVisible(style == TRMScrollStyle::ssHorizontal || style == TRMScrollStyle::ssBoth);
}

void TRMPreview::updateScrollRanges() {
    // New ranges can clamp the vertical value and emit valueChanged. The flag stops followScroll
    // from picking a page for that, because the callers place the page afterwards.
    m_placingPage = true;
    m_vbar->setRange(0, m_layout.verticalRange());
    m_hbar->setRange(0, m_layout.horizontalRange());
    // One surface height per page step makes Page Up, Page Down and the bar's track move one
    // screen; the value is at least 1 while the surface has no size.
    m_vbar->setPageStep(std::max(1, m_surface->height()));
    m_hbar->setPageStep(std::max(1, m_surface->width()));
    m_placingPage = false;
}

void TRMPreview::surfaceResized() {
    relayout();
    // After the layout changes, the current page is put back at the top.
    if (m_currentPage > 0)
        showPage(m_currentPage);
}

void TRMPreview::scrollBy(int dx, int dy) {
    scrollTo(m_hbar->value() + dx, m_vbar->value() + dy);
}

void TRMPreview::scrollTo(int x, int y) {
    m_hbar->setValue(x);
    m_vbar->setValue(y);
}

int TRMPreview::largeStep() const {
    return m_vbar->pageStep();
}

QPoint TRMPreview::contentToSurface(QPoint content) const {
    return content - QPoint(m_hbar->value(), m_vbar->value());
}

void TRMPreview::followScroll() {
    if (m_placingPage)
        return;
    // The page under a line kCurrentPageLine pixels into the visible area becomes current. Layout
    // indexes start at 0, shown page numbers at 1.
    const int page = m_layout.pageAtLine(m_vbar->value() + kCurrentPageLine);
    setCurrentPage(page + 1);
}

void TRMPreview::setCurrentPage(int page) {
    // pageChanged is emitted only on an actual change.
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    Q_EMIT pageChanged(page);
}

void TRMPreview::showPage(int n) {
    if (pageCount() == 0) {
        setCurrentPage(0);
        return;
    }
    // Out-of-range numbers go to the nearest end: 0 shows page 1, and with 12 pages, 20 shows page
    // 12.
    n = std::clamp(n, 1, pageCount());
    // The page's row goes to the top; a page beside others in a row stays current.
    m_placingPage = true;
    // kMargin above the page stays visible. While the flag is set, followScroll cannot recompute
    // the current page from the line.
    m_vbar->setValue(m_layout.pageRect(n - 1).top() - TRMPreviewLayout::kMargin);
    m_placingPage = false;
    setCurrentPage(n);
    m_surface->update();
}

// --- zoom --------------------------------------------------------------------------------------

void TRMPreview::setZoom(TRMZoom zoom) {
    m_zoom = zoom;
    TRMLastPreviewZoom::instance().zoom = zoom;
    // The page is saved before relayout and shown again at the new zoom.
    const int page = m_currentPage;
    relayout();
    if (page > 0)
        showPage(page);
    Q_EMIT statusChanged();
}

void TRMPreview::setMagnifier(bool on) {
    m_magnifier = on;
    TRMLastPreviewZoom::instance().magnifier = on;
    m_surface->setCursor(restingCursor());
    Q_EMIT statusChanged();
}

QCursor TRMPreview::restingCursor() const {
    return m_magnifier ? magnifierCursor() : QCursor(Qt::ArrowCursor);
}

void TRMPreview::magnify(QPoint surfacePoint) {
    // The clicked point of the page stays under the mouse (as far as the scroll range lets it).
    QPointF design;
    const int page = pageAt(surfacePoint, &design);
    // Each click toggles the zoom: from one page to 100 percent, and from any other zoom to one
    // page.
    const TRMZoom next = m_zoom.mode == TRMZoomMode::OnePage ? TRMZoom{TRMZoomMode::Percent, 100}
                                                             : TRMZoom{TRMZoomMode::OnePage, 100};
    setZoom(next);
    if (page < 0)
        return;
    // The design point times the new factor gives its content position, and subtracting the mouse
    // point gives the scroll. For a page at (20, 500), point (100, 200) at factor 1.5 and the
    // mouse at (300, 400), the scroll goes to (-130, 400), and the bar clamps x to 0.
    const QPoint content = m_layout.pageRect(page).topLeft() +
                           QPoint(int(design.x() * zoomFactor()), int(design.y() * zoomFactor()));
    scrollTo(content.x() - surfacePoint.x(), content.y() - surfacePoint.y());
}

// --- drawing -----------------------------------------------------------------------------------

void TRMPreview::paintSurface() {
    QPainter painter(m_surface);
    painter.fillRect(m_surface->rect(), kBackground);
    if (!pages())
        return;
    const QRect visible(QPoint(m_hbar->value(), m_vbar->value()), m_surface->size());
    // pagesMeeting only narrows the loop; each page is still tested against the visible rectangle.
    const auto [first, last] = m_layout.pagesMeeting(visible);
    const double factor = zoomFactor();
    for (int i = first; i <= last; ++i) {
        const QRect content = m_layout.pageRect(i);
        if (!content.intersects(visible))
            continue;
        const QRect rect = content.translated(-visible.topLeft());
        drawPageFrame(painter, rect);
        // A page whose views the cache cannot supply is left as an empty white frame.
        if (const TRMPage* page = m_cache.page(*pages(), i)) {
            painter.save();
            painter.setClipRect(rect);
            // The page is drawn from its own top left, scaled by the zoom factor and clipped to
            // its frame.
            painter.translate(rect.topLeft());
            m_renderer.drawPage(painter, *page, pages(), pages()->page(i).BackgroundIndex,
                                QSizeF(factor, factor));
            painter.restore();
        }
        if (i == m_hitPage)
            drawHit(painter, rect);
    }
    // Pages far outside the visible ones give their views back.
    if (first <= last)
        m_cache.keepOnly(first - kKeptNeighbours, last + kKeptNeighbours);
    else
        m_cache.clear();
}

void TRMPreview::drawPageFrame(QPainter& painter, const QRect& rect) const {
    painter.fillRect(rect, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    // The shadow: one pixel right of and below the page.
    painter.drawLine(rect.right() + 1, rect.top() + 1, rect.right() + 1, rect.bottom() + 1);
    painter.drawLine(rect.left() + 1, rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
}

void TRMPreview::drawHit(QPainter& painter, const QRect& pageRect) const {
    // The hit's line inverted: white drawn over it line by line in XOR mode.
    const double f = zoomFactor();
    // m_hitRect is in page units at zoom 1, so it is scaled and offset to the page. toAlignedRect
    // rounds outward to whole pixels.
    const QRect hit =
        QRectF(pageRect.left() + m_hitRect.left() * f, pageRect.top() + m_hitRect.top() * f,
               m_hitRect.width() * f, m_hitRect.height() * f)
            .toAlignedRect();
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    for (int y = hit.top(); y <= hit.bottom(); ++y)
        painter.drawLine(hit.left(), y, hit.right(), y);
    painter.restore();
}

// --- find ------------------------------------------------------------------------------------

void TRMPreview::find() {
    if (pageCount() == 0)
        return;
    // The dialog opens with the previous search's text and options.
    TRMFindDialog dialog(m_search.text, m_search.caseSensitive, m_search.wholeWords, this);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    m_search.caseSensitive = dialog.caseSensitive();
    m_search.wholeWords = dialog.wholeWords();
    // For a case-insensitive search, the text is stored upper-cased.
    m_search.text = m_search.caseSensitive ? dialog.text() : dialog.text().toUpper();
    // Otherwise the search continues as findNext does, from the current page.
    if (dialog.fromFirstPage())
        runSearch(0, 0);
    else
        findNext();
}

void TRMPreview::findNext() {
    if (pageCount() == 0 || m_search.text.isEmpty())
        return;
    // If the last hit is on the current page, the search resumes at the line after it. After
    // moving to another page, or after a miss, it starts at that page's first line.
    if (m_hitPage >= 0 && m_hitPage == m_currentPage - 1)
        runSearch(m_hitPage, m_nextLine);
    else
        runSearch(m_currentPage - 1, 0);
}

void TRMPreview::runSearch(int page, int line) {
    const TRMSearchHit hit = TRMTextSearch::find(*pages(), page, line, m_search);
    if (!hit.found()) {
        // The next search starts again at the beginning of the current page.
        m_hitPage = -1;
        m_surface->update();
        return;
    }
    m_hitPage = hit.page;
    m_nextLine = hit.nextLine;
    m_hitRect = hit.rect;
    scrollToHit();
}

void TRMPreview::scrollToHit() {
    const QRect page = m_layout.pageRect(m_hitPage);
    const double f = zoomFactor();
    // The hit's bottom and right edges, rounded up to whole pixels, decide whether the page's
    // top-left corner can stay in view.
    const int textBottom = page.top() + int(std::ceil(m_hitRect.bottom() * f));
    const int textRight = page.left() + int(std::ceil(m_hitRect.right() * f));
    int y = page.top() - TRMPreviewLayout::kMargin;
    // The page top less kMargin goes to the top unless the text would then fall below the surface;
    // in that case the view scrolls just far enough to show the hit's bottom. Horizontal placement
    // follows the same rule.
    if (textBottom > y + m_surface->height())
        y = textBottom - m_surface->height();
    int x = page.left() - TRMPreviewLayout::kMargin;
    if (textRight > x + m_surface->width())
        x = textRight - m_surface->width();
    // The flag stops followScroll from choosing a page by line; the hit's page is made current
    // explicitly below.
    m_placingPage = true;
    scrollTo(x, y);
    m_placingPage = false;
    setCurrentPage(m_hitPage + 1);
    m_surface->update();
}

// --- mouse -------------------------------------------------------------------------------------

int TRMPreview::pageAt(QPoint surfacePoint, QPointF* designPoint) const {
    // Adding the scroll offsets turns surface points into content points, the reverse of
    // contentToSurface.
    const QPoint content = surfacePoint + QPoint(m_hbar->value(), m_vbar->value());
    const auto [first, last] = m_layout.pagesMeeting(QRect(content, QSize(1, 1)));
    for (int i = first; i <= last; ++i) {
        const QRect rect = m_layout.pageRect(i);
        if (rect.contains(content)) {
            if (designPoint)
                *designPoint = QPointF(content - rect.topLeft()) / zoomFactor();
            return i;
        }
    }
    return -1;
}

TRMView* TRMPreview::viewAt(QPoint surfacePoint) {
    QPointF design;
    const int index = pageAt(surfacePoint, &design);
    if (index < 0)
        return nullptr;
    const TRMPage* page = m_cache.page(*pages(), index);
    if (!page)
        return nullptr;
    const QList<TRMView*>& views = page->views();
    // Views are walked from last to first, so the last-listed view containing the point wins.
    // Bands are skipped, so empty band space hits nothing.
    for (auto it = views.crbegin(); it != views.crend(); ++it) {
        TRMView* view = *it;
        if (qobject_cast<TRMBandView*>(view))
            continue;
        if (QRectF(view->Left, view->Top, view->Width, view->Height).contains(design))
            return view;
    }
    return nullptr;
}

void TRMPreview::mousePress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_surface->setFocus();
    // A click on a view with an OnObjectClick handler goes to the handler and starts no drag, so
    // the magnifier does not act on it.
    if (report() && report()->OnObjectClick) {
        if (TRMView* view = viewAt(event->position().toPoint())) {
            report()->OnObjectClick(view);
            return;
        }
    }
    // Any other left press starts a drag that scrolls the pages. Global positions keep the moving
    // content from feeding back into the distance.
    m_dragging = true;
    m_dragMoved = false;
    m_dragStart = event->globalPosition().toPoint();
    m_scrollAtDragStart = QPoint(m_hbar->value(), m_vbar->value());
}

void TRMPreview::mouseMove(QMouseEvent* event) {
    if (m_dragging) {
        const QPoint moved = event->globalPosition().toPoint() - m_dragStart;
        // Once the mouse has moved more than 2 pixels in total, the release no longer counts as a
        // click.
        if (moved.manhattanLength() > 2)
            m_dragMoved = true;
        // The content follows the mouse: dragging 50 pixels down lowers the vertical value by 50.
        scrollTo(m_scrollAtDragStart.x() - moved.x(), m_scrollAtDragStart.y() - moved.y());
        return;
    }
    QCursor cursor = restingCursor();
    if (report() && report()->OnMouseOverObject)
        if (TRMView* view = viewAt(event->position().toPoint())) {
            // The handler gets the resting cursor's shape; a shape that comes back different
            // replaces the cursor.
            Qt::CursorShape shape = cursor.shape();
            report()->OnMouseOverObject(view, shape);
            if (shape != cursor.shape())
                cursor = QCursor(shape);
        }
    m_surface->setCursor(cursor);
}

void TRMPreview::mouseRelease(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    // Only a press and release without a drag magnifies.
    if (m_magnifier && !m_dragMoved)
        magnify(event->position().toPoint());
}

bool TRMPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_surface)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        paintSurface();
        return true;
    case QEvent::Resize:
        surfaceResized();
        // Resize returns false, so the surface still handles the event itself; the other handled
        // events are consumed.
        return false;
    case QEvent::MouseButtonPress:
        mousePress(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        mouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        mouseRelease(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // One notch away from the user (+120) scrolls up by 3 small steps, and one notch toward
        // the user scrolls down by the same amount.
        scrollBy(0, -wheel->angleDelta().y() * 3 * kSmallStep / 120);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace kestrane::report
