/*
 * Converts between text and the table's value types. Numbers, whole numbers, dates, date-times and
 * booleans are parsed from trimmed ASCII text, and integers, floats, dates and date-times are
 * written as ASCII into caller-supplied UTF-16 buffers. Every parser first copies its text through
 * toAscii into a 64-byte stack buffer, and the two date parsers share parseDateAscii for the date
 * part. Date-times travel as milliseconds of the wall-clock reading taken as UTC. Each parser
 * leaves its output untouched when it returns false.
 */
#include "data/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kestrane {

namespace {

// ASCII copy of a short trimmed text, or false when it holds anything else.
bool toAscii(QStringView text, char* out, int capacity, int& length) {
    // Trimming first lets blanks around the value pass. The size test keeps one byte for the
    // terminator, so a 64-byte buffer takes at most 63 characters.
    text = text.trimmed();
    if (text.isEmpty() || text.size() >= capacity)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return false;
        out[i] = char(c);
    }
    length = int(text.size());
    out[length] = 0;
    return true;
}

bool digits(const char* s, int n, int& value) {
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

int put(char16_t* out, const char* s, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = char16_t(s[i]);
    return n;
}

// Recognises the date at the start of s and reports in used how many characters it took. The
// separated form takes 10, and both its separators must be the same character. The compact form
// takes 8 and must end the text or be followed by a blank or 'T'. QDate checks the day against the
// month, so a 31st in a 30-day month fails.
bool parseDateAscii(const char* s, int n, QDate& date, int& used) {
    int y, m, d;
    if (n >= 10 && (s[4] == '-' || s[4] == '/') && s[7] == s[4] && digits(s, 4, y) &&
        digits(s + 5, 2, m) && digits(s + 8, 2, d)) {
        used = 10;
    } else if (n >= 8 && digits(s, 4, y) && digits(s + 4, 2, m) && digits(s + 6, 2, d) &&
               (n == 8 || s[8] == ' ' || s[8] == 'T')) {
        used = 8;
    } else {
        return false;
    }
    date = QDate(y, m, d);
    return date.isValid();
}

} // namespace

// Scans the text as it stands, without trimming. For "-007.50" all five digits count toward
// digitCount, but the two leading zeros are not significant, which leaves three; trailing zeros
// after the point do count.
bool ValueText::isPlainNumber(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool point = false;
    int digitCount = 0;
    int significant = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++digitCount;
            if (significant > 0 || c != u'0')
                ++significant;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digitCount > 0 && significant <= kMaxSignificantDigits;
}

