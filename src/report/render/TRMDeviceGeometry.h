#pragma once
// Design pixels (96 per inch) to the painter's pixels at a scale, snapped to whole pixels so
// that neighbouring views meet without seams or overlaps at any scale.
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <cmath>

namespace kestrane::report {

inline int deviceX(double x, QSizeF scale) {
    return int(std::lround(x * scale.width()));
}
inline int deviceY(double y, QSizeF scale) {
    return int(std::lround(y * scale.height()));
}

inline QRect deviceRect(const QRectF& design, QSizeF scale) {
    const int left = deviceX(design.left(), scale);
    const int top = deviceY(design.top(), scale);
    return QRect(left, top, deviceX(design.right(), scale) - left,
                 deviceY(design.bottom(), scale) - top);
}

} // namespace kestrane::report
