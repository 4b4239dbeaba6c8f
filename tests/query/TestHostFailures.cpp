// The query screen against a host that fails in each way the host interface allows, and against
// a database that fails under the substitute host: every failure is told in words, nothing
// crashes, and the next query of the same screen works.
#include "FormParts.h"
#include "common/ErrorLog.h"
#include "grid/TAdvDBGridEh.h"
#include "host/DemoDataGenerator.h"
#include "host/PostgresBackend.h"
#include "host/SqlCoorDisp.h"
#include "host/SqliteBackend.h"
#include "module/HostReference.h"
#include "query/TFrmKestrane.h"
#include "ui/modal/CommandBoundary.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

#include <sqlite3.h>

using namespace kestrane;
using namespace kestrane::query;
using testing::part;

namespace {

const QDate kToday(2005, 3, 15);
const QString kPgApplication = QStringLiteral("kestrane_host_failures");

// How a host call goes wrong.
enum class Fault {
    FalseWithErrors, // false, the by-reference argument holds a list of texts
    FalseWithNumber, // false, the by-reference argument holds something that is not a list
    Refused,         // the call itself is refused (the dispatch raises)
    DamagedPacket,   // true, the by-reference argument holds bytes that are no packet
    TrueWithNothing, // true, the by-reference argument holds nothing
    LockedDatabase,  // another program holds the database file locked
    DamagedDatabase, // the database file's bytes are overwritten
    ServerStops,     // the PostgreSQL server ends the connection
};

// The argument slot a call answers in.
int answerSlot(int32_t dispId) {
    return dispId == DispQueryData || dispId == DispOpenQuery || dispId == DispGetBasicData ? 1 : 0;
}

// Passes every call on to the real host, except the first call of `dispId`, which fails as
// `fault` says.
class FaultyHost : public ICoorDisp {
public:
    FaultyHost(ICoorDisp* inner, int32_t dispId, Fault fault)
        : m_inner(inner), m_dispId(dispId), m_fault(fault) {}
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override { return --m_refs; }
    QVariant Invoke(int32_t dispId, QVariantList& args) override {
        if (dispId != m_dispId || m_failed)
            return m_inner.get()->Invoke(dispId, args);
        m_failed = true;
        QVariant& answer = args[answerSlot(dispId)];
        switch (m_fault) {
        case Fault::FalseWithErrors:
            answer = QVariantList{QStringLiteral("与服务器的连接中断")};
            return false;
        case Fault::FalseWithNumber:
            answer = 42;
            return false;
        case Fault::Refused:
            throw DispatchError("the call was refused");
        case Fault::DamagedPacket:
            answer = QByteArray("\x96\x19\x00\x00 not a packet", 17);
            return true;
        default:
            answer = QVariant();
            return true;
        }
    }
    bool failed() const { return m_failed; }

private:
    module::HostReference m_inner;
    int32_t m_dispId;
    Fault m_fault;
    bool m_failed = false;
    uint32_t m_refs = 1;
};

// Another program's hold on a database file: an exclusive transaction of its own connection.
class FileLock {
public:
    explicit FileLock(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        m_locked = sqlite3_exec(m_db, "begin exclusive", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~FileLock() { sqlite3_close(m_db); } // an open transaction ends with the connection
    bool locked() const { return m_locked; }

private:
    sqlite3* m_db = nullptr;
    bool m_locked = false;
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestHostFailures : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    ui::ScriptedModalRunner m_runner;
    std::unique_ptr<ui::ScopedModalRunner> m_scope;
    QString m_pg; // connection string of this test's own schema, empty without a server

    QString demoPath() const { return m_dir.filePath(QStringLiteral("demo.db")); }

    // The real host of the fault: on PostgreSQL when the server is to stop, else on SQLite.
    host::SqlCoorDisp* realHost(Fault fault) {
        if (fault == Fault::ServerStops)
            return new host::SqlCoorDisp(std::make_unique<host::PostgresBackend>(m_pg), "DB2",
                                         kToday);
        return new host::SqlCoorDisp(std::make_unique<host::SqliteBackend>(demoPath()), "SQLSERVER",
                                     kToday);
    }

    // Presses 查询 and OK in the condition dialog; what the screen said is returned (its
    // boxes, then its status line).
    QString query(TFrmKestrane& form) {
        m_runner.clear();
        m_runner.queueDialog([](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QWidget*>("btnOK"), Qt::LeftButton);
        });
        QTest::mouseClick(part<QToolButton>(form, "btnSearch"), Qt::LeftButton);
        QStringList said;
        for (const ui::MessageRequest& m : m_runner.messages())
            said << m.text;
        said << part<QLabel>(form, "lblStatus")->text();
        return said.join(u'\n');
    }

    static int shownRows(TFrmKestrane& form) {
        auto* grid = part<grid::TAdvDBGridEh>(form, "dgdView");
        return grid->dataSet() ? grid->dataSet()->recordCount() : -1;
    }

    // Stops the PostgreSQL server's side of every connection of the screen's host.
    void endServerConnections() {
        const QString conn = qEnvironmentVariable("KESTRANE_PG");
        host::PostgresBackend admin(conn);
        admin.query(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                   "where application_name = ?"),
                    {kPgApplication});
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true); // the user's folders are the test's own
        QVERIFY(m_dir.isValid());
        host::DemoDataOptions options;
        options.lines = 600;
        options.today = kToday;
        {
            host::SqliteBackend db(demoPath());
            host::DemoDataGenerator(options).generate(db);
        }
        const QString conn = qEnvironmentVariable("KESTRANE_PG");
        if (!conn.isEmpty()) {
            // A schema of its own: other tests fill the same database at the same time.
            host::PostgresBackend(conn).execute(
                QStringLiteral("create schema if not exists %1").arg(kPgApplication));
            m_pg = QStringLiteral("%1 application_name=%2 options='-c search_path=%2'")
                       .arg(conn, kPgApplication);
            host::PostgresBackend pg(m_pg);
            host::DemoDataGenerator(options).generate(pg);
        }
        m_scope = std::make_unique<ui::ScopedModalRunner>(m_runner);
    }

