#pragma once
// Reads the RTF that report headers, footers and rich-text views carry: groups, paragraphs
// (\par, \pard; a table cell, \cell, ends one too) with their alignment (\ql \qr \qc \qj),
// the font table (\fN names, \fcharsetN), sizes (\fsN), bold, italic, underline and
// strike-out, the colour table (\redN\greenN\blueN, \cfN), code page 936 text in "\'hh" pairs,
// \uN with its \ucN fallback, \tab, \line and the usual symbols. Destinations that carry no
// text (\* groups, style sheet, document information, pictures, ...) are skipped. Text that
// does not start with "{\rtf" is read as plain GBK lines. Damaged input never fails: whatever
// can be recognised is kept.
#include "report/richtext/TRMRichDocument.h"

#include <QByteArrayView>

namespace kestrane::report {

class TRMRtfReader {
public:
    static TRMRichDocument read(QByteArrayView rtf);
    // Whether the bytes are RTF rather than plain text.
    static bool isRtf(QByteArrayView bytes);
};

} // namespace kestrane::report
