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
constexpr int kRowHeight = 20;

struct Field {
    const char* name;
    FieldType type;
    int width; // pixels on the page
};

// The detail view's fields.
const Field kFields[] = {{"f_Hsdwh", FieldType::String, 40},  {"f_Hsdwmc", FieldType::String, 70},
                         {"f_Bmbm", FieldType::String, 40},   {"f_Bmmc", FieldType::String, 60},
                         {"f_gjlx", FieldType::String, 40},   {"f_Rzrq", FieldType::String, 60},
                         {"f_Djh", FieldType::String, 60},    {"f_Dnxh", FieldType::Integer, 30},
                         {"f_Gysbm", FieldType::String, 45},  {"f_Csmc", FieldType::String, 110},
                         {"f_Spbm", FieldType::String, 70},   {"f_Spmc", FieldType::String, 110},
                         {"f_Gjje", FieldType::Float, 60},    {"f_Ygsl", FieldType::Float, 40},
                         {"f_Ygws", FieldType::Float, 60},    {"f_Ygje", FieldType::Float, 60},
                         {"f_Fptjdh", FieldType::String, 50}, {"f_Gdrq", FieldType::String, 60},
                         {"f_Gdrbm", FieldType::String, 30},  {"f_Gdrmc", FieldType::String, 40}};

void fillRows(MemTable& table, int rows) {
    static const char16_t* const departments[] = {u"食品部", u"日化部", u"家电部",
                                                  u"服装部", u"生鲜部", u"烟酒部"};
    static const char16_t* const suppliers[] = {u"华联食品有限公司", u"顺达日用品批发部",
                                                u"金海电器贸易公司", u"新世纪服饰有限公司",
                                                u"绿源农产品合作社", u"名酒汇商贸公司"};
    static const char16_t* const items[] = {u"康师傅红烧牛肉面",  u"蓝月亮洗衣液2kg",
                                            u"美的电饭煲MB-FB40", u"纯棉男士短袖T恤",
                                            u"散装鲜鸡蛋",        u"五粮液52度500ml"};
    for (int r = 0; r < rows; ++r) {
        const int d = r % 6, s = (r / 7) % 6;
        const double amount = (r * 3711 % 98000 + 150) / 100.0;
        const QString date = QStringLiteral("202503%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0'));
        table.appendRecord({QStringLiteral("000%1").arg(r % 3 + 1),
                            QStringLiteral("东城分店"),
                            QStringLiteral("06%1").arg(d + 1, 2, 10, QLatin1Char('0')),
                            QString::fromUtf16(departments[d]),
                            QStringLiteral("购进"),
                            date,
                            QStringLiteral("YS%1").arg(100000 + r / 4),
                            r % 4 + 1,
                            QStringLiteral("G%1").arg(1000 + s * 37),
                            QString::fromUtf16(suppliers[s]),
                            QStringLiteral("69%1").arg(10000000 + r),
                            QString::fromUtf16(items[d]),
                            amount,
                            double(r % 240 + 1),
                            std::round(amount / 1.13 * 100) / 100,
                            amount,
                            QStringLiteral("TJ%1").arg(r / 40),
                            date,
                            QStringLiteral("01"),
                            QStringLiteral("张敏")});
    }
}

// A landscape page with one data band: a framed memo per field, bound to it.
void buildGridTemplate(TRMReport& report) {
    TRMPage* page = report.addPage();
    page->Orientation = poLandscape;
    std::swap(page->PaperWidth, page->PaperHeight);
    page->LeftMargin = page->RightMargin = 10000;
    page->TopMargin = page->BottomMargin = 15000;
    auto* band = new TRMBandView;
    band->setObjectName(QStringLiteral("MasterData1"));
    band->setBandType(btMasterData);
    band->Top = 20;
    band->Height = kRowHeight;
    band->Width = 1100;
    page->addView(band);
    band->setDataSet(QStringLiteral("RMDBDataSet1"));
    int x = 38;
    for (const Field& f : kFields) {
        auto* memo = new TRMMemoView;
        memo->setObjectName(QStringLiteral("Data_") + QString::fromLatin1(f.name));
        memo->Left = x;
        memo->Top = 20;
        memo->Width = f.width;
        memo->Height = kRowHeight;
        memo->Memo = {QStringLiteral("[cdsPrint.\"") + QString::fromLatin1(f.name) + "\"]"};
        memo->Font.Name = QStringLiteral("宋体");
        memo->Font.Size = 9;
        memo->Layout = 1;
        memo->Alignment = f.type == FieldType::String ? 0 : 1;
        memo->setFrameTyp(15);
        page->addView(memo);
        x += f.width;
    }
}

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
    form.setObjectName(QStringLiteral("FrmKestrane"));
    auto* cdsPrint = new MemTable(&form);
    cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
    QList<FieldDef> defs;
    for (const Field& f : kFields)
        defs.append(FieldDef(QString::fromLatin1(f.name), QString(), f.type,
                             f.type == FieldType::String ? 50 : 0));
    cdsPrint->setFieldDefs(defs);
    cdsPrint->createDataSet();
    fillRows(*cdsPrint, rows);
    auto* adapter = new TRMDBDataSet(&form);
    adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
    adapter->setDataSet(cdsPrint);
    auto* report = new TRMReport(&form);
    report->ShowProgress = false;
    buildGridTemplate(*report);
    if (!report->PreparePages())
        qFatal("preparation made no pages");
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
