/*
 * Implements the standard function library of report expressions and the Chinese-numeral
 * conversions it uses. `call` upper-cases the name and runs the matching branch, so lookup ignores
 * case; it returns false for a name it does not know. Arguments are evaluated only when a branch
 * asks for them through `TRMFunctionArgs`, which is why IF, AND and OR read just the operands they
 * need. Aggregates, preparation control and control properties go to callbacks on the
 * `TRMEvaluator`, and page, line and clock values come from its `state`. Numeric results that fit
 * in an int are returned as int, larger whole numbers as qlonglong.
 */
#include "report/expressions/TRMStandardFunctions.h"

#include "common/Error.h"
#include "report/expressions/DisplayFormat.h"
#include "report/expressions/TRMEvaluator.h"
#include "report/expressions/TRMParser.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ModalRunner.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <cmath>

namespace kestrane::report {

namespace {

const char16_t* const kCapitalDigits[10] = {u"零", u"壹", u"贰", u"叁", u"肆",
                                            u"伍", u"陆", u"柒", u"捌", u"玖"};
const char16_t* const kLowerDigits[10] = {u"零", u"一", u"二", u"三", u"四",
                                          u"五", u"六", u"七", u"八", u"九"};

// Whole number in Chinese numerals with the units of a four-digit group and the group
// units 万, 亿; zeros inside collapse into one 零.
QString integerToChinese(qulonglong n, const char16_t* const digits[10],
                         const char16_t* const units[4]) {
    // Zero is the one case that produces the zero digit alone; every other path drops leading and
    // trailing zeros.
    if (n == 0)
        return QString::fromUtf16(digits[0]);
    static const char16_t* const groups[] = {u"", u"万", u"亿", u"万亿"};
    QString out;
    int groupIndex = 0;
    bool pendingZero = false;
    QStringList parts;
    // Splits n into four-digit groups from the lowest up; at most four groups are read, which
    // covers every value below 10^16 accepted by `numberToChinese`.
    while (n > 0 && groupIndex < 4) {
        const int group = int(n % 10000);
        n /= 10000;
        QString g;
        bool zero = false;
        bool any = false;
        // Walks the group's digits from thousands down. A zero seen after a nonzero digit is
        // remembered and written once, before the next nonzero digit, so 1010 becomes 一千零一十 and
        // trailing zeros of a group write nothing.
        for (int pos = 3; pos >= 0; --pos) {
            int d = group;
            for (int k = 0; k < pos; ++k)
                d /= 10;
            d %= 10;
            if (d == 0) {
                if (any)
                    zero = true;
            } else {
                if (zero)
                    g += QString::fromUtf16(digits[0]);
                zero = false;
                any = true;
                g += QString::fromUtf16(digits[d]) + QString::fromUtf16(units[pos]);
            }
        }
        // An all-zero group gets no group unit and stays empty, so 1,0000,0005 leaves the middle
        // group blank.
        if (group != 0)
            g += QString::fromUtf16(groups[groupIndex]);
        // A group below 1000 following a higher group needs a 零 in front.
        parts.prepend(g);
        // `parts` holds pairs ordered from the highest group: a marker (the \x01 text for a
        // nonzero group below 1000, else empty) followed by the group's text.
        parts.prepend(group != 0 && group < 1000 ? QStringLiteral("\x01") : QString());
        ++groupIndex;
    }
    (void)pendingZero;
    // Joins the groups, adding one zero digit for an empty group or a marked group unless the text
    // already ends in one. Example 10005: pairs are (marker, 一万), (marker, 五); the first marker is
    // ignored on empty output, the second adds 零, giving 一万零五.
    for (int i = 0; i < parts.size(); i += 2) {
        const bool needsZero = parts[i] == QStringLiteral("\x01");
        const QString& g = parts[i + 1];
        if (g.isEmpty()) {
            if (!out.isEmpty() && !out.endsWith(QString::fromUtf16(digits[0])))
                out += QString::fromUtf16(digits[0]);
            continue;
        }
        if (needsZero && !out.isEmpty() && !out.endsWith(QString::fromUtf16(digits[0])))
            out += QString::fromUtf16(digits[0]);
        out += g;
    }
    // Removes zeros left at the end by empty low groups, so 100000000 gives 一亿 rather than 一亿零.
    while (out.endsWith(QString::fromUtf16(digits[0])) && out.size() > 1)
        out.chop(1);
    return out;
}

QString englishMonth(int m, bool longName) {
    static const char* const names[12] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    // Months outside 1..12 give an empty string; the short form is the first three letters of the
    // long name.
    if (m < 1 || m > 12)
        return QString();
    const QString n = QString::fromLatin1(names[m - 1]);
    return longName ? n : n.left(3);
}

// Lower-cases everything, then upper-cases each letter that follows a character that is neither
// letter nor digit, so "o'neil SMITH" becomes "O'Neil Smith".
QString nameCase(const QString& s) {
    QString out = s.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = !c.isLetterOrNumber();
    }
    return out;
}

// Evaluates argument i and turns it into its plain display text.
QString text(TRMFunctionArgs& a, int i) {
    return DisplayFormat::plainText(a.value(i));
}

double num(TRMFunctionArgs& a, int i) {
    return TRMParser::number(a.value(i));
}

// The negated test also rejects NaN; any magnitude from 9.2e18 up throws instead of converting out
// of the qlonglong range. The conversion truncates toward zero.
qlonglong integer(double d) {
    if (!(std::fabs(d) < 9.2e18))
        throw Error(QStringLiteral("Integer overflow"));
    return qlonglong(d);
}

QVariant intResult(qlonglong n) {
    return n >= INT_MIN && n <= INT_MAX ? QVariant(int(n)) : QVariant(n);
}

// Rounds half away from zero at `digits` decimals, on the value's 15-digit decimal form.
double roundTo(double v, int digits) {
    // Digits are clamped to 0..15, so a negative count rounds to a whole number.
    const QString s = DisplayFormat::formatFixed(v, std::clamp(digits, 0, 15), false);
    return s.toDouble();
}

QDateTime dateArg(TRMFunctionArgs& a, int i) {
    QDateTime dt;
    const QVariant v = a.value(i);
    // Throws with the argument's text when it cannot be read as a date-time.
    if (!DisplayFormat::toDateTime(v, dt))
        throw Error(QStringLiteral("\"%1\" is not a valid date").arg(v.toString()));
    return dt;
}

} // namespace

