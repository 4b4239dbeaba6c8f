#pragma once
// The PDF export: every prepared page drawn onto a bitmap of the first page's size in screen
// pixels, at the chosen colour depth, and placed as one full-page image, JPEG-compressed or
// as raw RGB rows, in a PDF 1.3 file (TRMPDFDocument). No text or vector graphics are written.
// Registered as "Adobe Acrobat Document (*.pdf)" with the mask "*.pdf".
//
// With SearchableText ("文本可搜索" in the dialog) the pages are drawn instead through Qt's PDF
// writer (TRMSearchablePdf): real text in embedded fonts and vector frames, each page at its
// own paper size. It is off by default, and then the file is exactly the fixed format above.
#include "export/image/TRMPixelFormat.h"
#include "export/pdf/TRMPDFDocument.h"
#include "report/export/TRMExportFilter.h"

#include <QImage>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace kestrane::exporting {

class TRMSearchablePdf;

enum TRMImageFormat { ifGIF, ifJPG, ifBMP };
// Kept and shown in the options dialog; it changes nothing in the file.
enum TRMCompressionMethod { rmcmNone, rmcmFastest, rmcmNormal, rmcmMaxCompress };

class TRMPDFExport : public report::TRMExportFilter {
    Q_OBJECT
public:
    explicit TRMPDFExport(QObject* parent = nullptr);
    ~TRMPDFExport() override;

    TRMPixelFormat PixelFormat = pf8bit;
    int JPEGQuality = 100;
    TRMCompressionMethod CompressionMethod = rmcmMaxCompress;
    bool SearchableText = false;

    TRMImageFormat exportImageFormat() const { return m_imageFormat; }
    // ifJPG or ifBMP; ifGIF and values past ifBMP are ignored.
    void setExportImageFormat(int format);

    void OnBeginDoc() override;
    void OnBeginPage(int index, const report::TRMEMFPage& record) override;
    void OnEndPage() override;
    void OnEndDoc() override;
    // Pages are written as pictures: no text lines to collect.
    bool readsTextLines() const override { return false; }

protected:
    bool runOptionsDialog() override;

private:
    size_t encodersAtOnce() const;
    std::optional<TRMPDFImage> collectOldestPage();
    void writePage(const TRMPDFImage& image);

    TRMImageFormat m_imageFormat = ifJPG;
    // Pages' pictures are reduced and encoded on worker threads, one for each further
    // processor, while the next page is drawn; their objects are written, in page order, once
    // the oldest picture is ready. The pages in hand are the one being drawn and those being
    // encoded, each on a canvas of its own.
    std::deque<std::future<TRMPDFImage>> m_encodings;
    std::vector<QImage> m_canvases;
    QSize m_pageSize;
    std::unique_ptr<TRMPDFDocument> m_document;
    std::unique_ptr<TRMSearchablePdf> m_searchable;
};

} // namespace kestrane::exporting
