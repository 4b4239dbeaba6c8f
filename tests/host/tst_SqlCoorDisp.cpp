// Every operation of the host object over the SQLite demo: answers, the form of the answers
// (recordset, data packets, texts), failing statements (false and the database's texts in the
// by-reference argument, never an exception), refused calls, reference counting and the
// statement trace.
#include "common/Error.h"
#include "data/DataPacket.h"
#include "data/VarToRecordset.h"
#include "host/DemoDataGenerator.h"
#include "host/PostgresBackend.h"
#include "host/SqlCoorDisp.h"
#include "host/SqlError.h"
#include "host/SqliteBackend.h"
#include "kestrane/IStatementProgress.h"
#include "query/QueryStatementBuilder.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::host;
using kestrane::query::QueryStatementBuilder;
using kestrane::query::QueryStatementRequest;
using kestrane::query::QueryView;

namespace {

// Holds the one reference a creator has, and gives it back.
struct HostRef {
    // Null while no reference is held; cleanup releases and clears it, so the destructor releases
    // only a reference still held when the test object ends.
    SqlCoorDisp* host = nullptr;
    ~HostRef() {
        if (host)
            host->Release();
    }
    // Lets m_host->Invoke and the host's other calls be written directly.
    SqlCoorDisp* operator->() const { return host; }
};

} // namespace

// init gives each test function a fresh host over the one demo file built in initTestCase, and
// cleanup gives that host's reference back.
class tst_SqlCoorDisp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void queryDataAnswersARecordset();
    void failingStatements_data();
    void failingStatements();
    void openQueryAndStartupStatements();
    void sysParamsCarryEveryKey();
    void basicData();
    void datesAndKind();
    void refusedCalls_data();
    void refusedCalls();
    void referenceCounting();
    void traceHasBothTexts();
    void longStatementCanBeStopped_data();
    void longStatementCanBeStopped();

private:
    // The arguments go by reference, so the host's by-reference answers and error lists land in
    // args for the caller to read.
    QVariant call(int32_t id, QVariantList& args) { return m_host->Invoke(id, args); }

    QTemporaryDir m_dir;
    QString m_path;
    HostRef m_host;
    // The fixed date handed to both the generator and each host; the date answers come from it
    // rather than from the clock.
    const QDate m_today{2025, 3, 20};
};

void tst_SqlCoorDisp::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(u"demo.sqlite"_qs);
    // This connection only fills the file; it closes when initTestCase returns, and each host
    // opens its own.
    SqliteBackend db(m_path);
    DemoDataOptions options;
    // The names, counts and keys asserted below rely on the data these options produce.
    options.seed = 3;
    options.lines = 2400;
    options.today = m_today;
    DemoDataGenerator(options).generate(db);
}

void tst_SqlCoorDisp::init() {
    // A new host starts with one reference, held by m_host, as referenceCounting checks.
    m_host.host =
        new SqlCoorDisp(std::make_unique<SqliteBackend>(m_path), u"SQLSERVER"_qs, m_today);
    // While a fixed date is set, the clock supplies only the time of day: datesAndKind expects
    // 20250320 from m_today followed by 134507 from this clock.
    m_host->setClock([] { return QDateTime(QDate(2001, 1, 1), QTime(13, 45, 7)); });
}

void tst_SqlCoorDisp::cleanup() {
    // Clearing the pointer keeps HostRef's destructor from releasing a second time.
    m_host.host->Release();
    m_host.host = nullptr;
}

