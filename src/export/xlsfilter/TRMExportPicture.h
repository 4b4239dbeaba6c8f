#pragma once
// The picture an export places for a rendered object: the bitmap given the chosen pixel
// format, then passed on as it is or as a JPEG image.
#include <QImage>

namespace kestrane::report {

enum class TRMPixelFormat { Device, Bit1, Bit4, Bit8, Bit15, Bit16, Bit24, Bit32, Custom };
enum class TRMImageFormat { ifGIF, ifJPG, ifBMP };

namespace TRMExportPicture {

QImage withPixelFormat(const QImage& bitmap, TRMPixelFormat format);
// ifJPG: a JPEG image of `jpegQuality`; ifGIF: a JPEG image of the codec's default quality;
// ifBMP: the bitmap itself.
QImage picture(const QImage& bitmap, TRMPixelFormat pixelFormat, TRMImageFormat imageFormat,
               int jpegQuality);

} // namespace TRMExportPicture

} // namespace kestrane::report
