#include "export/graphic/WindowsBitmap.h"

#include <QtEndian>

namespace kestrane::exporting {

namespace {

constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiBitfields = 3;
constexpr qint32 kPixelsPerMetre96Dpi = 3780;
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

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

void put16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// The colour table: blue, green, red, 0 for each of the 2^bits entries.
QByteArray colourTable(const QImage& image, int bits) {
    QByteArray table;
    if (bits > 8)
        return table;
    const QList<QRgb> colours = image.colorTable();
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        table.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    return table;
}

// The bit-field masks of the 5-6-5 layout.
QByteArray masks(TRMPixelFormat format) {
    QByteArray out;
    if (format == pf16bit) {
        put32(out, 0xF800);
        put32(out, 0x07E0);
        put32(out, 0x001F);
    }
    return out;
}

// One row's pixels in the file's layout, without the padding.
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
    return QByteArray(line, (qsizetype(width) * bits + 7) / 8);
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
        return image.convertToFormat(QImage::Format_BGR888);
    case pfDevice:
    case pf32bit:
        break;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QByteArray windowsBitmap(const QImage& source, TRMPixelFormat format) {
    const QImage image = inFileLayout(source, format);
    const int bits = bitsPerPixel(format);
    const qsizetype stride = ((qsizetype(image.width()) * bits + 31) / 32) * 4;
    const QByteArray table = colourTable(image, bits) + masks(format);
    const quint32 pixelOffset = quint32(kFileHeaderSize + kInfoHeaderSize + table.size());
    const quint32 pixelBytes = quint32(stride * image.height());

    QByteArray out;
    out.reserve(pixelOffset + pixelBytes);
    // BITMAPFILEHEADER
    out.append("BM", 2);
    put32(out, pixelOffset + pixelBytes);
    put16(out, 0);
    put16(out, 0);
    put32(out, pixelOffset);
    // BITMAPINFOHEADER
    put32(out, kInfoHeaderSize);
    put32(out, quint32(image.width()));
    put32(out, quint32(image.height()));
    put16(out, 1);
    put16(out, quint16(bits));
    put32(out, format == pf16bit ? kBiBitfields : kBiRgb);
    put32(out, pixelBytes);
    put32(out, kPixelsPerMetre96Dpi);
    put32(out, kPixelsPerMetre96Dpi);
    put32(out, bits <= 8 ? quint32(1u << bits) : 0);
    put32(out, 0);
    out += table;
    // The rows, bottom up.
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row = rowPixels(image, y, bits);
        row.resize(stride, '\0');
        out += row;
    }
    return out;
}

} // namespace kestrane::exporting
