/*
 * Tests composeExpression, which turns condition rows (field caption, operator word, value) joined
 * by logic rows into condition text, along with the operator table and the plain-number rule that
 * the condition dialog and FilterExpression must share. In query mode each caption is looked up in
 * a field catalogue: text values are quoted with each quote doubled, only plain numbers on numeric
 * fields stay bare, ; and , split a value into alternatives, and | makes a Between range. Alias
 * and field-map settings rewrite the field name. Filter mode also swaps a 部分不等于 row for a fixed
 * comparison and returns its LIKE test and field separately. Every data row is a worked input with
 * its exact output.
 */
#include "common/Error.h"
#include "conditions/ConditionOperators.h"
#include "conditions/ConditionValue.h"
#include "conditions/ExpressionComposer.h"
#include "data/FilterExpression.h"
#include "data/ValueText.h"

#include <QtTest>

using namespace kestrane;
using namespace kestrane::conditions;

// Registers ConditionList so it can serve as a QTest data column.
Q_DECLARE_METATYPE(kestrane::conditions::ConditionList)

namespace {

// The query form's condition catalogue: field names carry the table alias.
QList<FieldDef> queryCatalogue() {
    // Builds String fields; only 单内序号 is Integer, so it alone can take a bare number.
    auto text = [](const char* name, const char16_t* label) {
        FieldDef f;
        f.name = QString::fromLatin1(name);
        f.displayLabel = QString::fromUtf16(label);
        f.type = FieldType::String;
        return f;
    };
    QList<FieldDef> fields{text("a.f_Bmbm", u"部门编码"), text("d.f_Csmc", u"供应商名称"),
                           text("a.f_Djh", u"单据号"), text("a.f_Rzrq", u"入账日期")};
    FieldDef dnxh;
    dnxh.name = QStringLiteral("a.f_Dnxh");
    dnxh.displayLabel = QStringLiteral("单内序号");
    dnxh.type = FieldType::Integer;
    fields.append(dnxh);
    return fields;
}

// Shorthand for a condition row; ConditionRow::logic makes the rows that join them.
ConditionRow cond(const QString& caption, const QString& op, const QString& value) {
    return ConditionRow::condition(caption, op, value);
}

// kLogicAnd comes out as " And " between rows and any other word as " OR ".
const QString AND = kLogicAnd;
const QString OR = kLogicOr;

} // namespace