bool ValueText::parseNumber(QStringView text, double& value) {
    char buf[64];
    int n = 0;
    if (!toAscii(text, buf, sizeof buf, n))
        return false;
    const char* b = buf;
    if (*b == '+')
        ++b;
    // from_chars takes no leading '+', and must not take "inf", "nan" or hex forms.
    for (const char* p = b; *p; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    }
    double v = 0;
    // The whole rest of the buffer must be consumed, so "1.2.3" stops after "1.2" and fails the
    // end test. An out-of-range value such as "1e999" sets ec and fails too.
    const auto [end, ec] = std::from_chars(b, buf + n, v);
    if (ec != std::errc() || end != buf + n || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ValueText::parseInteger(QStringView text, int64_t& value) {
    char buf[64];
    int n = 0;
    if (!toAscii(text, buf, sizeof buf, n))
        return false;
    const char* b = buf[0] == '+' ? buf + 1 : buf;
    int64_t v = 0;
    // The exact integer read comes first, so values beyond 2^53 keep every digit; only text that
    // does not read as a plain integer falls back to the double path.
    const auto [end, ec] = std::from_chars(b, buf + n, v);
    if (ec == std::errc() && end == buf + n) {
        value = v;
        return true;
    }
    // The fallback takes fractions and exponents that land on a whole number: "5.0" gives 5 and
    // "1e3" gives 1000, while "2.5" fails the floor test. The bounds are plus and minus 2^63, with
    // the upper one excluded, so the cast stays in range.
    double d = 0;
    if (!parseNumber(text, d) || d != std::floor(d) || d < -9.2233720368547758e18 ||
        d >= 9.2233720368547758e18)
        return false;
    value = int64_t(d);
    return true;
}

bool ValueText::parseDate(QStringView text, QDate& value) {
    char buf[64];
    int n = 0, used = 0;
    if (!toAscii(text, buf, sizeof buf, n))
        return false;
    QDate d;
    if (!parseDateAscii(buf, n, d, used) || used != n)
        return false;
    value = d;
    return true;
}

bool ValueText::parseDateTime(QStringView text, int64_t& msecs) {
    char buf[64];
    int n = 0, used = 0;
    if (!toAscii(text, buf, sizeof buf, n))
        return false;
    QDate d;
    if (!parseDateAscii(buf, n, d, used))
        return false;
    int h = 0, mi = 0, s = 0, ms = 0;
    if (used < n) {
        const char* t = buf + used + 1;
        const int rest = n - used - 1;
        if (buf[used] != ' ' && buf[used] != 'T')
            return false;
        if (rest < 5 || t[2] != ':' || !digits(t, 2, h) || !digits(t + 3, 2, mi))
            return false;
        int pos = 5;
        if (rest > pos) {
            if (t[pos] != ':' || rest < pos + 3 || !digits(t + pos + 1, 2, s))
                return false;
            pos += 3;
            if (rest > pos) {
                if (t[pos] != '.' || rest < pos + 2 || rest > pos + 4 ||
                    !digits(t + pos + 1, rest - pos - 1, ms))
                    return false;
                // The fraction is scaled to milliseconds by its digit count: ".5" reads 5 and is
                // multiplied twice to 500, ".05" becomes 50, and ".123" stays 123.
                for (int k = rest - pos - 1; k < 3; ++k)
                    ms *= 10;
                pos = rest;
            }
        }
    }
    // QTime rejects fields the digit checks let through, such as hour 24 or minute 60.
    const QTime time(h, mi, s, ms);
    if (!time.isValid())
        return false;
    msecs = toMsecs(QDateTime(d, time));
    return true;
}

bool ValueText::parseBoolean(QStringView text, bool& value) {
    const QStringView t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    double d = 0;
    if (!parseNumber(t, d))
        return false;
    value = d != 0;
    return true;
}

int64_t ValueText::toMsecs(const QDateTime& value) {
    // The wall-clock reading, whatever the time spec: dates here carry no zone.
    return QDateTime(value.date(), value.time(), Qt::UTC).toMSecsSinceEpoch();
}

QDateTime ValueText::fromMsecs(int64_t msecs) {
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    return QDateTime(utc.date(), utc.time());
}

int ValueText::formatInteger(int64_t value, char16_t* buffer) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return put(buffer, buf, int(end - buf));
}

int ValueText::formatFloat(double value, char16_t* buffer) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return 0;
    return put(buffer, buf, int(end - buf));
}

int ValueText::formatDate(int64_t julianDay, char16_t* buffer) {
    const QDate d = QDate::fromJulianDay(julianDay);
    // Years outside 0 to 9999 write nothing (length 0). Within that range the format always yields
    // exactly 10 characters, which is why put copies 10.
    if (!d.isValid() || d.year() < 0 || d.year() > 9999)
        return 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return put(buffer, buf, 10);
}

int ValueText::formatDateTime(int64_t msecs, char16_t* buffer) {
    const QDateTime dt = fromMsecs(msecs);
    if (!dt.isValid() || dt.date().year() < 0 || dt.date().year() > 9999)
        return 0;
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(),
                          d.day(), t.hour(), t.minute(), t.second());
    // Milliseconds are appended only when non-zero, so a whole-second value is 19 characters and
    // one with milliseconds is 23, as ".050" for 50.
    if (t.msec() != 0)
        n += std::snprintf(buf + n, sizeof buf - n, ".%03d", t.msec());
    return put(buffer, buf, n);
}

} // namespace kestrane
