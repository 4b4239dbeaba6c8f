/*
 * Turns the pages' paper sizes into screen rectangles for a zoom. update first picks a factor from
 * the largest page, then placeRows lays the pages in rows and records the scroll ranges and the
 * tallest page. pageAtLine and pagesMeeting only read the rectangles from the last update, and
 * rely on their tops never decreasing with the index.
 */
#include "report/preview/TRMPreviewLayout.h"

#include "report/model/TRMEMFPages.h"

#include <algorithm>
#include <cmath>

namespace kestrane::report {

namespace {

double designPixels(qint32 thousandthsOfMm) {
    return std::max(1.0, thousandthsOfMm / 1000.0 / 25.4 * 96.0);
}

// Starting from 1 by 1 keeps the divisor positive even when there are no pages.
QSizeF largest(const QList<QSizeF>& sizes) {
    QSizeF most(1, 1);
    for (const QSizeF& size : sizes)
        most = most.expandedTo(size);
    return most;
}

} // namespace

QList<QSizeF> TRMPreviewLayout::pageSizes(const TRMEMFPages& pages) {
    QList<QSizeF> sizes;
    sizes.reserve(pages.Count());
    for (const TRMEMFPage& page : pages.pages())
        sizes.append(QSizeF(designPixels(page.PaperWidth), designPixels(page.PaperHeight)));
    return sizes;
}

double TRMPreviewLayout::factorFor(const QList<QSizeF>& sizes, QSize area, TRMZoom zoom,
                                   double printerRatio) const {
    const QSizeF page = largest(sizes);
    switch (zoom.mode) {
    case TRMZoomMode::Percent:
        return zoom.percent / 100.0;
    case TRMZoomMode::PrinterResolution:
        if (printerRatio > 0)
            return printerRatio;
        // PrinterResolution without a printer ratio falls through to page width. An 800-wide area
        // and a 793.7-wide page give (800 - 20) / 793.7 ≈ 0.98.
        [[fallthrough]];
    case TRMZoomMode::PageWidth:
        return (area.width() - 2 * kMargin) / page.width();
    case TRMZoomMode::OnePage:
        return (area.height() - 2 * kMargin) / page.height();
    case TRMZoomMode::TwoPages:
        // Two pages side by side share the width less three margins: left, middle gap and right.
        return (area.width() - 3 * kMargin) / (2 * page.width());
    }
    return 1;
}

void TRMPreviewLayout::update(const QList<QSizeF>& sizes, QSize area, TRMZoom zoom,
                              double printerRatio) {
    // The floor of 0.01 keeps the factor positive when the area is smaller than the margins.
    m_factor = std::max(0.01, factorFor(sizes, area, zoom, printerRatio));
    placeRows(sizes, area, zoom.mode);
}

void TRMPreviewLayout::placeRows(const QList<QSizeF>& sizes, QSize area, TRMZoomMode mode) {
    m_rects.clear();
    m_tallest = 0;
    m_rects.reserve(sizes.size());
    int maxPerRow = 0; // as many as fit
    if (mode == TRMZoomMode::TwoPages)
        maxPerRow = 2;
    else if (mode == TRMZoomMode::OnePage)
        maxPerRow = 1;

    int right = 0, bottom = 0;
    int top = kMargin;
    qsizetype i = 0;
    while (i < sizes.size()) {
        const qsizetype rowStart = i;
        int x = kMargin;
        int rowHeight = 0;
        while (i < sizes.size()) {
            const int w = int(std::lround(sizes[i].width() * m_factor));
            const int h = int(std::lround(sizes[i].height() * m_factor));
            const bool first = i == rowStart;
            // The first page of a row is always placed, even when it is wider than the area, so
            // each row takes at least one page and the loop always advances.
            if (!first && ((maxPerRow > 0 && i - rowStart >= maxPerRow) || x + w > area.width()))
                break;
            m_rects.append(QRect(x, top, w, h));
            x += w + kMargin;
            rowHeight = std::max(rowHeight, h);
            m_tallest = std::max(m_tallest, h);
            ++i;
        }
        if (i - rowStart == 1 && m_rects.last().width() < area.width())
            m_rects.last().moveLeft((area.width() - m_rects.last().width()) / 2);
        // This is measured after centring, so the horizontal range covers a moved page.
        right = std::max(right, m_rects.last().right() + 1);
        bottom = top + rowHeight;
        top = bottom + kMargin;
    }
    // The ranges are how far the content reaches past the area, plus a trailing margin, and 0 when
    // it fits.
    m_range = QSize(std::max(0, right - area.width() + kMargin),
                    std::max(0, bottom - area.height() + kMargin));
}

int TRMPreviewLayout::firstRowPageBelow(int y) const {
    // Tops never decrease with the index: the first page whose top lies below y.
    const auto it = std::upper_bound(m_rects.cbegin(), m_rects.cend(), y,
                                     [](int line, const QRect& r) { return line < r.top(); });
    return int(it - m_rects.cbegin());
}

int TRMPreviewLayout::pageAtLine(int y) const {
    if (m_rects.isEmpty())
        return -1;
    const int below = firstRowPageBelow(y);
    if (below == 0)
        return 0;
    int rowStart = below - 1;
    // Walks back to the first page of the row that ends just before `below`, since pages in one
    // row share one top.
    while (rowStart > 0 && m_rects[rowStart - 1].top() == m_rects[below - 1].top())
        --rowStart;
    for (int i = rowStart; i < below; ++i)
        if (m_rects[i].bottom() >= y)
            return i;
    // Here y lies in the gap under that row, so the result is the next row's first page, or the
    // last page when y is below every row.
    return below < m_rects.size() ? below : int(m_rects.size()) - 1;
}

std::pair<int, int> TRMPreviewLayout::pagesMeeting(const QRect& visible) const {
    // A page meeting the area starts at most one tallest page above it.
    const int last = firstRowPageBelow(visible.bottom()) - 1;
    // Starting one tallest page above the visible top catches a row whose top is above the area
    // but whose bottom reaches into it.
    int first = firstRowPageBelow(visible.top() - m_tallest - 1);
    while (first <= last && !m_rects[first].intersects(visible))
        ++first;
    return {first, last};
}

} // namespace kestrane::report
