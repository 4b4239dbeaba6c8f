#pragma once
// A device-independent bitmap: the BITMAPINFOHEADER with its colour table (or the bit-field
// masks of 5-6-5 pixels) and the rows from the bottom up, each padded to four bytes, at 96
// pixels per inch. Bitmap files carry one behind their file header; metafiles carry one in
// every bitmap record.
#include <QByteArray>
#include <QImage>

namespace kestrane::exporting {

struct DeviceIndependentBitmap {
    QByteArray info; // header and colour table or masks
    QByteArray bits; // the pixel rows
};

// `image` as it is laid out in the bitmap: Format_Mono for 1 bit, Format_Indexed8 for 4 and 8
// bits, Format_RGB555 or Format_RGB16 (5-6-5, with masks) for 16, Format_BGR888 for 24 and
// Format_RGB32 for 32.
DeviceIndependentBitmap deviceIndependentBitmap(const QImage& image, int bitsPerPixel);

// Any picture as a 24-bit bitmap.
DeviceIndependentBitmap trueColourBitmap(const QImage& picture);

} // namespace kestrane::exporting
