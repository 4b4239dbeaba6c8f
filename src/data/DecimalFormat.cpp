#include "data/DecimalFormat.h"

#include "common/StringMap.h"

#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace kestrane {

namespace {

// --- decimal digits of a double --------------------------------------------------------

// A non-negative value as at most 15 significant decimal digits: value = 0.D * 10^exp10.
// Working on this decimal form (not on the binary value) is what makes 2.675 round to 2.68.
struct Decimal {
    std::string digits; // no leading zeros; empty for zero (short: kept inline, no allocation)
    int exp10 = 0;
};

// Powers of ten up to 10^15.
constexpr std::array<uint64_t, 16> kPow10 = [] {
    std::array<uint64_t, 16> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

int decimalDigitCount(uint64_t v) {
    int n = 1;
    while (n < 16 && v >= kPow10[n])
        ++n;
    return n;
}

// The 15 significant digits of a value in [1, 1e15) found with integer arithmetic: the
// double is m * 2^e exactly, so m * 10^p / 2^-e is the value scaled to 15 digits and its
// remainder tells the rounding, half to even like the library conversion below. Prices and
// quantities are in this range; it is the same result at a fraction of the cost.
bool toDecimalExact(double absValue, Decimal& d) {
    if (!(absValue >= 1.0 && absValue < 1e15))
        return false;
    uint64_t bits;
    std::memcpy(&bits, &absValue, sizeof bits);
    const uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int e = int((bits >> 52) & 0x7FF) - 1075;
    // Below 1e15 (< 2^50) the value always has a fraction part in its 52 mantissa bits.
    const int k = -e; // 3..52 in this range
    int exp10 = decimalDigitCount(m >> k);
    const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * kPow10[15 - exp10];
    uint64_t q = uint64_t(scaled >> k);
    const unsigned __int128 rest = scaled - (static_cast<unsigned __int128>(q) << k);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (k - 1);
    if (rest > half || (rest == half && (q & 1)))
        ++q;
    if (q == kPow10[15]) {
        q = kPow10[14];
        ++exp10;
    }
    char buf[20];
    int n = int(std::to_chars(buf, buf + sizeof buf, q).ptr - buf);
    while (n > 0 && buf[n - 1] == '0')
        --n;
    d.digits.assign(buf, size_t(n));
    d.exp10 = exp10;
    return true;
}

Decimal toDecimal(double absValue) {
    Decimal d;
    if (!(absValue > 0) || !std::isfinite(absValue))
        return d;
    if (toDecimalExact(absValue, d))
        return d;
    // "d.dddddddddddddde+XX": 15 significant digits, written without locale or allocation.
    char buf[40];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific, 14);
    const char* end = res.ptr;
    const char* e = std::find(static_cast<const char*>(buf), end, 'e');
    char digits[20];
    int n = 0;
    for (const char* p = buf; p < e && n < 20; ++p)
        if (*p != '.')
            digits[n++] = *p;
    while (n > 0 && digits[n - 1] == '0')
        --n;
    int exp = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp);
    d.digits.assign(digits, size_t(n));
    d.exp10 = exp + 1;
    return d;
}

// Rounds to `keep` significant digits, half away from zero. Returns the rounded form.
Decimal roundSignificant(Decimal d, int keep) {
    if (d.digits.empty())
        return d;
    if (keep < 0)
        return Decimal{};
    if (size_t(keep) >= d.digits.size())
        return d;
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exp10 += 1;
        } else {
            d.digits[size_t(i)] += 1;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// ASCII digits of one part of a number. Numbers are formatted for every record, so their
// digits stay on the stack; only an unusually long part goes to the heap.
using DigitText = QVarLengthArray<char, 40>;

// Rounds to `decimals` places after the point and splits into integer digits (no leading
// zeros, empty for a value below one) and exactly `decimals` fraction digits.
void fixedDigits(double absValue, int decimals, DigitText& intPart, DigitText& fracPart) {
    const Decimal exact = toDecimal(absValue);
    const Decimal d = roundSignificant(exact, exact.exp10 + decimals);
    intPart.clear();
    fracPart.clear();
    const int n = int(d.digits.size());
    for (int i = 0; i < d.exp10; ++i)
        intPart.append(i < n ? d.digits[size_t(i)] : '0');
    for (int j = 0; j < decimals; ++j) {
        const int i = d.exp10 + j;
        fracPart.append(i >= 0 && i < n ? d.digits[size_t(i)] : '0');
    }
}

void appendDigits(QString& out, const DigitText& digits) {
    out.append(QLatin1String(digits.constData(), digits.size()));
}

QString groupDigits(const DigitText& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out.append(QLatin1Char(digits[i]));
        const qsizetype rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0)
            out.append(u',');
    }
    return out;
}

