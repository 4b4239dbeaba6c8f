// The stock "明细" template prepared over generated detail rows until it has about the asked
// number of pages (250 and 1 000 by default), then, in the same run, alternating:
//   export  the PDF export as the screen sets it (8-bit pages, JPEG quality 100) into a file;
//   encode  libjpeg encoding the same page bitmaps alone (each bitmap drawn and reduced to 8
//           bits outside the timing, then encoded inside it).
// Printed: min / median / max of wall and thread processor seconds, the ratio of the medians
// export / encode, and the peak resident memory before and after the first export (the
// smaller run comes first, so a flat memory shows as the same growth for both sizes).
//
//   cmake -S . -B build -G Ninja -DKESTRANE_BENCH=ON && cmake --build build --target bench_pdf
//   build/bench/export/bench_pdf 250 1000 --keep /tmp/pdfs
//   build/bench/export/bench_pdf --once 250     (one export after one to warm the caches:
//                                               "export WALL s cpu CPU s", then the same for
//                                               unpacking and drawing the pages alone, for
//                                               profiling and comparing two builds)
#include "DetailRows.h"
#include "PairedRuns.h"
#include "export/image/JpegEncoder.h"
#include "export/image/TRMPixelFormat.h"
#include "export/pdf/TRMPDFExport.h"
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
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace kestrane;
using namespace kestrane::report;
using namespace kestrane::exporting;
using namespace kestrane::bench;

namespace {

// Rows of the detail view per page of the stock template, near enough to size a run.
constexpr int kRowsPerPage = 31;

// Drawing alone: every page unpacked and drawn over one canvas as the export does it.
Sample drawAlone(const TRMEMFPages& pages) {
    TRMPageRenderer renderer;
    QImage canvas(pagePixels(pages.page(0), 96.0), QImage::Format_RGB32);
    return measure([&] {
        for (int i = 0; i < pages.Count(); ++i)
            paintPageImage(canvas, renderer, pages, i, *TRMPreparedReport::unpackPage(pages, i));
    });
}

// Encoding alone: every page drawn as the export draws it, outside the timing; its encoding
// timed.
Sample encodeAlone(const TRMEMFPages& pages) {
    TRMPageRenderer renderer;
    const QSize size = pagePixels(pages.page(0), 96.0);
    Sample sum;
    for (int i = 0; i < pages.Count(); ++i) {
        const std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(pages, i);
        const QImage bitmap =
            toPixelFormat(renderPageImage(renderer, pages, i, *page, size), pf8bit);
        const Sample one = measure([&] { encodeJpeg(bitmap, JpegSettings{100, false, false}); });
        sum.wall += one.wall;
        sum.cpu += one.cpu;
    }
    return sum;
}

void benchmarkPages(int pages, const QString& keep, bool once) {
    QWidget form;
    form.setObjectName(QStringLiteral("FrmKestrane"));
    auto* cdsPrint = new MemTable(&form);
    cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
    cdsPrint->setFieldDefs(detailFields());
    cdsPrint->createDataSet();
    fillRows(*cdsPrint, pages * kRowsPerPage);
    auto* adapter = new TRMDBDataSet(&form);
    adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
    adapter->setDataSet(cdsPrint);
    auto* report = new TRMReport(&form);
    report->ShowProgress = false;
    report->LoadTemplateText(TRMQueryTemplates::templateText(QStringLiteral("明细")));
    TRMVariables::global().SetVariable(QStringLiteral("cxtj"), QStringLiteral("查询条件：全部"));
    TRMVariables::global().SetVariable(QStringLiteral("cxrq"), QStringLiteral("20250320"));
    if (!report->PreparePages()) {
        std::fprintf(stderr, "preparation made no pages\n");
        return;
    }
    const int count = report->EMFPages()->Count();

    const QString file = QDir(keep.isEmpty() ? QDir::tempPath() : keep)
                             .filePath(QStringLiteral("bench_pdf_%1.pdf").arg(count));
    TRMPDFExport filter;
    filter.ShowDialog = false;
    if (once) {
        report->ExportTo(&filter, file);
        bool ok = false;
        const Sample sample = measure([&] { ok = report->ExportTo(&filter, file); });
        drawAlone(*report->EMFPages());
        const Sample drawing = drawAlone(*report->EMFPages());
        std::printf("export %.4f s cpu %.4f s%s draw %.4f s cpu %.4f s\n", sample.wall, sample.cpu,
                    ok ? "" : " FAILED", drawing.wall, drawing.cpu);
        QFile::remove(file);
        return;
    }
    const long before = peakRssMiB();
    long after = -1;
    const Side exporting{"export", [&] {
                             bool ok = false;
                             const Sample sample =
                                 measure([&] { ok = report->ExportTo(&filter, file); });
                             if (!ok)
                                 qFatal("the export failed");
                             if (after < 0)
                                 after = peakRssMiB();
                             return sample;
                         }};
    const Side encoding{"encode", [&] { return encodeAlone(*report->EMFPages()); }};
    compare(std::to_string(count) + " pages: PDF export against JPEG encoding alone", exporting,
            encoding);
    std::printf("file %.1f MiB; peak RSS before the first export %ld MiB, after %ld MiB (growth "
                "%ld MiB)\n",
                QFileInfo(file).size() / 1048576.0, before, after, after - before);
    if (keep.isEmpty())
        QFile::remove(file);
    else
        std::printf("kept %s\n", qPrintable(file));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    QString keep;
    bool once = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--keep" && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (QByteArray(argv[i]) == "--once")
            once = true;
        else
            sizes.append(QByteArray(argv[i]).toInt());
    }
    if (sizes.isEmpty())
        sizes = {250, 1000};
    for (int pages : sizes)
        benchmarkPages(pages, keep, once);
    return 0;
}
