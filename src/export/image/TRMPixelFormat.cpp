#include "export/image/TRMPixelFormat.h"

namespace kestrane::exporting {

namespace {

// The sixteen colours of a 4-bit bitmap's standard palette.
QList<QRgb> sixteenColours() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
            qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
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

} // namespace kestrane::exporting