void tst_SqlCoorDisp::queryDataAnswersARecordset() {
    QueryStatementRequest r;
    r.view = QueryView::Details;
    r.dbKind = u"SQLSERVER"_qs;
    r.start = QDate(2025, 2, 1);
    r.end = QDate(2025, 3, 20);
    r.operatorCode = u"0001"_qs;
    // Element 1 starts empty and receives the recordset.
    QVariantList args{QueryStatementBuilder::build(r), QVariant()};
    QCOMPARE(call(DispQueryData, args), QVariant(true));
    const auto rs = VarToRecordset(args[1]);
    QVERIFY(rs->recordCount() > 0);
    const Table& t = rs->table();
    // The columns the screen's detail dataset binds to, found case-insensitively.
    for (const char* f :
         {"f_Hsdwh", "f_Hsdwmc", "f_Bmbm",   "f_Bmmc", "f_gjlx",  "f_Rzrq", "f_Djh",
          "f_Dnxh",  "f_Gysbm",  "f_Csmc",   "f_Spbm", "f_Spmc",  "f_Gjje", "f_Ygsl",
          "f_Ygws",  "f_Ygje",   "f_Fptjdh", "f_Gdrq", "f_Gdrbm", "f_Gdrmc"})
        QVERIFY2(t.columnIndex(QString::fromLatin1(f)) >= 0, f);
    // Entry dates come back as ten characters with a dash at index 4, as in 2025-03-01.
    const int rzrq = t.columnIndex(u"f_Rzrq"_qs);
    QCOMPARE(t.text(0, rzrq).size(), 10);
    QCOMPARE(t.text(0, rzrq).at(4), u'-');
    // Amounts come back as floating-point columns and line numbers as integer columns, not as
    // text.
    QCOMPARE(t.columnType(t.columnIndex(u"f_Gjje"_qs)), FieldType::Float);
    QCOMPARE(t.columnType(t.columnIndex(u"f_Dnxh"_qs)), FieldType::Integer);
    // All five type names must appear in f_gjlx over the period, and no other value may.
    const QStringList typeNames{u"入库"_qs, u"直配"_qs, u"代配"_qs, u"退补"_qs, u"调整"_qs};
    QSet<QString> seen;
    for (qsizetype row = 0; row < t.rowCount(); ++row)
        seen.insert(t.text(row, t.columnIndex(u"f_gjlx"_qs)).toString());
    QCOMPARE(seen, QSet<QString>(typeNames.begin(), typeNames.end()));
}

// Each row names the operation, the statement, and a piece of text that must appear somewhere in
// the error list, ignoring case.
void tst_SqlCoorDisp::failingStatements_data() {
    QTest::addColumn<int>("dispId");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("errorPart");
    // No table exists for 1999-01, a month before the first month with tables.
    QTest::newRow("month without tables")
        << int(DispQueryData) << u"select * from tb199901_Ygys"_qs << u"tb199901_Ygys"_qs;
    QTest::newRow("syntax") << int(DispQueryData) << u"select from where"_qs << u"syntax"_qs;
    QTest::newRow("empty statement") << int(DispQueryData) << QString() << u"为空"_qs;
    // A statement of spaces only counts as empty, like a null one.
    QTest::newRow("blank statement") << int(DispOpenQuery) << u"   "_qs << u"为空"_qs;
    QTest::newRow("open query, unknown column")
        << int(DispOpenQuery) << u"select f_nothing from tbBmda"_qs << u"f_nothing"_qs;
    // Writes, and a second statement after a semicolon, are refused; the count taken after each
    // case shows the department table was not emptied.
    QTest::newRow("writes are refused")
        << int(DispQueryData) << u"delete from tbBmda"_qs << u"只允许查询语句"_qs;
    QTest::newRow("two statements")
        << int(DispOpenQuery) << u"select 1; delete from tbBmda"_qs << u"一条语句"_qs;
}

// A failing statement must answer false with a list of strings in element 1 instead of throwing;
// refusedCalls shows that only refused calls throw.
void tst_SqlCoorDisp::failingStatements() {
    QFETCH(int, dispId);
    QFETCH(QString, sql);
    QFETCH(QString, errorPart);
    QVariantList args{sql, QVariant()};
    QVariant result;
    try {
        result = call(dispId, args);
    } catch (...) {
        QFAIL("a failing statement must not throw");
    }
    QCOMPARE(result, QVariant(false));
    QCOMPARE(args[1].userType(), int(QMetaType::QVariantList));
    const QVariantList errors = args[1].toList();
    QVERIFY(!errors.isEmpty());
    // The texts are joined without a separator, so errorPart may be found in any one of them.
    QString all;
    for (const QVariant& e : errors) {
        QCOMPARE(e.userType(), int(QMetaType::QString));
        all += e.toString();
    }
    QVERIFY2(all.contains(errorPart, Qt::CaseInsensitive), qPrintable(all));
    // Nothing was changed.
    QVariantList count{u"select count(*) n from tbBmda"_qs, QVariant()};
    QCOMPARE(call(DispOpenQuery, count), QVariant(true));
    // The packet's first cell holds the count.
    QVERIFY(decodePacket(count[1]).number(0, 0) > 0);
}

