#pragma once
// The export to HTML: one file per prepared page, each holding the page at its printed size
// with navigation links to the first, next, previous and last page above it.
//
// Files: page 1 is the file the user chose ("week.htm"); page n > 1 is written beside it as
// the chosen name followed by n in at least four digits ("week0002.htm", "week0003.htm"),
// as the picture exports name their pages. Every picture of page n is a PNG file beside the
// pages named after the chosen name, the page number in four digits and the picture's number
// on the page ("week0001-1.png", "week0002-3.png").
//
// What a page holds: every text line the page's views draw as positioned text in UTF-8 (so a
// browser finds and selects it), in the view's font, size, style and colour; fills and frame
// lines as the styles of positioned boxes; every other object (pictures, shapes, lines,
// rotated texts, rich texts) as a picture, with the text it draws laid over it unseen, so it
// can still be found. Registered as "HTML 文件" with the mask "*.htm".
#include "export/xlsfilter/TRMMainExportFilter.h"
#include "report/render/TRMTextLine.h"

#include <QList>
#include <QSet>
#include <QString>

namespace kestrane::exporting {

class TRMHTMExport : public report::TRMMainExportFilter {
    Q_OBJECT
public:
    explicit TRMHTMExport(QObject* parent = nullptr);

    static QString textDescription() { return QStringLiteral("HTML 文件"); }
    static QString textMask() { return QStringLiteral("*.htm"); }

    // The navigation links' texts and font (a negative height is the font's pixel height).
    QString FirstText = QStringLiteral("第一页");
    QString NextText = QStringLiteral("下一页");
    QString PrevText = QStringLiteral("上一页");
    QString LastText = QStringLiteral("最后一页");
    QString LinkFontName = QStringLiteral("MS Sans Serif");
    qint32 LinkFontColor = 0xFF0000; // blue, as 0x00BBGGRR
    int LinkFontHeight = -24;

    // The file of page `index` (from 0) and of picture `number` (from 1) on it, for the file
    // the user chose.
    static QString pageFileName(const QString& chosen, int index);
    static QString pictureFileName(const QString& chosen, int index, int number);

    void OnBeginPage(int index, const report::TRMEMFPage& record) override;
    void OnExportObject(const report::TRMView& view, QPoint position) override;
    bool readsTextLines() const override { return true; }
    void OnText(const report::TRMTextLine& line) override;
    void OnEndPage() override;

protected:
    bool runOptionsDialog() override;

private:
    QString document(const QString& body) const;
    QString navigation() const;
    QString recordBox(const report::TRMEFDataRec& rec);
    QString textBox(const report::TRMTextLine& line) const;

    QSize m_page; // design pixels
    QList<report::TRMTextLine> m_lines;
    QSet<const report::TRMView*> m_drawnAsPicture;
    int m_pictures = 0;
};

} // namespace kestrane::exporting