// One shared library object, created on first use.
TRMStandardFunctions& TRMStandardFunctions::instance() {
    static TRMStandardFunctions lib;
    return lib;
}

QStringList TRMStandardFunctions::functionNames() const {
    // Each listed name has a branch in `call`; the mixed case is for display only, since `call`
    // compares upper-cased names.
    return {QStringLiteral("AVG"),
            QStringLiteral("COUNT"),
            QStringLiteral("MAX"),
            QStringLiteral("MIN"),
            QStringLiteral("SUM"),
            QStringLiteral("STRTOFLOAT"),
            QStringLiteral("PARAMSTR"),
            QStringLiteral("EXTRACTFILEPATH"),
            QStringLiteral("StringOfChar"),
            QStringLiteral("MonthToEnglishShort"),
            QStringLiteral("MonthToEnglishLong"),
            QStringLiteral("SinglNumToBig"),
            QStringLiteral("SmallToBig"),
            QStringLiteral("CurrToBigNum"),
            QStringLiteral("RMRound"),
            QStringLiteral("STRTOINT"),
            QStringLiteral("ABS"),
            QStringLiteral("GETCONTROLPROPVALUE"),
            QStringLiteral("Copy"),
            QStringLiteral("FormatDateTime"),
            QStringLiteral("FormatFloat"),
            QStringLiteral("FormatText"),
            QStringLiteral("Length"),
            QStringLiteral("LowerCase"),
            QStringLiteral("NameCase"),
            QStringLiteral("Pos"),
            QStringLiteral("Str"),
            QStringLiteral("Trim"),
            QStringLiteral("UpperCase"),
            QStringLiteral("CNumber"),
            QStringLiteral("Dec"),
            QStringLiteral("Div"),
            QStringLiteral("Frac"),
            QStringLiteral("Inc"),
            QStringLiteral("Int"),
            QStringLiteral("MaxNum"),
            QStringLiteral("MinNum"),
            QStringLiteral("Mod"),
            QStringLiteral("Round"),
            QStringLiteral("Date"),
            QStringLiteral("Day"),
            QStringLiteral("Month"),
            QStringLiteral("StrtoDate"),
            QStringLiteral("StrtoTime"),
            QStringLiteral("Time"),
            QStringLiteral("Year"),
            QStringLiteral("IF"),
            QStringLiteral("TRUE"),
            QStringLiteral("FALSE"),
            QStringLiteral("AND"),
            QStringLiteral("NOT"),
            QStringLiteral("OR"),
            QStringLiteral("COLUMN#"),
            QStringLiteral("Input"),
            QStringLiteral("LINE#"),
            QStringLiteral("LINETHROUGH#"),
            QStringLiteral("MessageBox"),
            QStringLiteral("PAGE#"),
            QStringLiteral("TOTALPAGES"),
            QStringLiteral("Cury"),
            QStringLiteral("FinalPass"),
            QStringLiteral("FreeSpace"),
            QStringLiteral("ModalResult"),
            QStringLiteral("mrCancel"),
            QStringLiteral("mrOK"),
            QStringLiteral("NewColumn"),
            QStringLiteral("NewPage"),
            QStringLiteral("PageHeight"),
            QStringLiteral("PageWidth"),
            QStringLiteral("Progress"),
            QStringLiteral("ShowBand"),
            QStringLiteral("StopReport")};
}

