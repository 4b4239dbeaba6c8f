// The plain grid print of the detail view over twelve months of a large demo database: the
// time from the print command to the prepared pages and the peak memory, next to the query
// itself. Every repetition runs in a fresh process, alternating a query-only run and a run
// that queries and then prepares the print, so that each peak memory is that run's own.
// Printed: min / median / max of each figure and the ratio of the medians of the whole run
// (query and print against the query alone).
//
//   cmake -S . -B build -DKESTRANE_BENCH=ON && cmake --build build --target bench_query_print
//   build/bench/query/bench_query_print [lines] [repetitions] [database file]
//
// The database is generated once (default 200 000 lines) and kept for later runs.
#include "PairedRuns.h"
#include "data/Dataset.h"
#include "grid/TAdvDBGridEh.h"
#include "host/DemoDataGenerator.h"
#include "host/SqlCoorDisp.h"
#include "host/SqliteBackend.h"
#include "module/HostContext.h"
#include "query/TFrmKestrane.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>

using namespace kestrane;

namespace {

const QDate kToday(2025, 3, 20);

// One run in this process: the query and, for "print", the plain print prepared. Prints
// "rows pages querySeconds printSeconds peakMiB cpuSeconds".
int runOnce(const QString& path, bool print) {
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scope(runner);
    auto* service = new host::SqlCoorDisp(std::make_unique<host::SqliteBackend>(path),
                                          QStringLiteral("SQLSERVER"), kToday);
    QWidget panel;
    panel.resize(1200, 700);
    const module::HostContext context(service, QStringLiteral("0001"));
    service->Release();
    query::TFrmKestrane form(&panel, context);
    form.findChild<QComboBox*>("FCB")->setCurrentIndex(int(query::QueryView::Details));
    form.FCBChange();
    form.findChild<QDateEdit*>("FDTPStart")->setDate(kToday.addMonths(-11).addDays(1 - kToday.day()));
    form.findChild<QDateEdit*>("FDTPEnd")->setDate(kToday);
    QElapsedTimer timer;
    double cpu = 0;
    runner.queueDialog([&](QDialog& dialog) {
        timer.start(); // the user's time in the dialog is not ours
        cpu = bench::threadCpuSeconds();
        dialog.accept();
    });
    form.btnSearchClick();
    const double querySeconds = timer.nsecsElapsed() / 1e9;
    const int rows = form.findChild<grid::TAdvDBGridEh*>("dgdView")->dataSet() ? form.findChild<grid::TAdvDBGridEh*>("dgdView")->dataSet()->recordCount() : 0;
    int pages = 0;
    double printSeconds = 0;
    if (print) {
        form.findChild<QRadioButton*>("chkNormal")->setChecked(true);
        timer.start();
        pages = form.PreparePrint();
        printSeconds = timer.nsecsElapsed() / 1e9;
    }
    std::printf("%d %d %.3f %.3f %ld %.3f\n", rows, pages, querySeconds, printSeconds,
                bench::peakRssMiB(), bench::threadCpuSeconds() - cpu);
    return 0;
}

struct Sample {
    int rows = 0, pages = 0;
    double query = 0, print = 0, peak = 0, cpu = 0;
};

bool runChild(const QString& exe, const QString& path, bool print, Sample& s) {
    QProcess child;
    child.start(exe, {QStringLiteral("--once"),
                      print ? QStringLiteral("print") : QStringLiteral("query"), path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return false;
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 6)
        return false;
    s = {f[0].toInt(),    f[1].toInt(),    f[2].toDouble(),
         f[3].toDouble(), f[4].toDouble(), f[5].toDouble()};
    return true;
}

QString stats(const std::vector<double>& v) {
    const bench::Spread s = bench::Spread::of(v);
    return QStringLiteral("%1 / %2 / %3")
        .arg(s.min, 0, 'f', 2)
        .arg(s.median, 0, 'f', 2)
        .arg(s.max, 0, 'f', 2);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.value(1) == QStringLiteral("--once"))
        return runOnce(args.value(3), args.value(2) == QStringLiteral("print"));

    const qint64 lines = args.size() > 1 ? args[1].toLongLong() : 200000;
    const int repetitions = std::max(bench::repetitions(), args.value(2).toInt());
    const QString path =
        args.size() > 3 ? args[3] : QStringLiteral("/tmp/kestrane-bench-%1.sqlite").arg(lines);
    if (!QFile::exists(path)) {
        std::printf("generating %lld lines into %s ...\n", lines, qPrintable(path));
        std::fflush(stdout);
        host::SqliteBackend db(path);
        host::DemoDataOptions options;
        options.lines = lines;
        options.today = kToday;
        host::DemoDataGenerator(options).generate(db);
    }
    std::vector<double> queryOnly, queryPeak, printQuery, printPrepare, printPeak;
    std::vector<bench::Sample> wholeQuery, wholePrint;
    Sample s;
    for (int r = 0; r < repetitions; ++r)
        for (bool print : {false, true}) {
            if (!runChild(QApplication::applicationFilePath(), path, print, s)) {
                std::fprintf(stderr, "a run failed\n");
                return 1;
            }
            std::printf("run %d %-5s rows %d pages %d query %.2f s print %.2f s peak %.0f MiB\n",
                        r + 1, print ? "print" : "query", s.rows, s.pages, s.query, s.print,
                        s.peak);
            std::fflush(stdout);
            (print ? printQuery : queryOnly).push_back(s.query);
            (print ? printPeak : queryPeak).push_back(s.peak);
            (print ? wholePrint : wholeQuery).push_back({s.query + s.print, s.cpu});
            if (print)
                printPrepare.push_back(s.print);
        }
    std::printf("\n%lld lines, %d rows, %d pages; min / median / max of %d runs each\n", lines,
                s.rows, s.pages, repetitions);
    std::printf("query-only run:   query %s s, peak %s MiB\n", qPrintable(stats(queryOnly)),
                qPrintable(stats(queryPeak)));
    std::printf("query+print run:  query %s s, pages prepared %s s, peak %s MiB\n",
                qPrintable(stats(printQuery)), qPrintable(stats(printPrepare)),
                qPrintable(stats(printPeak)));
    bench::report({"plain print of 明细 after the query",
                   bench::figuresOf("query + print", wholePrint),
                   bench::figuresOf("query alone", wholeQuery), repetitions});
    return 0;
}
