// The preview window opened on 100 and on 10 000 prepared pages, the two sizes alternating,
// five times each, in one run: the time until page 1 is on the screen (window made, shown and
// painted), and the time to go from the first to the last page one page at a time (each page
// painted), with the largest number of pages whose views were unpacked at any moment of the
// walk and the resident memory after it. Times are wall clock and the thread's processor time
// (minimum, median, maximum); the ratio of the medians compares the sizes: showing page 1
// should not depend on the page count.
//
//   cmake -S . -B build -G Ninja -DKESTRANE_BENCH=ON
//   cmake --build build --target bench_preview
//   QT_QPA_PLATFORM=offscreen build/bench/report/bench_preview [runs [small large]]
#include "PairedRuns.h"
#include "report/TRMReport.h"
#include "report/TRMReportPreviewHost.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"
#include "report/preview/TRMPreview.h"
#include "report/preview/TRMPreviewForm.h"
#include "report/streams/TRMPreparedReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace kestrane::report;

using namespace kestrane::bench;

namespace {

long residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// A4 pages, each with a header line and 40 rows of text.
void fillPages(TRMReport& report, int count) {
    TRMEMFPages& pages = *report.EMFPages();
    pages.Clear();
    for (int n = 1; n <= count; ++n) {
        TRMPage design;
        for (int row = 0; row < 41; ++row) {
            auto* memo = new TRMMemoView;
            memo->setObjectName(QStringLiteral("Memo%1").arg(row));
            memo->Left = 40;
            memo->Top = 60 + row * 24;
            memo->Width = 700;
            memo->Height = 22;
            memo->Memo1 = {row == 0 ? QStringLiteral("第 %1 页").arg(n)
                                    : QStringLiteral("商品 %1-%2  数量 %3  金额 %4.50")
                                          .arg(n)
                                          .arg(row)
                                          .arg(row * 3)
                                          .arg(n * 7 + row)};
            design.addView(memo);
        }
        TRMEMFPage record;
        record.Geometry = QRect(0, 0, 794, 1123);
        record.setStream(TRMPreparedReport::writePageStream(design.views()));
        pages.append(record);
    }
}

struct PreviewRun {
    double showWall, showCpu, walkWall, walkCpu;
    int heldViews;
    long rssMiB;
};

PreviewRun runOnce(TRMReport& report) {
    TRMReportPreviewHost host(report);
    PreviewRun sample{};
    QElapsedTimer wall;
    wall.start();
    double cpu = threadCpuSeconds();
    auto form = std::make_unique<TRMPreviewForm>(host);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        std::fprintf(stderr, "window not exposed\n");
    TRMPreview& preview = *form->preview();
    preview.surface()->repaint();
    sample.showWall = wall.nsecsElapsed() / 1e9;
    sample.showCpu = threadCpuSeconds() - cpu;

    wall.restart();
    cpu = threadCpuSeconds();
    for (int page = 2; page <= preview.pageCount(); ++page) {
        preview.nextPage();
        preview.surface()->repaint();
        sample.heldViews = std::max(sample.heldViews, preview.unpackedPages());
    }
    sample.walkWall = wall.nsecsElapsed() / 1e9;
    sample.walkCpu = threadCpuSeconds() - cpu;
    sample.rssMiB = residentMiB();
    if (preview.currentPage() != preview.pageCount())
        std::fprintf(stderr, "the walk ended on page %d\n", preview.currentPage());
    return sample;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = std::max(repetitions(), argc > 1 ? atoi(argv[1]) : 0);
    const int sizes[] = {argc > 3 ? atoi(argv[2]) : 100, argc > 3 ? atoi(argv[3]) : 10000};
    TRMReport reports[2];
    for (int s = 0; s < 2; ++s) {
        reports[s].ShowProgress = false;
        fillPages(reports[s], sizes[s]);
    }
    // One run first, not counted: fonts and the window system are set up on first use.
    runOnce(reports[0]);
    QList<PreviewRun> samples[2];
    for (int run = 0; run < runs; ++run)
        for (int s = 0; s < 2; ++s) // the sizes alternate
            samples[s].append(runOnce(reports[s]));

    SideFigures shown[2];
    for (int s = 0; s < 2; ++s) {
        QList<double> showWall, showCpu, walkWall, walkCpu;
        std::vector<Sample> showSamples;
        int held = 0;
        long rss = 0;
        for (const PreviewRun& x : samples[s]) {
            showWall << x.showWall;
            showCpu << x.showCpu;
            showSamples.push_back({x.showWall, x.showCpu});
            walkWall << x.walkWall;
            walkCpu << x.walkCpu;
            held = std::max(held, x.heldViews);
            rss = std::max(rss, x.rssMiB);
        }
        const auto print = [&](const char* what, const QList<double>& v, double scale,
                               const char* unit) {
            const Spread st = Spread::of(std::vector<double>(v.begin(), v.end()));
            std::printf("%6d pages  %-22s min %9.3f  median %9.3f  max %9.3f %s\n", sizes[s], what,
                        st.min * scale, st.median * scale, st.max * scale, unit);
        };
        print("page 1 shown (wall)", showWall, 1e3, "ms");
        print("page 1 shown (cpu)", showCpu, 1e3, "ms");
        print("first to last (wall)", walkWall, 1, "s");
        print("first to last (cpu)", walkCpu, 1, "s");
        QList<double> perPage;
        for (double w : walkWall)
            perPage << w / std::max(1, sizes[s] - 1);
        print("per page (wall)", perPage, 1e3, "ms");
        std::printf("%6d pages  unpacked views held at most: %d pages; resident memory after "
                    "the walk: %ld MiB\n",
                    sizes[s], held, rss);
        shown[s] = figuresOf(std::to_string(sizes[s]) + " pages", showSamples);
    }
    report({"page 1 shown, " + std::to_string(sizes[1]) + " against " + std::to_string(sizes[0]) +
                " pages",
            shown[1], shown[0], runs});
    return 0;
}
