#include "conditions/ExpressionComposer.h"

#include "common/TextRoutines.h"
#include "conditions/ConditionOperators.h"
#include "conditions/ConditionValue.h"
#include "data/ValueText.h"

namespace kestrane::conditions {

namespace {

// The placeholder a "部分不等于" row leaves in a filter: the in-memory filter has no NOT LIKE,
// so the grid replaces the condition by an explicit exclusion afterwards.
const QString kNotLikePlaceholder = QStringLiteral("<>'temp@temp@temp'");

QString aliasFor(int tag, const QString& aliasList) {
    // Tags outside the range of the piece counter select no alias.
    QString alias = (tag >= 0 && tag <= 255)
                        ? GetField(aliasList, QStringLiteral(","), uint8_t(tag))
                        : QString();
    // A list without a comma is one alias for every field.
    if (alias.trimmed().isEmpty() && !aliasList.trimmed().isEmpty() && !aliasList.contains(u','))
        alias = aliasList;
    return alias;
}

// The first map entry whose part before "=" names the field replaces it (lower-cased, as the
// map is matched without regard to case).
QString substitute(const QString& fieldText, const QStringList& fieldMap) {
    const QString f = fieldText.toLower();
    for (const QString& entry : fieldMap) {
        const QString e = entry.toLower();
        const qsizetype eq = e.indexOf(u'=');
        const qsizetype at = e.indexOf(f);
        if (eq >= 0 && at >= 0 && at < eq)
            return e.mid(eq + 1);
    }
    return fieldText;
}

// Text fields take their values quoted; every other kind takes them as typed.
bool isStringField(const FieldDef& field) {
    return field.type == FieldType::String || field.type == FieldType::Memo;
}

// A value goes in bare only where the field is not a text field and the value is a plain
// number; anything else is a quoted literal, so that no value can add SQL of its own.
QString comparedValue(const QString& value, bool isString) {
    return !isString && ValueText::isPlainNumber(value) ? value : quoteLiteral(value);
}

QString simpleGroup(const QString& field, int op, const QString& value, bool isString,
                    bool filterMode, ComposeResult& result) {
    QString body;
    switch (op) {
    case OpEqual:
    case OpGreater:
    case OpGreaterEq:
    case OpLess:
    case OpLessEq:
    case OpNotEqual:
        body = field + operatorSql(op) + comparedValue(value, isString);
        break;
    case OpContains:
        body = field + operatorSql(op) + quoteLiteral(u'%' + value + u'%');
        break;
    case OpNotContains:
        if (filterMode) {
            body = field + kNotLikePlaceholder;
            result.notLikeFilter =
                field + QStringLiteral(" LIKE ") + quoteLiteral(u'%' + value + u'%');
            result.notLikeField = field;
        } else {
            body = field + operatorSql(op) + quoteLiteral(u'%' + value + u'%');
        }
        break;
    case OpStartsWith:
        body = field + operatorSql(op) + quoteLiteral(value + u'%');
        break;
    default:
        break; // an operator word outside the list: an empty group
    }
    return QStringLiteral("( ") + body + QStringLiteral(" )");
}

// A value in grouped form that is no list: a lone range "lo|hi" is the Between of its bounds,
// on every operator, in a group that starts true, so that an empty value holds for every row.
QString rangeGroup(const QString& field, const QString& value) {
    QString group = QStringLiteral("( 1=1 ");
    QString lo, hi;
    if (splitRange(value, lo, hi))
        group += QStringLiteral(" And ") + field + QStringLiteral(" Between ") + quoteLiteral(lo) +
                 QStringLiteral(" And ") + quoteLiteral(hi);
    return group + QStringLiteral(" )");
}

// One piece of a list as the test a row must pass: a range is the Between of its bounds; a
// plain value is compared the operator's way (equality for 不等于, whose negation covers the
// whole list; a pattern for 部分等于, 部分不等于 and 左等于). Values in a list are always quoted.
QString pieceTest(const QString& field, int op, const QString& piece) {
    QString lo, hi;
    if (splitRange(piece, lo, hi))
        return field + QStringLiteral(" Between ") + quoteLiteral(lo) + QStringLiteral(" And ") +
               quoteLiteral(hi);
    switch (op) {
    case OpContains:
    case OpNotContains:
        return field + QStringLiteral(" LIKE ") + quoteLiteral(u'%' + piece + u'%');
    case OpStartsWith:
        return field + QStringLiteral(" LIKE ") + quoteLiteral(piece + u'%');
    case OpGreater:
    case OpGreaterEq:
    case OpLess:
    case OpLessEq:
        return field + operatorSql(op) + quoteLiteral(piece);
    default:
        return field + QStringLiteral(" = ") + quoteLiteral(piece);
    }
}

// The pieces of a list are alternatives: a row matching any of them is selected, and under
// 不等于 or 部分不等于 a row matching none. In filter mode a 部分不等于 list leaves the
// placeholder and hands the whole alternative to the grid, which excludes every row it
// matches.
QString listGroup(const QString& field, int op, const QString& value, bool filterMode,
                  ComposeResult& result) {
    QStringList tests;
    for (const QString& piece : listPieces(value))
        tests << pieceTest(field, op, piece);
    const QString alternatives =
        QStringLiteral("( ") + tests.join(QStringLiteral(" Or ")) + QStringLiteral(" )");
    if (op == OpNotContains && filterMode) {
        result.notLikeFilter = alternatives;
        result.notLikeField = field;
        return QStringLiteral("( ") + field + kNotLikePlaceholder + QStringLiteral(" )");
    }
    if (op == OpNotEqual || op == OpNotContains)
        return QStringLiteral("Not ") + alternatives;
    return alternatives;
}

} // namespace

const FieldDef* conditionField(const QList<FieldDef>& fields, const QString& caption) {
    for (const FieldDef& field : fields)
        if (field.displayName() == caption)
            return &field;
    return fields.isEmpty() ? nullptr : &fields.first();
}

QString quoteLiteral(const QString& value) {
    QString doubled = value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

ComposeResult composeExpression(const ConditionList& rows, const QList<FieldDef>& fields,
                                const ComposeSettings& settings) {
    ComposeResult result;
    for (const ConditionRow& row : rows) {
        if (row.isLogic()) {
            result.expression +=
                row.Logic == kLogicAnd ? QStringLiteral(" And ") : QStringLiteral(" OR ");
            continue;
        }
        const FieldDef* def = conditionField(fields, row.Caption);
        QString field = def ? def->name : QString();
        const QString alias = aliasFor(def ? def->tag : 0, settings.aliasList);
        field = substitute(field, settings.fieldMap);
        if (!alias.trimmed().isEmpty())
            field = alias + u'.' + field;
        const int op = operatorIndex(row.Op);
        if (isSimpleValue(row.Value))
            result.expression += simpleGroup(field, op, row.Value, def && isStringField(*def),
                                             settings.filterMode, result);
        else if (isListValue(row.Value))
            result.expression += listGroup(field, op, row.Value, settings.filterMode, result);
        else
            result.expression += rangeGroup(field, row.Value);
    }
    return result;
}

} // namespace kestrane::conditions
