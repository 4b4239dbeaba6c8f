// Export of a plain prepared report to a workbook and to delimited text, with the workbook
// writer alone on the very cells the export built, in one run.
//
// The report is a plain grid print of the detail view: a landscape page whose master data
// band holds one framed memo per result field, over generated receipt lines (100 000 by
// default). It is prepared once; then, five times, alternating: the export driver alone (a
// filter that keeps nothing: unpacking and handing over every object of every page), the
// workbook export (driver, filter and writer), the writer alone storing the same workbook
// again, and the delimited-text export (which also lays out every text to capture its lines).
// Printed: pages, minimum, median and maximum of the wall-clock seconds and the median of the
// thread's processor seconds of each, the ratios of the medians (the workbook export against
// the writer alone and against the driver, the text export against the driver), and the peak
// resident memory after preparing and at the end. On a
// machine shared with other work the processor time is the figure to compare.
//
//   cmake -S . -B build-bench -G Ninja -DKESTRANE_BENCH=ON
//   cmake --build build-bench --target bench_export
//   build-bench/bench/export/bench_export [rows]
#include "DetailGridReport.h"
#include "PairedRuns.h"
#include "data/MemTable.h"
#include "export/csv/TRMCSVExport.h"
#include "export/xls/TqelExcelWriter.h"
#include "export/xls/TqelXLSWorkbook.h"
#include "export/xlsfilter/TRMXLSExport.h"
#include "report/TRMReport.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <utility>

using namespace kestrane;
using namespace kestrane::report;

using namespace kestrane::bench;

namespace {

constexpr int kRuns = 5;
using Figures = std::vector<Sample>;

// A filter that keeps nothing: what the driver costs by itself.
class NullFilter : public TRMExportFilter {
public:
    bool readsTextLines() const override { return false; }
};

// The workbook export that also stores its finished workbook a second time with the writer
// alone, timed, into a file of its own.
class TimedXLSExport : public TRMXLSExport {
public:
    QString writerFile;
    Figures* writerAlone = nullptr;

protected:
    void writeWorkbook(const xls::TqelXLSWorkbook& workbook, QIODevice& file) override {
        TRMXLSExport::writeWorkbook(workbook, file);
        QFile again(writerFile);
        if (!again.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(writerFile));
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadCpuSeconds();
        xls::TqelExcelWriter().Write(workbook, again);
        writerAlone->push_back({timer.nsecsElapsed() / 1e9, threadCpuSeconds() - cpu});
    }
};

// Wall-clock and processor seconds of one run.
template <class Run> Sample timed(Run run) {
    bool ok = false;
    const Sample sample = measure([&] { ok = run(); });
    if (!ok)
        qFatal("export failed");
    return sample;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    QWidget form;
    TRMReport* report = prepareDetailGridReport(form, rows);
    const int pages = report->EMFPages()->Count();
    std::printf("%d rows, %d prepared pages; peak RSS after preparing %ld MiB\n", rows, pages,
                peakRssMiB());

    QTemporaryDir dir;
    Figures driver, xls, writer, csv;
    NullFilter nullFilter;
    nullFilter.ShowDialog = false;
    TimedXLSExport xlsFilter;
    xlsFilter.ShowDialog = false;
    xlsFilter.ShowAfterExport = false;
    xlsFilter.writerFile = dir.filePath("writer.xls");
    xlsFilter.writerAlone = &writer;
    TRMCSVExport csvFilter;
    csvFilter.ShowDialog = false;
    for (int run = 0; run < std::max(kRuns, repetitions()); ++run) {
        driver.push_back(
            timed([&] { return report->ExportTo(&nullFilter, dir.filePath("null")); }));
        // The export's own time leaves out the second, timed store of its workbook.
        const Sample x =
            timed([&] { return report->ExportTo(&xlsFilter, dir.filePath("out.xls")); });
        xls.push_back({x.wall - writer.back().wall, x.cpu - writer.back().cpu});
        csv.push_back(timed([&] { return report->ExportTo(&csvFilter, dir.filePath("out.csv")); }));
    }
    std::printf("%d pages\n", pages);
    bench::report({"xls export against the writer alone", figuresOf("xls export", xls),
                   figuresOf("writer alone", writer), int(xls.size())});
    bench::report({"xls export against the driver alone", figuresOf("xls export", xls),
                   figuresOf("driver alone", driver), int(xls.size())});
    bench::report({"csv export against the driver alone", figuresOf("csv export", csv),
                   figuresOf("driver alone", driver), int(csv.size())});
    std::printf("files: xls %lld bytes, csv %lld bytes; peak RSS %ld MiB\n",
                QFileInfo(dir.filePath("out.xls")).size(),
                QFileInfo(dir.filePath("out.csv")).size(), peakRssMiB());
    return 0;
}
