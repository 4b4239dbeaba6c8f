/*
 * Maps an RTF font character set to a code page and decodes text bytes in that code page. GBK goes
 * through the common decoder, Windows-1252 uses a table for its high range, and every other code
 * page is read as Latin-1.
 */
#include "report/richtext/TRMRtfCodePage.h"

#include "common/Gbk.h"

namespace kestrane::report {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeWestern(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Bytes below 0x80 and from 0xA0 upward have the same code point in both encodings; only
        // 0x80..0x9F are looked up in the table.
        out[i] = b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

} // namespace

int TRMRtfCodePage::ofCharset(int charset, int documentCodePage) {
    switch (charset) {
    case 0: // ANSI
    case 2: // symbol fonts: one byte, one glyph
        return kWestern;
    // Character set 1 and any set not listed here fall back to the document's \ansicpg code page.
    case 1:
        return documentCodePage;
    case 134:
        return kGbk;
    default:
        return documentCodePage;
    }
}

QString TRMRtfCodePage::decode(QByteArrayView bytes, int codePage) {
    if (codePage == kGbk)
        return gbk::decode(bytes);
    if (codePage == kWestern)
        return decodeWestern(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace kestrane::report
