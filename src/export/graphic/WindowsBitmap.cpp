/*
 * Builds the bytes of a bitmap file: the image is first converted to the layout whose bytes are
 * the pixels at the format's depth, deviceIndependentBitmap makes the info header and pixel rows
 * from it, and the 14-byte file header is put in front.
 */
#include "export/graphic/WindowsBitmap.h"

#include "export/metafile/DeviceIndependentBitmap.h"
#include "export/metafile/LittleEndianBytes.h"

namespace kestrane::exporting {

namespace {

constexpr int kFileHeaderSize = 14;

// 15-bit pixels take 16 bits in the file; the device format, 32 bits and any other value give 32.
int bitsPerPixel(TRMPixelFormat format) {
    switch (format) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf15bit:
    case pf16bit:
        return 16;
    case pf24bit:
        return 24;
    case pfDevice:
    case pf32bit:
        break;
    }
    return 32;
}

// `image` in the in-memory layout whose bytes are the file's pixel bytes.
QImage inFileLayout(const QImage& image, TRMPixelFormat format) {
    switch (format) {
    case pf1bit:
        return image.convertToFormat(QImage::Format_Mono);
    case pf4bit:
    case pf8bit:
        return image.convertToFormat(QImage::Format_Indexed8);
    case pf15bit:
        return image.convertToFormat(QImage::Format_RGB555);
    case pf16bit:
        return image.convertToFormat(QImage::Format_RGB16);
    case pf24bit:
        // BGR888 because a bitmap file stores each pixel blue first.
        return image.convertToFormat(QImage::Format_BGR888);
    case pfDevice:
    case pf32bit:
        break;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QByteArray windowsBitmap(const QImage& source, TRMPixelFormat format) {
    const DeviceIndependentBitmap dib =
        deviceIndependentBitmap(inFileLayout(source, format), bitsPerPixel(format));
    const quint32 pixelOffset = quint32(kFileHeaderSize + dib.info.size());
    QByteArray out;
    out.reserve(pixelOffset + dib.bits.size());
    // BITMAPFILEHEADER
    out.append("BM", 2);
    // The whole file's size: the pixel bytes follow pixelOffset.
    put32(out, pixelOffset + quint32(dib.bits.size()));
    put16(out, 0);
    put16(out, 0);
    put32(out, pixelOffset);
    return out + dib.info + dib.bits;
}

} // namespace kestrane::exporting
