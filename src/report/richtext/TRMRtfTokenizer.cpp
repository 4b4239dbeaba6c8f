/*
 * Splits RTF bytes into tokens one at a time. Each call to next() starts at the stored position,
 * skips line breaks, and returns a brace, a run of text, a "\'hh" byte, a control symbol, or
 * (through controlWord()) a control word with its optional number. Tokens hold views into the
 * input, so the input bytes must outlive every token taken from it. Once the input is used up,
 * next() keeps returning End.
 */
#include "report/richtext/TRMRtfTokenizer.h"

#include <limits>

namespace kestrane::report {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for any character that is not a hexadecimal digit, which the "\'" branch treats as a
// broken escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

TRMRtfTokenizer::Token TRMRtfTokenizer::next() {
    Token t;
    while (m_pos < m_in.size()) {
        const char c = m_in[m_pos];
        if (c == '\r' || c == '\n') {
            ++m_pos;
            continue;
        }
        if (c == '{' || c == '}') {
            ++m_pos;
            t.kind = c == '{' ? Kind::GroupStart : Kind::GroupEnd;
            return t;
        }
        if (c != '\\') {
            const qsizetype start = m_pos;
            while (m_pos < m_in.size() && m_in[m_pos] != '\\' && m_in[m_pos] != '{' &&
                   m_in[m_pos] != '}' && m_in[m_pos] != '\r' && m_in[m_pos] != '\n')
                ++m_pos;
            t.kind = Kind::Text;
            t.text = m_in.sliced(start, m_pos - start);
            return t;
        }
        // A backslash: what follows decides.
        if (m_pos + 1 >= m_in.size()) {
            m_pos = m_in.size();
            break;
        }
        const char d = m_in[m_pos + 1];
        if (isLetter(d))
            return controlWord();
        if (d == '\'') {
            // Each digit is looked at only if it lies inside the input, so "\'" at the very end or
            // followed by one digit also counts as broken.
            const int high = m_pos + 2 < m_in.size() ? hexValue(m_in[m_pos + 2]) : -1;
            const int low = m_pos + 3 < m_in.size() ? hexValue(m_in[m_pos + 3]) : -1;
            if (high < 0 || low < 0) {
                // A broken escape: drop "\'" and read on.
                m_pos += 2;
                // Only the two escape characters are dropped, so the bytes after them are read as
                // text: "\'4g" yields the text "4g".
                continue;
            }
            m_pos += 4;
            t.kind = Kind::Byte;
            t.byte = static_cast<unsigned char>(high * 16 + low);
            return t;
        }
        // Any other character after the backslash is a one-character control symbol, for example
        // "\~" gives '~' and "\\" gives a backslash.
        m_pos += 2;
        if (d == '\r' || d == '\n') {
            // A backslash before a line break is a paragraph mark.
            t.kind = Kind::Word;
            t.word = "par";
            return t;
        }
        t.kind = Kind::Symbol;
        t.symbol = d;
        return t;
    }
    t.kind = Kind::End;
    return t;
}

TRMRtfTokenizer::Token TRMRtfTokenizer::controlWord() {
    Token t;
    t.kind = Kind::Word;
    const qsizetype start = ++m_pos;
    while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
        ++m_pos;
    t.word = m_in.sliced(start, m_pos - start);
    // A minus counts as a sign only when a digit follows it, so "\b-x" gives the word b without a
    // number and leaves "-x" to be read as text.
    const bool negative = m_pos + 1 < m_in.size() && m_in[m_pos] == '-' && isDigit(m_in[m_pos + 1]);
    if (negative)
        ++m_pos;
    if (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
        long long value = 0;
        while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            // Keep reading the digits but stop growing past what an int holds.
            if (value <= std::numeric_limits<int>::max())
                value = value * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        // The digits beyond the limit were still consumed, so "\fs99999999999" yields fs with the
        // parameter 2147483647 and reading resumes after the last digit.
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
        t.hasParam = true;
        t.param = int(negative ? -value : value);
    }
    if (m_pos < m_in.size() && m_in[m_pos] == ' ')
        ++m_pos; // the delimiter belongs to the word
    return t;
}

} // namespace kestrane::report
