// Writing 65 535 rows x 17 columns (Chinese text and amounts, thin borders, two fonts, every
// cell its own range) with our writer, and the same cells with python3-xlwt: each a whole
// process of its own, the two alternating, at least five times each. Printed: min / median /
// max of wall and processor seconds and of peak memory of each program, the ratio of the
// medians, and, from one more run of ours in this process, the model's memory per cell and
// the file's size.
//
// Usage: bench_xls [rows (default 65535)]
//        bench_xls rows --once file.xls     one run of ours: build the model, save it
#include "ChildProcess.h"
#include "export/xls/TqelExcelWriter.h"
#include "export/xls/TqelXLSWorkbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace kestrane::xls;
using namespace kestrane::bench;

namespace {

constexpr int kColumns = 17;
constexpr int kRowsPerSheet = 50000; // a sheet holds at most 65 536 rows

const QStringList kWords{QStringLiteral("食品"),     QStringLiteral("饮料"),
                         QStringLiteral("日用百货"), QStringLiteral("家电"),
                         QStringLiteral("服装鞋帽"), QStringLiteral("生鲜"),
                         QStringLiteral("粮油"),     QStringLiteral("文具")};

void appendNumber(QString& out, int value, int width = 0) {
    char digits[16];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    while (n < width)
        digits[n++] = '0';
    while (n)
        out.append(QLatin1Char(digits[--n]));
}

// The same rule as xlwt_baseline.py, written into one reused buffer as a producer filling a
// sheet would. Amounts and codes are texts, as the report export gives them; the writer
// stores them as numbers.
void cellText(int row, int column, QString& out) {
    out.resize(0); // keeps the buffer; clear() would give it back and allocate it again
    switch (column % 4) {
    case 0:
        out.append(kWords[(row + column) % kWords.size()]);
        appendNumber(out, row);
        out.append(u'号');
        return;
    case 1: {
        const int cents = (row * 37 + column * 11) % 1000000;
        appendNumber(out, cents / 100);
        out.append(u'.');
        appendNumber(out, cents % 100, 2);
        return;
    }
    case 2:
        appendNumber(out, row % 1000, 6);
        return;
    default:
        out.append(u"供应商 ");
        appendNumber(out, column);
        out.append(u" “");
        out.append(kWords[row % kWords.size()]);
        out.append(u'”');
        return;
    }
}

// The workbook a producer fills: every cell its own range, text or amount, two looks.
void buildWorkbook(TqelXLSWorkbook& wb, int rows) {
    // The two looks of the cells: 宋体 texts, bold right-aligned Arial numbers, thin frames.
    TqelXLSStyle textLook;
    textLook.font.name = QStringLiteral("宋体");
    textLook.font.charset = 134;
    for (int slot :
         {TqelXLSBorders::Left, TqelXLSBorders::Top, TqelXLSBorders::Right, TqelXLSBorders::Bottom})
        textLook.borders[slot] = {0, 1, 0};
    TqelXLSStyle numberLook = textLook;
    numberLook.font = TqelXLSFont();
    numberLook.font.style = TqelXLSFont::Bold;
    numberLook.horizontalAlignment = 3;
    TqelXLSWorksheet* sheet = nullptr;
    QString text;
    for (int r = 0; r < rows; ++r) {
        if (r % kRowsPerSheet == 0)
            sheet = &wb.AddSheet();
        const int sr = r % kRowsPerSheet;
        for (int c = 0; c < kColumns; ++c) {
            TqelXLSRange& range = sheet->AddRange(c, sr, c, sr);
            cellText(r, c, text);
            range.SetText(text);
            range.SetStyle(c % 4 == 1 || c % 4 == 2 ? numberLook : textLook);
        }
    }
}

int once(int rows, const QString& file) {
    TqelXLSWorkbook wb;
    buildWorkbook(wb, rows);
    TqelExcelWriter().Save(wb, file);
    return 0;
}

// One run of ours in this process: what the model holds per cell, and the file.
void modelFigures(int rows, const QString& file) {
    const long before = procStatusKiB("VmRSS:");
    TqelXLSWorkbook wb;
    buildWorkbook(wb, rows);
    const long model = procStatusKiB("VmRSS:") - before;
    TqelExcelWriter().Save(wb, file);
    const double cells = double(rows) * kColumns;
    std::printf("model: %ld kB resident for %.0f cells = %.1f bytes per cell; file %lld bytes; "
                "peak RSS %ld kB\n",
                model, cells, model * 1024.0 / cells,
                static_cast<long long>(QFileInfo(file).size()), procStatusKiB("VmHWM:"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 65535;
    if (argc > 3 && strcmp(argv[2], "--once") == 0)
        return once(rows, QString::fromLocal8Bit(argv[3]));
    QTemporaryDir tmp;
    const std::string ours = tmp.filePath(QStringLiteral("ours.xls")).toStdString();
    const std::string theirs = tmp.filePath(QStringLiteral("xlwt.xls")).toStdString();
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const std::string count = std::to_string(rows);
    std::vector<double> ourPeaks, theirPeaks;
    auto side = [](const std::vector<std::string>& argv, std::vector<double>& peaks) {
        return [argv, &peaks] {
            const ProcessRun run = runProcess(argv);
            if (!run.ok) {
                std::fprintf(stderr, "%s failed\n", argv[0].c_str());
                std::exit(1);
            }
            peaks.push_back(double(run.peakMiB));
            return run.time;
        };
    };
    const Comparison c = compare(
        count + " rows x 17 cells: whole process, ours against xlwt",
        {"ours", side({self, count, "--once", ours}, ourPeaks)},
        {"xlwt", side({"/usr/bin/python3", XLWT_BASELINE_SCRIPT, count, theirs}, theirPeaks)});
    const Spread ourPeak = Spread::of(ourPeaks), theirPeak = Spread::of(theirPeaks);
    std::printf("peak memory MiB: ours %.0f/%.0f/%.0f, xlwt %.0f/%.0f/%.0f (min/median/max), "
                "ratio of medians %.2f\n",
                ourPeak.min, ourPeak.median, ourPeak.max, theirPeak.min, theirPeak.median,
                theirPeak.max, ourPeak.median / theirPeak.median);
    std::printf("xlwt / ours, medians: wall %.1fx, cpu %.1fx; files: ours %lld bytes, xlwt %lld "
                "bytes\n",
                1 / c.wallRatio(), 1 / c.cpuRatio(),
                static_cast<long long>(QFileInfo(QString::fromStdString(ours)).size()),
                static_cast<long long>(QFileInfo(QString::fromStdString(theirs)).size()));
    modelFigures(rows, QString::fromStdString(ours));
    return 0;
}
