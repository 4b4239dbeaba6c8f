/*
 * Collects each page's records through the TRMMainExportFilter callbacks and turns them into RTF.
 * OnBeginPage keeps the paper size in twips, OnExportObject keeps the parsed text of rich-text
 * views under the index of their first record, and OnEndPage lays the records out as a
 * TRMRtfPageTable and appends the page as a section to m_body. While the body is written,
 * fontIndex and colorIndex fill the font and colour tables, so OnEndDoc only has to write the
 * header built from them, then the body and the closing brace.
 */
#include "export/rtf/TRMRTFExport.h"

#include "export/image/JpegEncoder.h"
#include "export/image/PngEncoder.h"
#include "export/rtf/RtfTextFit.h"
#include "export/rtf/RtfUnicodeText.h"
#include "export/rtf/TRMRTFExportForm.h"
#include "export/rtf/TRMRtfPageTable.h"
#include "export/xlsfilter/TRMAlignmentCode.h"
#include "report/model/TRMEMFPage.h"
#include "report/model/TRMRichView.h"
#include "report/model/TRMView.h"
#include "report/render/TRMColors.h"
#include "report/richtext/TRMRtfReader.h"

#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace kestrane::exporting {

using report::TRMEFDataRec;
using report::TRMEFFrameLine;

namespace {

// Design pixels are 96 to the inch, twips 1440.
constexpr int kTwipsPerPixel = 15;

int twips(int pixels) {
    return pixels * kTwipsPerPixel;
}

int twipsOfMicrometres(qint32 micrometres) {
    // Example: an A4 width of 210000 micrometres is 210000 / 25400 × 1440 ≈ 11905.5, rounded to
    // 11906 twips.
    return int(std::lround(micrometres / 25400.0 * 1440.0));
}

QByteArray number(int value) {
    return QByteArray::number(value);
}

QByteArray borderStyle(int style) {
    switch (style) {
    case report::psDash:
        return "\\brdrdash";
    case report::psDot:
        return "\\brdrdot";
    case report::psDashDot:
        return "\\brdrdashd";
    case report::psDashDotDot:
        return "\\brdrdashdd";
    case report::psDouble:
        return "\\brdrdb";
    default:
        return "\\brdrs";
    }
}

QByteArray horizontalAlignment(quint8 code) {
    switch (report::TRMAlignmentCode::cellHorizontal(code)) {
    case 2:
        return "\\qc";
    case 3:
        return "\\qr";
    default:
        return "\\ql";
    }
}

QByteArray verticalAlignment(quint8 code) {
    switch (report::TRMAlignmentCode::cellVertical(code)) {
    case 1:
        return "\\clvertalc";
    case 2:
        return "\\clvertalb";
    default:
        return "\\clvertalt";
    }
}

void appendHex(QByteArray& out, const QByteArray& bytes) {
    const QByteArray hex = bytes.toHex();
    // RTF readers skip line ends in hex picture data, so the hex is cut into lines of 128 digits
    // (64 bytes): 100 bytes give a line of 128 and one of 72.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
}

} // namespace

TRMRTFExport::TRMRTFExport(QObject* parent) : report::TRMMainExportFilter(parent) {
    registerFilter(textDescription(), textMask());
}

bool TRMRTFExport::runOptionsDialog() {
    TRMRTFExportForm form(*this);
    if (!form.run())
        return false;
    form.apply(*this);
    return true;
}

void TRMRTFExport::OnBeginDoc() {
    m_body.clear();
    m_fonts.clear();
    m_colors.clear();
    m_paper = QSize();
}

void TRMRTFExport::OnBeginPage(int index, const report::TRMEMFPage& record) {
    TRMMainExportFilter::OnBeginPage(index, record);
    m_paper = QSize(twipsOfMicrometres(record.PaperWidth), twipsOfMicrometres(record.PaperHeight));
    // Rich texts are keyed by the page's record indices, so they are dropped with each new page.
    m_richTexts.clear();
}

void TRMRTFExport::OnExportObject(const report::TRMView& view, QPoint position) {
    const size_t before = records().size();
    TRMMainExportFilter::OnExportObject(view, position);
    const auto* rich = qobject_cast<const report::TRMRichView*>(&view);
    // Only when the base filter added a record for the view: its text is stored under the first
    // added index, which is the record writeCellContent later finds in the cell.
    if (rich && records().size() > before && !rich->RichText.isEmpty())
        m_richTexts.insert(int(before), report::TRMRtfReader::read(rich->RichText));
}

// A page is a section: its paper, margins that put the table where the page printed it, and
// the table; sections after the first start on a new page.
void TRMRTFExport::OnEndPage() {
    const TRMRtfPageTable table(records());
    // \sect closes the previous page's section; the first page needs none.
    if (pageIndex() > 0)
        m_body += "\\sect";
    writeSection(table);
}

