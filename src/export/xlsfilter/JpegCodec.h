#pragma once
// JPEG encoding and decoding of pictures with the IJG codec.
#include <QByteArray>
#include <QImage>

namespace kestrane::report::JpegCodec {

// The codec's own default quality.
constexpr int DefaultQuality = 75;

// Baseline JPEG of the picture (24-bit colour) at a quality of 1 to 100 (clamped). Throws
// kestrane::Error when the codec refuses the picture.
QByteArray encode(const QImage& picture, int quality);
// The picture a JPEG holds, as 24-bit colour. Throws kestrane::Error for damaged data.
QImage decode(const QByteArray& jpeg);

} // namespace kestrane::report::JpegCodec
