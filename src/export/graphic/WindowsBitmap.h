#pragma once
// A Windows bitmap file (BITMAPFILEHEADER, BITMAPINFOHEADER, colour table, rows from the
// bottom up, each padded to four bytes) of a page bitmap at the depth of a pixel format: 1, 4
// and 8 bits with a colour table, 15 bits as 5-5-5, 16 bits as 5-6-5 with bit-field masks,
// 24 and 32 bits; the device depth is 32 bits. 96 pixels per inch.
#include "export/image/TRMPixelFormat.h"

#include <QByteArray>
#include <QImage>

namespace kestrane::exporting {

// `image` as toPixelFormat(…, format) made it.
QByteArray windowsBitmap(const QImage& image, TRMPixelFormat format);

} // namespace kestrane::exporting
