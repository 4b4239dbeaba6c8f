/*
 * Turns one text record into a workbook cell's text and look; both exports call value() first and
 * pass its result to style(), which uses it to decide wrapping. borderStyle() maps frame line
 * styles to cell line codes for setBorder.
 */
#include "export/xlsfilter/TRMXLSCellContent.h"

#include "export/xls/TqelXLSBorders.h"
#include "export/xlsfilter/TRMAlignmentCode.h"
#include "export/xlsfilter/TRMEFDataRec.h"

namespace kestrane::report::TRMXLSCellContent {

namespace {

constexpr qint32 kNoColor = 0x1FFFFFFF;
constexpr qint32 kWhite = 0xFFFFFF;
const QString kLineEnd = QStringLiteral("\r\n");
const QString kSpace = QStringLiteral(" ");

// Copies only the four font flags bit by bit, so any other bits of the record's style are dropped.
quint8 fontStyle(int recordStyle) {
    quint8 style = 0;
    if (recordStyle & TRMEFDataRec::Bold)
        style |= xls::TqelXLSFont::Bold;
    if (recordStyle & TRMEFDataRec::Italic)
        style |= xls::TqelXLSFont::Italic;
    if (recordStyle & TRMEFDataRec::Underline)
        style |= xls::TqelXLSFont::Underline;
    if (recordStyle & TRMEFDataRec::StrikeOut)
        style |= xls::TqelXLSFont::StrikeOut;
    return style;
}

// A hidden frame line leaves the slot as the default look had it; a visible one takes the mapped
// line style and the line's colour.
void setBorder(xls::TqelXLSStyle& style, int slot, const TRMEFFrameLine& line) {
    if (!line.visible)
        return;
    style.borders[slot].lineStyle = borderStyle(line.style);
    style.borders[slot].color = quint32(line.color);
}

} // namespace

QString value(const TRMEFDataRec& rec) {
    // A lone line end counts as empty, so both "" and "\r\n" give " ".
    if (rec.noPicture || rec.text.isEmpty() || rec.text == kLineEnd)
        return kSpace;
    QString text = rec.text;
    // Only one trailing line end is dropped: "a\r\n\r\n" becomes "a\r\n", which still wraps in
    // style().
    if (text.endsWith(kLineEnd))
        text.chop(kLineEnd.size());
    text.replace(QStringLiteral("m~2|"), QStringLiteral("㎡"));
    return text;
}

xls::TqelXLSStyle style(const TRMEFDataRec& rec, const QString& value,
                        const xls::TqelXLSStyle& defaultStyle) {
    xls::TqelXLSStyle style = defaultStyle;
    // A record without its picture keeps the default look unchanged.
    if (rec.noPicture)
        return style;
    // Because value() already dropped the last line end, "a\r\n" gives "a" and no wrap, while
    // "a\r\nb" wraps.
    style.wrap = value.contains(u'\n') || value.contains(u'\r');
    style.font.charset = quint8(rec.fontCharset);
    style.font.name = rec.fontName;
    style.font.size = rec.fontSize;
    style.font.color = quint32(rec.fontColor);
    style.font.style = fontStyle(rec.fontStyle);
    setBorder(style, xls::TqelXLSBorders::Left, rec.frames[TRMEFDataRec::LeftFrame]);
    setBorder(style, xls::TqelXLSBorders::Top, rec.frames[TRMEFDataRec::TopFrame]);
    setBorder(style, xls::TqelXLSBorders::Right, rec.frames[TRMEFDataRec::RightFrame]);
    setBorder(style, xls::TqelXLSBorders::Bottom, rec.frames[TRMEFDataRec::BottomFrame]);
    // Fill is set only for a real, non-white colour; white and kNoColor keep the default fill.
    if (rec.fillColor != kNoColor && rec.fillColor != kWhite) {
        style.fillPattern = xls::TqelXLSStyle::PatternSolid;
        style.fillForeground = quint32(rec.fillColor);
        style.fillBackground = quint32(kWhite);
    }
    style.verticalAlignment = TRMAlignmentCode::cellVertical(rec.alignment);
    style.horizontalAlignment = TRMAlignmentCode::cellHorizontal(rec.alignment);
    return style;
}

quint8 borderStyle(int frameStyle) {
    switch (frameStyle) {
    case 0:
        return 1; // solid: thin
    case 1:
        return 3; // dash: dashed
    case 2:
        return 4; // dot: dotted
    case 3:
        return 9; // dash-dot
    case 4:
        return 11; // dash-dot-dot
    default:
        return 0; // double, and anything else: no line
    }
}

} // namespace kestrane::report::TRMXLSCellContent
