// Fuzz target for the condition list turned into a statement fragment and into a filter. The
// input is a list of rows: rows end at 0x1E, a row's parts (caption, operator, value) are
// separated by 0x1F, and a row of one part is a logic row. Whatever the captions, operators
// and values hold, the statement fragment must keep every value inside its literal: its
// parentheses balance, every string literal is closed, and no comment starts in it (a value
// that could end its literal early would show as one of these). In filter mode the fragment
// either parses or is refused with kestrane::Error.
#include "common/Error.h"
#include "conditions/ExpressionComposer.h"
#include "data/FilterExpression.h"
#include "host/SqlTokenizer.h"

#include <cstdlib>

using namespace kestrane;
using namespace kestrane::conditions;

namespace {

const QList<FieldDef>& fields() {
    static const QList<FieldDef> list{
        {"f_Bmbm", "部门编码", FieldType::String, 10, true, 0},
        {"f_Dnxh", "单内序号", FieldType::Integer, 0, true, 1},
        {"f_Gjje", "购进金额", FieldType::Float, 0, true, 1, "####0.00"},
        {"f_Rq", "日期", FieldType::Date, 0, true, 2},
        {"f_Bz", "备注", FieldType::Memo, 0, true, 0},
    };
    return list;
}

ConditionList rowsOf(const QString& text) {
    ConditionList rows;
    for (const QString& row : text.split(QChar(0x1E))) {
        const QStringList parts = row.split(QChar(0x1F));
        if (parts.size() == 1)
            rows.append(ConditionRow::logic(parts[0]));
        else
            rows.append(ConditionRow::condition(parts[0], parts[1], parts.value(2)));
    }
    return rows;
}

bool keepsValuesInLiterals(const QString& fragment) {
    int depth = 0;
    for (const host::SqlToken& token : host::SqlTokenizer::tokenize(fragment)) {
        if (token.kind == host::SqlToken::Comment)
            return false;
        if (token.kind == host::SqlToken::String &&
            (token.text.size() < 2 || !token.text.endsWith(QLatin1Char('\''))))
            return false;
        if (token.isSymbol(u"("))
            ++depth;
        if (token.isSymbol(u")") && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    const ConditionList rows =
        rowsOf(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    ComposeSettings query;
    query.aliasList = QStringLiteral("a,b,c");
    if (!keepsValuesInLiterals(composeExpression(rows, fields(), query).expression))
        std::abort();

    ComposeSettings filter;
    filter.filterMode = true;
    const ComposeResult result = composeExpression(rows, fields(), filter);
    try {
        FilterExpression::parse(result.expression, fields());
    } catch (const Error&) {
    }
    return 0;
}