// Scientific general form: "1E20", "1.5E-6".
QString scientificGeneral(const Decimal& dec, QChar separator) {
    struct {
        QString digits;
        int exp10;
    } d{QString::fromStdString(dec.digits), dec.exp10};
    QString out = d.digits.left(1);
    if (d.digits.size() > 1)
        out += separator + d.digits.mid(1);
    out += u'E' + QString::number(d.exp10 - 1);
    return out;
}

// --- float pattern sections ------------------------------------------------------------

QStringList splitSections(const QString& pattern) {
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';' && sections.size() < 2) {
            sections.append(cur);
            cur.clear();
            continue;
        }
        cur.append(c);
    }
    sections.append(cur);
    return sections;
}

// What a section asks for, found by one scan of it.
struct SectionInfo {
    int intPlaceholders = 0;
    int minIntDigits = 0; // placeholders from the first "0" to the point
    int fracPlaceholders = 0;
    int minFracDigits = 0; // up to the last "0" after the point
    bool grouping = false;
    bool scientific = false;
    bool expAlwaysSign = false;
    int expDigits = 0;
};

SectionInfo analyse(const QString& s) {
    SectionInfo info;
    bool afterPoint = false;
    int firstZero = -1;
    QChar quote;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++info.fracPlaceholders;
                if (c == u'0')
                    info.minFracDigits = info.fracPlaceholders;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = info.intPlaceholders;
                ++info.intPlaceholders;
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
        } else if (c == u',' && !afterPoint) {
            info.grouping = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < s.size() &&
                   (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            info.scientific = true;
            info.expAlwaysSign = s[i + 1] == u'+';
            qsizetype j = i + 2;
            while (j < s.size() && s[j] == u'0' && info.expDigits < 4) {
                ++info.expDigits;
                ++j;
            }
            break; // what follows the exponent prints as text; placeholders end here
        }
    }
    if (firstZero >= 0)
        info.minIntDigits = info.intPlaceholders - firstZero;
    return info;
}

// The digits one section prints for a non-negative value.
struct SectionDigits {
    DigitText intDigits;  // padded to the minimum integer digits
    DigitText fracDigits; // trailing zeros stripped down to the minimum
    QString exponent;     // scientific only: sign and digits
    bool zero = true;
};

bool allZero(const DigitText& digits) {
    return std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c == '0'; });
}

SectionDigits digitsFor(const SectionInfo& info, double absValue) {
    SectionDigits out;
    if (info.scientific) {
        const int intCount = std::max(1, info.intPlaceholders);
        const Decimal d = roundSignificant(toDecimal(absValue), intCount + info.fracPlaceholders);
        const int exp = d.digits.empty() ? 0 : d.exp10 - intCount;
        const int n = int(d.digits.size());
        for (int i = 0; i < intCount; ++i)
            out.intDigits.append(i < n ? d.digits[size_t(i)] : '0');
        for (int j = 0; j < info.fracPlaceholders; ++j) {
            const int i = intCount + j;
            out.fracDigits.append(i < n ? d.digits[size_t(i)] : '0');
        }
        QString e = QString::number(std::abs(exp)).rightJustified(info.expDigits, u'0');
        if (exp < 0)
            e.prepend(u'-');
        else if (info.expAlwaysSign)
            e.prepend(u'+');
        out.exponent = e;
    } else {
        fixedDigits(absValue, info.fracPlaceholders, out.intDigits, out.fracDigits);
    }
    out.zero = allZero(out.intDigits) && allZero(out.fracDigits);
    // Leading zeros only as far as the "0" placeholders ask for them.
    qsizetype lead = 0;
    while (lead < out.intDigits.size() && out.intDigits[lead] == '0' &&
           out.intDigits.size() - lead > info.minIntDigits)
        ++lead;
    out.intDigits.erase(out.intDigits.cbegin(), out.intDigits.cbegin() + lead);
    if (out.intDigits.size() < info.minIntDigits)
        out.intDigits.insert(out.intDigits.cbegin(), info.minIntDigits - out.intDigits.size(), '0');
    while (out.fracDigits.size() > info.minFracDigits && out.fracDigits.back() == '0')
        out.fracDigits.removeLast();
    return out;
}

