#include "export/image/TRMPixelFormat.h"

#include <array>
#include <cstring>

namespace kestrane::exporting {

namespace {

// The sixteen colours of a 4-bit bitmap's standard palette.
QList<QRgb> sixteenColours() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
            qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// Whether a picture of 32-bit pixels has no more than 256 colours. A row like the one above
// it adds no colour, nor does a pixel like its left neighbour, so only a change of colour
// looks at the table of colours seen (comparing neighbours in memory keeps the loop free of
// a carried value, about three times faster than remembering the last colour looked up).
bool atMost256Colours(const QImage& rgb) {
    constexpr quint32 kSlots = 1024; // a power of two, four times the colours sought
    constexpr quint32 kEmpty = 0;    // no pixel below is 0: its alpha bits are set
    std::array<quint32, kSlots> seen{};
    int colours = 0;
    const auto isNewBeyond256 = [&](quint32 pixel) {
        pixel |= 0xFF000000u;
        quint32 slot = (pixel * 2654435761u) >> 22; // Fibonacci hashing onto 1024 slots
        while (seen[slot] != kEmpty && seen[slot] != pixel)
            slot = (slot + 1) & (kSlots - 1);
        if (seen[slot] == pixel)
            return false;
        seen[slot] = pixel;
        return ++colours > 256;
    };
    const int width = rgb.width();
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
        if (y > 0 && std::memcmp(line, rgb.constScanLine(y - 1), rowBytes) == 0)
            continue;
        if (width > 0 && isNewBeyond256(line[0]))
            return false;
        for (int x = 1; x < width; ++x)
            if (line[x] != line[x - 1] && isNewBeyond256(line[x]))
                return false;
    }
    return true;
}

} // namespace

QStringList pixelFormatNames() {
    return {QStringLiteral("Device"), QStringLiteral("1 bit"),  QStringLiteral("4 bit"),
            QStringLiteral("8 bit"),  QStringLiteral("15 bit"), QStringLiteral("16 bit"),
            QStringLiteral("24 bit"), QStringLiteral("32 bit")};
}

QImage toPixelFormat(const QImage& image, TRMPixelFormat format) {
    switch (format) {
    case pf1bit:
        // Thresholds, not dithers: text stays crisp on a black-and-white page.
        return image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    case pf4bit:
        return image.convertToFormat(QImage::Format_Indexed8, sixteenColours(),
                                     Qt::ThresholdDither);
    case pf8bit:
        return image.convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
    case pf15bit:
        return image.convertToFormat(QImage::Format_RGB555);
    case pf16bit:
        return image.convertToFormat(QImage::Format_RGB16);
    case pf24bit:
        return image.convertToFormat(QImage::Format_RGB888);
    case pfDevice:
    case pf32bit:
        break;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage colorsAtPixelFormat(const QImage& image, TRMPixelFormat format) {
    if (format == pf8bit) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        if (atMost256Colours(rgb))
            return rgb;
    }
    return toPixelFormat(image, format);
}

} // namespace kestrane::exporting
