#pragma once
// Places a picture in a rectangle: at its own size (96 pixels per inch) or stretched, keeping
// its proportions or not, at the top-left corner or centred, cut off at the rectangle.
#include <QRectF>
#include <QSizeF>

class QImage;
class QPainter;

namespace kestrane::report {

class TRMPicturePainter {
public:
    // `options` are TRMPictureOption bits.
    static void draw(QPainter& painter, const QImage& image, const QRectF& rect, int options,
                     QSizeF scale);
    // Where the picture lands in design pixels (before cutting off at `rect`).
    static QRectF placement(QSizeF imageSize, const QRectF& rect, int options);
};

} // namespace kestrane::report
