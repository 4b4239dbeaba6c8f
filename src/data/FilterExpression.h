#pragma once
// Client-side filter texts, as the filter dialog composes them and as datasets evaluate them.
//
// Language (keywords in any letter case):
//   expr       := term { OR term }                  AND binds tighter than OR, as in SQL
//   term       := factor { AND factor }
//   factor     := NOT factor | '(' expr ')' | predicate
//   predicate  := operand cmp operand                cmp: = <> != > >= < <=
//               | operand [NOT] LIKE operand         '%' any run, '_' one character
//               | operand [NOT] BETWEEN operand AND operand
//               | operand IS [NOT] NULL
//               | operand [NOT] IN ( literal { , literal } )
//   operand    := field | 'text' | number            a doubled '' inside text is one quote
//   field      := name | [name]                      names matched without regard to case;
//                                                    dots allowed (a.f_Bmbm); an unknown
//                                                    name is an error
// The constant comparison 1=1 (any literal against a literal) is folded while parsing.
// Groups and NOT nest at most 256 deep; a deeper text is refused with an error. Chains of
// AND or OR may be of any length.
//
// Comparison rules, the way a database compares:
//   - A null value never matches a comparison, LIKE or BETWEEN (not even <>, NOT LIKE or
//     NOT BETWEEN); NOT of such a test is still no match (three-valued logic). Only IS NULL
//     selects nulls.
//   - Number column (integer, float, boolean) against a literal: numerically. The literal,
//     bare or quoted ('5', '-12.50'), must be a number as ValueText::isPlainNumber has it (the
//     rule the condition dialog enforces: sign, digits, one point, at most 15 significant
//     digits); any other text is a parse error, since no database would compare 12.5 with
//     'abc'. The literals of an IN list name stored values and need only read as a number.
//   - A float column is compared (= <> < <= > >=, BETWEEN) as it is shown: each value is
//     first rounded under the field's display format (DecimalFormat::shownValue; 15
//     significant digits without one), so that a sum shown as 140904.15 equals 140904.15
//     whatever binary digits lie beyond. IN lists and LIKE see the stored value.
//   - Text column against a number literal: a cell whose text reads as a number compares
//     numerically; any other cell compares as text with the literal as written.
//   - Text against text: letter case ignored (the way the host's database collates by
//     default); = and <> compare whole values, < <= > >= compare by UTF-16 code units after
//     case folding, which orders "YYYYMMDD" dates and codes correctly. LIKE ignores case too.
//   - Date and date-time columns compare with text literals that read as dates
//     ("2005-01-31", "20050131", "2005-01-31 10:20:30"); other texts are a parse error.
//   - LIKE on a non-text column matches the value's plain text form (12.5 -> "12.5").
//   - Field against field compares the two values row by row with the same rules.
//   - x IN (a, b, ...) holds where x = a OR x = b ...; x NOT IN (a, b, ...) where x <> a AND
//     x <> b ..., with the rules above (so a null x is neither). The list is looked up as a
//     sorted set, so a list of thousands costs little more than a short one.
//
// Evaluation works on whole columns: every predicate produces bitsets of the rows where it is
// true and where it is false, text predicates are computed once per distinct text of the
// column's dictionary, and the final selection is the set of true rows. No cell is boxed.
#include "data/FieldDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrane {

class Table;

class FilterExpression {
public:
    struct Node;

    // The empty expression: every row passes.
    FilterExpression() = default;

    // Parses `text` against the field list its table will have. An empty or blank text gives
    // the empty expression. Throws kestrane::Error whose message names the character position
    // (1-based) and what was expected there, or the unknown field.
    static FilterExpression parse(const QString& text, const QList<FieldDef>& fields);
    // The same, with float fields shown under the display formats of the fields of `shownAs`
    // with their names where it has them: a dataset that shows a recordset's columns under a
    // field list of its own filters by what it shows.
    static FilterExpression parse(const QString& text, const QList<FieldDef>& fields,
                                  const QList<FieldDef>& shownAs);

    // The text "field NOT IN ('a', 'b', ...)" that rejects the rows whose field equals one of
    // `values` (each written in quotes, a quote in it doubled). `values` must not be empty.
    static QString notInText(const QString& field, const QStringList& values);

    bool isEmpty() const { return !m_root; }
    const QString& text() const { return m_text; }

    // Bitset of the rows of `table` (same fields as parsed against) that pass: bit r of word
    // r >> 6. Rows beyond rowCount() are 0.
    std::vector<uint64_t> evaluate(const Table& table) const;
    // Keeps, in order, the rows of `rows` that pass.
    void select(const Table& table, std::vector<uint32_t>& rows) const;

private:
    QString m_text;
    std::shared_ptr<const Node> m_root;
};

} // namespace kestrane
