#include "conditions/ConditionValue.h"

#include <QRegularExpression>

namespace kestrane::conditions {

bool isSimpleValue(const QString& value) {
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
    const qsizetype next = piece.indexOf(u'|', bar + 1);
    lo = piece.left(bar);
    hi = next < 0 ? piece.mid(bar + 1) : piece.mid(bar + 1, next - bar - 1);
    return true;
}

bool isPlainNumber(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

namespace {

// Every number a value names: the value itself in simple form, otherwise each plain piece
// and both bounds of each range.
bool namesOnlyNumbers(const QString& value) {
    if (isSimpleValue(value))
        return isPlainNumber(value);
    for (const QString& piece : listPieces(value)) {
        QString lo, hi;
        if (splitRange(piece, lo, hi) ? !isPlainNumber(lo) || !isPlainNumber(hi)
                                      : !isPlainNumber(piece))
            return false;
    }
    return true;
}

} // namespace

QString valueRefusal(const FieldDef& field, const QString& value) {
    if (value.size() > kMaxValueLength)
        return QStringLiteral("值的长度不能超过%1个字符。").arg(kMaxValueLength);
    if (isNumericType(field.type) && !value.isEmpty() && !namesOnlyNumbers(value))
        return QStringLiteral("字段“%1”的值必须是数字。").arg(field.displayName());
    return {};
}

} // namespace kestrane::conditions
