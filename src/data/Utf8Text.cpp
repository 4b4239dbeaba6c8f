/*
 * Bridges UTF-8 bytes and UTF-16 text without building a QString. sameUtf8Text() walks both at
 * once, comparing ASCII bytes unit by unit and decoding longer sequences with the strict
 * decodeSequence(). That lets bytes be matched against a stored text without decoding them first.
 * decodeUtf8() copies a leading ASCII run itself and hands only the rest to a stateless
 * QStringDecoder.
 */
#include "data/Utf8Text.h"

#include <QChar>
#include <QStringDecoder>

namespace kestrane {

namespace {

// The code point of the multi-byte sequence at `p` (its lead byte >= 0x80) and its length;
// length 0 when the sequence is ill-formed.
char32_t decodeSequence(const uint8_t* p, const uint8_t* end, int& length) {
    // These are the smallest code points each length may encode; anything below is an overlong
    // form. For example, C0 80 decodes to 0, which is under 0x80, so it is rejected.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const uint8_t lead = *p;
    char32_t cp;
    if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        length = 4;
    } else {
        length = 0;
        return 0;
    }
    if (end - p < length) {
        length = 0;
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        length = 0;
    return cp;
}

} // namespace

bool sameUtf8Text(QByteArrayView utf8, QStringView text) {
    const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto* end = p + utf8.size();
    const char16_t* q = text.utf16();
    const char16_t* qEnd = q + text.size();
    while (p < end) {
        if (q == qEnd)
            return false;
        if (*p < 0x80) {
            if (*q++ != *p++)
                return false;
            continue;
        }
        int length = 0;
        const char32_t cp = decodeSequence(p, end, length);
        if (length == 0)
            return false;
        p += length;
        // Code points from 0x10000 up take a surrogate pair in UTF-16: U+1F600 must match the two
        // units D83D DE00.
        if (cp < 0x10000) {
            if (*q++ != cp)
                return false;
        } else if (qEnd - q < 2 || q[0] != QChar::highSurrogate(cp) ||
                   q[1] != QChar::lowSurrogate(cp)) {
            return false;
        } else {
            q += 2;
        }
    }
    // Leftover UTF-16 units mean the text is longer than the bytes.
    return q == qEnd;
}

qsizetype decodeUtf8(QByteArrayView utf8, char16_t* out) {
    qsizetype i = 0;
    for (; i < utf8.size() && uchar(utf8[i]) < 0x80; ++i)
        out[i] = char16_t(uchar(utf8[i]));
    // All-ASCII input returns here without constructing a decoder.
    if (i == utf8.size())
        return i;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* start = reinterpret_cast<QChar*>(out);
    // appendToBuffer() returns the position after the last unit written, so its distance from
    // start counts the ASCII prefix as well.
    return decoder.appendToBuffer(start + i, utf8.sliced(i)) - start;
}

} // namespace kestrane
