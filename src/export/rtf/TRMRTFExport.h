#pragma once
// The export to Rich Text: every prepared page becomes a section of its own paper size
// holding one table laid like the page (TRMRtfPageTable), so that a word processor shows the
// page as printed (each page after the first also breaks the page before its first paragraph:
// not every word processor starts a page at a section): texts in their cells with their fonts,
// colours and alignments, frame lines as cell borders, fills as cell shading, every other object
// (pictures, shapes, rotated texts) as a picture in its cell, JPEG or PNG. Text is written as \uN
// with its GBK bytes as the fallback. Registered as "Rich Text 文件 (*.rtf)" with the mask "*.rtf".
//
// The document's font and colour tables come before its pages, so the pages are kept until
// the end of the export and the file is written then.
#include "export/xlsfilter/TRMMainExportFilter.h"
#include "report/richtext/TRMRichDocument.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSize>
#include <QStringList>

namespace kestrane::exporting {

class TRMRtfPageTable;

enum TRMRTFImageFormat { rifJPG, rifPNG };

class TRMRTFExport : public report::TRMMainExportFilter {
    Q_OBJECT
public:
    explicit TRMRTFExport(QObject* parent = nullptr);

    static QString textDescription() { return QStringLiteral("Rich Text 文件 (*.rtf)"); }
    static QString textMask() { return QStringLiteral("*.rtf"); }

    TRMRTFImageFormat ImageFormat = rifJPG;
    int JPEGQuality = 90;

    void OnBeginDoc() override;
    void OnBeginPage(int index, const report::TRMEMFPage& record) override;
    // A rich-text view keeps its text: its paragraphs go into its cell as they are.
    void OnExportObject(const report::TRMView& view, QPoint position) override;
    void OnEndPage() override;
    void OnEndDoc() override;

protected:
    bool runOptionsDialog() override;

private:
    int fontIndex(const QString& name, int charset);
    int colorIndex(qint32 storedColor);
    void writeSection(const TRMRtfPageTable& table);
    void writeRow(const TRMRtfPageTable& table, int row);
    void writeCellDefinition(const TRMRtfPageTable& table, int row, int cell);
    void writeCellContent(const TRMRtfPageTable& table, int row, int cell);
    void writeText(const report::TRMEFDataRec& rec, const QString& text);
    void writePicture(const report::TRMEFDataRec& rec);
    void writeRichText(const report::TRMRichDocument& document);
    QByteArray pageBreakBefore() const;
    QByteArray header() const;

    QSize m_paper; // twips
    QByteArray m_body;
    struct Font {
        QString name;
        int charset;
    };
    QList<Font> m_fonts;
    QList<QColor> m_colors;                          // the colour table after its automatic entry
    QHash<int, report::TRMRichDocument> m_richTexts; // by record of the page
};

} // namespace kestrane::exporting
