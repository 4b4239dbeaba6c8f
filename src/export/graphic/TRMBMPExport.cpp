/*
 * Writes one page as a bitmap file: the page image at the picture size, cut to one bit first when
 * Monochrome is set, then converted to PixelFormat and wrapped by windowsBitmap.
 */
#include "export/graphic/TRMBMPExport.h"

#include "common/Error.h"
#include "export/graphic/TRMBMPExportForm.h"
#include "export/graphic/WindowsBitmap.h"

namespace kestrane::exporting {

TRMBMPExport::TRMBMPExport(QObject* parent) : TRMGraphicExport(QStringLiteral("bmp"), parent) {
    registerFilter(QStringLiteral("位图文件(*.bmp)"), QStringLiteral("*.bmp"));
}

std::unique_ptr<TRMGraphicExportForm> TRMBMPExport::makeOptionsForm() const {
    return std::make_unique<TRMBMPExportForm>(*this);
}

void TRMBMPExport::writePage(QIODevice& output) {
    QImage bitmap = pageImage(pictureSize());
    if (Monochrome)
        bitmap = toPixelFormat(bitmap, pf1bit);
    const QByteArray file = windowsBitmap(toPixelFormat(bitmap, PixelFormat), PixelFormat);
    // A short write throws with the device's error text.
    if (output.write(file) != file.size())
        throw kestrane::Error(output.errorString());
}

} // namespace kestrane::exporting
