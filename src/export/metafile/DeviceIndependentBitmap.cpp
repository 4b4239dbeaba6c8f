/*
 * Serialises a QImage as a device-independent bitmap. The output is a 40-byte info header, then a
 * colour table for depths up to 8 bits or 5-6-5 masks for RGB16, then rows written bottom-up and
 * padded to four bytes. deviceIndependentBitmap expects the image already in the layout that
 * matches `bits`. trueColourBitmap converts any picture to 24-bit BGR first.
 */
#include "export/metafile/DeviceIndependentBitmap.h"

#include "export/metafile/LittleEndianBytes.h"

namespace kestrane::exporting {

namespace {

constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiBitfields = 3;
constexpr qint32 kPixelsPerMetre96Dpi = 3780;
constexpr int kInfoHeaderSize = 40;

// The colour table: blue, green, red, 0 for each of the 2^bits entries.
QByteArray colourTable(const QImage& image, int bits) {
    QByteArray table;
    if (bits > 8)
        return table;
    const QList<QRgb> colours = image.colorTable();
    // Always writes 2^bits entries and pads with black when the image's table is shorter. For
    // example, a 4-bit image with 10 colours gets 6 black entries appended.
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        table.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    return table;
}

bool hasMasks(const QImage& image) {
    // Only RGB16 gets bit-field masks. Other 16-bit pixels are written as plain RGB, the 5-5-5
    // layout.
    return image.format() == QImage::Format_RGB16;
}

// The bit-field masks of the 5-6-5 layout.
QByteArray masks() {
    QByteArray out;
    put32(out, 0xF800);
    put32(out, 0x07E0);
    put32(out, 0x001F);
    return out;
}

// One row's pixels in the bitmap's layout, without the padding.
QByteArray rowPixels(const QImage& image, int y, int bits) {
    const auto* line = reinterpret_cast<const char*>(image.constScanLine(y));
    const int width = image.width();
    if (bits == 4) {
        // Two colour indexes a byte, the left pixel in the high half.
        QByteArray row((width + 1) / 2, '\0');
        for (int x = 0; x < width; ++x)
            row[x / 2] = char(row[x / 2] | (uchar(line[x]) & 0x0F) << (x % 2 ? 0 : 4));
        return row;
    }
    // Other depths copy the scan line's first ceil(width × bits / 8) bytes, e.g. 10 pixels at 24
    // bits give 30 bytes.
    return QByteArray(line, (qsizetype(width) * bits + 7) / 8);
}

} // namespace

DeviceIndependentBitmap deviceIndependentBitmap(const QImage& image, int bits) {
    // Each row is rounded up to a multiple of 32 bits: 10 pixels at 24 bits are 240 bits, stored
    // as 32 bytes.
    const qsizetype stride = ((qsizetype(image.width()) * bits + 31) / 32) * 4;
    const quint32 pixelBytes = quint32(stride * image.height());
    DeviceIndependentBitmap dib;
    put32(dib.info, kInfoHeaderSize);
    put32(dib.info, quint32(image.width()));
    put32(dib.info, quint32(image.height()));
    put16(dib.info, 1);
    put16(dib.info, quint16(bits));
    put32(dib.info, hasMasks(image) ? kBiBitfields : kBiRgb);
    put32(dib.info, pixelBytes);
    put32(dib.info, kPixelsPerMetre96Dpi);
    put32(dib.info, kPixelsPerMetre96Dpi);
    // Colours used: 2^bits for indexed depths, and 0 above 8 bits, where there is no table.
    put32(dib.info, bits <= 8 ? quint32(1u << bits) : 0);
    put32(dib.info, 0);
    dib.info += colourTable(image, bits);
    if (hasMasks(image))
        dib.info += masks();
    dib.bits.reserve(pixelBytes);
    // Rows run bottom-up, so the image's last scan line is written first. Each row is zero-padded
    // to the stride.
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row = rowPixels(image, y, bits);
        row.resize(stride, '\0');
        dib.bits += row;
    }
    return dib;
}

DeviceIndependentBitmap trueColourBitmap(const QImage& picture) {
    return deviceIndependentBitmap(picture.convertToFormat(QImage::Format_BGR888), 24);
}

} // namespace kestrane::exporting
