/*
 * Records one page into a metafile of the picture size, with an optional white fill under it, and
 * writes the finished metafile bytes to the output.
 */
#include "export/graphic/TRMMetafileExport.h"

#include "common/Error.h"
#include "export/graphic/TRMMetafileExportForm.h"

#include <QPainter>

namespace kestrane::exporting {

TRMMetafileExport::TRMMetafileExport(MetafileFormat format, Background background,
                                     const QString& extension, QObject* parent)
    : TRMGraphicExport(extension, parent), m_format(format), m_background(background) {}

std::unique_ptr<TRMGraphicExportForm> TRMMetafileExport::makeOptionsForm() const {
    return std::make_unique<TRMMetafileExportForm>(*this);
}

void TRMMetafileExport::writePage(QIODevice& output) {
    MetafileDevice canvas(m_format, pictureSize());
    QPainter painter(&canvas);
    if (m_background == Background::White)
        painter.fillRect(QRect(QPoint(0, 0), pictureSize() + QSize(1, 1)), Qt::white);
    drawPicture(painter);
    // The recording is ended before its bytes are read.
    painter.end();
    const QByteArray file = canvas.metafile();
    if (output.write(file) != file.size())
        throw kestrane::Error(output.errorString());
}

} // namespace kestrane::exporting