void TRMRTFExport::writeSection(const TRMRtfPageTable& table) {
    m_body += "\\sectd\\sbkpage\\pgwsxn" + number(m_paper.width()) + "\\pghsxn" +
              number(m_paper.height());
    if (m_paper.width() > m_paper.height())
        m_body += "\\lndscpsxn";
    // Only the left and top margins are set; the cells' right edges, measured from the table's
    // left, place everything else.
    m_body += "\\marglsxn" + number(twips(table.left())) + "\\margrsxn0\\margtsxn" +
              number(twips(table.top())) + "\\margbsxn0\n";
    for (int r = 0; r < int(table.rows().size()); ++r)
        writeRow(table, r);
    // A table ends with a paragraph of its own, kept small so that it stays on the page.
    m_body += "\\pard\\plain\\fs2";
    // An empty page has no first cell to carry the page break, so this paragraph carries it.
    if (table.isEmpty())
        m_body += pageBreakBefore();
    m_body += "\\par\n";
}

void TRMRTFExport::writeRow(const TRMRtfPageTable& table, int row) {
    const TRMRtfTableRow& r = table.rows()[size_t(row)];
    // A negative \trrh makes the height exact, so each row keeps the page's spacing instead of
    // growing with its text; the zero paddings, in twips (unit 3), leave the text on the cell
    // edges.
    m_body += "\\trowd\\trgaph0\\trleft0\\trrh-" + number(twips(r.height)) +
              "\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3"
              "\\trpaddfb3\n";
    // RTF wants every cell definition of a row before any of its contents.
    for (int c = 0; c < int(r.cells.size()); ++c)
        writeCellDefinition(table, row, c);
    for (int c = 0; c < int(r.cells.size()); ++c)
        writeCellContent(table, row, c);
    m_body += "\\row\n";
}

// The cell's merge, alignment, borders, shading and right edge.
void TRMRTFExport::writeCellDefinition(const TRMRtfPageTable& table, int row, int cell) {
    const TRMRtfTableCell& c = table.rows()[size_t(row)].cells[size_t(cell)];
    if (c.record >= 0) {
        const TRMEFDataRec& rec = records()[size_t(c.record)];
        if (c.merged)
            m_body += c.first ? "\\clvmgf" : "\\clvmrg";
        m_body += verticalAlignment(rec.alignment);
        const auto border = [&](const char* word, const TRMEFFrameLine& line, bool shown) {
            if (!line.visible || !shown)
                return;
            // Pixels to twips, kept between 1 and 75, RTF's widest border: a 1-pixel line is 15
            // twips, a 6-pixel one 90, cut to 75.
            const int width = std::clamp(int(std::lround(line.width * kTwipsPerPixel)), 1, 75);
            m_body += QByteArray(word) + borderStyle(line.style) + "\\brdrw" + number(width) +
                      "\\brdrcf" + number(colorIndex(line.color));
        };
        // Top and bottom borders go only to a span's first and last rows, so a merged cell is
        // framed once; left and right go on every row.
        border("\\clbrdrt", rec.frames[TRMEFDataRec::TopFrame], c.first);
        border("\\clbrdrl", rec.frames[TRMEFDataRec::LeftFrame], true);
        border("\\clbrdrb", rec.frames[TRMEFDataRec::BottomFrame], c.last);
        border("\\clbrdrr", rec.frames[TRMEFDataRec::RightFrame], true);
        // Shading only when the fill maps to a real colour; colorIndex would give the automatic
        // entry otherwise.
        if (rec.fillColor != report::clNone && report::TRMColors::toQColor(rec.fillColor).isValid())
            m_body += "\\clcbpat" + number(colorIndex(rec.fillColor));
    }
    // Each cell's right edge is relative to the table's left, which is already the section's left
    // margin; empty cells still need it.
    m_body += "\\cellx" + number(twips(c.right - table.left())) + '\n';
}

void TRMRTFExport::writeCellContent(const TRMRtfPageTable& table, int row, int cell) {
    const TRMRtfTableCell& c = table.rows()[size_t(row)].cells[size_t(cell)];
    m_body += "\\pard\\plain\\intbl\\sb0\\sa0";
    if (row == 0 && cell == 0)
        m_body += pageBreakBefore();
    // Only the first row of a span holds the content; rich text wins over a picture, a picture
    // over plain text.
    if (c.record >= 0 && c.first) {
        const TRMEFDataRec& rec = records()[size_t(c.record)];
        if (m_richTexts.contains(c.record))
            writeRichText(m_richTexts[c.record]);
        else if (rec.bitmap)
            writePicture(rec);
        else if (rec.isText)
            writeText(rec, table.text(c.record));
    }
    m_body += "\\cell\n";
}

void TRMRTFExport::writeText(const TRMEFDataRec& rec, const QString& text) {
    m_body += horizontalAlignment(rec.alignment) + "{\\f" +
              number(fontIndex(rec.fontName, rec.fontCharset)) + "\\fs" +
              number(std::max(1, rec.fontSize * 2));
    if (rec.fontStyle & TRMEFDataRec::Bold)
        m_body += "\\b";
    if (rec.fontStyle & TRMEFDataRec::Italic)
        m_body += "\\i";
    if (rec.fontStyle & TRMEFDataRec::Underline)
        m_body += "\\ul";
    if (rec.fontStyle & TRMEFDataRec::StrikeOut)
        m_body += "\\strike";
    if (const int condensing = condensingTwips(rec, text))
        m_body += "\\expndtw" + number(condensing);
    m_body += "\\cf" + number(colorIndex(rec.fontColor)) + ' ';
    appendRtfText(m_body, text);
    m_body += '}';
}