void tst_SqlCoorDisp::openQueryAndStartupStatements() {
    // The operator-name statement for code 0002 gives one row, and its column is found as F_ZYMC,
    // relying on case-insensitive lookup.
    QVariantList args{QueryStatementBuilder::operatorNameStatement(u"0002"_qs), QVariant()};
    QCOMPARE(call(DispOpenQuery, args), QVariant(true));
    Table t = decodePacket(args[1]);
    QCOMPARE(t.rowCount(), 1);
    QCOMPARE(t.text(0, t.columnIndex(u"F_ZYMC"_qs)).toString(), u"张丽"_qs);

    // A quote in the operator code stays inside the literal: no rows, no error.
    args = {QueryStatementBuilder::operatorNameStatement(u"x' or '1'='1"_qs), QVariant()};
    QCOMPARE(call(DispOpenQuery, args), QVariant(true));
    QCOMPARE(decodePacket(args[1]).rowCount(), 0);

    args = {QueryStatementBuilder::templateListStatement(), QVariant()};
    QCOMPARE(call(DispOpenQuery, args), QVariant(true));
    t = decodePacket(args[1]);
    // The demo carries the stock template of each view, in the order of the view list.
    QCOMPARE(t.rowCount(), 6);
    const int name = t.columnIndex(u"f_Reportname"_qs);
    const int info = t.columnIndex(u"f_reportinfo"_qs);
    QVERIFY(name >= 0 && info >= 0);
    QCOMPARE(t.text(0, name).toString(), u"单据汇总"_qs);
    QCOMPARE(t.text(5, name).toString(), u"明细"_qs);
    QVERIFY(t.text(5, info).endsWith(u'#'));
}

void tst_SqlCoorDisp::sysParamsCarryEveryKey() {
    QVariantList args{QVariant()};
    QCOMPARE(call(DispGetSysParams, args), QVariant(true));
    // Parameters arrive as one row per key, with the key in f_Csmc and the value in f_csz.
    const Table t = decodePacket(args[0]);
    const int key = t.columnIndex(u"f_Csmc"_qs), value = t.columnIndex(u"f_csz"_qs);
    QVERIFY(key >= 0 && value >= 0);
    QHash<QString, QString> params;
    for (qsizetype r = 0; r < t.rowCount(); ++r) {
        QVERIFY(!t.isNull(r, value));
        // A repeated key would keep only its last value, since QHash::insert replaces.
        params.insert(t.text(r, key).toString(), t.text(r, value).toString());
    }
    // The start year-month is the first month with tables, two years back.
    QCOMPARE(params.value(u"qyny"_qs), u"202304"_qs);
    const char* keys[] = {"dwmc",          "sh",          "dz",
                          "lxdh",          "khh",         "zh",
                          "dwlx",          "dybm",        "hykls",
                          "sljd",          "lskz",        "jjkz",
                          "cskz",          "zrrkz",       "dddyhs",
                          "sphsfs",        "jjcbhsff",    "sjcbhsff",
                          "cbjzfs",        "jsxtfs",      "rqssj",
                          "fgckjb",        "brddyhs",     "brdhscfs",
                          "bcddyhs",       "bcdhscfs",    "dbddyhs",
                          "dbdhscfs",      "jgddyhs",     "jgdhscfs",
                          "sgddyhs",       "sgdhscfs",    "tbddyhs",
                          "tbdhscfs",      "ykddyhs",     "ykdhscfs",
                          "syddyhs",       "sydhscfs",    "ysddyhs",
                          "ysdhscfs",      "pdbdyhs",     "pdbhscfs",
                          "psdahsfg",      "ysdahsfg",    "xsdahsfg",
                          "thddyhs",       "tjddyhs",     "ptfpdyhs",
                          "spfzflx",       "kpyxcfsp",    "djfgfs",
                          "psxzsl",        "xsxzsl",      "jhxzsl",
                          "thcpbxxdythqd", "zjdyfs",      "ddysfs",
                          "hsdwh",         "dpckbm",      "dpjfs",
                          "pslssj",        "thjjclfs",    "sjkbbh",
                          "psysjscdjd",    "ysjscdjdbm",  "ddyszzfs",
                          "ddyxrqqy",      "ysfs",        "dddysjj",
                          "cpzkspyzbkz",   "jzscltjbc",   "jzsclyxjjsxzpzdp",
                          "ysqr",          "khzqqy",      "zkhwlqy",
                          "hykxc",         "xsfkz",       "kckz",
                          "hyklwms",       "yckqzj",      "mdzdyjj",
                          "mdzdysj",       "dchy",        "xstbqyrq",
                          "ddbrkz",        "ypphqy",      "zmqy",
                          "djphmrz",       "ypphchsclfs", "ypthphkz",
                          "sxcycbft",      "sxqmpkc",     "xpdjmrsl",
                          "zbbm",          "dztqy",       "ddzxqy",
                          "psfpbdyhs",     "jjbkzzxzbjj", "fmlspyjzdsy",
                          "sxpdsyflfs",    "sxpdsyfzfl",  "ddzxyslxsl",
                          "ddsczb",        "pdyxcfsp",    "ysxzpssp",
                          "jekzsptj",      "mdqyrjxstb",  "jzsjzdtj",
                          "tyspddcsf",     "jhddyhs",     "ycspl",
                          "hykcszt",       "ddzxsqdtqhb", "typdrfbmjz",
                          "hykkhxe",       "dcjdbzrck"};
    // Every listed key must be present; keys beyond the list are allowed.
    for (const char* k : keys)
        QVERIFY2(params.contains(QString::fromLatin1(k)), k);
    // Integer parameters read as whole numbers.
    for (const char* k : {"dddyhs", "sphsfs", "jsxtfs", "jhddyhs", "psfpbdyhs", "xsfkz"}) {
        // toInt sets ok only when the whole text is an integer, so a value such as 1.0 or an empty
        // text fails.
        bool ok = false;
        params.value(QString::fromLatin1(k)).toInt(&ok);
        QVERIFY2(ok, k);
    }
}