QString TRMStandardFunctions::digitsToCapitals(const QString& digits) {
    QString out;
    // Characters that are not digits are copied unchanged, so "12-3" keeps its dash.
    for (QChar c : digits)
        out += c.isDigit() ? QString::fromUtf16(kCapitalDigits[c.digitValue()]) : QString(c);
    return out;
}

QString TRMStandardFunctions::numberToChinese(double value) {
    static const char16_t* const units[4] = {u"", u"十", u"百", u"千"};
    // Non-finite values and magnitudes from 1e16 up fall back to the general number format instead
    // of numerals.
    if (!std::isfinite(value) || std::fabs(value) >= 1e16)
        return DisplayFormat::formatGeneral(value);
    // Formats the magnitude with up to ten decimals; the sign is written separately as 负.
    const QString fixed =
        DisplayFormat::formatFloat(QStringLiteral("0.##########"), std::fabs(value));
    const qsizetype dot = fixed.indexOf(u'.');
    const qulonglong whole = (dot < 0 ? fixed : fixed.left(dot)).toULongLong();
    QString out = value < 0 ? QStringLiteral("负") : QString();
    QString w = integerToChinese(whole, kLowerDigits, units);
    // 10..19 read "十", "十一" rather than "一十".
    if (whole >= 10 && whole < 20)
        w.remove(0, 1);
    out += w;
    // After the decimal point each digit is written alone, so 3.05 gives 三点零五.
    if (dot >= 0) {
        out += QStringLiteral("点");
        for (QChar c : fixed.mid(dot + 1))
            out += QString::fromUtf16(kLowerDigits[c.digitValue()]);
    }
    return out;
}

QString TRMStandardFunctions::currencyToChinese(double amount) {
    static const char16_t* const units[4] = {u"", u"拾", u"佰", u"仟"};
    // The limit is 1e15 here, one place below `numberToChinese`; larger or non-finite amounts fall
    // back to the general number format.
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e15)
        return DisplayFormat::formatGeneral(amount);
    // Rounds to two decimals first; the whole part, jiao and fen are then read from the fixed
    // text.
    const QString fixed = DisplayFormat::formatFixed(std::fabs(amount), 2, false);
    const qsizetype dot = fixed.indexOf(u'.');
    const qulonglong whole = fixed.left(dot).toULongLong();
    const int jiao = fixed[dot + 1].digitValue();
    const int fen = fixed[dot + 2].digitValue();
    // The minus sign is written only when something nonzero is left after rounding, so an amount
    // that rounds to zero gives no 负.
    QString out = amount < 0 && (whole || jiao || fen) ? QStringLiteral("负") : QString();
    if (whole > 0)
        out += integerToChinese(whole, kCapitalDigits, units) + QStringLiteral("元");
    if (jiao == 0 && fen == 0)
        return out + (whole > 0 ? QStringLiteral("整") : QStringLiteral("零元整"));
    // Example 1203.05: 壹仟贰佰零叁元, then no jiao with a whole part adds 零, then 伍分, giving 壹仟贰佰零叁元零伍分.
    if (jiao > 0)
        out += QString::fromUtf16(kCapitalDigits[jiao]) + QStringLiteral("角");
    else if (whole > 0)
        out += QStringLiteral("零");
    // A missing fen closes with 整, so 0.5 gives 伍角整.
    if (fen > 0)
        out += QString::fromUtf16(kCapitalDigits[fen]) + QStringLiteral("分");
    else
        out += QStringLiteral("整");
    return out;
}