// Prints one section for a non-negative value after what `out` holds.
void renderSection(QString& out, const QString& s, const SectionInfo& info, const SectionDigits& dg,
                   QChar separator) {
    const DigitText& digits = dg.intDigits;
    const int len = int(digits.size());
    const int offset = len - info.intPlaceholders; // digits beyond the placeholders
    int intIndex = 0;
    int fracIndex = 0;
    bool afterPoint = false;
    bool intDone = false;

    auto emitDigit = [&](int i) {
        out.append(QLatin1Char(digits[i]));
        const int rest = len - 1 - i;
        if (info.grouping && rest > 0 && rest % 3 == 0)
            out.append(u',');
    };
    // Integer digits with no placeholder of their own print where the integer part ends.
    auto flushInt = [&]() {
        if (intDone)
            return;
        intDone = true;
        if (info.intPlaceholders == 0)
            for (int i = 0; i < len; ++i)
                emitDigit(i);
    };

    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = s.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            out.append(QStringView(s).mid(i + 1, stop - i - 1));
            i = stop;
            continue;
        }
        if ((c == u'0' || c == u'#') && !afterPoint) {
            if (intIndex == 0)
                for (int k = 0; k < offset; ++k)
                    emitDigit(k);
            const int d = intIndex + offset;
            if (d >= 0 && d < len)
                emitDigit(d);
            ++intIndex;
            continue;
        }
        if ((c == u'0' || c == u'#') && afterPoint) {
            if (fracIndex < dg.fracDigits.size())
                out.append(QLatin1Char(dg.fracDigits[fracIndex]));
            ++fracIndex;
            continue;
        }
        if (c == u'.' && !afterPoint) {
            flushInt();
            afterPoint = true;
            if (!dg.fracDigits.isEmpty())
                out.append(separator);
            continue;
        }
        if (c == u',')
            continue;
        if (info.scientific && (c == u'E' || c == u'e') && i + 1 < s.size() &&
            (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            flushInt();
            out.append(c);
            out.append(dg.exponent);
            i += 2;
            int skipped = 0;
            while (i < s.size() && s[i] == u'0' && skipped < 4) {
                ++i;
                ++skipped;
            }
            --i;
            afterPoint = true;
            continue;
        }
        out.append(c);
    }
    flushInt();
}

} // namespace

QString DecimalFormat::general(double value, QChar separator) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal dec = toDecimal(std::fabs(value));
    if (dec.digits.empty())
        return QStringLiteral("0");
    const QString digits = QString::fromStdString(dec.digits);
    const Decimal& d = dec;
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    // Fixed form while the integer digits fit in 15 and the value is not tiny.
    if (d.exp10 > 15 || d.exp10 < -4)
        return sign + scientificGeneral(d, separator);
    QString intPart, fracPart;
    for (int i = 0; i < d.exp10; ++i)
        intPart.append(i < digits.size() ? digits[i] : u'0');
    for (int i = std::min(d.exp10, 0); i < 0; ++i)
        fracPart.append(u'0');
    if (digits.size() > std::max(d.exp10, 0))
        fracPart.append(digits.mid(std::max(d.exp10, 0)));
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    return sign + intPart + (fracPart.isEmpty() ? QString() : separator + fracPart);
}