void tst_SqlCoorDisp::basicData() {
    // Kind 1 answers rows carrying f_zymc for the code; the code travels in through element 1 and
    // the answer packet replaces it there.
    QVariantList args{1, u"0003"_qs};
    QCOMPARE(call(DispGetBasicData, args), QVariant(true));
    Table t = decodePacket(args[1]);
    QCOMPARE(t.rowCount(), 1);
    QCOMPARE(t.text(0, t.columnIndex(u"f_zymc"_qs)).toString(), u"王强"_qs);

    // An unknown code is no error: the answer is true with an empty packet.
    args = {1, u"nobody"_qs};
    QCOMPARE(call(DispGetBasicData, args), QVariant(true));
    QCOMPARE(decodePacket(args[1]).rowCount(), 0);

    // An unsupported kind answers false with the error list in element 1, not with a throw.
    args = {7, u"0003"_qs};
    QCOMPARE(call(DispGetBasicData, args), QVariant(false));
    QVERIFY(!args[1].toList().isEmpty());
}

void tst_SqlCoorDisp::datesAndKind() {
    // One by-reference element, reused by the three date operations.
    QVariantList one{QVariant()};
    QCOMPARE(call(DispGetCurrentDate, one), QVariant(true));
    QCOMPARE(one[0].toString(), u"20250320"_qs);
    QCOMPARE(call(DispGetCurrentYearMonth, one), QVariant(true));
    QCOMPARE(one[0].toString(), u"202503"_qs);
    QCOMPARE(call(DispGetCurrentDateTime, one), QVariant(true));
    QCOMPARE(one[0].toString().mid(8, 6), u"134507"_qs);
    QCOMPARE(one[0].toString().left(8), u"20250320"_qs);
    // GetDatabaseType takes no arguments and answers with the kind itself as the result.
    QVariantList none;
    QCOMPARE(call(DispGetDatabaseType, none), QVariant(u"SQLSERVER"_qs));

    // Without a fixed date the clock decides.
    auto* free = new SqlCoorDisp(std::make_unique<SqliteBackend>(m_path), u"DB2"_qs);
    free->setClock([] { return QDateTime(QDate(2006, 7, 8), QTime(9, 0, 0)); });
    QCOMPARE(free->Invoke(DispGetCurrentDate, one), QVariant(true));
    QCOMPARE(one[0].toString(), u"20060708"_qs);
    QCOMPARE(free->Invoke(DispGetDatabaseType, none), QVariant(u"DB2"_qs));
    free->Release();
}

// Each row must throw DispatchError: an unknown id, or an argument count the operation does not
// take.
void tst_SqlCoorDisp::refusedCalls_data() {
    QTest::addColumn<int>("dispId");
    QTest::addColumn<int>("argCount");
    QTest::newRow("unknown id") << 77 << 1;
    QTest::newRow("QueryData without by-ref") << int(DispQueryData) << 1;
    QTest::newRow("GetCurrentDate with two") << int(DispGetCurrentDate) << 2;
    QTest::newRow("GetDatabaseType with one") << int(DispGetDatabaseType) << 1;
}

void tst_SqlCoorDisp::refusedCalls() {
    QFETCH(int, dispId);
    QFETCH(int, argCount);
    // Every argument is a valid statement, so only the id or the count can cause the refusal.
    QVariantList args;
    for (int i = 0; i < argCount; ++i)
        args << u"select 1"_qs;
    QVERIFY_THROWS_EXCEPTION(DispatchError, call(dispId, args));
}

