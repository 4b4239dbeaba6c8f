#include "report/expressions/DisplayFormat.h"

#include <algorithm>
#include <cmath>

namespace kestrane::report {

namespace {

// Indexed by month minus one; "mmm" prints the short form, and "mmmm" or any longer run prints the
// long form.
const char16_t* const kMonthShort[12] = {u"1月", u"2月", u"3月", u"4月",  u"5月",  u"6月",
                                         u"7月", u"8月", u"9月", u"10月", u"11月", u"12月"};
const char16_t* const kMonthLong[12] = {u"一月", u"二月", u"三月", u"四月", u"五月",   u"六月",
                                        u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
// Sunday first, as the weekday names are listed.
const char16_t* const kDayShort[7] = {u"周日", u"周一", u"周二", u"周三",
                                      u"周四", u"周五", u"周六"};
const char16_t* const kDayLong[7] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                     u"星期四", u"星期五", u"星期六"};

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
QString two(int v) {
    return QString::number(v).rightJustified(2, u'0');
}

// Compares at most what.size() characters from position at; near the end mid returns fewer
// characters, so a cut-off match fails instead of matching partly.
bool startsWithCi(const QString& s, qsizetype at, QStringView what) {
    return s.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// A date-time held as a number counts days from 1899-12-30 (day 0); the fraction is the time of day.
const QDateTime kDayZero(QDate(1899, 12, 30), QTime(0, 0));

QString formatDateTimeImpl(const QString& pattern, const QDateTime& dt, QChar dateSep, int depth);

// Walks the pattern left to right, turning each run of one letter into a date or time field and
// copying other characters. depth limits locale-pattern expansion to one level, so a locale
// pattern that itself holds "ddddd" or "t" prints nothing for them.
QString formatDateTimeImpl(const QString& pattern, const QDateTime& dt, QChar dateSep, int depth) {
    const QDate date = dt.date();
    const QTime time = dt.time();
    // "am/pm" or "a/p" anywhere turns the hours into a 12-hour clock.
    bool twelve = false;
    {
        // This first pass skips quoted text, so an "am/pm" inside quotes does not switch the
        // clock.
        QChar quote;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (startsWithCi(pattern, i, u"am/pm") || startsWithCi(pattern, i, u"a/p")) {
                twelve = true;
            }
        }
    }
    QString out;
    // Set after an h run, so that a following m or mm prints minutes, as in "hh:mm". Any other
    // field clears it, while literals such as ':' leave it set.
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            // An unclosed quote copies the rest of the pattern, and i then lands one past the end,
            // which ends the loop.
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out.append(pattern.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (lc == u'a') {
            if (startsWithCi(pattern, i, u"am/pm")) {
                out.append(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
                i += 5;
                continue;
            }
            if (startsWithCi(pattern, i, u"a/p")) {
                out.append(time.hour() < 12 ? u'a' : u'p');
                i += 3;
                continue;
            }
        }
        // n is the length of the run of one letter, ignoring case, so "yyyy" and "YYyy" both give
        // 4; other characters are taken one at a time.
        qsizetype n = 1;
        if (lc == u'y' || lc == u'm' || lc == u'd' || lc == u'h' || lc == u'n' || lc == u's' ||
            lc == u'z' || lc == u't') {
            while (i + n < pattern.size() && pattern[i + n].toLower() == lc)
                ++n;
        }
        switch (lc.unicode()) {
        case u'y':
            // y or yy prints the last two digits (2024 gives "24"); three or more print four
            // digits, zero-padded.
            out.append(n <= 2 ? two(date.year() % 100)
                              : QString::number(date.year()).rightJustified(4, u'0'));
            afterHour = false;
            break;
        case u'm':
            // Three or more m's after an hour still print a month name.
            if (afterHour && n <= 2) {
                out.append(n == 1 ? QString::number(time.minute()) : two(time.minute()));
            } else if (n == 1) {
                out.append(QString::number(date.month()));
            } else if (n == 2) {
                out.append(two(date.month()));
            } else if (n == 3) {
                out.append(QString::fromUtf16(kMonthShort[date.month() - 1]));
            } else {
                out.append(QString::fromUtf16(kMonthLong[date.month() - 1]));
            }
            afterHour = false;
            break;
        case u'd':
            // dayOfWeek runs from 1 (Monday) to 7 (Sunday), and % 7 turns Sunday into 0 to match
            // the Sunday-first tables. Five d's expand the short date and six or more the long
            // date, only at depth 0.
            if (n == 1)
                out.append(QString::number(date.day()));
            else if (n == 2)
                out.append(two(date.day()));
            else if (n == 3)
                out.append(QString::fromUtf16(kDayShort[date.dayOfWeek() % 7]));
            else if (n == 4)
                out.append(QString::fromUtf16(kDayLong[date.dayOfWeek() % 7]));
            else if (depth == 0)
                out.append(formatDateTimeImpl(n == 5 ? DisplayFormat::shortDateFormat()
                                                     : DisplayFormat::longDateFormat(),
                                              dt, dateSep, depth + 1));
            afterHour = false;
            break;
        case u'h': {
            int h = time.hour();
            if (twelve) {
                // 12-hour clock: hour 0 becomes 12 and hour 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out.append(n == 1 ? QString::number(h) : two(h));
            afterHour = true;
            break;
        }
        case u'n':
            out.append(n == 1 ? QString::number(time.minute()) : two(time.minute()));
            afterHour = false;
            break;
        case u's':
            out.append(n == 1 ? QString::number(time.second()) : two(time.second()));
            afterHour = false;
            break;
        case u'z':
            // z or zz prints milliseconds unpadded (5 gives "5"); zzz or more pads them to three
            // digits ("005").
            out.append(n < 3 ? QString::number(time.msec())
                             : QString::number(time.msec()).rightJustified(3, u'0'));
            afterHour = false;
            break;
        case u't':
            // t expands the short time and tt or longer the long time, only at the top level.
            if (depth == 0)
                out.append(formatDateTimeImpl(n == 1 ? DisplayFormat::shortTimeFormat()
                                                     : DisplayFormat::longTimeFormat(),
                                              dt, dateSep, depth + 1));
            afterHour = false;
            break;
        case u'/':
            // '/' prints the separator the caller chose, which defaults to '-'.
            out.append(dateSep);
            break;
        case u':':
            out.append(u':');
            break;
        // Any other character, including a lone 'a' not starting am/pm, is copied unchanged.
        default:
            out.append(c);
            break;
        }
        // Skips the whole run, so "hhh" is one hour field printed with two digits.
        i += n;
    }
    return out;
}

QString repeatHash(int n) {
    // Negative counts give an empty string.
    return QString(std::max(0, n), u'#');
}

} // namespace

// --- the format word -----------------------------------------------------------------

uint32_t DisplayFormat::makeWord(int category, int index, int decimals, QChar separator) {
    // Each field is masked to its width, so decimals above 255 or a separator beyond one byte lose
    // their high bits; makeWord(fcNumber, 2, 2, '.') gives 0x0102022E.
    return (uint32_t(category & 0x0F) << 24) | (uint32_t(index & 0xFF) << 16) |
           (uint32_t(decimals & 0xFF) << 8) | uint32_t(separator.unicode() & 0xFF);
}

QChar DisplayFormat::separator(uint32_t word) {
    const char16_t c = char16_t(word & 0xFF);
    // A zero byte reads as '.', so a word built with separator 0 formats like a new view.
    return c == 0 ? QChar(u'.') : QChar(c);
}

QString DisplayFormat::categoryName(int category) {
    static const char16_t* const names[5] = {u"文本", u"数字", u"日期", u"时间", u"布尔"};
    // Categories outside 0 to 4 give an empty name.
    return category >= 0 && category < 5 ? QString::fromUtf16(names[category]) : QString();
}

QString DisplayFormat::indexLabel(int category, int index) {
    static const char16_t* const numbers[5] = {u"1234,5", u"1234,50", u"1 234,5", u"1 234,50",
                                               u"自定义"};
    static const char16_t* const dates[8] = {
        u"98.11.15",   u"1998.11.15",        u"1998年11月15日",        u"1998 11 15",
        u"1998/11/15", u"星期六 1998 11 15", u"星期六 1998年11月15日", u"自定义"};
    static const char16_t* const times[5] = {u"02:43:35", u"2:43:35", u"02:43", u"2:43", u"自定义"};
    switch (category) {
    case fcText:
        return QStringLiteral("[无]");
    case fcNumber:
        return index >= 0 && index < 5 ? QString::fromUtf16(numbers[index]) : QString();
    case fcDate:
        return index >= 0 && index < 8 ? QString::fromUtf16(dates[index]) : QString();
    case fcTime:
        return index >= 0 && index < 5 ? QString::fromUtf16(times[index]) : QString();
    case fcBoolean:
        // Boolean labels other than the custom one are the patterns themselves, such as "0;1".
        return index == kBooleanCustomIndex ? QStringLiteral("自定义")
                                            : tablePattern(fcBoolean, index, 0);
    }
    return QString();
}

QString DisplayFormat::tablePattern(int category, int index, int decimals) {
    static const char16_t* const dates[7] = {
        u"yy.mm.dd",   u"yyyy.mm.dd",      u"yyyy'年'mm'月'dd'日'",   u"yyyy MM dd",
        u"yyyy/mm/dd", u"dddd yyyy MM dd", u"dddd yyyy'年'M'月'd'日'"};
    static const char16_t* const times[4] = {u"hh:nn:ss", u"h:nn:ss", u"hh:nn", u"h:nn"};
    static const char16_t* const booleans[4] = {u"0;1", u"否;是", u"_;x", u"假;真"};
    switch (category) {
    case fcNumber:
        // Index 0 gives "##0." plus one '#' per decimal, so decimals 2 gives "##0.##"; index 2
        // adds grouping. Indexes 1 and 3 return empty because appendValue formats them with
        // formatFixed instead.
        if (index == 0)
            return QStringLiteral("##0.") + repeatHash(decimals);
        if (index == 2)
            return QStringLiteral("#,##0.") + repeatHash(decimals);
        return QString();
    case fcDate:
        return index >= 0 && index < 7 ? QString::fromUtf16(dates[index]) : QString();
    case fcTime:
        return index >= 0 && index < 4 ? QString::fromUtf16(times[index]) : QString();
    case fcBoolean:
        return index >= 0 && index < 4 ? QString::fromUtf16(booleans[index]) : QString();
    }
    return QString();
}

// --- dates -----------------------------------------------------------------------------

QString DisplayFormat::formatDateTime(const QString& pattern, const QDateTime& value,
                                      QChar dateSeparator) {
    // An empty pattern falls back to plain conversion of the date-time.
    if (pattern.isEmpty())
        return plainText(value);
    return formatDateTimeImpl(pattern, value, dateSeparator, 0);
}

// --- conversions -----------------------------------------------------------------------

bool DisplayFormat::isEmptyValue(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

bool DisplayFormat::toDouble(const QVariant& value, double& out, QChar separator) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True converts to -1 and false to 0.
        out = value.toBool() ? -1.0 : 0.0;
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        out = value.toDouble();
        return true;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        QString s = value.toString().trimmed();
        // The view's separator becomes '.' before parsing, so with ',' as separator "3,5" reads as
        // 3.5.
        if (separator != u'.')
            s.replace(separator, u'.');
        bool ok = false;
        out = s.toDouble(&ok);
        if (!ok) {
            // A comma is a decimal mark in typed numbers as well.
            s.replace(u',', u'.');
            out = s.toDouble(&ok);
        }
        // Infinite or NaN results are rejected, so such text counts as no number.
        return ok && std::isfinite(out);
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        QDateTime dt;
        if (!toDateTime(value, dt))
            return false;
        // Days and day fractions since day zero: 1900-01-01 12:00 lies two and a half days later
        // and gives 2.5.
        out = double(kDayZero.msecsTo(dt)) / 86400000.0;
        return true;
    }
    default:
        return false;
    }
}

bool DisplayFormat::toDateTime(const QVariant& value, QDateTime& out) {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        out = value.toDateTime();
        return out.isValid();
    case QMetaType::QDate:
        out = QDateTime(value.toDate(), QTime(0, 0));
        return out.isValid();
    case QMetaType::QTime:
        out = QDateTime(kDayZero.date(), value.toTime());
        // Validity is judged by the time value itself.
        return value.toTime().isValid();
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        static const char* const formats[] = {"yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy-M-d",
                                              "yyyy/M/d H:m:s", "yyyy/M/d H:m", "yyyy/M/d",
                                              "yyyyMMdd",       "H:m:s",        "H:m"};
        // Formats are tried in order and the first that parses wins: "2024-3-5" fails the two
        // timed forms and matches "yyyy-M-d".
        for (const char* f : formats) {
            const QString fmt = QString::fromLatin1(f);
            // Formats without a year are time-only and give that time on day zero.
            if (!fmt.contains(u'y')) {
                const QTime t = QTime::fromString(s, fmt);
                if (t.isValid()) {
                    out = QDateTime(kDayZero.date(), t);
                    return true;
                }
                continue;
            }
            const QDateTime dt = QDateTime::fromString(s, fmt);
            if (dt.isValid()) {
                out = dt;
                return true;
            }
        }
        return false;
    }
    default: {
        double d = 0;
        if (value.typeId() == QMetaType::Bool || !toDouble(value, d))
            return false;
        // Day numbers beyond any calendar a report prints are not dates.
        if (!(std::fabs(d) < 3.0e6))
            return false;
        // Rounds to the nearest millisecond: 2.5 gives 1900-01-01 12:00.
        out = kDayZero.addMSecs(qint64(std::llround(d * 86400000.0)));
        return out.isValid();
    }
    }
}

