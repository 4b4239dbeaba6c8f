#include "export/pdf/TRMPDFExport.h"

#include "export/image/JpegEncoder.h"
#include "export/pdf/TRMPDFDocument.h"
#include "export/pdf/TRMPDFExportForm.h"
#include "export/pdf/TRMSearchablePdf.h"
#include "report/model/TRMEMFPages.h"
#include "report/render/TRMPageImage.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>

namespace kestrane::exporting {

namespace {

constexpr double kScreenDpi = 96.0;
// Encoders at work at once on a machine with many processors: more hold more pages' canvases
// and pictures in memory for little gain.
constexpr int kMostEncoders = 4;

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
    m_encodings.clear(); // an export broken off leaves nothing behind
    m_canvases.clear();
    if (SearchableText) {
        m_searchable =
            std::make_unique<TRMSearchablePdf>(stream(), QFileInfo(fileName()).completeBaseName());
        return;
    }
    m_pageSize = pageCount() > 0 ? report::pagePixels(pages().page(0), kScreenDpi) : QSize();
    m_document = std::make_unique<TRMPDFDocument>(stream(), m_pageSize);
    // A canvas for the page being drawn and one for each page being encoded; a canvas comes
    // round again only after its page has been collected, so it is drawn over in place.
    const int processors = std::clamp(QThread::idealThreadCount(), 2, kMostEncoders + 1);
    m_canvases.assign(size_t(processors), QImage());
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
    QImage& canvas = m_canvases[pageIndex() % m_canvases.size()];
    if (canvas.size() != m_pageSize)
        canvas = QImage(m_pageSize, QImage::Format_RGB32);
    paintPageImage(canvas);
    // The encoders go on with this page and the ones before it while the oldest is written.
    std::optional<TRMPDFImage> oldest;
    if (m_encodings.size() >= encodersAtOnce())
        oldest = collectOldestPage();
    m_encodings.push_back(std::async(std::launch::async, encodePage, canvas, PixelFormat,
                                     m_imageFormat == ifJPG, JPEGQuality));
    if (oldest)
        writePage(*oldest);
}

// One encoder for each processor but the one drawing, and at least one.
size_t TRMPDFExport::encodersAtOnce() const { return m_canvases.size() - 1; }

std::optional<TRMPDFImage> TRMPDFExport::collectOldestPage() {
    if (m_encodings.empty())
        return std::nullopt;
    std::future<TRMPDFImage> oldest = std::move(m_encodings.front());
    m_encodings.pop_front();
    return oldest.get();
}

void TRMPDFExport::writePage(const TRMPDFImage& image) {
    m_document->beginPage();
    m_document->endPage(image);
}

void TRMPDFExport::OnEndDoc() {
    if (m_searchable) {
        m_searchable->end();
        m_searchable.reset();
        return;
    }
    while (std::optional<TRMPDFImage> page = collectOldestPage())
        writePage(*page);
    m_document->end(pageCount());
    m_document.reset();
    m_canvases.clear();
}

} // namespace kestrane::exporting
