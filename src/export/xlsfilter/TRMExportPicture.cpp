/*
 * Prepares a rendered object's bitmap for export. It first converts the bitmap to the requested
 * pixel depth; for the JPEG and GIF choices it then runs the result through a JPEG encode and
 * decode. The returned image therefore carries the compression's loss and comes back as 24-bit
 * RGB, and codec errors propagate as kestrane::Error.
 */
#include "export/xlsfilter/TRMExportPicture.h"

#include "export/xlsfilter/JpegCodec.h"

namespace kestrane::report::TRMExportPicture {

namespace {

// Four bits have no image format of their own: the picture takes the sixteen standard colours
// of a four-bit screen.
QImage fourBit(const QImage& bitmap) {
    static const QList<QRgb> sixteen = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
        qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    // Qt has no four-bit format, so an eight-bit indexed image limited to this fixed table stands
    // in, with every pixel mapped to one of its entries.
    return bitmap.convertToFormat(QImage::Format_Indexed8, sixteen);
}

} // namespace

QImage withPixelFormat(const QImage& bitmap, TRMPixelFormat format) {
    switch (format) {
    case TRMPixelFormat::Bit1:
        return bitmap.convertToFormat(QImage::Format_Mono);
    case TRMPixelFormat::Bit4:
        return fourBit(bitmap);
    case TRMPixelFormat::Bit8:
        return bitmap.convertToFormat(QImage::Format_Indexed8);
    case TRMPixelFormat::Bit15:
        return bitmap.convertToFormat(QImage::Format_RGB555);
    case TRMPixelFormat::Bit16:
        return bitmap.convertToFormat(QImage::Format_RGB16);
    case TRMPixelFormat::Bit24:
        return bitmap.convertToFormat(QImage::Format_RGB888);
    case TRMPixelFormat::Bit32:
        return bitmap.convertToFormat(QImage::Format_RGB32);
    case TRMPixelFormat::Device:
    // These two leave the bitmap as it is.
    case TRMPixelFormat::Custom:
        break;
    }
    return bitmap;
}

QImage picture(const QImage& bitmap, TRMPixelFormat pixelFormat, TRMImageFormat imageFormat,
               int jpegQuality) {
    const QImage formatted = withPixelFormat(bitmap, pixelFormat);
    switch (imageFormat) {
    case TRMImageFormat::ifJPG:
        // encode clamps the quality to 1..100.
        return JpegCodec::decode(JpegCodec::encode(formatted, jpegQuality));
    case TRMImageFormat::ifGIF:
        return JpegCodec::decode(JpegCodec::encode(formatted, JpegCodec::DefaultQuality));
    case TRMImageFormat::ifBMP:
        break;
    }
    return formatted;
}

} // namespace kestrane::report::TRMExportPicture
