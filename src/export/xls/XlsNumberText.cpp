#include "export/xls/XlsNumberText.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace kestrane::xls {

namespace {

// The text without the spaces at its ends. Only the ordinary space counts: a tab, a line feed
// or a wide space is part of what the cell says.
QStringView withoutSpacesAround(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

// The value of a text of digits with at most one full stop and a leading minus sign, as the
// C++ library reads it; false when the value lies beyond the doubles (too large, or so small
// that it would come out as zero), since a number record would then lose what the text says.
bool readDecimal(QStringView text, double& value) {
    QVarLengthArray<char, 64> chars(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        chars[i] = static_cast<char>(text[i].unicode());
    const char* end = chars.data() + chars.size();
    const auto [ptr, ec] = std::from_chars(chars.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

} // namespace

// A text counts as a number when, without the spaces at its ends, it is made of digits, at
// most one full stop and at most one leading minus sign, with at least one digit, whatever its
// length. Then `value` receives the number (false also when the digits do not fit a finite
// double, see readDecimal).
bool looksLikeNumber(QStringView text, double& value) {
    text = withoutSpacesAround(text);
    if (text.isEmpty())
        return false;
    int digits = 0, stops = 0;
    // The digits as a whole number and how many of them follow the full stop: when both the
    // number and the power of ten are exact doubles, one division gives the correctly rounded
    // value, the same as the full conversion.
    quint64 mantissa = 0;
    int significant = 0;
    qsizetype fraction = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++digits;
            fraction += stops;
            if (significant < 16) {
                mantissa = mantissa * 10 + (c - u'0');
                significant += mantissa != 0;
            }
        } else if (c == u'.') {
            ++stops;
        } else if (c != u'-' || i != 0) {
            return false;
        }
    }
    if (!digits || stops > 1)
        return false;
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (significant <= 15 && fraction <= 22) {
        value = static_cast<double>(mantissa) / kPowers[fraction];
        if (text[0] == u'-')
            value = -value;
        return true;
    }
    return readDecimal(text, value);
}

} // namespace kestrane::xls
