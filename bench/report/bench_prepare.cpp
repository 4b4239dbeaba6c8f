// The stock "明细" template prepared over 20 000 and 100 000 generated result rows of the
// detail view, in one run: preparation alone and prepare + draw alternating, five times each:
// pages, seconds (minimum, median, maximum) of wall-clock time and the median of the thread's
// processor time, the ratio of the medians, and the peak resident memory after each size (the
// 20 000-row runs come first, so their peak is not the larger one's). On a machine shared with
// other work the processor time is the figure to compare: it is what one core spends.
//
//   cmake -S . -B build-bench -G Ninja -DKESTRANE_BENCH=ON
//   cmake --build build-bench --target bench_prepare
//   build-bench/bench/report/bench_prepare [rows ...]
//
// Next to preparation alone, prepare + draw: every prepared page drawn to a 96-dpi image.
#include "DetailRows.h"
#include "PairedRuns.h"
#include "data/MemTable.h"
#include "query/templates/TRMQueryTemplates.h"
#include "report/TRMReport.h"
#include "report/expressions/TRMVariables.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/render/TRMPageImage.h"
#include "report/render/TRMPageRenderer.h"
#include "report/streams/TRMPreparedReport.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <random>

using namespace kestrane;
using namespace kestrane::report;
using namespace kestrane::bench;

namespace {

Sample prepare(TRMReport& report) {
    return measure([&] {
        if (!report.PreparePages())
            std::fprintf(stderr, "preparation made no pages\n");
    });
}

// Prepare + draw: the report prepared, then every prepared page unpacked and drawn to a
// 96-dpi image by the page renderer.
Sample prepareAndDraw(TRMReport& report) {
    TRMPageRenderer renderer;
    return measure([&] {
        if (!report.PreparePages())
            std::fprintf(stderr, "preparation made no pages\n");
        const TRMEMFPages& pages = *report.EMFPages();
        for (int i = 0; i < pages.Count(); ++i) {
            const std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(pages, i);
            renderPageImage(renderer, pages, i, *page, 96.0);
        }
    });
}

void benchmarkRows(int rows) {
    QWidget form;
    form.setObjectName(QStringLiteral("FrmKestrane"));
    auto* cdsPrint = new MemTable(&form);
    cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
    cdsPrint->setFieldDefs(detailFields());
    cdsPrint->createDataSet();
    fillRows(*cdsPrint, rows);
    std::printf("%-17s %6d rows peak RSS %ld MiB\n", "data loaded", rows, peakRssMiB());
    auto* adapter = new TRMDBDataSet(&form);
    adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
    adapter->setDataSet(cdsPrint);
    auto* report = new TRMReport(&form);
    report->ShowProgress = false;
    report->LoadTemplateText(TRMQueryTemplates::templateText(QStringLiteral("明细")));
    TRMVariables::global().SetVariable(QStringLiteral("cxtj"), QStringLiteral("查询条件：全部"));
    TRMVariables::global().SetVariable(QStringLiteral("cxrq"), QStringLiteral("20250320"));

    report->PreparePages();
    std::printf("%-17s %6d rows %d pages, peak RSS %ld MiB\n", "after prepare", rows,
                report->EMFPages()->Count(), peakRssMiB());
    qint64 streamBytes = 0, packedBytes = 0;
    for (int i = 0; i < report->EMFPages()->Count(); ++i) {
        streamBytes += report->EMFPages()->page(i).streamSize();
        packedBytes += report->EMFPages()->page(i).packedSize();
    }
    std::printf("%-17s %6d rows view streams %.1f MiB, held packed in %.1f MiB\n", "pages", rows,
                streamBytes / 1048576.0, packedBytes / 1048576.0);
    compare(std::to_string(rows) + " rows, " + std::to_string(report->EMFPages()->Count()) +
                " pages: prepare + draw against prepare",
            {"prepare + draw", [&] { return prepareAndDraw(*report); }},
            {"prepare", [&] { return prepare(*report); }});
    std::printf("%-17s %6d rows peak RSS %ld MiB\n", "memory", rows, peakRssMiB());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes{20000, 100000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes.append(QByteArray(argv[i]).toInt());
    }
    for (int rows : sizes)
        benchmarkRows(rows);
    return 0;
}
