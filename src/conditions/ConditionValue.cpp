/*
 * Checks a condition's value text against its operator and field type. A value is either simple
 * (no ';' or '|') or a list split at ',' or ';', and its pieces may be ranges "lo|hi".
 * valueRefusal tests length first, then list use with a single-value operator, then numeric
 * content. It returns the first refusal message, or empty text when the value passes.
 */
#include "conditions/ConditionValue.h"

#include "conditions/ConditionOperators.h"
#include "data/ValueText.h"

#include <QRegularExpression>

namespace kestrane::conditions {

bool isSimpleValue(const QString& value) {
    // A value with ',' but no ';' or '|' still counts as simple, so isListValue never treats "1,2"
    // as a list.
    return !value.isEmpty() && !value.contains(u';') && !value.contains(u'|');
}

QStringList listPieces(const QString& value) {
    if (value.isEmpty())
        return {};
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    return value.split(separators);
}

bool splitRange(const QString& piece, QString& lo, QString& hi) {
    const qsizetype bar = piece.indexOf(u'|');
    if (bar < 0)
        return false;
    // Text after a second '|' is dropped: "1|5|9" gives lo "1" and hi "5".
    const qsizetype next = piece.indexOf(u'|', bar + 1);
    lo = piece.left(bar);
    hi = next < 0 ? piece.mid(bar + 1) : piece.mid(bar + 1, next - bar - 1);
    return true;
}

bool isListValue(const QString& value) {
    // Needs more than one piece, so a lone range such as "1|5" is not a list and stays allowed
    // with comparison operators.
    return !isSimpleValue(value) && listPieces(value).size() > 1;
}

bool takesList(int op) {
    // op is an index into operatorWords; only the four ordering comparisons refuse a list.
    return op != OpGreater && op != OpGreaterEq && op != OpLess && op != OpLessEq;
}

namespace {

// Every number a value names: the value itself in simple form, otherwise each plain piece
// and both bounds of each range.
bool namesOnlyNumbers(const QString& value) {
    if (isSimpleValue(value))
        return ValueText::isPlainNumber(value);
    for (const QString& piece : listPieces(value)) {
        QString lo, hi;
        const bool numbers = splitRange(piece, lo, hi)
                                 ? ValueText::isPlainNumber(lo) && ValueText::isPlainNumber(hi)
                                 : ValueText::isPlainNumber(piece);
        if (!numbers)
            return false;
    }
    return true;
}

// The operators that take a list, in the words of the operator combo.
QString listOperatorWords() {
    QStringList words;
    // Walks the operator indices in combo order, so the message names the list operators in that
    // order, joined with '、'.
    for (int op = 0; op < int(operatorWords().size()); ++op)
        if (takesList(op))
            words << operatorWords().at(op);
    return words.join(u'、');
}

} // namespace

QString valueRefusal(const FieldDef& field, const QString& op, const QString& value) {
    if (value.size() > kMaxValueLength)
        return QStringLiteral("值的长度不能超过%1个字符。").arg(kMaxValueLength);
    const int index = operatorIndex(op);
    // An operator that operatorIndex does not find (-1) skips this check.
    if (index >= 0 && !takesList(index) && isListValue(value))
        return QStringLiteral("条件“%1”不能输入多个值：只有%2可以输入多个值（用“,”或“;”分隔）。")
            .arg(op, listOperatorWords());
    // An empty value skips the numeric check, and a non-numeric field type skips it entirely.
    if (isNumericType(field.type) && !value.isEmpty() && !namesOnlyNumbers(value))
        return QStringLiteral("字段“%1”的值必须是数字：可带正负号，最多一个小数点，最多%2位有效"
                              "数字。")
            .arg(field.displayName())
            .arg(ValueText::kMaxSignificantDigits);
    return {};
}

} // namespace kestrane::conditions
