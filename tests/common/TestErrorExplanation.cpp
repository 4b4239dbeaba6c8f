// The clerk's sentence for a technical failure text, with the text itself kept below it.
#include "common/ErrorExplanation.h"

#include <QtTest>

using namespace kestrane;

// The test is data-driven: each row of explains_data becomes one run of explains.
class TestErrorExplanation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void explains_data() {
        QTest::addColumn<QString>("technical");
        QTest::addColumn<QString>("sentence"); // the start of the text; empty: shown unchanged
        // The year and month in the sentence come from the digits of the table name. The next row
        // gives the same failure in the server's words, with the name lower-cased.
        QTest::newRow("month without a table") << "no such table: tb202612_YGys"
                                               << "2026年12月没有数据表";
        QTest::newRow("month without a table, server words")
            << "ERROR:  relation \"tb202612_ygys\" does not exist\nLINE 1: ..."
            << "2026年12月没有数据表";
        QTest::newRow("busy") << "database is locked"
                              << "数据库正忙";
        QTest::newRow("lock wait") << "ERROR:  canceling statement due to lock timeout"
                                   << "数据库正忙";
        QTest::newRow("syntax") << "near \")\": syntax error"
                                << "条件无法组成有效的查询";
        QTest::newRow("filter field") << "filter text, character 12: unknown field abc"
                                      << "过滤条件中的字段“abc”在结果中不存在";
        QTest::newRow("filter number")
            << "filter text, character 3: field f_Dnxh holds numbers; the text 'x1' is not a "
               "number"
            << "过滤条件中的值“x1”不是数字";
        QTest::newRow("filter too large") << "Expression tree is too large"
                                          << "条件太多或太复杂";
        QTest::newRow("connection lost") << "server closed the connection unexpectedly"
                                         << "与数据库的连接已断开";
        // Text that matches no known failure still gets a general sentence rather than being shown
        // as it is.
        QTest::newRow("unknown, in English") << "disk I/O error"
                                             << "操作没有完成";
        // Text already in Chinese is not explained again and comes back unchanged.
        QTest::newRow("the host's own Chinese") << "操作员表不可用"
                                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void explains() {
        QFETCH(QString, technical);
        QFETCH(QString, sentence);
        const QString shown = ExplainError(technical);
        // An empty expected sentence means ExplainError must return its input exactly, and this
        // holds for empty input too.
        if (sentence.isEmpty()) {
            QCOMPARE(shown, technical);
            return;
        }
        // Only the start is compared, so the sentence may go on to say more.
        QVERIFY2(shown.startsWith(sentence), qPrintable(shown));
        // The technical text follows the sentence, under its heading, unchanged.
        QVERIFY2(shown.endsWith(kTechnicalHeading + "\r\n" + technical), qPrintable(shown));
    }
};

// The test uses no widgets, so a QCoreApplication is enough to run it.
QTEST_GUILESS_MAIN(TestErrorExplanation)
#include "TestErrorExplanation.moc"
