/*
 * Draws views whose look is a figure rather than a filled and framed box. Closed figures are built
 * as paths in device pixels. They are inset by half the outline pen so the stroke stays inside the
 * view, then filled with the view's fill colour and stroked with the left frame pen. Diagonals and
 * lines are passed to the frame painter in design coordinates, together with the scale. A line
 * view with any visible frame side is drawn as that frame instead.
 */
#include "report/render/TRMShapePainter.h"

#include "report/model/TRMShapeView.h"
#include "report/render/TRMColors.h"
#include "report/render/TRMFramePainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace kestrane::report {

namespace {

// Corner radius of rounded rectangles: a sixth of the shorter side, as designers draw them.
double cornerRadius(const QRectF& r) {
    // For example, a 120×60 rectangle gets a radius of 10.
    return std::min(r.width(), r.height()) / 6;
}

QRectF scaled(const TRMView& view, QSizeF scale) {
    // Converts design pixels to device pixels for each axis separately, because paths are built on
    // an unscaled painter.
    return QRectF(view.Left * scale.width(), view.Top * scale.height(), view.Width * scale.width(),
                  view.Height * scale.height());
}

// Fills and outlines a path given in device pixels, the outline kept inside the view.
void drawPath(QPainter& painter, const QPainterPath& path, const TRMView& view, QSizeF scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = TRMColors::toQColor(view.FillColor);
    // An invalid fill colour means no fill, so only the outline shows.
    if (fill.isValid())
        painter.fillPath(path, fill);
    painter.strokePath(path, TRMFramePainter::pen(view.LeftFrame, scale));
    painter.restore();
}

// The view's rectangle shrunk by half the outline, so the outline stays inside the view.
QRectF outlineRect(const TRMView& view, QSizeF scale) {
    const double half = TRMFramePainter::pen(view.LeftFrame, scale).widthF() / 2;
    // With a 2-pixel pen the rectangle shrinks by 1 on each side, so the stroke's outer edge meets
    // the view's edge.
    return scaled(view, scale).adjusted(half, half, -half, -half);
}

} // namespace

void TRMShapePainter::shape(QPainter& painter, const TRMShapeView& view, QSizeF scale) {
    const QRectF r = outlineRect(view, scale);
    QPainterPath path;
    switch (view.ShapeType) {
    case skRoundRectangle:
        path.addRoundedRect(r, cornerRadius(r), cornerRadius(r));
        break;
    case skEllipse:
        path.addEllipse(r);
        break;
    case skTriangle:
        // The apex is at the top centre and the base runs along the bottom.
        path.addPolygon(QPolygonF{QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft(),
                                  QPointF(r.center().x(), r.top())});
        path.closeSubpath();
        break;
    case skDiagonalDown:
        // Diagonal shapes are bare lines: they return early without a fill path and use the
        // unshrunk view corners.
        TRMFramePainter::line(painter, QPointF(view.Left, view.Top),
                              QPointF(view.Left + view.Width, view.Top + view.Height),
                              view.LeftFrame, scale);
        return;
    case skDiagonalUp:
        TRMFramePainter::line(painter, QPointF(view.Left, view.Top + view.Height),
                              QPointF(view.Left + view.Width, view.Top), view.LeftFrame, scale);
        return;
    default:
        // Unknown shape types fall back to a plain rectangle.
        path.addRect(r);
        break;
    }
    drawPath(painter, path, view, scale);
}

void TRMShapePainter::roundRect(QPainter& painter, const TRMView& view, QSizeF scale) {
    const QRectF r = outlineRect(view, scale);
    QPainterPath path;
    path.addRoundedRect(r, cornerRadius(r), cornerRadius(r));
    drawPath(painter, path, view, scale);
}

void TRMShapePainter::diagonal(QPainter& painter, const TRMView& view, QSizeF scale) {
    TRMFramePainter::line(painter, QPointF(view.Left, view.Top),
                          QPointF(view.Left + view.Width, view.Top + view.Height), view.LeftFrame,
                          scale);
}

void TRMShapePainter::line(QPainter& painter, const TRMView& view, QSizeF scale) {
    // Any visible frame side means the line view is drawn as its frame.
    if (view.LeftFrame.Visible || view.TopFrame.Visible || view.RightFrame.Visible ||
        view.BottomFrame.Visible) {
        TRMFramePainter::frame(painter, view, scale);
        return;
    }
    const TRMFrameLine& pen = view.LeftFrame;
    // For a square, the test picks the horizontal line along the top edge.
    if (view.Width >= view.Height)
        TRMFramePainter::line(painter, QPointF(view.Left, view.Top),
                              QPointF(view.Left + view.Width, view.Top), pen, scale);
    else
        TRMFramePainter::line(painter, QPointF(view.Left, view.Top),
                              QPointF(view.Left, view.Top + view.Height), pen, scale);
}

} // namespace kestrane::report
