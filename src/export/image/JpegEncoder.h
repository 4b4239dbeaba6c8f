#pragma once
// JPEG encoding of page bitmaps through libjpeg: the PDF filter's page images and the JPEG
// page files.
#include <QByteArray>
#include <QImage>

namespace kestrane::exporting {

struct JpegSettings {
    int quality = 100; // 1 to 100; outside values are brought into the range
    bool grayscale = false;
    bool progressive = false;
};

// The JPEG stream of `image` (any image format; colour components in RGB order). Throws
// kestrane::Error when the codec fails.
QByteArray encodeJpeg(const QImage& image, const JpegSettings& settings);

} // namespace kestrane::exporting
