// The Excel 2007+ workbook export (.xlsx) of the detail view's plain grid print against the
// Excel 97-2003 export (.xls) of the very same prepared pages, in one run, at one or more row
// counts. Per row count the report is prepared once; then the two exports run alternately, at
// least five times each. Printed: min / median / max of wall-clock seconds, the median of the
// thread's processor seconds and the ratio of the medians (PairedRuns.h), and each export's
// peak memory: how far the process's resident memory rose above its size before that export
// (memory freed by earlier runs is handed back to the system first, so that no run borrows
// another's). The .xls export holds its whole workbook in memory; the .xlsx export writes rows
// as it goes, so its figure should not grow with the row count.
//
//   cmake -S . -B build -G Ninja -DKESTRANE_BENCH=ON
//   cmake --build build --target bench_xlsx
//   build/bench/export/bench_xlsx [rows ...]        (default: 50000 100000)
#include "BenchMeasures.h"
#include "DetailGridReport.h"
#include "PairedRuns.h"
#include "export/xlsfilter/TRMXLSExport.h"
#include "export/xlsx/TRMXLSXExport.h"
#include "report/model/TRMEMFPages.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

using namespace kestrane;
using namespace kestrane::bench;

namespace {

// The rise of the resident memory during one export, in MiB.
struct MemoryRise {
    std::vector<double> mib;
};

Sample exportOnce(TRMReport& report, TRMExportFilter& filter, const QString& file,
                  MemoryRise& rise) {
    malloc_trim(0);
    resetPeakRss();
    const long before = procStatusKiB("VmRSS:");
    bool ok = false;
    const Sample sample = measure([&] { ok = report.ExportTo(&filter, file); });
    if (!ok)
        qFatal("export to %s failed", qPrintable(file));
    rise.mib.push_back((procStatusKiB("VmHWM:") - before) / 1024.0);
    return sample;
}

template <typename Filter> Filter& quiet(Filter& filter) {
    filter.ShowDialog = false;
    filter.ShowAfterExport = false;
    return filter;
}

void compareAt(int rows, const QTemporaryDir& dir) {
    QWidget form;
    TRMReport* report = prepareDetailGridReport(form, rows);
    const int pages = report->EMFPages()->Count();
    std::printf("%d rows, %d prepared pages\n", rows, pages);
    TRMXLSXExport xlsx;
    TRMXLSExport xls;
    quiet(xlsx);
    quiet(xls);
    const QString xlsxFile = dir.filePath(QStringLiteral("out.xlsx"));
    const QString xlsFile = dir.filePath(QStringLiteral("out.xls"));
    MemoryRise xlsxRise, xlsRise;
    const Comparison c =
        compare("xlsx export against xls export, " + std::to_string(rows) + " rows",
                {"xlsx export", [&] { return exportOnce(*report, xlsx, xlsxFile, xlsxRise); }},
                {"xls export", [&] { return exportOnce(*report, xls, xlsFile, xlsRise); }});
    const Spread xlsxMemory = Spread::of(xlsxRise.mib), xlsMemory = Spread::of(xlsRise.mib);
    std::printf("  peak memory rise during the export, median (max): xlsx %.1f (%.1f) MiB, "
                "xls %.1f (%.1f) MiB\n",
                xlsxMemory.median, xlsxMemory.max, xlsMemory.median, xlsMemory.max);
    std::printf("  files: xlsx %lld bytes, xls %lld bytes; wall ratio %.3f\n",
                QFileInfo(xlsxFile).size(), QFileInfo(xlsFile).size(), c.wallRatio());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(QByteArray(argv[i]).toInt());
    if (counts.empty())
        counts = {50000, 100000};
    QTemporaryDir dir;
    for (const int rows : counts)
        compareAt(rows, dir);
    return 0;
}
