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
// it adds no colour, and neighbouring pixels mostly share one, so only a change of colour
// looks at the table of colours seen.
bool atMost256Colours(const QImage& rgb) {
    constexpr quint32 kSlots = 1024; // a power of two, four times the colours sought
    constexpr quint32 kEmpty = 0;    // no 32-bit pixel is 0: its alpha is 0xFF
    std::array<quint32, kSlots> seen{};
    int colours = 0;
    quint32 last = kEmpty;
    const size_t rowBytes = size_t(rgb.width()) * 4;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
        if (y > 0 && std::memcmp(line, rgb.constScanLine(y - 1), rowBytes) == 0)
            continue;
        for (int x = 0; x < rgb.width(); ++x) {
            const quint32 pixel = line[x] | 0xFF000000u;
            if (pixel == last)
                continue;
            last = pixel;
            quint32 slot = (pixel * 2654435761u) >> 22; // Fibonacci hashing onto 1024 slots
            while (seen[slot] != kEmpty && seen[slot] != pixel)
                slot = (slot + 1) & (kSlots - 1);
            if (seen[slot] == pixel)
                continue;
            if (++colours > 256)
                return false;
            seen[slot] = pixel;
        }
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
