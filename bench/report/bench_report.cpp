// Expanding a memo line with three field references and display formats over a million
// records, next to the plain cost of reading the same three fields and converting them with
// QString::number in the same run, the two alternating. The ratio of the medians is what the
// engine adds per record.
//
//   build-bench/bench/report/bench_report [records (default 1000000)]
#include "PairedRuns.h"
#include "data/MemTable.h"
#include "report/TRMReport.h"
#include "report/expressions/DisplayFormat.h"
#include "report/model/TRMDBDataSet.h"

#include <QCoreApplication>
#include <QObject>
#include <cstdio>

using namespace kestrane;
using namespace kestrane::report;

namespace {

struct Fixture {
    QObject form;
    MemTable* cdsPrint;
    TRMDBDataSet* adapter;
    TRMReport* report;
    explicit Fixture(int records) {
        form.setObjectName(QStringLiteral("FrmKestrane"));
        cdsPrint = new MemTable(&form);
        cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
        cdsPrint->setFieldDefs({FieldDef{QStringLiteral("f_Djh"), QString(), FieldType::String, 10},
                                FieldDef{QStringLiteral("f_Gjje"), QString(), FieldType::Float},
                                FieldDef{QStringLiteral("f_Ygsl"), QString(), FieldType::Float}});
        cdsPrint->createDataSet();
        for (int i = 0; i < records; ++i)
            cdsPrint->appendRecord({QStringLiteral("D%1").arg(i, 8, 10, QLatin1Char('0')),
                                    (i % 100000) * 1.25 + 0.005, double(i % 977) / 4.0});
        adapter = new TRMDBDataSet(&form);
        adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
        adapter->setDataSet(cdsPrint);
        report = new TRMReport(&form);
    }
};

const QString kLine =
    QStringLiteral("单据:[cdsPrint.\"f_Djh\"] 金额:[cdsPrint.\"f_Gjje\" #N####0.00] "
                   "数量:[cdsPrint.\"f_Ygsl\" #N#,##0.00]");

// Every record's line expanded; answers the number of characters made.
qint64 expandLines(Fixture& f) {
    TRMEvaluator& ev = f.report->evaluator();
    const uint32_t word = DisplayFormat::defaultWord();
    qint64 chars = 0;
    f.adapter->Init();
    for (f.adapter->First(); !f.adapter->Eof(); f.adapter->Next())
        chars += ev.expandLine(kLine, word, QString(), true).size();
    f.adapter->Exit();
    return chars;
}

// The three fields of every record read and converted by hand.
qint64 readFields(Fixture& f) {
    MemTable& ds = *f.cdsPrint;
    qint64 chars = 0;
    f.adapter->Init();
    for (f.adapter->First(); !f.adapter->Eof(); f.adapter->Next()) {
        const int row = ds.recNo();
        const QString a = ds.value(row, 0).toString();
        const QString b = QString::number(ds.value(row, 1).toDouble(), 'f', 2);
        const QString c = QString::number(ds.value(row, 2).toDouble(), 'f', 2);
        chars += a.size() + b.size() + c.size();
    }
    f.adapter->Exit();
    return chars;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    Fixture fixture(records);
    qint64 expanded = 0, read = 0;
    bench::compare(
        std::to_string(records) + " records: memo line with three formatted fields",
        {"expand line", [&] { return bench::measure([&] { expanded = expandLines(fixture); }); }},
        {"read + QString::number",
         [&] { return bench::measure([&] { read = readFields(fixture); }); }});
    std::printf("characters: expanded %lld, read %lld\n", expanded, read);
    return 0;
}