    void cleanup() {
        m_runner.clear();
        QFile::remove(errorLogPath());
        ui::setTopLevelErrorsSilenced(false);
    }

    void failureIsToldAndTheNextQueryWorks_data() {
        QTest::addColumn<int>("dispId"); // the call that fails; 0: the database fails
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("told"); // what the screen's words contain

        const int query = DispQueryData;
        QTest::newRow("query: false with errors") << query << Fault::FalseWithErrors << "连接中断";
        QTest::newRow("query: error that is no list")
            << query << Fault::FalseWithNumber << "未知错误";
        QTest::newRow("query: call refused") << query << Fault::Refused << "宿主程序没有执行";
        QTest::newRow("query: damaged answer")
            << query << Fault::DamagedPacket << "宿主程序返回的数据无法读取";
        QTest::newRow("query: true without recordset")
            << query << Fault::TrueWithNothing << "宿主程序返回的数据无法读取";
        QTest::newRow("start: parameters refused")
            << int(DispGetSysParams) << Fault::Refused << "宿主程序没有执行";
        QTest::newRow("start: damaged parameter packet")
            << int(DispGetSysParams) << Fault::DamagedPacket << "宿主程序返回的数据无法读取";
        QTest::newRow("start: templates without packet")
            << int(DispOpenQuery) << Fault::TrueWithNothing << "宿主程序返回的数据无法读取";
        QTest::newRow("start: operator packet damaged")
            << int(DispGetBasicData) << Fault::DamagedPacket << "宿主程序返回的数据无法读取";
        QTest::newRow("database locked") << 0 << Fault::LockedDatabase << "数据库正忙";
        QTest::newRow("database damaged") << 0 << Fault::DamagedDatabase << "数据库文件已损坏";
        QTest::newRow("server stops") << 0 << Fault::ServerStops << "连接已断开";
    }
    void failureIsToldAndTheNextQueryWorks() {
        QFETCH(int, dispId);
        QFETCH(Fault, fault);
        QFETCH(QString, told);
        if (fault == Fault::ServerStops && m_pg.isEmpty())
            QSKIP("KESTRANE_PG is not set: this row needs a PostgreSQL server");

        host::SqlCoorDisp* real = realHost(fault);
        FaultyHost faulty(real, dispId, fault);
        real->Release(); // the faulty host holds the only reference
        QWidget panel;
        panel.resize(1000, 600);
        std::optional<TFrmKestrane> form;
        form.emplace(&panel, module::HostContext(&faulty, QStringLiteral("0001")));
        part<QDateEdit>(*form, "FDTPStart")->setDate(QDate(2005, 1, 15));
        part<QDateEdit>(*form, "FDTPEnd")->setDate(QDate(2005, 3, 10));
        panel.show();
        QString startUpWords;
        for (const ui::MessageRequest& m : m_runner.messages())
            startUpWords += m.text + u'\n';

        QString words;
        const QByteArray original = [&] {
            QFile f(demoPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        if (fault == Fault::LockedDatabase) {
            FileLock lock(demoPath());
            QVERIFY(lock.locked());
            words = query(*form);
        } else if (fault == Fault::DamagedDatabase) {
            {
                QFile f(demoPath());
                QVERIFY(f.open(QIODevice::ReadWrite));
                f.write(QByteArray(4096, '\xA5'));
            }
            words = query(*form);
            QFile f(demoPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(original), original.size());
        } else if (fault == Fault::ServerStops) {
            endServerConnections();
            words = query(*form);
        } else {
            words = startUpWords + query(*form);
            QVERIFY(faulty.failed());
        }
        QVERIFY2(words.contains(told), qPrintable(words));
        if (dispId == int(DispQueryData) || dispId == 0) {
            // Whether a box or the status line told it, the failed query is in the log.
            QFile log(errorLogPath());
            QVERIFY2(log.open(QIODevice::ReadOnly), "the failed query left no log line");
            const QString logged = QString::fromUtf8(log.readAll());
            QVERIFY2(logged.contains(u"\tbtnSearch\t"), qPrintable(logged));
        }

        const QString again = query(*form);
        QVERIFY2(shownRows(*form) > 0, qPrintable(again));
        QVERIFY2(m_runner.messages().isEmpty(), qPrintable(again));
        form.reset();
    }
};

QTEST_MAIN(TestHostFailures)
#include "TestHostFailures.moc"
