// The filter dialog's "部分不等于" condition over a large result, against a plain "部分等于"
// filter on the same rows, in the same run.
//
// Run (one command, from the repository root):
//   cmake -S . -B build-bench -G Ninja -DKESTRANE_BENCH=ON && cmake --build build-bench
//   --target bench_filter_exclusion && build-bench/bench/data/bench_filter_exclusion
// Optional arguments: row count (default 500000), distinct supplier names (default 40000),
// runs (default 7, at least 5).
//
// The result has a supplier name column f_Csmc drawn from the given number of names, one name
// in four containing "食品", so that with the default sizes 10 000 distinct names match. Two
// filters are timed on a recordset-backed dataset:
//   baseline   "部分等于 食品": the composed filter "( f_Csmc LIKE '%食品%' )" applied;
//   exclusion  "部分不等于 食品", the steps the grid's filter dialog takes: the pattern applied
//              as a filter, the distinct names of the rows it lets through collected, and the
//              composed filter "( f_Csmc<>'temp@temp@temp' )" followed by
//              " and (f_Csmc NOT IN (...))" applied.
// The two run alternately; min / median / max of each and the ratio of the medians are printed.
#include "PairedRuns.h"
#include "data/DistinctTexts.h"
#include "data/FilterExpression.h"
#include "data/Recordset.h"
#include "data/RecordsetDataset.h"

#include <QString>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace kestrane;

namespace {

struct Result {
    std::shared_ptr<Recordset> recordset;
    int rowsWithoutPattern = 0; // rows the exclusion must leave
    int rowsWithPattern = 0;    // rows the baseline must leave
};

QString supplierName(int i) {
    static const QString places[] = {"北京", "上海", "广州", "杭州", "成都", "武汉", "南京"};
    static const QString goods[] = {"食品", "饮料", "日用品", "文具"};
    return places[i % 7] + goods[i % 4] + QStringLiteral("有限公司%1").arg(i);
}

Result generate(int rows, int names) {
    Result out;
    Table t({{"f_Djh", "", FieldType::String, 12},
             {"f_Csmc", "", FieldType::String, 50},
             {"f_Gjje", "", FieldType::Float}});
    t.reserve(rows);
    std::mt19937_64 rng(20050131);
    for (int r = 0; r < rows; ++r) {
        const int name = int(rng() % uint64_t(names));
        const qsizetype row = t.appendRow();
        t.setText(row, 0, QStringLiteral("PO%1").arg(r / 8, 8, 10, QLatin1Char('0')));
        t.setText(row, 1, supplierName(name));
        t.setFloat(row, 2, double(int64_t(rng() % 2000000)) / 100.0);
        (name % 4 == 0 ? out.rowsWithPattern : out.rowsWithoutPattern) += 1;
    }
    out.recordset = std::make_shared<Recordset>(std::move(t));
    return out;
}

void applyFilter(Dataset& ds, const QString& text) {
    ds.setFiltered(false);
    ds.setFilterText(text);
    ds.setFiltered(true);
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::stoi(argv[1]) : 500000;
    const int names = argc > 2 ? std::stoi(argv[2]) : 40000;
    const int runs = std::max(5, argc > 3 ? std::stoi(argv[3]) : 7);
    const Result data = generate(rows, names);
    RecordsetDataset ds;
    ds.setRecordset(data.recordset);

    int baselineCount = 0;
    int excludedNames = 0, exclusionCount = 0;
    const bench::Side baseline{"baseline: LIKE '%食品%'", [&] {
                                   return bench::measure([&] {
                                       applyFilter(ds, QStringLiteral("( f_Csmc LIKE '%食品%' )"));
                                       baselineCount = ds.recordCount();
                                   });
                               }};
    const bench::Side exclusion{
        "exclusion: NOT LIKE as NOT IN list", [&] {
            return bench::measure([&] {
                applyFilter(ds, QStringLiteral("f_Csmc LIKE '%食品%'"));
                const QStringList values = distinctFieldTexts(ds, u"f_Csmc");
                excludedNames = int(values.size());
                applyFilter(ds, QStringLiteral("( f_Csmc<>'temp@temp@temp' ) and (") +
                                    FilterExpression::notInText(QStringLiteral("f_Csmc"), values) +
                                    u')');
                exclusionCount = ds.recordCount();
            });
        }};
    std::printf("%d rows, %d distinct names\n", rows, names);
    bench::compare("部分不等于 against 部分等于", exclusion, baseline, runs);
    check(baselineCount == data.rowsWithPattern, "baseline row count");
    check(exclusionCount == data.rowsWithoutPattern, "exclusion row count");
    std::printf("%d names excluded; rows left: exclusion %d, baseline %d\n", excludedNames,
                exclusionCount, baselineCount);
    return 0;
}
