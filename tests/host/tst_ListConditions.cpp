// Conditions whose value is a list ("0101|0301,0502", "文体;食品") under each operator that takes
// one: the rows the screen's statement selects, in both dialects, on SQLite and on PostgreSQL
// (KESTRANE_PG, see host/scripts/pg-test-server.sh), and the rows the grid's filter keeps of
// the unconditioned result, must be the rows of a statement written out by hand.
#include "ViewRunner.h"
#include "common/Error.h"
#include "conditions/ExpressionComposer.h"
#include "data/Recordset.h"
#include "data/RecordsetDataset.h"
#include "grid/TAdvDBGridEh.h"
#include "host/DemoDataGenerator.h"
#include "host/PostgresBackend.h"
#include "host/SqliteBackend.h"
#include "query/FieldCatalogues.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace kestrane;
using namespace kestrane::host;
using namespace viewrunner;

namespace {

// Every statement, the composer's condition fields and the grid's result fields all use the
// Details view, so each caption in the data rows must be a condition field of that view.
const QueryView kView = QueryView::Details;

// The screen's condition for one row of the condition dialog.
QString composed(const QString& caption, const QString& op, const QString& value) {
    // The list holds just this one row, composed against the Details view's condition fields with
    // an empty third argument; only the expression text is kept and the rest of the composer's
    // result is dropped.
    const conditions::ConditionList rows{conditions::ConditionRow::condition(caption, op, value)};
    return conditions::composeExpression(rows, query::conditionFields(kView), {}).expression;
}

// The rows of the unconditioned result that the grid's filter keeps, after the clerk confirms
// the filter dialog holding the one condition.
Rows filtered(const Table& all, const QString& caption, const QString& op, const QString& value) {
    // The recordset is shared, so the dataset filters the same rows that normalise later reads
    // back through recordset->table().
    auto recordset = std::make_shared<Recordset>(all);
    RecordsetDataset dataset;
    dataset.setFieldDefs(query::resultFields(kView));
    dataset.setRecordset(recordset);
    grid::TAdvDBGridEh grid;
    grid.setDataSet(&dataset);
    // The condition is set before the dialog opens, so the dialog shows it and confirming keeps it
    // unchanged.
    grid.FilterConditions = {conditions::ConditionRow::condition(caption, op, value)};
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scope(runner);
    // The queued action clicks the button named btnOK in the dialog the runner is handed, which is
    // the clerk's confirmation.
    runner.queueDialog([](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QWidget*>(u"btnOK"_qs), Qt::LeftButton);
    });
    // A refused filter throws with the first message the runner recorded; value(0) yields an empty
    // entry instead of failing when none was recorded.
    if (!grid.FilterDialog(u"已勾兑验收单明细查询过滤"_qs, QString(), false))
        throw Error(u"the filter was refused: "_qs + runner.messages().value(0).text);
    // Only the dataset's visible rows are kept, in the normalised form used for comparison with
    // the statement's rows.
    return normalise(recordset->table(), &dataset.visibleRows());
}

} // namespace

// Each data row is checked on SQLite and, when KESTRANE_PG names a server, on PostgreSQL too, with
// both databases filled from the same generator options.
class tst_ListConditions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void listsSelectTheRowsWrittenOut_data();
    void listsSelectTheRowsWrittenOut();
    void cleanupTestCase();

private:
    // The statement's rows and the filter's rows against the rows written out, on one backend.
    void compareOn(SqlBackend& db, const QString& name);

    QTemporaryDir m_dir;
    std::unique_ptr<SqliteBackend> m_lite;
    // Stays null when KESTRANE_PG is empty, and listsSelectTheRowsWrittenOut then skips
    // PostgreSQL.
    std::unique_ptr<PostgresBackend> m_pg;
    // The generator's today; the period m_start to m_end, which ends on that same day, bounds
    // every statement run.
    const QDate m_today{2025, 3, 20};
    const QDate m_start{2025, 1, 1};
    const QDate m_end{2025, 3, 20};
};

