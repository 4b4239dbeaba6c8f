/*
 * Writes one page as a JPEG file: the page image at the picture size is converted to PixelFormat,
 * then encoded with Quality, Grayscale and ProgressiveEncoding; a short write throws with the
 * device's error.
 */
#include "export/graphic/TRMJPEGExport.h"

#include "common/Error.h"
#include "export/graphic/TRMJPEGExportForm.h"
#include "export/image/JpegEncoder.h"

namespace kestrane::exporting {

TRMJPEGExport::TRMJPEGExport(QObject* parent) : TRMGraphicExport(QStringLiteral("jpg"), parent) {
    registerFilter(QStringLiteral("JPEG Image File (*.jpg)"), QStringLiteral("*.jpg"));
}

std::unique_ptr<TRMGraphicExportForm> TRMJPEGExport::makeOptionsForm() const {
    return std::make_unique<TRMJPEGExportForm>(*this);
}

void TRMJPEGExport::writePage(QIODevice& output) {
    const QImage bitmap = toPixelFormat(pageImage(pictureSize()), PixelFormat);
    const QByteArray jpeg =
        encodeJpeg(bitmap, JpegSettings{Quality, Grayscale, ProgressiveEncoding});
    if (output.write(jpeg) != jpeg.size())
        throw kestrane::Error(output.errorString());
}

} // namespace kestrane::exporting
