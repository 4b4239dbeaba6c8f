/*
 * Replaces each bracketed expression in RTF bytes with its value. expand walks the '[' positions,
 * finds the matching ']' with bracketEnd, turns the bytes between them into plain text for the
 * caller's valueText callback, and writes the result back through encode. Every scan goes piece by
 * piece through pieceAt and controlAt, so escapes, "\'hh" pairs and control words are stepped over
 * whole rather than byte by byte. Braces dropped along with an expression are added back on
 * balance, so the surrounding groups still pair up.
 */
#include "report/prepare/TRMRichTextMacros.h"

#include "common/Gbk.h"

namespace kestrane::report {

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// One piece of RTF at a position: a text byte (with `literal`), a group brace, or a control
// word, symbol or "\'hh" pair; `size` bytes long.
struct Piece {
    enum Kind { Text, Open, Close, Control } kind = Text;
    char literal = 0;
    int size = 1;
    bool unicode = false; // "\uN": `code` holds N
    int code = 0;
};

Piece controlAt(const QByteArray& rtf, qsizetype i) {
    Piece p;
    const qsizetype n = rtf.size();
    const char next = i + 1 < n ? rtf[i + 1] : '\0';
    if (next == '\\' || next == '{' || next == '}') {
        p.literal = next;
        p.size = 2;
        return p;
    }
    if (next == '\'' && i + 3 < n && isHex(rtf[i + 2]) && isHex(rtf[i + 3])) {
        p.literal = char(rtf.mid(i + 2, 2).toInt(nullptr, 16));
        p.size = 4;
        return p;
    }
    p.kind = Piece::Control;
    qsizetype j = i + 1;
    while (j < n && std::isalpha(uchar(rtf[j])))
        ++j;
    const QByteArray word = rtf.mid(i + 1, j - i - 1);
    const qsizetype numberAt = j;
    if (j < n && (rtf[j] == '-' || std::isdigit(uchar(rtf[j]))))
        ++j;
    while (j < n && std::isdigit(uchar(rtf[j])))
        ++j;
    if (word == "u" && j > numberAt) {
        p.unicode = true;
        p.code = rtf.mid(numberAt, j - numberAt).toInt();
    }
    // When neither letters nor digits follow the backslash, one character is taken as the symbol;
    // a "\'" without two hex digits ends up here with size 2. At the very end of the bytes the
    // piece is only the backslash.
    if (j == i + 1 && j < n)
        ++j; // a control symbol such as "\~"
    else if (j < n && rtf[j] == ' ')
        ++j;
    p.size = int(j - i);
    return p;
}

Piece pieceAt(const QByteArray& rtf, qsizetype i) {
    Piece p;
    const char c = rtf[i];
    if (c == '\\')
        return controlAt(rtf, i);
    if (c == '{')
        p.kind = Piece::Open;
    else if (c == '}')
        p.kind = Piece::Close;
    else
        p.literal = c;
    return p;
}

// The end of the bracketed expression starting at the "[" at `open`: the index of its "]"
// (brackets in quoted parts do not count), or -1.
qsizetype bracketEnd(const QByteArray& rtf, qsizetype open) {
    // Depth starts at 0, and the opening "[" itself raises it to 1. Raw CR and LF bytes are not
    // text in RTF and are skipped. For "[f('])')]" the "]" inside the single quotes is passed over
    // and the index of the last "]" is returned.
    int depth = 0;
    bool inSingle = false, inDouble = false;
    for (qsizetype i = open; i < rtf.size();) {
        const Piece p = pieceAt(rtf, i);
        if (p.kind == Piece::Text && p.literal != '\r' && p.literal != '\n') {
            const char c = p.literal;
            if (c == '\'' && !inDouble)
                inSingle = !inSingle;
            else if (c == '"' && !inSingle)
                inDouble = !inDouble;
            else if (!inSingle && !inDouble && c == '[')
                ++depth;
            else if (!inSingle && !inDouble && c == ']' && --depth == 0)
                return i;
        }
        i += p.size;
    }
    return -1;
}

// Braces a fragment opens (positive) or closes (negative) on balance.
int braceBalance(const QByteArray& fragment) {
    // Escaped braces are Text pieces and do not count, so "\{a{" has a balance of +1.
    int balance = 0;
    for (qsizetype i = 0; i < fragment.size();) {
        const Piece p = pieceAt(fragment, i);
        balance += p.kind == Piece::Open ? 1 : p.kind == Piece::Close ? -1 : 0;
        i += p.size;
    }
    return balance;
}

bool escapedBackslashBefore(const QByteArray& rtf, qsizetype i) {
    // True when the two bytes before i are an RTF-escaped backslash, meaning the text itself had a
    // backslash right before the "[". When a third backslash precedes those two, the "[" is
    // treated as an expression.
    return i >= 2 && rtf[i - 1] == '\\' && rtf[i - 2] == '\\' && (i < 3 || rtf[i - 3] != '\\');
}

} // namespace

QString TRMRichTextMacros::plainText(const QByteArray& fragment) {
    QByteArray bytes;
    QString out;
    int skipAfterUnicode = 0;
    for (qsizetype i = 0; i < fragment.size();) {
        const Piece p = pieceAt(fragment, i);
        i += p.size;
        if (p.kind == Piece::Control && p.unicode) {
            // Bytes gathered so far are decoded before the Unicode character is added, which keeps
            // the text in order; std::exchange also empties the buffer.
            out += gbk::decode(std::exchange(bytes, QByteArray()));
            // Codes above 32767 are written as negative 16-bit numbers; for example, -1 comes back
            // as U+FFFF.
            out += QChar(char16_t(p.code < 0 ? p.code + 65536 : p.code));
            skipAfterUnicode = 1;
        } else if (p.kind == Piece::Text && p.literal != '\r' && p.literal != '\n') {
            if (skipAfterUnicode-- > 0)
                continue;
            bytes.append(p.literal);
        }
    }
    return out + gbk::decode(bytes);
}

QByteArray TRMRichTextMacros::encode(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\par ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            const QByteArray g = gbk::encode(QStringView(&c, 1));
            if (g == "?") {
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
                continue;
            }
            for (char b : g)
                out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
        }
    }
    return out;
}

QByteArray TRMRichTextMacros::expand(const QByteArray& rtf, const ValueText& valueText) {
    QByteArray out;
    qsizetype from = 0;
    qsizetype open;
    while ((open = rtf.indexOf('[', from)) >= 0) {
        if (escapedBackslashBefore(rtf, open)) {
            // "\[" in the text prints a literal "[".
            out += rtf.mid(from, std::max<qsizetype>(0, open - 2 - from)) + '[';
            from = open + 1;
            continue;
        }
        const qsizetype close = bracketEnd(rtf, open);
        // An unclosed "[" stops the expansion, and the rest from this "[" on is copied as it is.
        if (close < 0)
            break;
        const QByteArray inside = rtf.mid(open + 1, close - open - 1);
        out += rtf.mid(from, open - from);
        out += encode(valueText(plainText(inside)));
        const int balance = braceBalance(inside);
        // Adds back the braces that the dropped expression opened or closed. For example, a "}"
        // inside it that closes a group opened before the "[" gives one "}" here, right after the
        // value.
        out += QByteArray(std::abs(balance), balance > 0 ? '{' : '}');
        from = close + 1;
    }
    return out + rtf.mid(from);
}

} // namespace kestrane::report
