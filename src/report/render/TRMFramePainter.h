#pragma once
// The fill and the four frame lines of a view. Each line has its own style (solid, dash,
// dot, dash-dot, dash-dot-dot, double), width and colour; a double line is two lines of the
// width, one on each side of the edge, a line's width apart, joined at the corners.
#include "report/model/TRMView.h"

#include <QSizeF>

class QPainter;

namespace kestrane::report {

class TRMFramePainter {
public:
    // Fills the rectangle unless the colour is clNone.
    static void fill(QPainter& painter, const QRectF& rect, qint32 color, QSizeF scale);
    // Draws the visible frame lines of the view around its rectangle.
    static void frame(QPainter& painter, const TRMView& view, QSizeF scale);
    // A straight line of any direction with a frame line's pen (lines, diagonals, shapes).
    static void line(QPainter& painter, QPointF from, QPointF to, const TRMFrameLine& pen,
                     QSizeF scale);
    // The pen of a frame line for drawing outlines scaled onto the painter.
    static QPen pen(const TRMFrameLine& line, QSizeF scale);
};

} // namespace kestrane::report
