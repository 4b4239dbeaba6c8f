/*
 * Turns a bitmap into enhanced metafile bytes by painting it at the origin onto a metafile canvas
 * of the image's own size.
 */
#include "export/xls/EmfBitmapPicture.h"

#include "export/metafile/MetafileDevice.h"

#include <QPainter>

namespace kestrane::xls {

QByteArray EmfBitmapPicture::encode(const QImage& picture) {
    exporting::MetafileDevice canvas(exporting::MetafileFormat::Enhanced, picture.size());
    QPainter painter(&canvas);
    painter.drawImage(QPoint(0, 0), picture);
    painter.end();
    return canvas.metafile();
}

} // namespace kestrane::xls
