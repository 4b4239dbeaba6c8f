#pragma once
// Decoded pictures, kept between draws: the preview redraws the same pages and a background
// picture appears on every page, and decoding a JPEG costs far more than drawing it.
// Bitmaps, icons and JPEG images decode; metafiles do not (no metafile player is part of
// this system) and give a null image, as does damaged data.
#include "report/model/TRMPicture.h"

#include <QHash>
#include <QImage>

namespace kestrane::report {

class TRMPictureCache {
public:
    // The decoded image; a null image when the picture cannot be shown.
    const QImage& image(const TRMPicture& picture);

private:
    const QImage& remember(const QByteArray& data, const QImage& image);

    QHash<QByteArray, QImage> m_images;
    QByteArray m_lastData;
    QImage m_lastImage;
    qsizetype m_bytes = 0;
};

} // namespace kestrane::report
