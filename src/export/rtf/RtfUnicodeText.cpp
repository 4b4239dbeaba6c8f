#include "export/rtf/RtfUnicodeText.h"

#include "common/Gbk.h"

namespace kestrane::exporting {

namespace {

void appendHexByte(QByteArray& out, char b) {
    out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
}

// The bytes a reader without Unicode shows instead: the character's GBK pair when it reads
// back as the same character, else "?".
QByteArray fallbackOf(QChar c) {
    // A lone surrogate half is no character GBK can encode, so it always falls back.
    if (c.isSurrogate())
        return "?";
    const QByteArray bytes = gbk::encode(QStringView(&c, 1));
    if (bytes == "?" || gbk::decode(bytes) != QStringView(&c, 1))
        return "?";
    return bytes;
}

void appendUnicode(QByteArray& out, QChar c) {
    const QByteArray fallback = fallbackOf(c);
    out += "\\uc" + QByteArray::number(fallback.size()) + "\\u" +
           QByteArray::number(qint16(c.unicode()));
    if (fallback == "?") {
        out += '?';
        return;
    }
    for (char b : fallback)
        appendHexByte(out, b);
}

} // namespace

void appendRtfText(QByteArray& out, const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n' || u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            appendUnicode(out, c);
        }
    }
}

QByteArray rtfText(const QString& text) {
    QByteArray out;
    appendRtfText(out, text);
    return out;
}

} // namespace kestrane::exporting