bool DisplayFormat::isZeroNonString(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        // Only the numeric types listed are tested; Booleans, strings and date-times all return
        // false here.
        return value.toDouble() == 0.0;
    default:
        return false;
    }
}

QString DisplayFormat::plainText(const QVariant& value, QChar separator) {
    if (isEmptyValue(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Booleans print in English whatever the view's locale tables hold.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return formatGeneral(value.toDouble(), separator);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Prints the short date, adding the long time only when the time is not midnight; '-' is
        // the date separator here.
        QString s = formatDateTimeImpl(shortDateFormat(), dt, u'-', 0);
        if (dt.time() != QTime(0, 0))
            s += u' ' + formatDateTimeImpl(longTimeFormat(), dt, u'-', 0);
        return s;
    }
    case QMetaType::QDate:
        return formatDateTimeImpl(shortDateFormat(), QDateTime(value.toDate(), QTime(0, 0)), u'-',
                                  0);
    case QMetaType::QTime:
        return formatDateTimeImpl(longTimeFormat(), QDateTime(kDayZero.date(), value.toTime()),
                                  u'-', 0);
    default:
        return value.toString();
    }
}

// --- the whole rule --------------------------------------------------------------------

QString DisplayFormat::formatValue(const QVariant& value, uint32_t word,
                                   const QString& formatString) {
    QString out;
    appendValue(out, value, word, formatString);
    return out;
}

