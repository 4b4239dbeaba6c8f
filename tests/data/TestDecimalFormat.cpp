// Numbers under display formats: one table of cases, printed by the shared formatter and by
// each place that shows numbers - the grid (cells and footers) and the report's display
// formats - which must all give the same text.
#include "data/DecimalFormat.h"
#include "grid/NumberText.h"
#include "report/expressions/DisplayFormat.h"

#include <QtTest>

using namespace kestrane;

class TestDecimalFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gridAndReportPrintAlike_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Rounding on the 15-digit decimal form, half away from zero: these binary values lie
        // just below the half.
        QTest::newRow("1.005") << "####0.00" << 1.005 << "1.01";
        QTest::newRow("2.675") << "0.00" << 2.675 << "2.68";
        QTest::newRow("8.345") << "####0.00" << 8.345 << "8.35";
        QTest::newRow("-2.675") << "0.00" << -2.675 << "-2.68";
        QTest::newRow("1001.005 grouped") << "#,##0.00" << 1001.005 << "1,001.01";
        // Exact halves go away from zero, not to even.
        QTest::newRow("0.5") << "0" << 0.5 << "1";
        QTest::newRow("2.5") << "0" << 2.5 << "3";
        QTest::newRow("-0.5") << "0" << -0.5 << "-1";
        QTest::newRow("0.125") << "0.00" << 0.125 << "0.13";
        // Zero and values that round to zero print without a sign.
        QTest::newRow("-0.004") << "####0.00" << -0.004 << "0.00";
        QTest::newRow("zero") << "####0.00" << 0.0 << "0.00";
        QTest::newRow("negative zero") << "0.00" << -0.0 << "0.00";
        QTest::newRow("negative") << "####0.00" << -1234.5 << "-1234.50";
        // Large values: 15 significant digits, then zeros.
        QTest::newRow("just below 1e15") << "####0.00" << 999999999999999.0 << "999999999999999.00";
        QTest::newRow("1e15") << "0" << 1e15 << "1000000000000000";
        QTest::newRow("beyond 15 digits")
            << "#,##0" << 123456789012345678.0 << "123,456,789,012,346,000";
        // Grouping, with a carry into a new group and a negative section.
        QTest::newRow("grouping") << "#,##0.00" << 1234567.891 << "1,234,567.89";
        QTest::newRow("grouping negative") << "#,##0.00" << -1234.5 << "-1,234.50";
        QTest::newRow("carry into a group") << "#,##0.00" << 999.999 << "1,000.00";
        QTest::newRow("negative section") << "#,##0.00;(#,##0.00)" << -1234.5 << "(1,234.50)";
        // Many decimals: never more than 15 significant digits.
        QTest::newRow("0.1 to 12 places") << "0.000000000000" << 0.1 << "0.100000000000";
        QTest::newRow("0.1 + 0.2 to 17 places")
            << "0.00000000000000000" << 0.1 + 0.2 << "0.30000000000000000";
        QTest::newRow("1/3 optional places") << "0.##########" << 1.0 / 3 << "0.3333333333";
        QTest::newRow("optional places") << "#.##" << 1.1 << "1.1";
        // No pattern: the general form.
        QTest::newRow("general") << "" << 0.1 + 0.2 << "0.3";
        QTest::newRow("general, large") << "" << 1e20 << "1E20";
    }

    void gridAndReportPrintAlike() {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(DecimalFormat::format(pattern, value), expected);
        QCOMPARE(grid::formatGridNumber(value, pattern), expected);
        using report::DisplayFormat;
        const uint32_t custom =
            DisplayFormat::makeWord(report::fcNumber, report::kNumberCustomIndex, 0, u'.');
        QCOMPARE(DisplayFormat::formatValue(value, custom, pattern), expected);

        // The value the filter compares is the one printed, read back.
        QString printed = expected;
        printed.remove(u',');
        const bool bracketed = printed.startsWith(u'(') && printed.endsWith(u')');
        if (bracketed)
            printed = u'-' + printed.mid(1, printed.size() - 2);
        bool ok = false;
        const double read = printed.toDouble(&ok);
        QVERIFY(ok);
        QCOMPARE(DecimalFormat::shownValue(pattern, value), read);
    }
};

QTEST_GUILESS_MAIN(TestDecimalFormat)
#include "TestDecimalFormat.moc"