void tst_ListConditions::initTestCase() {
    DemoDataOptions options;
    options.seed = 11;
    options.lines = 12000;
    options.today = m_today;
    // An Error while opening a backend or generating data fails the whole test case, since no row
    // can run without the data.
    try {
        m_lite = std::make_unique<SqliteBackend>(m_dir.filePath(u"demo.sqlite"_qs));
        DemoDataGenerator(options).generate(*m_lite);
        const QString conn = qEnvironmentVariable("KESTRANE_PG");
        if (!conn.isEmpty()) {
            m_pg = std::make_unique<PostgresBackend>(conn);
            DemoDataGenerator(options).generate(*m_pg);
        } else {
            qInfo("KESTRANE_PG is not set: the lists run on SQLite only (start a server with "
                  "host/scripts/pg-test-server.sh to run them on PostgreSQL too)");
        }
    } catch (const Error& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// The backends are closed here, before the temporary directory holding the SQLite file goes with
// the test object.
void tst_ListConditions::cleanupTestCase() {
    m_pg.reset();
    m_lite.reset();
}

// Each row gives a condition as the clerk types it and the same selection written as SQL by hand,
// in the DB2 form that compareOn runs it in.
void tst_ListConditions::listsSelectTheRowsWrittenOut_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("byHand"); // the same selection, written without the composer

    // The pieces of a list are alternatives.
    const QString rangeOrValue =
        u"a.f_Bmbm >= '0101' and a.f_Bmbm <= '0301' or a.f_Bmbm = '0502'"_qs;
    QTest::newRow("range or value") << "部门编码"
                                    << "等于"
                                    << "0101|0301,0502" << rangeOrValue;
    // A range whose two ends are equal, 0502|0502, selects what the value 0502 does, so this row
    // expects the same statement as the row above; | joins a range's ends, and , or ; separates
    // pieces.
    QTest::newRow("ranges separated by ;") << "部门编码"
                                           << "等于"
                                           << "0101|0301;0502|0502" << rangeOrValue;
    QTest::newRow("values separated by ;") << "部门编码"
                                           << "等于"
                                           << "0101;0502"
                                           << "a.f_Bmbm in ('0101', '0502')";
    // On the integer column the range 3|4 holds just 3 and 4, so the list selects the same rows as
    // the values 1, 3 and 4.
    QTest::newRow("numbers and a range") << "单内序号"
                                         << "等于"
                                         << "1;3|4"
                                         << "a.f_Dnxh in (1, 3, 4)";
    // Under 部分等于 each piece becomes a like '%piece%' test and the pieces are joined by or; under
    // 左等于 below, each becomes like 'piece%'.
    QTest::newRow("part equal") << "部门名称"
                                << "部分等于"
                                << "文体;食品"
                                << "b.f_Bmmc like '%文体%' or b.f_Bmmc like '%食品%'";
    QTest::newRow("left equal") << "供应商名称"
                                << "左等于"
                                << "上海;杭州"
                                << "d.f_Csmc like '上海%' or d.f_Csmc like '杭州%'";
    // The negations hold for the rows matching no piece.
    QTest::newRow("not equal") << "部门编码"
                               << "不等于"
                               << "0502;0503"
                               << "a.f_Bmbm not in ('0502', '0503')";
    // Under 不等于 the pieces are spelled out the same way, 1|2 giving 1 and 2, and no kept row may
    // match any of them.
    QTest::newRow("not equal, numbers and a range") << "单内序号"
                                                    << "不等于"
                                                    << "1|2;5"
                                                    << "a.f_Dnxh not in (1, 2, 5)";
    QTest::newRow("part not equal") << "部门名称"
                                    << "部分不等于"
                                    << "文体;食品"
                                    << "b.f_Bmmc not like '%文体%' and b.f_Bmmc not like '%食品%'";
    // Mixed pieces under 部分不等于: the range 0101|0104 is negated as a whole, the plain piece 05
    // becomes not like '%05%', and the two are joined by and.
    QTest::newRow("part not equal, range and pattern")
        << "部门编码"
        << "部分不等于"
        << "0101|0104,05"
        << "not (a.f_Bmbm >= '0101' and a.f_Bmbm <= '0104') and a.f_Bmbm not like '%05%'";
    // A lone range keeps its Between whatever the operator.
    QTest::newRow("lone range under not equal") << "部门编码"
                                                << "不等于"
                                                << "0101|0301"
                                                << "a.f_Bmbm between '0101' and '0301'";
}

void tst_ListConditions::listsSelectTheRowsWrittenOut() {
    compareOn(*m_lite, u"SQLite"_qs);
    if (m_pg)
        compareOn(*m_pg, u"PostgreSQL"_qs);
}

void tst_ListConditions::compareOn(SqlBackend& db, const QString& name) {
    QFETCH(QString, caption);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, byHand);
    const QString user = DemoDataGenerator::unrestrictedOperator();
    // Composed outside the try block, as composing reaches no database.
    const QString condition = composed(caption, op, value);
    try {
        // The hand-written condition is run in the DB2 form only; it is the reference that the
        // composer's rows and the filter's rows are held to.
        const Rows expected = run(db, kView, u"DB2"_qs, m_start, m_end, byHand, user);
        const Rows all = run(db, kView, u"DB2"_qs, m_start, m_end, QString(), user);
        qInfo("%s: %s selects %lld of %lld rows", qPrintable(name), qPrintable(condition),
              qlonglong(expected.rows.size()), qlonglong(all.rows.size()));
        // The selection must tell the cases apart: some rows, never all.
        QVERIFY(!expected.rows.isEmpty());
        // A condition that was ignored, or one that matched nothing, fails here, before any later
        // comparison could pass by chance.
        QVERIFY(expected.rows.size() < all.rows.size());
        // The composed condition must select exactly the expected rows whichever source dialect
        // the statement is written in.
        for (const QString& kind : {u"DB2"_qs, u"SQLSERVER"_qs}) {
            const Rows got = run(db, kView, kind, m_start, m_end, condition, user);
            QVERIFY2(got.rows == expected.rows,
                     qPrintable(u"%1 %2: %3 rows, expected %4"_qs.arg(name, kind)
                                    .arg(got.rows.size())
                                    .arg(expected.rows.size())));
        }
        // The unconditioned result is fetched as a Table, not as Rows, because filtered builds its
        // recordset from a Table; it is the DB2 statement adapted to this backend's kind.
        const Table unconditioned =
            db.query(SqlDialectAdapter(SqlSourceDialect::Db2, db.kind())
                         .adapt(statement(kView, u"DB2"_qs, m_start, m_end, QString(), user)));
        // The filter works on rows already fetched, so it must agree with the database's own
        // reading of the same list.
        const Rows kept = filtered(unconditioned, caption, op, value);
        QVERIFY2(kept.rows == expected.rows,
                 qPrintable(u"%1 filter: %2 rows, expected %3"_qs.arg(name)
                                .arg(kept.rows.size())
                                .arg(expected.rows.size())));
    } catch (const Error& e) {
        // The backend's name leads the message, telling a SQLite failure from a PostgreSQL one.
        QFAIL(qPrintable(name + u": "_qs + e.message()));
    }
}

QTEST_MAIN(tst_ListConditions)
#include "tst_ListConditions.moc"