// The object as drawn, at its size on the page.
void TRMRTFExport::writePicture(const TRMEFDataRec& rec) {
    const QImage& image = *rec.bitmap;
    const bool jpeg = ImageFormat == rifJPG;
    // \picw and \pich give the image in pixels; the goal sizes set its shown size at 15 twips a
    // pixel, that is 96 pixels to the inch.
    m_body += QByteArray("{\\pict") + (jpeg ? "\\jpegblip" : "\\pngblip") + "\\picw" +
              number(image.width()) + "\\pich" + number(image.height()) + "\\picwgoal" +
              number(twips(image.width())) + "\\pichgoal" + number(twips(image.height())) + '\n';
    appendHex(m_body,
              jpeg ? encodeJpeg(image, JpegSettings{JPEGQuality, false, false}) : encodePng(image));
    m_body += '}';
}

// Every page after the first starts with a paragraph that breaks the page before it: word
// processors that run sections on without a break of their own (LibreOffice does) still start
// the page where the report did.
QByteArray TRMRTFExport::pageBreakBefore() const {
    return pageIndex() > 0 ? QByteArray("\\pagebb") : QByteArray();
}

// Paragraphs with their alignment, runs with their font, size, style and colour; the cell's
// own end closes the last paragraph.
void TRMRTFExport::writeRichText(const report::TRMRichDocument& document) {
    for (qsizetype p = 0; p < document.paragraphs.size(); ++p) {
        const report::TRMRichParagraph& paragraph = document.paragraphs[p];
        if (p > 0)
            m_body += "\\par ";
        switch (paragraph.alignment) {
        case report::TRMRichAlignment::Right:
            m_body += "\\qr";
            break;
        case report::TRMRichAlignment::Center:
            m_body += "\\qc";
            break;
        case report::TRMRichAlignment::Justify:
            m_body += "\\qj";
            break;
        default:
            m_body += "\\ql";
            break;
        }
        for (const report::TRMRichRun& run : paragraph.runs) {
            const report::TRMRichCharFormat& f = run.format;
            m_body += "{\\f" + number(fontIndex(f.family, f.charset)) + "\\fs" +
                      number(std::max(1, f.halfPoints));
            if (f.bold)
                m_body += "\\b";
            if (f.italic)
                m_body += "\\i";
            if (f.underline)
                m_body += "\\ul";
            if (f.strikeOut)
                m_body += "\\strike";
            m_body += "\\cf" +
                      number(f.color.isValid() ? colorIndex(qint32(f.color.blue()) << 16 |
                                                            f.color.green() << 8 | f.color.red())
                                               : 0) +
                      ' ';
            appendRtfText(m_body, run.text);
            m_body += '}';
        }
    }
}

int TRMRTFExport::fontIndex(const QString& name, int charset) {
    // A linear search; the same name with another charset is a separate entry, and the position is
    // the \f number the header gives it.
    for (int i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].name == name && m_fonts[i].charset == charset)
            return i;
    m_fonts.append(Font{name, charset});
    return int(m_fonts.size()) - 1;
}

// Entry 0 of the table is the automatic colour; a colour the report leaves to the system
// (clNone) takes it.
int TRMRTFExport::colorIndex(qint32 storedColor) {
    const QColor color = report::TRMColors::toQColor(storedColor);
    if (!color.isValid())
        return 0;
    const qsizetype known = m_colors.indexOf(color);
    // Entry 0 is the automatic colour, so list position i is table entry i + 1: the first colour
    // added is 1.
    if (known >= 0)
        return int(known) + 1;
    m_colors.append(color);
    return int(m_colors.size());
}

QByteArray TRMRTFExport::header() const {
    // Code page 936 is GBK, the encoding of the fallback bytes that appendRtfText writes.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
    // With no font used, \deff0 still needs an entry 0, here 宋体 with charset 134.
    if (m_fonts.isEmpty())
        out += "{\\f0\\fnil\\fcharset134 " + rtfText(QStringLiteral("宋体")) + ";}";
    for (int i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + number(i) + "\\fnil\\fcharset" + number(m_fonts[i].charset) + ' ';
        // A semicolon ends an entry in the font table, so it is taken out of the name.
        appendRtfText(out, QString(m_fonts[i].name).remove(u';'));
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QColor& c : m_colors)
        out += "\\red" + number(c.red()) + "\\green" + number(c.green()) + "\\blue" +
               number(c.blue()) + ';';
    out += "}\n";
    return out;
}

void TRMRTFExport::OnEndDoc() {
    QIODevice& out = stream();
    out.write(header());
    out.write(m_body);
    out.write("}");
    m_body.clear();
}

} // namespace kestrane::exporting
