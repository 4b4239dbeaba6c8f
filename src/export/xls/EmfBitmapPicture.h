#pragma once
// An enhanced metafile that shows a bitmap: the picture drawn at (0, 0) in its own size onto
// a metafile canvas of that size, which records a header, one stretch-DIB record carrying the
// picture as a 24-bit device-independent bitmap, and the end record. The workbook's picture
// records carry it.
#include <QByteArray>
#include <QImage>

namespace kestrane::xls {

class EmfBitmapPicture {
public:
    // Reference resolution of the metafile: 96 pixels per inch.
    static constexpr int DotsPerInch = 96;

    static QByteArray encode(const QImage& picture);
};

} // namespace kestrane::xls