// AddRef and Release answer the new count; the count returns to 1, and the last reference is left
// for cleanup.
void tst_SqlCoorDisp::referenceCounting() {
    QCOMPARE(m_host->referenceCount(), 1u);
    QCOMPARE(m_host->AddRef(), 2u);
    QCOMPARE(m_host->AddRef(), 3u);
    QCOMPARE(m_host->Release(), 2u);
    QCOMPARE(m_host->Release(), 1u);
    // The object stays usable while a reference is held.
    QVariantList none;
    QCOMPARE(call(DispGetDatabaseType, none), QVariant(u"SQLSERVER"_qs));
}

void tst_SqlCoorDisp::traceHasBothTexts() {
    const QString path = m_dir.filePath(u"trace.sql"_qs);
    // The trace file is set before the two calls, so both of them are written to it.
    m_host->setTraceFile(path);
    // A statement in the SQL Server form; the trace must hold it as given and also as translated
    // for SQLite.
    const QString sql =
        u"select f_Gdrq = left(f_Gdrq,4) + '-' + right(f_Gdrq,2) from tb202503_Ygys"_qs;
    QVariantList args{sql, QVariant()};
    QCOMPARE(call(DispQueryData, args), QVariant(true));
    // A failing statement is traced as well.
    args = {u"select * from nowhere"_qs, QVariant()};
    QCOMPARE(call(DispOpenQuery, args), QVariant(false));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains(sql));
    QVERIFY(text.contains(u"substr(f_Gdrq,1,4) || '-' || substr(f_Gdrq,-(2)) AS f_Gdrq"_qs));
    QVERIFY(text.contains(u"select * from nowhere"_qs));
    // A trace file in a directory that does not exist is refused with an exception when it is set.
    QVERIFY_THROWS_EXCEPTION(kestrane::Error,
                             m_host->setTraceFile(m_dir.filePath(u"no/such/dir/t"_qs)));
}

// The host offers the interface's progress extension: while a statement runs the progress
// function is called about every interval, and a false answer stops the statement with the
// database's words for it; an empty function ends the calls.
void tst_SqlCoorDisp::longStatementCanBeStopped_data() {
    // Each row gives a backend, a statement that runs long on it, and the words that backend uses
    // for a stopped statement.
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("stopped");
    QTest::newRow("SQLite") << u"SQLite"_qs
                            << u"with recursive n(i) as (select 1 union all select i + 1 from n "
                               "where i < 500000000) select count(*) from n"_qs
                            << u"interrupted"_qs;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_qs << u"select pg_sleep(30)"_qs
                                << u"canceling statement due to user request"_qs;
}

void tst_SqlCoorDisp::longStatementCanBeStopped() {
    QFETCH(QString, backend);
    QFETCH(QString, sql);
    QFETCH(QString, stopped);
    // The host must offer the progress extension; the stopping itself is tried on a backend of the
    // row's kind.
    QVERIFY(dynamic_cast<IStatementProgress*>(static_cast<ICoorDisp*>(m_host.host)));
    std::unique_ptr<SqlBackend> db;
    if (backend == u"SQLite") {
        db = std::make_unique<SqliteBackend>(m_path);
    } else {
        const QString pg = qEnvironmentVariable("KESTRANE_PG");
        if (pg.isEmpty())
            QSKIP("KESTRANE_PG is not set: start a server with host/scripts/pg-test-server.sh");
        db = std::make_unique<PostgresBackend>(pg);
    }
    int calls = 0;
    QElapsedTimer clock;
    clock.start();
    // The function answers true on calls 1 and 2 and false on call 3, since 3 < 3 fails, so the
    // statement is stopped at the third call; 50 is the interval between calls.
    db->setStatementProgress([&calls] { return ++calls < 3; }, 50);
    try {
        db->query(sql);
        // Reaching this line means the statement was never stopped.
        QFAIL("the statement ran to its end");
    } catch (const SqlError& e) {
        QVERIFY2(e.message().contains(stopped), qPrintable(e.message()));
    }
    // Exactly three calls were made, so none followed the false answer.
    QCOMPARE(calls, 3);
    // The statement must stop well within 10 seconds, far short of pg_sleep(30).
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    // An empty function ends the calls; the backend must still answer later statements, and calls
    // stays at 3.
    db->setStatementProgress({}, 50);
    QCOMPARE(db->query(u"select 1"_qs).rowCount(), 1);
    QCOMPARE(calls, 3);
}

QTEST_GUILESS_MAIN(tst_SqlCoorDisp)
#include "tst_SqlCoorDisp.moc"
