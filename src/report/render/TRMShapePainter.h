#pragma once
// Views that are drawn figures: shapes (rectangle, rounded rectangle, ellipse, triangle,
// diagonals), rounded rectangles, diagonal lines and lines. Outlines take the left frame
// line's pen, fills the view's FillColor.
#include <QSizeF>

class QPainter;

namespace kestrane::report {

class TRMView;
class TRMShapeView;

class TRMShapePainter {
public:
    static void shape(QPainter& painter, const TRMShapeView& view, QSizeF scale);
    static void roundRect(QPainter& painter, const TRMView& view, QSizeF scale);
    // A line from the top-left to the bottom-right corner.
    static void diagonal(QPainter& painter, const TRMView& view, QSizeF scale);
    // A line view: its visible frame lines, or, when none is visible, one line along its
    // longer side (the top edge of a flat view, the left edge of a narrow one).
    static void line(QPainter& painter, const TRMView& view, QSizeF scale);
};

} // namespace kestrane::report