QString DecimalFormat::fixed(double value, int decimals, bool grouping, QChar separator) {
    if (!std::isfinite(value))
        return general(value, separator);
    decimals = std::clamp(decimals, 0, 18);
    const Decimal d = toDecimal(std::fabs(value));
    if (d.exp10 > 15)
        return (value < 0 ? QStringLiteral("-") : QString()) + scientificGeneral(d, separator);
    DigitText intPart, fracPart;
    fixedDigits(std::fabs(value), decimals, intPart, fracPart);
    const bool zero = allZero(intPart) && allZero(fracPart);
    if (intPart.isEmpty())
        intPart.append('0');
    QString out = value < 0 && !zero ? QStringLiteral("-") : QString();
    if (grouping)
        out += groupDigits(intPart);
    else
        appendDigits(out, intPart);
    if (decimals > 0) {
        out += separator;
        appendDigits(out, fracPart);
    }
    return out;
}

QString DecimalFormat::format(const QString& pattern, double value, QChar separator) {
    QString out;
    out.reserve(pattern.size() + 16);
    append(out, pattern, value, separator);
    return out;
}

namespace {

// A pattern's sections and their analysis. Patterns are few and used for every record, so
// each is analysed once and kept.
struct Parsed {
    QStringList sections;
    QList<SectionInfo> infos;

    bool hasNegSection() const { return sections.size() > 1 && !sections[1].isEmpty(); }
    bool hasZeroSection() const { return sections.size() > 2 && !sections[2].isEmpty(); }
    // The section that prints a value of this sign.
    int sectionFor(bool negative) const { return negative && hasNegSection() ? 1 : 0; }
};

const Parsed& parsedPattern(const QString& pattern) {
    thread_local StringMap<Parsed> cache;
    auto it = cache.find(pattern);
    if (it == cache.end()) {
        if (cache.size() > 256)
            cache.clear();
        Parsed parsed;
        parsed.sections = splitSections(pattern);
        for (const QString& sec : parsed.sections)
            parsed.infos.append(analyse(sec));
        it = cache.emplace(pattern, std::move(parsed)).first;
    }
    return it->second;
}

// The double nearest to 0.D * 10^exp10.
double toDouble(const Decimal& d) {
    if (d.digits.empty())
        return 0.0;
    char buf[48];
    char* p = buf;
    *p++ = '.';
    p = std::copy(d.digits.begin(), d.digits.end(), p);
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, d.exp10).ptr;
    double value = 0;
    std::from_chars(buf, p, value);
    return value;
}

} // namespace

double DecimalFormat::shownValue(const QString& pattern, double value) {
    if (!std::isfinite(value))
        return value;
    const Decimal exact = toDecimal(std::fabs(value));
    Decimal shown = exact;
    if (!pattern.isEmpty()) {
        const Parsed& parsed = parsedPattern(pattern);
        const SectionInfo& info = parsed.infos[parsed.sectionFor(value < 0)];
        const int keep = info.scientific ? std::max(1, info.intPlaceholders) + info.fracPlaceholders
                                         : exact.exp10 + info.fracPlaceholders;
        shown = roundSignificant(exact, keep);
    }
    const double magnitude = toDouble(shown);
    return value < 0 && magnitude != 0 ? -magnitude : magnitude;
}

void DecimalFormat::append(QString& out, const QString& pattern, double value, QChar separator) {
    if (pattern.isEmpty() || !std::isfinite(value)) {
        out += general(value, separator);
        return;
    }
    const Parsed& parsed = parsedPattern(pattern);
    const QStringList& sections = parsed.sections;
    const bool negative = value < 0;
    const double absValue = std::fabs(value);

    const int which = parsed.sectionFor(negative);
    const bool hasNegSection = parsed.hasNegSection();
    const QString& section = sections[which];
    const SectionInfo& info = parsed.infos[which];
    const SectionDigits dg = digitsFor(info, absValue);
    if (dg.zero && parsed.hasZeroSection()) {
        renderSection(out, sections[2], parsed.infos[2], digitsFor(parsed.infos[2], 0.0),
                      separator);
        return;
    }
    if (negative && !hasNegSection && !dg.zero)
        out.append(u'-');
    renderSection(out, section, info, dg, separator);
}

} // namespace kestrane
