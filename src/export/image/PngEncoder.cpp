/*
 * Encodes an image as PNG bytes in memory by saving it through Qt's PNG writer into a buffer over
 * a byte array.
 */
#include "export/image/PngEncoder.h"

#include <QBuffer>

namespace kestrane::exporting {

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace kestrane::exporting
