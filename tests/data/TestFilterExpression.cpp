// The filter language: every construct, nulls, mixed text/number comparisons, precedence, the
// position and expectation named by parse errors, nesting and chain lengths, and the exclusion
// of values the filter dialog builds.
#include "SampleTables.h"
#include "common/Error.h"
#include "data/DistinctTexts.h"
#include "data/FilterExpression.h"
#include "data/MemTable.h"

#include <QtTest>

using namespace kestrane;

namespace {
// evaluate packs one bit per row into 64-bit words, row r at bit r % 64 of word r / 64. Row 70,
// for example, is bit 6 of word 1. This unpacks them into ascending row numbers.
QList<int> passingRows(const FilterExpression& e, const Table& t) {
    const std::vector<uint64_t> bits = e.evaluate(t);
    QList<int> rows;
    for (qsizetype r = 0; r < t.rowCount(); ++r) {
        if ((bits[std::size_t(r) >> 6] >> (r & 63)) & 1u)
            rows.append(int(r));
    }
    return rows;
}
} // namespace

class TestFilterExpression : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows of the sample table (see SampleTables.h):
    //   0 0101 总店一部  1  120.5  20050105 true  2005-01-05
    //   1 0102 总店二部  2   80    20050131 false 2005-01-31
    //   2 0201 分店      3  100    20050201 true  2005-02-01
    //   3 0202 (every other column null)
    //   4 1    abc Shop 10   -5.25 20041231 false 2004-12-31
    //   5 A1   ABC shop  5    0    20050115 true  2005-01-15
    void selectsTheRows_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("rows");
        const QList<int> all{0, 1, 2, 3, 4, 5};
        // An empty filter, or one of blanks only, keeps every row, including row 3 with its nulls.
        QTest::newRow("empty text") << "" << all;
        QTest::newRow("blank text") << "   " << all;
        // A constant comparison gives the same answer for every row.
        QTest::newRow("1=1") << "1=1" << all;
        QTest::newRow("1=0") << "1=0" << QList<int>{};
        // The f_Gjje values by row are 120.5, 80, 100, null, -5.25 and 0, so only row 0 is above
        // 100.
        QTest::newRow(">") << "f_Gjje > 100" << QList<int>{0};
        QTest::newRow(">=") << "f_Gjje >= 100" << QList<int>{0, 2};
        QTest::newRow("<") << "f_Gjje < 0" << QList<int>{4};
        QTest::newRow("<=") << "f_Gjje <= 0" << QList<int>{4, 5};
        // Row 3's null is neither equal nor unequal to 100, so <> leaves it out.
        QTest::newRow("<> skips nulls") << "f_Gjje <> 100" << QList<int>{0, 1, 4, 5};
        QTest::newRow("!=") << "f_Gjje != 100" << QList<int>{0, 1, 4, 5};
        QTest::newRow("=") << "f_Gjje = 80" << QList<int>{1};
        QTest::newRow("field name case") << "F_GJJE = 80" << QList<int>{1};
        QTest::newRow("bracketed name") << "[f_Gjje]=80" << QList<int>{1};
        // A quoted literal compared with a number field is read as the number 100.
        QTest::newRow("numeric text literal") << "f_Gjje > '100'" << QList<int>{0};
        QTest::newRow("negative number") << "f_Gjje = -5.25" << QList<int>{4};
        QTest::newRow("literal on the left") << "100 < f_Gjje" << QList<int>{0};
        QTest::newRow("negative literal on the left") << "-5.25 = f_Gjje" << QList<int>{4};
        // The f_Dnxh values by row are 1, 2, 3, null, 10 and 5.
        QTest::newRow("integer column") << "f_Dnxh >= 5" << QList<int>{4, 5};
        // A boolean true compares equal to 1.
        QTest::newRow("boolean column") << "f_Sfjz = 1" << QList<int>{0, 2, 5};
        QTest::newRow("LIKE contains") << "f_Bmmc LIKE '%总店%'" << QList<int>{0, 1};
        QTest::newRow("LIKE prefix, lower case keyword")
            << "f_Bmmc like '总店%'" << QList<int>{0, 1};
        QTest::newRow("LIKE suffix") << "f_Bmmc LIKE '%部'" << QList<int>{0, 1};
        QTest::newRow("LIKE underscore") << "f_Bmmc LIKE '总店_部'" << QList<int>{0, 1};
        // '_' stands for exactly one character, so '_店' matches the two-character 分店 but not the
        // four-character 总店一部.
        QTest::newRow("LIKE underscore is one character") << "f_Bmmc LIKE '_店'" << QList<int>{2};
        QTest::newRow("LIKE general") << "f_Bmmc LIKE '%店%部'" << QList<int>{0, 1};
        // "abc Shop" and "ABC shop" both match 'abc%' because case is ignored.
        QTest::newRow("LIKE ignores case") << "f_Bmmc LIKE 'abc%'" << QList<int>{4, 5};
        QTest::newRow("LIKE without wildcards") << "f_Bmmc LIKE 'abc shop'" << QList<int>{4, 5};
        // Row 3's null text neither matches nor fails to match, so NOT LIKE leaves it out.
        QTest::newRow("NOT LIKE skips nulls") << "f_Bmmc NOT LIKE '%总店%'" << QList<int>{2, 4, 5};
        // LIKE on a number compares its text: 120.5 starts with "12". Dates compare in yyyy-MM-dd
        // form.
        QTest::newRow("LIKE on numbers") << "f_Gjje LIKE '12%'" << QList<int>{0};
        QTest::newRow("LIKE on dates") << "f_Rq LIKE '2005-01%'" << QList<int>{0, 1, 5};
        QTest::newRow("text = ignores case") << "f_Bmmc = 'abc shop'" << QList<int>{4, 5};
        QTest::newRow("text <>") << "f_Bmmc <> '分店'" << QList<int>{0, 1, 4, 5};
        // '' inside a literal stands for one quote. No row holds "it's", so every non-null row
        // passes.
        QTest::newRow("doubled quote") << "f_Bmmc <> 'it''s'" << QList<int>{0, 1, 2, 4, 5};
        QTest::newRow("BETWEEN texts")
            << "f_Gdrq Between '20050101' And '20050131'" << QList<int>{0, 1, 5};
        QTest::newRow("NOT BETWEEN")
            << "f_Gdrq NOT BETWEEN '20050101' AND '20050131'" << QList<int>{2, 4};
        QTest::newRow("BETWEEN numbers") << "f_Gjje BETWEEN 80 AND 100" << QList<int>{1, 2};
        // Quoted bounds on an integer field are read as numbers, giving the values 2, 3 and 5.
        QTest::newRow("BETWEEN quoted bounds on a number field")
            << "f_Dnxh Between '2' And '5'" << QList<int>{1, 2, 5};
        QTest::newRow("text column = number: numeric texts as numbers")
            << "f_Bmbm = 101" << QList<int>{0};
        QTest::newRow("text column > number: other texts as text")
            << "f_Bmbm > 200" << QList<int>{2, 3, 5};
        QTest::newRow("date column") << "f_Rq = '2005-01-31'" << QList<int>{1};
        // The compact yyyyMMdd form is also accepted for a date column.
        QTest::newRow("date column, compact literal")
            << "f_Rq >= '20050115'" << QList<int>{1, 2, 5};
        QTest::newRow("the filter dialog's example")
            << "( f_Bmmc LIKE '%总店%' ) And ( f_Gjje > 100 ) OR ( f_Gdrq Between '20050101' And "
               "'20050131' )"
            << QList<int>{0, 1, 5};
        QTest::newRow("AND binds tighter than OR")
            << "f_Dnxh = 2 OR f_Dnxh = 3 AND f_Gjje > 100" << QList<int>{1};
        QTest::newRow("parentheses")
            << "(f_Dnxh = 2 OR f_Dnxh = 3) AND f_Gjje >= 100" << QList<int>{2};
        QTest::newRow("keywords in any case")
            << "f_Dnxh = 1 oR f_Dnxh = 2 aNd 1=1" << QList<int>{0, 1};
        // NOT of an unknown stays unknown, so null row 3 is still left out.
        QTest::newRow("NOT skips nulls") << "NOT f_Gjje > 100" << QList<int>{1, 2, 4, 5};
        QTest::newRow("NOT of a group")
            << "NOT (f_Bmmc LIKE '%总店%' OR f_Gjje > 50)" << QList<int>{4, 5};
        QTest::newRow("unknown OR true is true")
            << "f_Gjje > 100 OR f_Bmbm = '0202'" << QList<int>{0, 3};
        QTest::newRow("IS NULL") << "f_Gjje IS NULL" << QList<int>{3};
        QTest::newRow("IS NOT NULL") << "f_Gjje is not null" << QList<int>{0, 1, 2, 4, 5};
        QTest::newRow("grouped form with a range")
            << "( 1=1  And f_Gdrq Between '20050101' And '20050131' )" << QList<int>{0, 1, 5};
        QTest::newRow("grouped form, empty value") << "( 1=1  )" << all;
        QTest::newRow("excluded values after the placeholder")
            << "( f_Bmmc<>'temp@temp@temp' ) and (f_Bmmc<>'总店一部' and f_Bmmc<>'总店二部')"
            << QList<int>{2, 4, 5};
        QTest::newRow("excluded values as one list")
            << "( f_Bmmc<>'temp@temp@temp' ) and (f_Bmmc NOT IN ('总店一部', '总店二部'))"
            << QList<int>{2, 4, 5};
        QTest::newRow("NOT IN ignores case, skips nulls")
            << "f_Bmmc NOT IN ('abc shop', '分店')" << QList<int>{0, 1};
        QTest::newRow("IN texts") << "f_Bmmc IN ('总店一部', 'x')" << QList<int>{0};
        QTest::newRow("NOT IN numbers, one quoted")
            << "f_Gjje NOT IN ('80', 100, -5.25)" << QList<int>{0, 5};
        QTest::newRow("IN integers, lower case keyword") << "f_Dnxh in (1, 10)" << QList<int>{0, 4};
        QTest::newRow("IN dates") << "f_Rq IN ('2005-01-31', '20050115')" << QList<int>{1, 5};
        QTest::newRow("text column IN number: numeric texts as numbers")
            << "f_Bmbm IN (101, 'a1')" << QList<int>{0, 5};
        // NOT covers the whole IN, so rows with 1 or 2 go, and null row 3 goes too.
        QTest::newRow("NOT before IN") << "NOT f_Dnxh IN (1, 2)" << QList<int>{2, 4, 5};
        // A constant IN is true or false for every row alike; 'b' equals 'B' because case is
        // ignored.
        QTest::newRow("literal IN list") << "'b' IN ('a', 'B')" << all;
        QTest::newRow("literal NOT IN list") << "'b' NOT IN ('a', 'B')" << QList<int>{};
        // Row by row, 120.5 > 1, 80 > 2 and 100 > 3 hold, while -5.25 > 10 and 0 > 5 do not.
        QTest::newRow("field against field") << "f_Gjje > f_Dnxh" << QList<int>{0, 1, 2};
        QTest::newRow("constant texts ignore case") << "'abc' = 'ABC'" << all;
        // The comparison is numeric; as texts, '10' would sort before '9'.
        QTest::newRow("constant text against number") << "'10' > 9" << all;
    }

    void selectsTheRows() {
        QFETCH(QString, filter);
        QFETCH(QList<int>, rows);
        const Table t = testing::sampleTable();
        QCOMPARE(passingRows(FilterExpression::parse(filter, t.fields()), t), rows);
    }

    // A float column compares as the grid shows it: a sum that the database adds up in binary
    // floating point equals the amount printed, and orders as printed.
    void floatsCompareAsShown_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("sum just above") << "f_Gjje = 235592.08" << QList<int>{0};
        QTest::newRow("sum just below") << "f_Gjje = 251889.40" << QList<int>{1};
        QTest::newRow("sum just below, short literal") << "f_Gjje = 251889.4" << QList<int>{1};
        QTest::newRow("0.1 + 0.2") << "f_Gjje = 0.3" << QList<int>{2};
        QTest::newRow("quoted literal") << "f_Gjje = '0.30'" << QList<int>{2};
        QTest::newRow("more decimals than shown") << "f_Gjje = 1234.57" << QList<int>{3};
        QTest::newRow("the stored digits are not shown") << "f_Gjje = 1234.5678" << QList<int>{};
        QTest::newRow("half away from zero") << "f_Gjje = -2.68" << QList<int>{4};
        QTest::newRow(">") << "f_Gjje > 235592.08" << QList<int>{1};
        QTest::newRow(">=") << "f_Gjje >= 251889.4" << QList<int>{1};
        QTest::newRow("<") << "f_Gjje < 251889.4" << QList<int>{0, 2, 3, 4};
        QTest::newRow("<=") << "f_Gjje <= 235592.08" << QList<int>{0, 2, 3, 4};
        QTest::newRow("<>") << "f_Gjje <> 0.3" << QList<int>{0, 1, 3, 4};
        QTest::newRow("between") << "f_Gjje Between '0.3' And '1234.57'" << QList<int>{2, 3};
        QTest::newRow("literal on the left") << "0.3 = f_Gjje" << QList<int>{2};
        // Each column as it shows: the sums read alike in both, 1234.57 is not 1234.5678.
        QTest::newRow("field against field") << "f_Gjje = f_Ygsl" << QList<int>{0, 1, 2};
        // Without a display format the general form shows 15 significant digits.
        QTest::newRow("general form, 0.1 + 0.2") << "f_Ygsl = 0.3" << QList<int>{2};
        QTest::newRow("general form keeps decimals") << "f_Ygsl = 1234.5678" << QList<int>{3};
        // The filter dialog's exclusion lists name stored values exactly.
        QTest::newRow("NOT IN stored value")
            << "f_Gjje NOT IN (0.30000000000000004)" << QList<int>{0, 1, 3, 4};
    }
    void floatsCompareAsShown() {
        QFETCH(QString, filter);
        QFETCH(QList<int>, rows);
        // The same values go into both columns: f_Gjje shows them through ####0.00, f_Ygsl in the
        // general form.
        Table t({{"f_Gjje", "购进金额", FieldType::Float, 0, true, 0, "####0.00"},
                 {"f_Ygsl", "已兑数量", FieldType::Float}});
        // Adds the parts one by one in binary floating point, so each sum keeps the rounding error
        // a database would give.
        auto sum = [](std::initializer_list<double> parts) {
            double s = 0;
            for (double p : parts)
                s += p;
            return s;
        };
        const double above = sum({64272.15, 19080.14, 74861.55, 51660.56, 25717.68});
        const double below = sum({5805.11, 76869.43, 89083.56, 8057.78, 72073.52});
        QVERIFY(above > 235592.08 && below < 251889.40); // what a database gives for the sums
        t.appendRow({above, above});
        t.appendRow({below, below});
        t.appendRow({0.1 + 0.2, 0.1 + 0.2});
        t.appendRow({1234.5678, 1234.5678});
        // -2.675 is stored just short of the half, yet it shows as -2.68 and matches that literal.
        t.appendRow({-2.675, -2.675});
        QCOMPARE(passingRows(FilterExpression::parse(filter, t.fields()), t), rows);
    }

    void reportsWhereAndWhatWasExpected_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing operand") << "f_Gjje >"
                                         << "character 9: expected a field name, a text in quotes "
                                            "or a number after >, found the "
                                            "end of the text";
        QTest::newRow("unknown field") << "f_x = 1"
                                       << "character 1: unknown field f_x";
        // The first unknown name, x at character 1, is reported before [f y] is reached.
        QTest::newRow("unknown field in brackets") << "x = 1 or [f y] = 2"
                                                   << "character 1: unknown field x";
        QTest::newRow("open text") << "f_Bmmc = 'abc"
                                   << "character 10: text literal is not closed";
        QTest::newRow("open group") << "(f_Gjje > 1"
                                    << "character 12: expected ')' to close the '(' at character 1";
        QTest::newRow("missing joint") << "f_Gjje > 1 f_Dnxh = 2"
                                       << "character 12: expected AND, OR or the end of the text, "
                                          "found 'f_Dnxh'";
        QTest::newRow("text against number field")
            << "f_Gjje = 'abc'"
            << "character 10: field f_Gjje holds numbers; the text 'abc' is "
               "not a number";
        QTest::newRow("BETWEEN without AND") << "f_Gdrq Between '1' '2'"
                                             << "character 20: expected AND between the bounds";
        QTest::newRow("missing operator") << "f_Gjje 100"
                                          << "character 8: expected a comparison (= <> < <= > >=), "
                                             "LIKE, BETWEEN or IS after f_Gjje, found '100'";
        QTest::newRow("dangling AND") << "f_Gjje > 1 AND"
                                      << "character 15: expected a field name, a text in quotes, a "
                                         "number, NOT or '(', found the end of the text";
        QTest::newRow("stray character") << "f_Gjje ? 1"
                                         << "character 8: unexpected character '?'";
        QTest::newRow("open bracket") << "[f_Gjje = 1"
                                      << "character 1: field name in brackets is not closed";
        QTest::newRow("not a date") << "f_Rq = 'tomorrow'"
                                    << "character 8: field f_Rq holds dates";
        QTest::newRow("field as pattern")
            << "f_Bmmc LIKE f_Bmbm"
            << "character 13: expected a pattern in quotes after LIKE";
        QTest::newRow("IS without NULL") << "f_Gjje IS 5"
                                         << "character 11: expected NULL after IS, found '5'";
        QTest::newRow("keyword as operand") << "AND f_Gjje = 1"
                                            << "character 1: expected a field name, a text in "
                                               "quotes, a number, NOT or '(', found 'AND'";
        QTest::newRow("extra parenthesis") << "f_Gjje = 1)"
                                           << "character 11: expected AND, OR or the end of the "
                                              "text, found ')'";
        QTest::newRow("letters after a number")
            << "12abc = 1"
            << "character 3: unexpected 'a' after the number 12";
        QTest::newRow("IN without a list")
            << "f_Dnxh IN 1"
            << "character 11: expected '(' and a list of values after IN, found '1'";
        QTest::newRow("field in the IN list")
            << "f_Dnxh IN (1, f_Gjje)"
            << "character 15: expected a text in quotes or a number in the list after IN, found "
               "a field name";
        QTest::newRow("open IN list")
            << "f_Dnxh IN (1, 2"
            << "character 16: expected ',' or ')' in the list after IN, found the end of the text";
        QTest::newRow("text in the IN list of a number field")
            << "f_Gjje NOT IN (1, 'x')"
            << "character 19: field f_Gjje holds numbers; the text 'x' is not a number";
        // A number typed for a number field follows the condition dialog's rule.
        QTest::newRow("16 significant digits")
            << "f_Gjje = 1234567890123456"
            << "character 10: field f_Gjje holds numbers; the text '1234567890123456' is not a "
               "number (a number is an optional sign and digits with at most one decimal point, "
               "at most 15 significant digits)";
        // The message quotes only 30 of the 64 digits.
        QTest::newRow("64 digits quoted") << "f_Dnxh = '" + QString(64, u'9') + "'"
                                          << "character 10: field f_Dnxh holds numbers; the text "
                                             "'999999999999999999999999999999' "
                                             "is not a number";
        QTest::newRow("exponent") << "f_Dnxh > 1e2"
                                  << "character 10: field f_Dnxh holds numbers; the text '1e2' is "
                                     "not a number";
        QTest::newRow("blank in a quoted number")
            << "f_Gjje < ' 12.50'"
            << "character 10: field f_Gjje holds numbers; the text ' 12.50' is not a number";
        QTest::newRow("16 digits as a bound")
            << "f_Gjje Between 1 And 0.1234567890123456"
            << "character 22: field f_Gjje holds numbers; the text '0.1234567890123456' is not a "
               "number";
    }

    void reportsWhereAndWhatWasExpected() {
        QFETCH(QString, filter);
        QFETCH(QString, message);
        const Table t = testing::sampleTable();
        try {
            FilterExpression::parse(filter, t.fields());
            QFAIL("the text was accepted");
        } catch (const Error& e) {
            // Every parse error starts with this prefix, followed by the character position.
            QVERIFY2(e.message().startsWith(u"filter text, "), qPrintable(e.message()));
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // Groups and NOT may nest up to 256 deep; the evaluator and the tree's destruction go as
    // deep as the parser, so the limit guards all three.
    void nestingWithinTheLimit_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("256 groups")
            << QString(256, u'(') + "f_Dnxh = 1" + QString(256, u')') << QList<int>{0};
        QTest::newRow("256 NOT") << QString("NOT ").repeated(256) + "f_Dnxh = 1" << QList<int>{0};
        // An odd count of NOT negates the comparison, keeping every non-null row but row 0.
        QTest::newRow("255 NOT") << QString("NOT ").repeated(255) + "f_Dnxh = 1"
                                 << QList<int>{1, 2, 4, 5};
        // 128 pairs of NOT and '(' make 256 levels, exactly at the limit.
        QTest::newRow("128 NOT groups")
            << QString("NOT (").repeated(128) + "f_Dnxh = 1" + QString(128, u')') << QList<int>{0};
    }
    void nestingWithinTheLimit() {
        QFETCH(QString, filter);
        QFETCH(QList<int>, rows);
        const Table t = testing::sampleTable();
        QCOMPARE(passingRows(FilterExpression::parse(filter, t.fields()), t), rows);
    }

    void nestingBeyondTheLimit_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("position");
        QTest::newRow("257 groups")
            << QString(257, u'(') + "f_Dnxh = 1" + QString(257, u')') << 257;
        QTest::newRow("50 000 groups")
            << QString(50000, u'(') + "f_Dnxh = 1" + QString(50000, u')') << 257;
        QTest::newRow("50 000 NOT")
            << QString("NOT ").repeated(50000) + "f_Dnxh = 1" << 256 * 4 + 1;
        QTest::newRow("NOT and groups")
            << QString("NOT (").repeated(25000) + "f_Dnxh = 1" + QString(25000, u')')
            << 128 * 5 + 1;
    }
    void nestingBeyondTheLimit() {
        QFETCH(QString, filter);
        QFETCH(int, position);
        const Table t = testing::sampleTable();
        try {
            FilterExpression::parse(filter, t.fields());
            QFAIL("the text was accepted");
        } catch (const Error& e) {
            // The whole message is compared here, not just a part.
            QCOMPARE(e.message(),
                     QString("过滤条件，第 %1 个字符：括号和 NOT 的嵌套超过 256 层").arg(position));
        }
    }

    // Chains of AND and OR have no length limit: 100 000 terms parse and evaluate.
    void longChains_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("rows");
        QStringList unequal, equal, values;
        // k runs from 1000 to 100999, 100000 terms, none equal to a sample value. Each chain's
        // result therefore rests on its last term.
        for (int k = 1000; k < 101000; ++k) {
            unequal << QString("f_Dnxh <> %1").arg(k);
            equal << QString("f_Dnxh = %1").arg(k);
            values << QString("店%1").arg(k);
        }
        QTest::newRow("AND of 100 000 comparisons")
            << unequal.join(" and ") + " and f_Dnxh <> 2" << QList<int>{0, 2, 4, 5};
        QTest::newRow("OR of 100 000 comparisons")
            << equal.join(" OR ") + " OR f_Dnxh = 3" << QList<int>{2};
        QTest::newRow("AND of 100 000 groups")
            << "(" + unequal.join(") and (") + ") and (f_Dnxh <> 2)" << QList<int>{0, 2, 4, 5};
        QTest::newRow("NOT IN 100 000 values")
            << FilterExpression::notInText("f_Bmmc", values + QStringList{"分店"})
            << QList<int>{0, 1, 4, 5};
    }
    void longChains() {
        QFETCH(QString, filter);
        QFETCH(QList<int>, rows);
        const Table t = testing::sampleTable();
        QCOMPARE(passingRows(FilterExpression::parse(filter, t.fields()), t), rows);
    }

    // What the filter dialog does for a "部分不等于" condition: the rows matching the pattern
    // are found, and their values excluded. Naming each distinct value once in one NOT IN list
    // must select the same rows as one inequality per matching row (how the exclusion reads),
    // with nulls, letter case, empty texts and quotes treated as the comparisons treat them.
    void exclusionMatchesOneInequalityPerRow_data() {
        QTest::addColumn<QVariantList>("values"); // f_Bmmc of each row; QVariant() is null
        QTest::addColumn<QString>("pattern");     // the value of the 部分不等于 condition
        QTest::addColumn<QList<int>>("rows");     // rows the filter leaves
        const QVariant null;
        QTest::newRow("repeated values")
            << QVariantList{"总店一", "分店", "总店一", "总店二", "总店一"} << "总店"
            << QList<int>{1};
        QTest::newRow("letter case")
            << QVariantList{"Abc", "abc", "xABCx", "xyz", "ABC"} << "abc" << QList<int>{3};
        QTest::newRow("nulls") << QVariantList{null, "总店", "x", null} << "总店" << QList<int>{2};
        QTest::newRow("empty texts")
            << QVariantList{"", "a", "", "b"} << "a" << QList<int>{0, 2, 3};
        QTest::newRow("empty pattern matches everything")
            << QVariantList{"", "a", null} << "" << QList<int>{};
        // The quote pattern is doubled inside the LIKE literal; rows 0 and 2 contain a quote.
        QTest::newRow("quotes") << QVariantList{"it's", "its", "it''s"} << "'" << QList<int>{1};
        // The trailing blank in the pattern counts, so "a" alone does not match.
        QTest::newRow("trailing blank") << QVariantList{"a ", "a", "a  "} << "a " << QList<int>{1};
        // No row matches, so the filter is the placeholder alone, which still drops the null row.
        QTest::newRow("no row matches") << QVariantList{"a", null, "b"} << "z" << QList<int>{0, 2};
    }
    void exclusionMatchesOneInequalityPerRow() {
        QFETCH(QVariantList, values);
        QFETCH(QString, pattern);
        QFETCH(QList<int>, rows);
        Table table({{"f_Bmmc", "部门名称", FieldType::String, 50}});
        for (const QVariant& v : values)
            table.appendRow({v});
        MemTable data;
        // The data set filters with LIKE, and the loop from first() to eof() visits only the rows
        // that pass.
        data.setData(table);
        // The condition as the composer leaves it in a filter, and the pattern it remembers.
        const QString composed = "( f_Bmmc<>'temp@temp@temp' )";
        // Quotes in the pattern are doubled so the literal stays closed.
        const QString notLike = "f_Bmmc LIKE '%" + QString(pattern).replace("'", "''") + "%'";
        data.setFilterText(notLike);
        data.setFiltered(true);
        QStringList inequalities;
        for (data.first(); !data.eof(); data.next())
            inequalities << "f_Bmmc<>'" + data.fieldText(u"f_Bmmc").replace("'", "''") + "'";
        const QStringList distinct = distinctFieldTexts(data, u"f_Bmmc");
        auto rowsOf = [&table](const QString& filter) {
            return passingRows(FilterExpression::parse(filter, table.fields()), table);
        };
        // With no matching row, only the placeholder is used, since an empty "and ()" would not
        // parse.
        const QList<int> perRow =
            rowsOf(inequalities.isEmpty() ? composed
                                          : composed + " and (" + inequalities.join(" and ") + ")");
        const QList<int> asList =
            rowsOf(distinct.isEmpty() ? composed
                                      : composed + " and (" +
                                            FilterExpression::notInText("f_Bmmc", distinct) + ")");
        // The list form must select what the per-row form selects, and both what the case expects.
        QCOMPARE(asList, perRow);
        QCOMPARE(asList, rows);
    }

    // Rows are kept in 64-row words: rows on either side of a word boundary, and a last
    // partial word, must come out right.
    void wordBoundaries() {
        // The 130 rows span word 0 (rows 0 to 63), word 1 (64 to 127) and a partial word 2 (128
        // and 129). The nulls sit at the first and the last row of word 1.
        Table t({{"f_n", "", FieldType::Integer}, {"f_s", "", FieldType::String}});
        for (int r = 0; r < 130; ++r) {
            if (r == 64 || r == 127)
                t.appendRow({QVariant(), QVariant()});
            else
                t.appendRow({r, QString::number(r % 3)});
        }
        auto rows = [&t](const QString& f) {
            return passingRows(FilterExpression::parse(f, t.fields()), t);
        };
        // Row 63 is the last row of word 0 and row 65 lies past null row 64; 129 is the very last
        // row.
        QCOMPARE(rows("f_n >= 63 AND f_n <= 65 OR f_n = 129"), (QList<int>{63, 65, 129}));
        QCOMPARE(rows("f_n IS NULL"), (QList<int>{64, 127}));
        // Rows with r % 3 == 2 above 120 are 122, 125 and 128; the last of these is in the partial
        // word.
        QCOMPARE(rows("f_s = '2' AND f_n > 120"), (QList<int>{122, 125, 128}));
        // A constant true keeps all 130 rows, nulls included, and no bit past row 129.
        QCOMPARE(rows("1=1").size(), 130);
        // The null rows 64 and 127 are not below 128, yet NOT of an unknown still leaves them out.
        QCOMPARE(rows("NOT f_n < 128"), (QList<int>{128, 129}));

        // select filters this list in place, keeping the passing rows in their given order: 129,
        // null 64 and 63. Rows 5 and 0 are not above 10.
        std::vector<uint32_t> order{129, 5, 64, 63, 0};
        FilterExpression::parse("f_n > 10 OR f_n IS NULL", t.fields()).select(t, order);
        QCOMPARE(order, (std::vector<uint32_t>{129, 64, 63}));
    }
};

QTEST_GUILESS_MAIN(TestFilterExpression)
#include "TestFilterExpression.moc"