bool TRMStandardFunctions::call(TRMEvaluator& ev, const QString& name, TRMFunctionArgs& a,
                                QVariant& r) {
    const QString n = name.toUpper();
    if (n == u"AVG" || n == u"COUNT" || n == u"MAX" || n == u"MIN" || n == u"SUM") {
        // An evaluator with no aggregate handler, or one that declines, yields an empty value
        // rather than an error.
        if (!ev.aggregate || !ev.aggregate(n, a, r))
            r = QVariant();
        return true;
    }
    if (n == u"NEWPAGE" || n == u"NEWCOLUMN" || n == u"SHOWBAND" || n == u"STOPREPORT" ||
        n == u"PROGRESS") {
        // Preparation commands are handled like aggregates: with no handler, or when it declines,
        // the result is empty.
        if (!ev.preparationControl || !ev.preparationControl(n, a, r))
            r = QVariant();
        return true;
    }
    if (n == u"STRTOFLOAT") {
        double d = 0;
        if (!DisplayFormat::toDouble(QVariant(text(a, 0)), d))
            throw Error(QStringLiteral("\"%1\" is not a valid number").arg(text(a, 0)));
        r = d;
    } else if (n == u"STRTOINT") {
        bool ok = false;
        // Leading and trailing blanks are trimmed before parsing; anything else that is not a
        // whole number throws.
        const qlonglong v = text(a, 0).trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("\"%1\" is not a valid integer").arg(text(a, 0)));
        r = intResult(v);
    } else if (n == u"PARAMSTR") {
        const QStringList args = QCoreApplication::arguments();
        const qlonglong i = integer(num(a, 0));
        // Indexes the application's command-line arguments; an index out of range gives an empty
        // string.
        r = i >= 0 && i < args.size() ? args[i] : QString();
    } else if (n == u"EXTRACTFILEPATH") {
        const QString s = text(a, 0);
        // Either slash or backslash counts as a separator; the result keeps the trailing
        // separator, and a name with no separator gives an empty string.
        const qsizetype cut = std::max(s.lastIndexOf(u'/'), s.lastIndexOf(u'\\'));
        r = cut < 0 ? QString() : s.left(cut + 1);
    } else if (n == u"STRINGOFCHAR") {
        const QString c = text(a, 0);
        const qlonglong count = integer(num(a, 1));
        // Only the first character of the text is repeated, and the count is capped at 65536.
        r = c.isEmpty() || count <= 0 ? QString()
                                      : QString(int(std::min<qlonglong>(count, 65536)), c[0]);
    } else if (n == u"MONTHTOENGLISHSHORT" || n == u"MONTHTOENGLISHLONG") {
        r = englishMonth(int(integer(num(a, 0))), n == u"MONTHTOENGLISHLONG");
    } else if (n == u"SINGLNUMTOBIG") {
        const qlonglong d = integer(num(a, 0));
        // Only the digits 0 to 9 map to a capital numeral; other values give an empty string.
        r = d >= 0 && d <= 9 ? QString::fromUtf16(kCapitalDigits[d]) : QString();
    } else if (n == u"SMALLTOBIG") {
        r = digitsToCapitals(text(a, 0));
    } else if (n == u"CURRTOBIGNUM") {
        r = currencyToChinese(num(a, 0));
    } else if (n == u"RMROUND" || n == u"ROUND") {
        const double v = num(a, 0);
        const int digits = a.count() > 1 ? int(integer(num(a, 1))) : 0;
        // ROUND with no digits or with digits of 0 or less returns an integer; RMROUND always
        // returns a double, with negative digits rounding to a whole number.
        r = digits <= 0 && n == u"ROUND" ? intResult(integer(roundTo(v, 0)))
                                         : QVariant(roundTo(v, digits));
    } else if (n == u"ABS") {
        const QVariant v = a.value(0);
        // Integer values keep an integer result; doubles and non-numeric values go through
        // `number` and return a double.
        r = TRMParser::isNumeric(v) && v.typeId() != QMetaType::Double
                ? intResult(std::llabs(v.toLongLong()))
                : QVariant(std::fabs(num(a, 0)));
    } else if (n == u"GETCONTROLPROPVALUE") {
        QVariant v;
        // The two arguments are joined with a dot into one property reference for the evaluator's
        // `properties` callback; with no callback or a failed lookup the result is empty.
        const QString ref = text(a, 0) + u'.' + text(a, 1);
        r = ev.properties && ev.properties(ref, v) ? v : QVariant();
    } else if (n == u"COPY") {
        const QString s = text(a, 0);
        const qlonglong from = integer(num(a, 1)), count = integer(num(a, 2));
        // The start position counts from 1; a count running past the end is cut at the string's
        // end by `mid`, and a start below 1 or past the end gives an empty string.
        r = from < 1 || count <= 0 || from > s.size() ? QString() : s.mid(from - 1, count);
    } else if (n == u"FORMATDATETIME") {
        r = DisplayFormat::formatDateTime(text(a, 0), dateArg(a, 1));
    } else if (n == u"FORMATFLOAT") {
        r = DisplayFormat::formatFloat(text(a, 0), num(a, 1));
    } else if (n == u"FORMATTEXT") {
        // A mask of "0", "9", "#", "A", "a", "L", "l", "C", "c" takes one character of the text
        // each; other mask characters print as they stand.
        const QString mask = text(a, 0), s = text(a, 1);
        QString out;
        qsizetype j = 0;
        // When the text runs out, placeholders write nothing; text beyond the last placeholder is
        // dropped.
        for (QChar m : mask) {
            if (QStringLiteral("09#AaLlCc").contains(m)) {
                if (j < s.size())
                    out += s[j++];
            } else {
                out += m;
            }
        }
        r = out;
    } else if (n == u"LENGTH") {
        r = int(text(a, 0).size());
    } else if (n == u"LOWERCASE") {
        r = text(a, 0).toLower();
    } else if (n == u"UPPERCASE") {
        r = text(a, 0).toUpper();
    } else if (n == u"NAMECASE") {
        r = nameCase(text(a, 0));
    } else if (n == u"POS") {
        // Argument 0 is the text searched for and argument 1 the text searched in; the result is a
        // 1-based position, or 0 when it is not found.
        r = int(text(a, 1).indexOf(text(a, 0)) + 1);
    } else if (n == u"STR") {
        r = text(a, 0);
    } else if (n == u"TRIM") {
        r = text(a, 0).trimmed();
    } else if (n == u"CNUMBER") {
        r = numberToChinese(num(a, 0));
    } else if (n == u"DEC" || n == u"INC") {
        // The step defaults to 1 and is added as a double through `TRMParser::add`.
        const double step = a.count() > 1 ? num(a, 1) : 1.0;
        r = TRMParser::add(a.value(0), n == u"DEC" ? -step : step);
    } else if (n == u"DIV") {
        // Both operands are truncated to integers first; C++ division truncates toward zero and
        // the remainder takes the dividend's sign, so Mod(-7, 2) gives -1.
        const qlonglong y = integer(num(a, 1));
        if (y == 0)
            throw Error(QStringLiteral("Division by zero"));
        r = intResult(integer(num(a, 0)) / y);
    } else if (n == u"MOD") {
        const qlonglong y = integer(num(a, 1));
        if (y == 0)
            throw Error(QStringLiteral("Division by zero"));
        r = intResult(integer(num(a, 0)) % y);
    } else if (n == u"FRAC") {
        const double v = num(a, 0);
        // The sign follows the value: Frac(-2.5) is -0.5.
        r = v - std::trunc(v);
    } else if (n == u"INT") {
        r = intResult(integer(std::trunc(num(a, 0))));
    } else if (n == u"MAXNUM" || n == u"MINNUM") {
        const int c = TRMParser::compare(a.value(0), a.value(1));
        // Compares with `TRMParser::compare`; on a tie MaxNum returns the first argument and
        // MinNum the second.
        r = (n == u"MAXNUM") == (c >= 0) ? a.value(0) : a.value(1);
    } else if (n == u"DATE") {
        // Date and Time come from when the preparation started, so every call in one run gives the
        // same moment.
        r = ev.state.started.date();
    } else if (n == u"TIME") {
        r = ev.state.started.time();
    } else if (n == u"DAY") {
        r = dateArg(a, 0).date().day();
    } else if (n == u"MONTH") {
        r = dateArg(a, 0).date().month();
    } else if (n == u"YEAR") {
        r = dateArg(a, 0).date().year();
    } else if (n == u"STRTODATE") {
        QDateTime dt;
        if (!DisplayFormat::toDateTime(QVariant(text(a, 0)), dt))
            throw Error(QStringLiteral("\"%1\" is not a valid date").arg(text(a, 0)));
        r = dt.date();
    } else if (n == u"STRTOTIME") {
        QDateTime dt;
        if (!DisplayFormat::toDateTime(QVariant(text(a, 0)), dt))
            throw Error(QStringLiteral("\"%1\" is not a valid time").arg(text(a, 0)));
        r = dt.time();
    } else if (n == u"IF") {
        // Only the chosen branch is evaluated, because arguments are computed on request.
        r = TRMParser::truth(a.value(0)) ? a.value(1) : a.value(2);
    } else if (n == u"TRUE") {
        r = true;
    } else if (n == u"FALSE") {
        r = false;
    } else if (n == u"AND") {
        // The second operand is evaluated only when the first does not already decide the result.
        r = TRMParser::truth(a.value(0)) && TRMParser::truth(a.value(1));
    } else if (n == u"OR") {
        r = TRMParser::truth(a.value(0)) || TRMParser::truth(a.value(1));
    } else if (n == u"NOT") {
        r = !TRMParser::truth(a.value(0));
    } else if (n == u"COLUMN#") {
        r = ev.state.column;
    } else if (n == u"LINE#") {
        r = ev.state.line;
    } else if (n == u"LINETHROUGH#") {
        r = ev.state.lineThrough;
    } else if (n == u"PAGE#") {
        r = ev.state.page;
    } else if (n == u"TOTALPAGES") {
        r = ev.state.totalPages;
    } else if (n == u"CURY") {
        r = ev.state.curY;
    } else if (n == u"FINALPASS") {
        r = ev.state.finalPass;
    } else if (n == u"FREESPACE") {
        // The space left on the page is the current bottom limit minus the current vertical
        // position.
        r = ev.state.pageBottom - ev.state.curY;
    } else if (n == u"PAGEHEIGHT") {
        r = ev.state.pageBottom;
    } else if (n == u"PAGEWIDTH") {
        r = ev.state.pageWidth;
    } else if (n == u"MODALRESULT") {
        r = ev.state.modalResult;
    } else if (n == u"MROK") {
        // These constants are the values ModalResult is compared against.
        r = 1;
    } else if (n == u"MRCANCEL") {
        r = 2;
    } else if (n == u"MESSAGEBOX") {
        // Flags default to a plain OK box; the call's result is the box's result.
        const int flags = a.count() > 2 ? int(integer(num(a, 2))) : ui::MbOk;
        r = ui::MessageBox(nullptr, text(a, 0), text(a, 1), flags);
    } else if (n == u"INPUT") {
        QInputDialog dialog;
        dialog.setObjectName(QStringLiteral("RMInputDialog"));
        dialog.setLabelText(text(a, 0));
        dialog.setTextValue(text(a, 1));
        // A cancelled dialog returns the default text from argument 1, not an empty string.
        r = ui::execDialog(dialog) == QDialog::Accepted ? dialog.textValue() : text(a, 1);
    } else {
        return false;
    }
    return true;
}

} // namespace kestrane::report