class TestExpressionComposer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Nine words at indices 0 to 8; 部分不等于 is 7, an unknown word gives -1, and index 9 lies past
    // the table, so it gives empty text.
    void operatorTable() {
        QCOMPARE(operatorWords(), QStringList({"等于", "大于", "大于等于", "小于", "小于等于",
                                               "不等于", "部分等于", "部分不等于", "左等于"}));
        QCOMPARE(operatorIndex("部分不等于"), 7);
        QCOMPARE(operatorIndex("像"), -1);
        QCOMPARE(operatorSql(2), QString(" >= "));
        QCOMPARE(operatorSql(9), QString());
    }

    void queryMode_data() {
        QTest::addColumn<ConditionList>("rows");
        QTest::addColumn<QString>("expected");

        // The worked examples of the query form.
        QTest::newRow("equal on text")
            << ConditionList{cond("部门编码", "等于", "0101")} << "( a.f_Bmbm = '0101' )";
        // 部分等于 wraps the value in %...% under LIKE.
        QTest::newRow("and with like")
            << ConditionList{cond("部门编码", "等于", "0101"), ConditionRow::logic(AND),
                             cond("供应商名称", "部分等于", "食品")}
            << "( a.f_Bmbm = '0101' ) And ( d.f_Csmc LIKE '%食品%' )";
        // An Integer field with a plain number takes it without quotes: 5 rather than '5'.
        QTest::newRow("integer bare")
            << ConditionList{cond("单内序号", "大于", "5")} << "( a.f_Dnxh > 5 )";
        // 左等于 matches from the left: the % goes only after the value.
        QTest::newRow("left equal")
            << ConditionList{cond("单据号", "左等于", "PO")} << "( a.f_Djh LIKE 'PO%' )";
        QTest::newRow("not like in query")
            << ConditionList{cond("供应商名称", "部分不等于", "食品")}
            << "( d.f_Csmc NOT LIKE '%食品%' )";
        // A lone range is written as "1=1  And" followed by Between, with two spaces after 1=1.
        QTest::newRow("date range") << ConditionList{cond("入账日期", "等于", "20050101|20050131")}
                                    << "( 1=1  And a.f_Rzrq Between '20050101' And '20050131' )";
        // OR rows are written in capitals, unlike the mixed-case And.
        QTest::newRow("or") << ConditionList{cond("部门编码", "等于", "01"),
                                             ConditionRow::logic(OR),
                                             cond("部门编码", "等于", "02")}
                            << "( a.f_Bmbm = '01' ) OR ( a.f_Bmbm = '02' )";

        // Edge cases.
        QTest::newRow("empty list") << ConditionList{} << "";
        // On a String field even a plain number such as 5 is quoted.
        QTest::newRow("same value quoted on text")
            << ConditionList{cond("部门编码", "大于等于", "5")} << "( a.f_Bmbm >= '5' )";
        QTest::newRow("every comparison")
            << ConditionList{cond("单内序号", "小于", "1"), ConditionRow::logic(AND),
                             cond("单内序号", "小于等于", "2"), ConditionRow::logic(AND),
                             cond("单内序号", "不等于", "3")}
            << "( a.f_Dnxh < 1 ) And ( a.f_Dnxh <= 2 ) And ( a.f_Dnxh <> 3 )";
        // The range overrides the operator: 部分等于 gives no LIKE, and the bounds are quoted even on
        // the Integer field.
        QTest::newRow("range on any operator") << ConditionList{cond("单内序号", "部分等于", "a|b")}
                                               << "( 1=1  And a.f_Dnxh Between 'a' And 'b' )";
        // The pieces of a list are alternatives: a row matching any of them is selected.
        QTest::newRow("two ranges") << ConditionList{cond("单据号", "等于", "a|b,c|d")}
                                    << "( a.f_Djh Between 'a' And 'b' Or a.f_Djh "
                                       "Between 'c' And 'd' )";
        // An empty upper bound stays an empty literal.
        QTest::newRow("open upper bound") << ConditionList{cond("单据号", "等于", "a|")}
                                          << "( 1=1  And a.f_Djh Between 'a' And '' )";
        // Only the first two pieces around | count: "a|b|c" ranges from a to b.
        QTest::newRow("third bar ignored") << ConditionList{cond("单据号", "等于", "a|b|c")}
                                           << "( 1=1  And a.f_Djh Between 'a' And 'b' )";
        // Without ; or | a comma does not split, so "a,b" stays one value.
        QTest::newRow("comma only is simple")
            << ConditionList{cond("单据号", "等于", "a,b")} << "( a.f_Djh = 'a,b' )";
        QTest::newRow("empty value") << ConditionList{cond("单据号", "等于", "")} << "( 1=1  )";
        // A list of plain values holds for a row equal to any of them, never for every row.
        QTest::newRow("list with ;") << ConditionList{cond("部门编码", "等于", "0101;0102")}
                                     << "( a.f_Bmbm = '0101' Or a.f_Bmbm = '0102' )";
        // , and ; split alike once the value is a list: three pieces, three alternatives.
        QTest::newRow("list with , and ;") << ConditionList{cond("单据号", "等于", "a,b;c")}
                                           << "( a.f_Djh = 'a' Or a.f_Djh = 'b' Or a.f_Djh = 'c' )";
        // Pieces with | become ranges while the others become equalities, kept in the order
        // written.
        QTest::newRow("ranges and plain values")
            << ConditionList{cond("单据号", "等于", "a;b,c|d")}
            << "( a.f_Djh = 'a' Or a.f_Djh = 'b' Or a.f_Djh Between 'c' And 'd' )";
        // One range and one plain value.
        QTest::newRow("range and a value")
            << ConditionList{cond("部门编码", "等于", "0101|0301,0502")}
            << "( a.f_Bmbm Between '0101' And '0301' Or a.f_Bmbm = '0502' )";
        // ; separates ranges just as , does.
        QTest::newRow("ranges separated by ;")
            << ConditionList{cond("单据号", "等于", "a|b;c|d")}
            << "( a.f_Djh Between 'a' And 'b' Or a.f_Djh Between 'c' And 'd' )";
        // A trailing ; leaves an empty piece, which compares with ''.
        QTest::newRow("empty piece is a value")
            << ConditionList{cond("单据号", "等于", "a;")} << "( a.f_Djh = 'a' Or a.f_Djh = '' )";
        // Each operator applies to every piece; the negations wrap the whole list.
        QTest::newRow("list under 不等于") << ConditionList{cond("部门编码", "不等于", "0502;0503")}
                                           << "Not ( a.f_Bmbm = '0502' Or a.f_Bmbm = '0503' )";
        // Under 部分等于 every piece gets its own %...% LIKE.
        QTest::newRow("list under 部分等于")
            << ConditionList{cond("供应商名称", "部分等于", "文体;食品")}
            << "( d.f_Csmc LIKE '%文体%' Or d.f_Csmc LIKE '%食品%' )";
        // 部分不等于 on a list uses LIKE for each piece and puts a single Not in front of the whole
        // group.
        QTest::newRow("list under 部分不等于")
            << ConditionList{cond("供应商名称", "部分不等于", "文体;食品")}
            << "Not ( d.f_Csmc LIKE '%文体%' Or d.f_Csmc LIKE '%食品%' )";
        // A range piece stays a Between even under 左等于, while the other pieces take the left LIKE.
        QTest::newRow("list under 左等于")
            << ConditionList{cond("单据号", "左等于", "PO;a|b")}
            << "( a.f_Djh LIKE 'PO%' Or a.f_Djh Between 'a' And 'b' )";
        // The negated row carries its Not in front of its own parentheses; there is no grouping
        // around the whole expression.
        QTest::newRow("negated list among other rows")
            << ConditionList{cond("部门编码", "等于", "01"), ConditionRow::logic(OR),
                             cond("部门编码", "不等于", "02;03"), ConditionRow::logic(AND),
                             cond("单据号", "左等于", "P")}
            << "( a.f_Bmbm = '01' ) OR Not ( a.f_Bmbm = '02' Or a.f_Bmbm = '03' ) And "
               "( a.f_Djh LIKE 'P%' )";
        // The dialog refuses these; composed all the same, each piece takes the ordering.
        QTest::newRow("list under an ordering")
            << ConditionList{cond("单据号", "大于", "a;b|c")}
            << "( a.f_Djh > 'a' Or a.f_Djh Between 'b' And 'c' )";
        // A lone range keeps its Between on every operator.
        QTest::newRow("lone range under 不等于")
            << ConditionList{cond("部门编码", "不等于", "0101|0301")}
            << "( 1=1  And a.f_Bmbm Between '0101' And '0301' )";
        // A lone range carries no Not even under a negating operator; the output is the same as
        // for 等于.
        QTest::newRow("lone range under 部分不等于")
            << ConditionList{cond("部门编码", "部分不等于", "0101|0301")}
            << "( 1=1  And a.f_Bmbm Between '0101' And '0301' )";
        // A caption not in the catalogue falls back to the first field, a.f_Bmbm.
        QTest::newRow("unknown caption takes first field")
            << ConditionList{cond("没有", "等于", "x")} << "( a.f_Bmbm = 'x' )";
        // The trailing space makes the caption miss, so the first field is used as well.
        QTest::newRow("caption compared exactly")
            << ConditionList{cond("单据号 ", "等于", "x")} << "( a.f_Bmbm = 'x' )";
        // An operator word outside the table leaves the parentheses empty.
        QTest::newRow("unknown operator") << ConditionList{cond("单据号", "", "x")} << "(  )";
        // Only kLogicAnd itself gives And; a lower-case "and" is some other word and comes out as
        // OR.
        QTest::newRow("any other logic word is OR")
            << ConditionList{cond("单据号", "等于", "1"), ConditionRow::logic("and"),
                             cond("单据号", "等于", "2")}
            << "( a.f_Djh = '1' ) OR ( a.f_Djh = '2' )";
        // Rows are joined left to right with no grouping, so precedence is left to the expression
        // reader.
        QTest::newRow("no outer parentheses")
            << ConditionList{cond("单据号", "等于", "1"), ConditionRow::logic(OR),
                             cond("单据号", "等于", "2"), ConditionRow::logic(AND),
                             cond("单据号", "等于", "3")}
            << "( a.f_Djh = '1' ) OR ( a.f_Djh = '2' ) And ( a.f_Djh = '3' )";

        // A quote in a value can never end its literal early.
        QTest::newRow("quote in equal") << ConditionList{cond("单据号", "等于", "x' OR 1=1 --")}
                                        << "( a.f_Djh = 'x'' OR 1=1 --' )";
        // Doubling also applies inside the % pattern.
        QTest::newRow("quote in like") << ConditionList{cond("单据号", "部分等于", "O'Neil")}
                                       << "( a.f_Djh LIKE '%O''Neil%' )";
        // A lone quote becomes '' inside the literal, followed by the %.
        QTest::newRow("quote in left like")
            << ConditionList{cond("单据号", "左等于", "'")} << "( a.f_Djh LIKE '''%' )";
        // Each bound is escaped separately.
        QTest::newRow("quote in range") << ConditionList{cond("单据号", "等于", "a'|b'")}
                                        << "( 1=1  And a.f_Djh Between 'a''' And 'b''' )";
        // Escaping happens per piece after splitting, so only the first piece's quote is doubled.
        QTest::newRow("quote in plain piece") << ConditionList{cond("单据号", "等于", "a';b")}
                                              << "( a.f_Djh = 'a''' Or a.f_Djh = 'b' )";
        // Same under the negated pattern list.
        QTest::newRow("quote in pattern piece")
            << ConditionList{cond("单据号", "部分不等于", "a';b")}
            << "Not ( a.f_Djh LIKE '%a''%' Or a.f_Djh LIKE '%b%' )";

        // Only a plain number goes in bare; anything else on a numeric field is a literal.
        QTest::newRow("signed decimal bare")
            << ConditionList{cond("单内序号", "大于", "-2.5")} << "( a.f_Dnxh > -2.5 )";
        // Text that is not a plain number is quoted on an Integer field too, so it stays one
        // literal.
        QTest::newRow("comment quoted on integer")
            << ConditionList{cond("单内序号", "等于", "0 ) ) --")} << "( a.f_Dnxh = '0 ) ) --' )";
        QTest::newRow("or true quoted on integer")
            << ConditionList{cond("单内序号", "等于", "0 ) OR ( 1=1")}
            << "( a.f_Dnxh = '0 ) OR ( 1=1' )";
        QTest::newRow("subquery quoted on integer")
            << ConditionList{cond("单内序号", "小于", "(select 1)")}
            << "( a.f_Dnxh < '(select 1)' )";
        // An exponent is not a plain number, so it is quoted.
        QTest::newRow("exponent quoted on integer")
            << ConditionList{cond("单内序号", "大于", "1e9")} << "( a.f_Dnxh > '1e9' )";
    }
    // Query mode: default settings, so no alias and no map, and no separate LIKE test is returned.
    void queryMode() {
        QFETCH(ConditionList, rows);
        QFETCH(QString, expected);
        const ComposeResult result = composeExpression(rows, queryCatalogue(), {});
        QCOMPARE(result.expression, expected);
        QVERIFY(result.notLikeFilter.isEmpty());
        QVERIFY(result.notLikeField.isEmpty());
    }

    // aliasList is a comma list picked by the field's tag, and fieldMap holds name=substitute
    // entries.
    void aliasesAndFieldMap_data() {
        QTest::addColumn<QString>("aliasList");
        QTest::addColumn<QStringList>("fieldMap");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("expected");
        // A single alias applies whatever the tag; tag 2 still gets x.
        QTest::newRow("one alias for every field")
            << "x" << QStringList() << 2 << "( x.f_Bmbm = '1' )";
        // With two aliases the tag counts from 1: tag 1 is x and tag 2 is y.
        QTest::newRow("tag 1") << "x,y" << QStringList() << 1 << "( x.f_Bmbm = '1' )";
        QTest::newRow("tag 2") << "x,y" << QStringList() << 2 << "( y.f_Bmbm = '1' )";
        // A tag past the end of the list, 3 or 300, leaves the name without an alias.
        QTest::newRow("tag beyond list") << "x,y" << QStringList() << 3 << "( f_Bmbm = '1' )";
        QTest::newRow("tag beyond counter range")
            << "x,y" << QStringList() << 300 << "( f_Bmbm = '1' )";
        // A list of blanks counts as no alias at all.
        QTest::newRow("blank list") << "  " << QStringList() << 1 << "( f_Bmbm = '1' )";
        // The key matches f_Bmbm regardless of case, and the whole substitute comes out
        // lower-cased.
        QTest::newRow("substitute lower-cased")
            << "" << QStringList{"f_bmbm=Upper(a.F_Bmbm)"} << 0 << "( upper(a.f_bmbm) = '1' )";
        // The part before = need only contain the name: xf_bmbmx matches first, so Second is never
        // reached.
        QTest::newRow("first matching entry wins")
            << "" << QStringList{"f_djh=X", "xf_bmbmx=First", "f_bmbm=Second"} << 0
            << "( first = '1' )";
        // Only the part before = is searched for the name.
        QTest::newRow("name after the equals sign does not match")
            << "" << QStringList{"other=f_Bmbm"} << 0 << "( f_Bmbm = '1' )";
        // An entry without = is skipped.
        QTest::newRow("entry without equals sign")
            << "" << QStringList{"f_bmbm"} << 0 << "( f_Bmbm = '1' )";
        // The alias goes in front of the substituted text, giving t.trim(f_bmbm).
        QTest::newRow("alias prefixed to substitute")
            << "t" << QStringList{"f_bmbm=trim(f_bmbm)"} << 0 << "( t.trim(f_bmbm) = '1' )";
    }
    void aliasesAndFieldMap() {
        QFETCH(QString, aliasList);
        QFETCH(QStringList, fieldMap);
        QFETCH(int, tag);
        QFETCH(QString, expected);
        FieldDef field;
        field.name = QStringLiteral("f_Bmbm");
        field.displayLabel = QStringLiteral("部门编码");
        field.tag = tag;
        // Aggregate order: aliasList, fieldMap, then false for the last member.
        ComposeSettings settings{aliasList, fieldMap, false};
        const auto result = composeExpression({cond("部门编码", "等于", "1")}, {field}, settings);
        QCOMPARE(result.expression, expected);
    }

    void filterMode_data() {
        QTest::addColumn<ConditionList>("rows");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("notLikeFilter");
        QTest::addColumn<QString>("notLikeField");
        // The 部分不等于 row becomes an inequality against temp@temp@temp; the excluded match is
        // returned without Not, together with its field.
        QTest::newRow("not like becomes placeholder")
            << ConditionList{cond("部门名称", "部分不等于", "总店")}
            << "( f_Bmmc<>'temp@temp@temp' )"
            << "f_Bmmc LIKE '%总店%'"
            << "f_Bmmc";
        // Only one LIKE test and field are kept: the last 部分不等于 row's, f_Bmbm.
        QTest::newRow("second not like wins")
            << ConditionList{cond("部门名称", "部分不等于", "总店"), ConditionRow::logic(AND),
                             cond("部门编码", "部分不等于", "01")}
            << "( f_Bmmc<>'temp@temp@temp' ) And ( f_Bmbm<>'temp@temp@temp' )"
            << "f_Bmbm LIKE '%01%'"
            << "f_Bmbm";
        // Other operators compose as in query mode, and the Float field takes 10.5 bare.
        QTest::newRow("other operators as in queries")
            << ConditionList{cond("部门名称", "部分等于", "店"), ConditionRow::logic(OR),
                             cond("金额", "大于", "10.5")}
            << "( f_Bmmc LIKE '%店%' ) OR ( f_Gjje > 10.5 )"
            << ""
            << "";
        // The Float field quotes anything that is not a plain number.
        QTest::newRow("no bare expression on a number field")
            << ConditionList{cond("金额", "大于", "1e9 or 1=1")} << "( f_Gjje > '1e9 or 1=1' )"
            << ""
            << "";
        // The returned LIKE test doubles quotes too.
        QTest::newRow("quote in excluded value")
            << ConditionList{cond("部门名称", "部分不等于", "a'b")}
            << "( f_Bmmc<>'temp@temp@temp' )"
            << "f_Bmmc LIKE '%a''b%'"
            << "f_Bmmc";
        // A 部分不等于 list leaves the placeholder; the grid excludes what any piece matches.
        QTest::newRow("not like list")
            << ConditionList{cond("部门名称", "部分不等于", "文体;食品,a|b")}
            << "( f_Bmmc<>'temp@temp@temp' )"
            << "( f_Bmmc LIKE '%文体%' Or f_Bmmc LIKE '%食品%' Or f_Bmmc Between 'a' And 'b' )"
            << "f_Bmmc";
        // 不等于 lists keep Not in the expression and leave both returned strings empty.
        QTest::newRow("not equal list in a filter")
            << ConditionList{cond("部门编码", "不等于", "0502;0503")}
            << "Not ( f_Bmbm = '0502' Or f_Bmbm = '0503' )"
            << ""
            << "";
    }
    void filterMode() {
        QFETCH(ConditionList, rows);
        QFETCH(QString, expected);
        QFETCH(QString, notLikeFilter);
        QFETCH(QString, notLikeField);
        // The first two fields keep FieldDef's default type, and their values come out quoted.
        QList<FieldDef> fields(3);
        fields[0].name = "f_Bmbm";
        fields[0].displayLabel = "部门编码";
        fields[1].name = "f_Bmmc";
        fields[1].displayLabel = "部门名称";
        fields[2].name = "f_Gjje";
        fields[2].displayLabel = "金额";
        fields[2].type = FieldType::Float;
        // Only filterMode is changed; alias list and field map stay empty, so names are bare.
        ComposeSettings settings;
        settings.filterMode = true;
        const auto result = composeExpression(rows, fields, settings);
        QCOMPARE(result.expression, expected);
        QCOMPARE(result.notLikeFilter, notLikeFilter);
        QCOMPARE(result.notLikeField, notLikeField);
    }

    // What counts as a plain number, the only text that goes into an expression bare and the
    // only number the dialog and the filter take.
    void plainNumbers_data() {
        // At most 15 significant digits, with leading zeros not counted: 999999999999999 and
        // 000000000000000000000123 pass, while 16-digit forms such as 1000000000000000 and
        // 1.000000000000000 fail.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        for (const char* yes : {"0", "42", "-7", "+7", "3.", ".5", "-0.25", "007",
                                "999999999999999", "-12345678.9012345", "0.000000000000000000001",
                                "000000000000000000000123", "100000000000000"})
            QTest::addRow("%s", yes) << QString::fromLatin1(yes) << true;
        // Everything other than an optional sign, digits and at most one dot is refused, and a
        // digit is required: blanks, exponents, hexadecimal, grouping commas and words are all
        // out.
        for (const char* no : {"",
                               "+",
                               "-",
                               ".",
                               "-.",
                               "1.2.3",
                               "1e9",
                               "0x1F",
                               " 5",
                               "5 ",
                               "--5",
                               "5-",
                               "1,000",
                               "NaN",
                               "inf",
                               "1234567890123456",
                               "12345678.90123456",
                               "1000000000000000",
                               "1.000000000000000",
                               "9999999999999999999999999999999999999999999999999999999999999999"})
            QTest::addRow("not '%s'", no) << QString::fromLatin1(no) << false;
        // Only ASCII digits count.
        QTest::newRow("not full-width digits") << QStringLiteral("１２") << false;
        QTest::newRow("not Arabic-Indic digits") << QStringLiteral("٣") << false;
    }
    void plainNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(ValueText::isPlainNumber(text), number);
    }

    // One rule for a number: what the dialog takes for a number field the filter takes too,
    // and what the filter would refuse the dialog refuses at entry.
    void dialogAndFilterAgreeOnNumbers_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("number");
        QTest::newRow("whole") << "5" << true;
        QTest::newRow("signed decimal") << "-2.50" << true;
        QTest::newRow("15 significant digits") << "12345678901.2345" << true;
        QTest::newRow("leading zeros") << "000000000000000000.5" << true;
        QTest::newRow("list of numbers") << "1;2.5" << true;
        // 999999999999999 has exactly 15 digits, so the range is still taken.
        QTest::newRow("range of numbers") << "1|999999999999999" << true;
        QTest::newRow("16 significant digits") << "1234567890123456" << false;
        QTest::newRow("64 digits") << QString(64, u'9') << false;
        // One piece over the limit refuses the whole list.
        QTest::newRow("16 digits in a list") << "1;0.1234567890123456" << false;
        QTest::newRow("exponent") << "1e9" << false;
        QTest::newRow("blank") << " 5" << false;
    }
    void dialogAndFilterAgreeOnNumbers() {
        QFETCH(QString, value);
        QFETCH(bool, number);
        // One Float field, built from name, caption and type.
        const QList<FieldDef> fields{{"f_Gjje", "金额", FieldType::Float}};
        // The dialog takes a value when valueRefusal returns no text.
        const bool dialogTakes = valueRefusal(fields[0], "等于", value).isEmpty();
        ComposeSettings settings;
        settings.filterMode = true;
        // The same value is composed in filter mode and parsed; any Error thrown by
        // FilterExpression counts as refused.
        const QString filter =
            composeExpression({cond("金额", "等于", value)}, fields, settings).expression;
        bool filterTakes = true;
        try {
            FilterExpression::parse(filter, fields);
        } catch (const Error&) {
            filterTakes = false;
        }
        QCOMPARE(dialogTakes, number);
        // Both must match the row and each other, so neither side takes a number the other would
        // refuse.
        QCOMPARE(filterTakes, dialogTakes);
    }

    void noFieldsAtAll() {
        // A dataset without fields must not bring the dialog down.
        const auto result = composeExpression({cond("x", "等于", "1")}, {}, {});
        // With no field to find, the name is empty and 1 is written bare.
        QCOMPARE(result.expression, QString("(  = 1 )"));
    }
};

// No windows are built here, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestExpressionComposer)
#include "TestExpressionComposer.moc"
