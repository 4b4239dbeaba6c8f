/*
 * Turns a rich document into RTF in two passes. The first pass collects each distinct font (family
 * with charset) and each colour in first-seen order. The second writes the header with the font
 * and colour tables, then each paragraph's runs, referring to fonts and colours by their index in
 * those lists. appendEscaped encodes run text and font names for the code page their charset maps
 * to, with GBK passed as the fallback. Every run starts with \plain and restates its whole format,
 * so no run depends on the one before it.
 */
#include "report/richtext/TRMRtfWriter.h"

#include "common/Gbk.h"
#include "report/richtext/TRMRtfCodePage.h"

namespace kestrane::report {

namespace {

// Two runs share a font table entry only when both their family and their charset are equal.
struct FontKey {
    QString family;
    int charset = 0;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

void appendHexByte(QByteArray& out, char b) {
    // The uchar cast keeps bytes above 0x7F positive, and rightJustified pads a single digit, so
    // byte 0xB0 becomes "\'b0" and 0x09 becomes "\'09".
    out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
}

// Text as RTF for a font whose text the reader decodes in `codePage`: ASCII as it stands
// (with "\", "{", "}" escaped, control characters as "\'hh"), in code page 936 the
// characters GBK holds as "\'hh" pairs, any other character as \uN followed by "?" for
// readers that cannot show it.
void appendEscaped(QByteArray& out, const QString& text, int codePage) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u < 0x20) {
            appendHexByte(out, char(u));
        } else if (u < 0x80) {
            out += char(u);
        } else {
            const QByteArray bytes =
                codePage == TRMRtfCodePage::kGbk ? gbk::encode(QStringView(&c, 1)) : "?";
            // Only a pair that reads back as the same character may stand for it.
            if (bytes != "?" && gbk::decode(bytes) == QStringView(&c, 1)) {
                for (char b : bytes)
                    appendHexByte(out, b);
            } else {
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
    }
}

int codePageOf(const TRMRichCharFormat& f) {
    return TRMRtfCodePage::ofCharset(f.charset, TRMRtfCodePage::kGbk);
}

QByteArray alignmentWord(TRMRichAlignment a) {
    switch (a) {
    case TRMRichAlignment::Right:
        return "\\qr";
    case TRMRichAlignment::Center:
        return "\\qc";
    case TRMRichAlignment::Justify:
        return "\\qj";
    case TRMRichAlignment::Left:
        break;
    }
    return "\\ql";
}

} // namespace

QByteArray TRMRtfWriter::write(const TRMRichDocument& document) {
    QList<FontKey> fonts;
    // Entry 0 is an invalid colour, so no run colour ever matches it. The table then starts with
    // the empty automatic entry that the ";" after \colortbl writes, and real colours get indices
    // from 1.
    QList<QColor> colors{QColor()}; // entry 0: automatic
    for (const TRMRichParagraph& p : document.paragraphs) {
        for (const TRMRichRun& run : p.runs) {
            const FontKey key{run.format.family, run.format.charset};
            if (!fonts.contains(key))
                fonts.append(key);
            if (run.format.color.isValid() && !colors.contains(run.format.color))
                colors.append(run.format.color);
        }
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" +
               QByteArray::number(fonts[i].charset) + ' ';
        // Semicolons are removed from the family because ';' ends a font table entry.
        appendEscaped(out, QString(fonts[i].family).remove(u';'),
                      TRMRtfCodePage::ofCharset(fonts[i].charset, TRMRtfCodePage::kGbk));
        out += ";}";
    }
    out += "}{\\colortbl ;";
    for (int i = 1; i < colors.size(); ++i)
        out += "\\red" + QByteArray::number(colors[i].red()) + "\\green" +
               QByteArray::number(colors[i].green()) + "\\blue" +
               QByteArray::number(colors[i].blue()) + ';';
    out += "}\n";
    for (const TRMRichParagraph& p : document.paragraphs) {
        // \pard resets paragraph properties, so each paragraph carries only its own alignment.
        out += "\\pard" + alignmentWord(p.alignment);
        for (const TRMRichRun& run : p.runs) {
            const TRMRichCharFormat& f = run.format;
            // The key was added in the first pass, so indexOf finds it. \fs counts half-points, so
            // a halfPoints of 21 is 10.5 points.
            out += "\\plain\\f" + QByteArray::number(fonts.indexOf(FontKey{f.family, f.charset})) +
                   "\\fs" + QByteArray::number(f.halfPoints);
            if (f.bold)
                out += "\\b";
            if (f.italic)
                out += "\\i";
            if (f.underline)
                out += "\\ul";
            if (f.strikeOut)
                out += "\\strike";
            if (f.color.isValid())
                out += "\\cf" + QByteArray::number(colors.indexOf(f.color));
            // The space ends the last control word, so the first letter of the text is not read as
            // part of it.
            out += ' ';
            appendEscaped(out, run.text, codePageOf(f));
        }
        out += "\\par\n";
    }
    out += '}';
    return out;
}

} // namespace kestrane::report
