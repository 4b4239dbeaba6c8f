#pragma once
// The code pages rich text arrives in: GBK (code page 936, character set 134) for Chinese
// text, Windows-1252 for Western fonts. Other code pages have no decoder here and are read
// as Latin-1, which keeps ASCII right.
#include <QByteArrayView>
#include <QString>

namespace kestrane::report {

class TRMRtfCodePage {
public:
    static constexpr int kGbk = 936;
    static constexpr int kWestern = 1252;

    // The code page of a font's \fcharset; character set 1 (default) uses the document's.
    static int ofCharset(int charset, int documentCodePage);
    static QString decode(QByteArrayView bytes, int codePage);
};

} // namespace kestrane::report
