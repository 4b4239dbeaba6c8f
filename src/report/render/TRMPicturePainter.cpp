/*
 * Works out where a decoded image lands inside a view rectangle, then draws it in device pixels.
 * placement applies the stretch, keep-aspect and centre options in design pixels. draw converts
 * the result to device pixels, clips to the rectangle only when the picture overflows it, and
 * smooths only when the image is resampled.
 */
#include "report/render/TRMPicturePainter.h"

#include "report/model/TRMPictureView.h"
#include "report/render/TRMDeviceGeometry.h"

#include <QImage>
#include <QPainter>

namespace kestrane::report {

QRectF TRMPicturePainter::placement(QSizeF imageSize, const QRectF& rect, int options) {
    QSizeF size = imageSize;
    // Without stretching, the image keeps its pixel size as design pixels and can spill out of the
    // rectangle.
    if (options & pictStretched) {
        size = rect.size();
        // An empty image size cannot be scaled with its aspect ratio, so it keeps the full
        // rectangle. A 200×100 image in a 100×100 rectangle becomes 100×50.
        if ((options & pictKeepAspect) && !imageSize.isEmpty())
            size = imageSize.scaled(rect.size(), Qt::KeepAspectRatio);
    }
    QPointF at = rect.topLeft();
    if (options & pictCentered)
        at += QPointF((rect.width() - size.width()) / 2, (rect.height() - size.height()) / 2);
    return QRectF(at, size);
}

void TRMPicturePainter::draw(QPainter& painter, const QImage& image, const QRectF& rect,
                             int options, QSizeF scale) {
    if (image.isNull() || rect.isEmpty())
        return;
    const QRectF target = placement(QSizeF(image.size()), rect, options);
    const QRect device = deviceRect(target, scale);
    if (device.isEmpty())
        return;
    painter.save();
    const bool inside = rect.contains(target);
    // A clip is set only when needed, and it intersects any clip the caller already has.
    if (!inside)
        painter.setClipRect(deviceRect(rect, scale), Qt::IntersectClip);
    // Smoothing is used only when the device size differs from the image size; otherwise pixels
    // copy one to one.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, device.size() != image.size());
    painter.drawImage(device, image);
    painter.restore();
}

} // namespace kestrane::report
