#include "report/render/TRMFramePainter.h"

#include "report/render/TRMColors.h"
#include "report/render/TRMDeviceGeometry.h"

#include <QPainter>
#include <QPen>
#include <QVector>
#include <cmath>

namespace kestrane::report {

namespace {

// On and off lengths of the dashed styles, in line widths.
QVector<double> dashPattern(int style) {
    switch (style) {
    case psDash:
        return {6, 3};
    case psDot:
        return {1, 2};
    case psDashDot:
        return {6, 2, 1, 2};
    case psDashDotDot:
        return {6, 2, 1, 2, 1, 2};
    default:
        return {};
    }
}

enum class Axis { Horizontal, Vertical };

// One straight strip of `thickness` device pixels across [from, to) along the axis, starting
// at `across` on the other axis, dashed by the style.
void strip(QPainter& painter, Axis axis, int across, int from, int to, int thickness,
           const QVector<double>& pattern, double unit, const QColor& color) {
    auto fillPart = [&](int a, int b) {
        if (b <= a)
            return;
        if (axis == Axis::Horizontal)
            painter.fillRect(QRect(a, across, b - a, thickness), color);
        else
            painter.fillRect(QRect(across, a, thickness, b - a), color);
    };
    if (pattern.isEmpty()) {
        fillPart(from, to);
        return;
    }
    int at = from;
    for (int i = 0; at < to; i = (i + 1) % int(pattern.size())) {
        const int length = std::max(1, int(std::lround(pattern[i] * unit)));
        if (i % 2 == 0)
            fillPart(at, std::min(at + length, to));
        at += length;
    }
}

// One side of the frame. `edge` is the device coordinate of the side, [from, to) the device
// extent between the neighbouring sides, `inward` +1 when the view lies towards larger
// coordinates (left and top sides), -1 otherwise.
void side(QPainter& painter, Axis axis, int edge, int from, int to, int inward,
          const TRMFrameLine& line, double scaleAcross, double scaleAlong) {
    const QColor color = TRMColors::toQColor(line.Color);
    if (!line.Visible || !color.isValid() || line.Width <= 0)
        return;
    const int width = std::max(1, int(std::lround(line.Width * scaleAcross)));
    const int half = width / 2;
    const int start = edge - half;
    const QVector<double> pattern = dashPattern(line.Style);
    const double unit = std::max(1.0, line.Width * scaleAlong);
    if (line.Style != psDouble) {
        strip(painter, axis, start, from - half, to - half + width, width, pattern, unit, color);
        return;
    }
    // Outer line: a width outside the edge, reaching the outer corners.
    strip(painter, axis, start - inward * width, from - half - width, to - half + 2 * width, width,
          pattern, unit, color);
    // Inner line: a width inside the edge, between the inner corners.
    strip(painter, axis, start + inward * width, from - half + width, to - half, width, pattern,
          unit, color);
}

} // namespace

void TRMFramePainter::fill(QPainter& painter, const QRectF& rect, qint32 color, QSizeF scale) {
    const QColor c = TRMColors::toQColor(color);
    if (c.isValid())
        painter.fillRect(deviceRect(rect, scale), c);
}

void TRMFramePainter::frame(QPainter& painter, const TRMView& view, QSizeF scale) {
    const int left = deviceX(view.Left, scale);
    const int right = deviceX(view.Left + view.Width, scale);
    const int top = deviceY(view.Top, scale);
    const int bottom = deviceY(view.Top + view.Height, scale);
    const double sx = scale.width();
    const double sy = scale.height();
    side(painter, Axis::Vertical, left, top, bottom, +1, view.LeftFrame, sx, sy);
    side(painter, Axis::Horizontal, top, left, right, +1, view.TopFrame, sy, sx);
    side(painter, Axis::Vertical, right, top, bottom, -1, view.RightFrame, sx, sy);
    side(painter, Axis::Horizontal, bottom, left, right, -1, view.BottomFrame, sy, sx);
}

QPen TRMFramePainter::pen(const TRMFrameLine& line, QSizeF scale) {
    const QColor color = TRMColors::toQColor(line.Color);
    if (!color.isValid() || line.Width <= 0)
        return QPen(Qt::NoPen);
    const double width = std::max(1.0, line.Width * std::min(scale.width(), scale.height()));
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    const QVector<double> pattern = dashPattern(line.Style);
    if (!pattern.isEmpty())
        pen.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
    return pen;
}

void TRMFramePainter::line(QPainter& painter, QPointF from, QPointF to, const TRMFrameLine& l,
                           QSizeF scale) {
    const QPen p = pen(l, scale);
    if (p.style() == Qt::NoPen)
        return;
    const QPointF a(from.x() * scale.width(), from.y() * scale.height());
    const QPointF b(to.x() * scale.width(), to.y() * scale.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, a.x() != b.x() && a.y() != b.y());
    if (l.Style == psDouble) {
        // Two lines a width to either side.
        QPointF normal(b.y() - a.y(), a.x() - b.x());
        const double length = std::hypot(normal.x(), normal.y());
        if (length > 0)
            normal *= p.widthF() / length;
        painter.setPen(p);
        painter.drawLine(a + normal, b + normal);
        painter.drawLine(a - normal, b - normal);
    } else {
        painter.setPen(p);
        painter.drawLine(a, b);
    }
    painter.restore();
}

} // namespace kestrane::report
