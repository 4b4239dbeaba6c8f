#include "export/pdf/TRMPDFExport.h"

#include "export/image/JpegEncoder.h"
#include "export/pdf/TRMPDFDocument.h"
#include "export/pdf/TRMPDFExportForm.h"
#include "export/pdf/TRMSearchablePdf.h"
#include "report/model/TRMEMFPages.h"
#include "report/render/TRMPageImage.h"

#include <QFileInfo>

namespace kestrane::exporting {

namespace {

constexpr double kScreenDpi = 96.0;

// The rows of the bitmap from top to bottom, each its pixels as red, green, blue bytes, with
// no row padding.
QByteArray rawRgbRows(const QImage& bitmap) {
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888);
    const qsizetype rowBytes = qsizetype(rgb.width()) * 3;
    QByteArray rows;
    rows.reserve(rowBytes * rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        rows.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rowBytes);
    return rows;
}

} // namespace

TRMPDFExport::TRMPDFExport(QObject* parent) : report::TRMExportFilter(parent) {
    registerFilter(QStringLiteral("Adobe Acrobat Document (*.pdf)"), QStringLiteral("*.pdf"));
}

TRMPDFExport::~TRMPDFExport() = default;

void TRMPDFExport::setExportImageFormat(int format) {
    if (format == ifJPG || format == ifBMP)
        m_imageFormat = TRMImageFormat(format);
}

bool TRMPDFExport::runOptionsDialog() {
    TRMPDFExportForm form(*this);
    if (!form.run())
        return false;
    form.apply(*this);
    return true;
}

void TRMPDFExport::OnBeginDoc() {
    if (SearchableText) {
        m_searchable =
            std::make_unique<TRMSearchablePdf>(stream(), QFileInfo(fileName()).completeBaseName());
        return;
    }
    m_pageSize = pageCount() > 0 ? report::pagePixels(pages().page(0), kScreenDpi) : QSize();
    m_document = std::make_unique<TRMPDFDocument>(stream(), m_pageSize);
    m_document->begin();
}

void TRMPDFExport::OnBeginPage(int, const report::TRMEMFPage&) {
    if (!m_searchable)
        m_document->beginPage();
}

void TRMPDFExport::OnEndPage() {
    if (m_searchable) {
        const report::TRMEMFPage& record = pages().page(pageIndex());
        m_searchable->addPage(QSizeF(record.PaperWidth / 1000.0, record.PaperHeight / 1000.0),
                              [this](QPainter& painter) { drawPage(painter, QSizeF(1, 1)); });
        return;
    }
    const QImage bitmap = toPixelFormat(pageImage(m_pageSize), PixelFormat);
    TRMPDFImage image;
    image.size = bitmap.size();
    image.jpeg = m_imageFormat == ifJPG;
    image.bytes = image.jpeg ? encodeJpeg(bitmap, JpegSettings{JPEGQuality, false, false})
                             : rawRgbRows(bitmap);
    m_document->endPage(image);
}

void TRMPDFExport::OnEndDoc() {
    if (m_searchable) {
        m_searchable->end();
        m_searchable.reset();
        return;
    }
    m_document->end(pageCount());
    m_document.reset();
}

} // namespace kestrane::exporting
