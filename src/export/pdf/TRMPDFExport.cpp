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

// The page's picture at the file's depth, as the file holds it.
TRMPDFImage encodePage(const QImage& drawn, TRMPixelFormat format, bool jpeg, int quality) {
    const QImage bitmap = colorsAtPixelFormat(drawn, format);
    TRMPDFImage image;
    image.size = bitmap.size();
    image.jpeg = jpeg;
    image.bytes =
        jpeg ? encodeJpeg(bitmap, JpegSettings{quality, false, false}) : rawRgbRows(bitmap);
    return image;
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
    m_encoding = {}; // an export broken off leaves nothing behind
    if (SearchableText) {
        m_searchable =
            std::make_unique<TRMSearchablePdf>(stream(), QFileInfo(fileName()).completeBaseName());
        return;
    }
    m_pageSize = pageCount() > 0 ? report::pagePixels(pages().page(0), kScreenDpi) : QSize();
    m_document = std::make_unique<TRMPDFDocument>(stream(), m_pageSize);
    m_document->begin();
}

void TRMPDFExport::OnBeginPage(int, const report::TRMEMFPage&) {}

void TRMPDFExport::OnEndPage() {
    if (m_searchable) {
        const report::TRMEMFPage& record = pages().page(pageIndex());
        m_searchable->addPage(QSizeF(record.PaperWidth / 1000.0, record.PaperHeight / 1000.0),
                              [this](QPainter& painter) { drawPage(painter, QSizeF(1, 1)); });
        return;
    }
    const QImage drawn = pageImage(m_pageSize);
    writeEncodedPage();
    m_encoding = std::async(std::launch::async, encodePage, drawn, PixelFormat,
                            m_imageFormat == ifJPG, JPEGQuality);
}

// The objects of the page whose picture is being encoded, if any.
void TRMPDFExport::writeEncodedPage() {
    if (!m_encoding.valid())
        return;
    const TRMPDFImage image = m_encoding.get();
    m_document->beginPage();
    m_document->endPage(image);
}

void TRMPDFExport::OnEndDoc() {
    if (m_searchable) {
        m_searchable->end();
        m_searchable.reset();
        return;
    }
    writeEncodedPage();
    m_document->end(pageCount());
    m_document.reset();
}

} // namespace kestrane::exporting
