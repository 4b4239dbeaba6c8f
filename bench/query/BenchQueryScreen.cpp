// The detail view over twelve months of a large demo database, in both dialects: the time
// from the query command to the grid showing its footers, next to SQLite alone stepping
// through the same (adapted) statement and reading every column by its type, in the same
// process, the two alternating. Our overhead is everything but SQLite's own execution:
// building the statement, adapting it, moving the rows into the recordset, the grid and its
// sums.
//
//   cmake -S . -B build-bench -G Ninja -DKESTRANE_BENCH=ON
//   cmake --build build-bench --target bench_query
//   build-bench/bench/query/bench_query [lines] [database file]
//
// The database is generated once (default 1 000 000 lines) and kept for later runs.
#include "PairedRuns.h"
#include "data/Dataset.h"
#include "data/Recordset.h"
#include "data/RecordsetDataset.h"
#include "grid/TAdvDBGridEh.h"
#include "host/DemoDataGenerator.h"
#include "host/SqlCoorDisp.h"
#include "host/SqlDialectAdapter.h"
#include "host/SqliteBackend.h"
#include "module/HostContext.h"
#include "query/QueryStatementBuilder.h"
#include "query/TFrmKestrane.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

using namespace kestrane;
using namespace kestrane::bench;

namespace {

const QDate kToday(2025, 3, 20);

// SQLite alone: prepare and step through every row, reading every column by its type.
Sample sqliteAlone(const QString& path, const QString& sql, qint64& rows) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    const QByteArray text = sql.toUtf8();
    rows = 0;
    const Sample sample = measure([&] {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    (void)sqlite3_column_int64(stmt, c);
                    break;
                case SQLITE_FLOAT:
                    (void)sqlite3_column_double(stmt, c);
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    (void)sqlite3_column_text(stmt, c);
                    (void)sqlite3_column_bytes(stmt, c);
                }
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
    });
    sqlite3_close(db);
    return sample;
}

// What the query's result holds against what the process grew by while querying.
struct ResultMemory {
    double tableMiB = 0;  // the result table's own columns and dictionaries
    double growthMiB = 0; // peak resident memory during the query, less the memory before it
};

// The query screen from the query command to the footers shown; the number of rows in `shown`.
Sample screen(const QString& path, const char* kind, const QDate& start,
              ui::ScriptedModalRunner& runner, int& shown, ResultMemory& memory) {
    auto* service = new host::SqlCoorDisp(std::make_unique<host::SqliteBackend>(path),
                                          QString::fromLatin1(kind), kToday);
    QWidget panel;
    panel.resize(1200, 700);
    const module::HostContext context(service, QStringLiteral("0001"));
    service->Release();
    Sample sample;
    {
        query::TFrmKestrane form(&panel, context);
        form.findChild<QComboBox*>("FCB")->setCurrentIndex(int(query::QueryView::Details));
        form.FCBChange();
        form.findChild<QDateEdit*>("FDTPStart")->setDate(start);
        form.findChild<QDateEdit*>("FDTPEnd")->setDate(kToday);
        QElapsedTimer timer;
        double cpu = 0;
        long before = 0;
        runner.queueDialog([&](QDialog& dialog) {
            resetPeakRss();
            before = procStatusKiB("VmRSS:");
            timer.start(); // the user's time in the dialog is not ours
            cpu = threadCpuSeconds();
            dialog.accept();
        });
        form.btnSearchClick();
        sample = {timer.nsecsElapsed() / 1e9, threadCpuSeconds() - cpu};
        memory.growthMiB = (procStatusKiB("VmHWM:") - before) / 1024.0;
        Dataset* result = form.findChild<grid::TAdvDBGridEh*>("dgdView")->dataSet();
        shown = result ? result->recordCount() : 0;
        if (auto* rs = qobject_cast<RecordsetDataset*>(result); rs && rs->recordset())
            memory.tableMiB = rs->recordset()->table().memoryBytes() / 1048576.0;
    }
    return sample;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 lines = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                  : QStringLiteral("/tmp/kestrane-bench-%1.sqlite").arg(lines);
    if (!QFile::exists(path)) {
        std::printf("generating %lld lines into %s ...\n", lines, qPrintable(path));
        host::SqliteBackend db(path);
        host::DemoDataOptions options;
        options.lines = lines;
        options.today = kToday;
        host::DemoDataGenerator(options).generate(db);
    }
    const QDate start = kToday.addMonths(-11).addDays(1 - kToday.day());
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scope(runner);

    for (const char* kind : {"SQLSERVER", "DB2"}) {
        query::QueryStatementRequest request;
        request.view = query::QueryView::Details;
        request.start = start;
        request.end = kToday;
        request.operatorCode = QStringLiteral("0001");
        request.dbKind = QString::fromLatin1(kind);
        host::SqlSourceDialect source;
        host::SqlDialectAdapter::sourceFromKind(request.dbKind, source);
        const QString adapted = host::SqlDialectAdapter(source, host::SqlBackendKind::Sqlite)
                                    .adapt(query::QueryStatementBuilder::build(request));
        int shown = 0;
        qint64 rows = 0;
        ResultMemory memory;
        compare(std::string(kind) + " 明细 over 12 months",
                {"query screen", [&] { return screen(path, kind, start, runner, shown, memory); }},
                {"sqlite alone", [&] { return sqliteAlone(path, adapted, rows); }});
        std::printf("  %d rows shown, %lld stepped by SQLite alone; result table %.1f MiB, peak "
                    "memory growth during the query %.1f MiB (%.2f x the table)\n",
                    shown, rows, memory.tableMiB, memory.growthMiB,
                    memory.growthMiB / memory.tableMiB);
        if (rows != shown)
            return 1;
    }
    return 0;
}
