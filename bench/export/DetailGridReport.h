/*
 * Builds the detail view's grid print for benchmarks. prepareDetailGridReport names the form,
 * creates the in-memory table cdsPrint with one field per kFields entry and fills it through
 * fillRows. It wraps that table in a TRMDBDataSet named RMDBDataSet1 and has buildGridTemplate lay
 * out the page before PreparePages runs. The template names both only by string: the band's
 * dataset is "RMDBDataSet1" and each memo's text is a [cdsPrint."field"] expression, so these
 * strings must match the object names set here. kFields fixes at once the table's fields, the
 * order of fillRows' values and the memos laid out left to right.
 */
#pragma once
// The plain grid print of the detail view as the benchmarks of exports build it: a landscape
// page whose master data band holds one framed memo per result field, as the grid report
// prints the result grid, over generated receipt lines.
#include "data/MemTable.h"
#include "report/TRMReport.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"

#include <QWidget>
#include <cmath>
#include <utility>

namespace kestrane::bench {

using namespace kestrane::report;

// Both the band and every memo take this height, so one row of memos fills the band.
constexpr int kRowHeight = 20;

// One column of the grid: the field name, its type (which also picks the memo's alignment) and its
// printed width.
struct Field {
    const char* name;
    FieldType type;
    int width; // pixels on the page
};

// The detail view's fields.
inline const Field kFields[] = {
    {"f_Hsdwh", FieldType::String, 40},  {"f_Hsdwmc", FieldType::String, 70},
    {"f_Bmbm", FieldType::String, 40},   {"f_Bmmc", FieldType::String, 60},
    {"f_gjlx", FieldType::String, 40},   {"f_Rzrq", FieldType::String, 60},
    {"f_Djh", FieldType::String, 60},    {"f_Dnxh", FieldType::Integer, 30},
    {"f_Gysbm", FieldType::String, 45},  {"f_Csmc", FieldType::String, 110},
    {"f_Spbm", FieldType::String, 70},   {"f_Spmc", FieldType::String, 110},
    {"f_Gjje", FieldType::Float, 60},    {"f_Ygsl", FieldType::Float, 40},
    {"f_Ygws", FieldType::Float, 60},    {"f_Ygje", FieldType::Float, 60},
    {"f_Fptjdh", FieldType::String, 50}, {"f_Gdrq", FieldType::String, 60},
    {"f_Gdrbm", FieldType::String, 30},  {"f_Gdrmc", FieldType::String, 40}};

// Appends one record per row, with values in kFields' order, 20 per record. Row r takes department
// and item r % 6 and supplier (r / 7) % 6, so the supplier changes every seven rows. f_Djh follows
// r / 4 and f_Dnxh is r % 4 + 1, so four consecutive lines share each document.
inline void fillRows(MemTable& table, int rows) {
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
        // The amount runs from 1.50 to 981.49: r = 1 gives (3711 + 150) / 100 = 38.61. Its f_Ygws
        // below is 38.61 / 1.13 rounded to cents, which gives 34.17.
        const double amount = (r * 3711 % 98000 + 150) / 100.0;
        // The day part is r % 28 + 1, zero-padded to two digits; f_Rzrq and f_Gdrq receive the
        // same text.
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
inline void buildGridTemplate(TRMReport& report) {
    TRMPage* page = report.addPage();
    page->Orientation = poLandscape;
    // Swaps the paper's width and height to go with the landscape orientation set just above.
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
    // Memos sit side by side from x = 38, each one starting where the previous one ended.
    int x = 38;
    for (const Field& f : kFields) {
        auto* memo = new TRMMemoView;
        memo->setObjectName(QStringLiteral("Data_") + QString::fromLatin1(f.name));
        memo->Left = x;
        memo->Top = 20;
        memo->Width = f.width;
        memo->Height = kRowHeight;
        // The memo's text is an expression naming the cdsPrint field; the same field name follows
        // Data_ in the memo's object name.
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

// The report, owned by `form` (named as the query screen, with the print dataset and its
// adapter), prepared over `rows` generated lines; exits when preparing makes no pages.
inline TRMReport* prepareDetailGridReport(QWidget& form, int rows) {
    form.setObjectName(QStringLiteral("FrmKestrane"));
    auto* cdsPrint = new MemTable(&form);
    cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
    QList<FieldDef> defs;
    for (const Field& f : kFields)
        defs.append(FieldDef(QString::fromLatin1(f.name), QString(), f.type,
                             f.type == FieldType::String ? 50 : 0));
    // The field definitions are set and the dataset created before fillRows appends any record.
    cdsPrint->setFieldDefs(defs);
    cdsPrint->createDataSet();
    fillRows(*cdsPrint, rows);
    // The table, adapter and report are all children of form, so they are deleted with it.
    auto* adapter = new TRMDBDataSet(&form);
    adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
    adapter->setDataSet(cdsPrint);
    auto* report = new TRMReport(&form);
    report->ShowProgress = false;
    buildGridTemplate(*report);
    // qFatal ends the process, so an empty report is never handed to a benchmark.
    if (!report->PreparePages())
        qFatal("preparation made no pages");
    return report;
}

} // namespace kestrane::bench
