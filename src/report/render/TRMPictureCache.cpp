#include "report/render/TRMPictureCache.h"

namespace kestrane::report {

namespace {

// Decoded images kept at most; beyond it the cache starts again.
constexpr qsizetype kMaxBytes = 128 * 1024 * 1024;

const char* formatOf(int kind) {
    switch (kind) {
    case gkBitmap:
        return "BMP";
    case gkIcon:
        return "ICO";
    case gkJpeg:
        return "JPEG";
    default:
        return nullptr;
    }
}

} // namespace

const QImage& TRMPictureCache::image(const TRMPicture& picture) {
    static const QImage none;
    const char* format = formatOf(picture.Kind);
    if (!format || picture.Data.isEmpty())
        return none;
    // The same stored picture comes back draw after draw; its bytes need no hashing then.
    if (picture.Data.isSharedWith(m_lastData))
        return m_lastImage;
    auto it = m_images.find(picture.Data);
    if (it != m_images.end())
        return remember(picture.Data, *it);
    QImage image = QImage::fromData(picture.Data, format);
    if (image.isNull())
        image = QImage::fromData(picture.Data); // a kind byte that does not match its data
    if (m_bytes + image.sizeInBytes() > kMaxBytes) {
        m_images.clear();
        m_bytes = 0;
    }
    m_bytes += image.sizeInBytes();
    return remember(picture.Data, *m_images.insert(picture.Data, image));
}

const QImage& TRMPictureCache::remember(const QByteArray& data, const QImage& image) {
    m_lastData = data; // holding the bytes keeps the shared buffer from being reused
    m_lastImage = image;
    return m_lastImage;
}

} // namespace kestrane::report
