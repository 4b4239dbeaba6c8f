#pragma once
// Where the preview places its pages for a zoom and a drawing area: the zoom factor, each
// page's display rectangle (rows from the top left, 10 pixels of margin and gaps, a lone page
// narrower than the area centred), the scroll ranges, and the page a line of the area falls on.
// Sizes are screen pixels; a page's own size is in design pixels (96 per inch).
#include "report/preview/TRMPreviewZoom.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <utility>

namespace kestrane::report {

class TRMEMFPages;

class TRMPreviewLayout {
public:
    static constexpr int kMargin = 10;

    // The pages' sizes in design pixels, from their paper.
    static QList<QSizeF> pageSizes(const TRMEMFPages& pages);

    // `printerRatio` is the printer's device-to-screen ratio, 0 when the printer gives none.
    void update(const QList<QSizeF>& pageSizes, QSize area, TRMZoom zoom, double printerRatio = 0);

    double factor() const { return m_factor; }
    const QList<QRect>& pageRects() const { return m_rects; }
    QRect pageRect(int index) const { return m_rects.value(index); }
    int horizontalRange() const { return m_range.width(); }
    int verticalRange() const { return m_range.height(); }

    // The page (from 0) whose rectangle holds content line `y`; a line in a gap belongs to the
    // page below it. -1 without pages.
    int pageAtLine(int y) const;
    // The pages whose rectangles meet `visible`, as a first and last index (first > last when
    // none).
    std::pair<int, int> pagesMeeting(const QRect& visible) const;

private:
    double factorFor(const QList<QSizeF>& sizes, QSize area, TRMZoom zoom,
                     double printerRatio) const;
    void placeRows(const QList<QSizeF>& sizes, QSize area, TRMZoomMode mode);
    int firstRowPageBelow(int y) const;

    double m_factor = 1;
    QList<QRect> m_rects;
    int m_tallest = 0;
    QSize m_range;
};

} // namespace kestrane::report