void DisplayFormat::appendValue(QString& out, const QVariant& value, uint32_t word,
                                const QString& formatString) {
    if (isEmptyValue(value))
        return;
    if (value.typeId() == QMetaType::QString) {
        // Blank texts print nothing; checked in place, as this runs for every value.
        const QString* text = static_cast<const QString*>(value.constData());
        if (std::all_of(text->cbegin(), text->cend(), [](QChar c) { return c.isSpace(); }))
            return;
    }
    const QChar sep = separator(word);
    const int idx = index(word);
    switch (category(word)) {
    case fcNumber: {
        double d = 0;
        // A value that is not a number leaves the switch and prints by plain conversion.
        if (!toDouble(value, d, sep))
            break;
        // Indexes 0 and 2 use the float patterns, 1 and 3 use fixed and grouped notation, and any
        // other index, the custom 4 included, uses the format string.
        switch (idx) {
        case 0:
        case 2:
            appendFloat(out, tablePattern(fcNumber, idx, decimals(word)), d, sep);
            return;
        case 1:
            out += formatFixed(d, decimals(word), false, sep);
            return;
        case 3:
            out += formatFixed(d, decimals(word), true, sep);
            return;
        default:
            appendFloat(out, formatString, d, sep);
            return;
        }
    }
    case fcDate: {
        QDateTime dt;
        if (!toDateTime(value, dt))
            break;
        // Indexes up to 6 use the table, and 7 or higher use the format string. "/" prints '/'
        // when the pattern holds one; otherwise the '-' is passed but has no "/" to replace.
        const QString pattern = idx <= 6 ? tablePattern(fcDate, idx, 0) : formatString;
        out += formatDateTime(pattern, dt, pattern.contains(u'/') ? u'/' : u'-');
        return;
    }
    case fcTime: {
        QDateTime dt;
        if (!toDateTime(value, dt))
            break;
        // Indexes below 4 use the table, and 4 or higher use the format string.
        const QString pattern =
            idx < kTimeCustomIndex ? tablePattern(fcTime, idx, 0) : formatString;
        out += formatDateTime(pattern, dt, pattern.contains(u'/') ? u'/' : u'-');
        return;
    }
    case fcBoolean: {
        bool b = false;
        double d = 0;
        // Strings accept "true" and "false" in any case before trying a number; any nonzero number
        // is true, so -1 and 2 both pick the true text.
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.compare(u"true", Qt::CaseInsensitive) == 0)
                b = true;
            else if (s.compare(u"false", Qt::CaseInsensitive) == 0)
                b = false;
            else if (toDouble(value, d, sep))
                b = d != 0;
            else
                break;
        } else if (toDouble(value, d, sep)) {
            b = d != 0;
        } else {
            break;
        }
        const QString pattern =
            idx < kBooleanCustomIndex ? tablePattern(fcBoolean, idx, 0) : formatString;
        // The pattern reads "false;true": "0;1" prints 0 for false and 1 for true. Without ';',
        // true prints nothing and false prints the whole pattern.
        const qsizetype semi = pattern.indexOf(u';');
        if (semi < 0)
            out += b ? QString() : pattern;
        else
            out += b ? QStringView(pattern).mid(semi + 1) : QStringView(pattern).left(semi);
        return;
    }
    default: // text
        // Text views print doubles with up to eight decimals and no trailing zeros.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            static const QString kTextPattern = QStringLiteral("0.########");
            appendFloat(out, kTextPattern, value.toDouble(), sep);
            return;
        }
        break;
    }
    // Reached by text views and by any value that its category could not convert.
    out += plainText(value, sep);
}

} // namespace kestrane::report
