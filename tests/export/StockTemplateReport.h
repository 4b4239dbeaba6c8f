#pragma once
// A stock template prepared over receipt lines like the demo database's: three units, six
// departments and suppliers with Chinese names, a quote in a remark and amounts with cents.
// The export tests of outside readers start from it.
#include "data/MemTable.h"
#include "query/templates/TRMQueryTemplates.h"
#include "report/TRMReport.h"
#include "report/expressions/TRMVariables.h"
#include "report/model/TRMDBDataSet.h"

#include <QWidget>
#include <cmath>

namespace kestrane::testing {

// Every field any view's template reads, so one dataset serves all six.
inline QList<FieldDef> stockPrintFields() {
    QList<FieldDef> fields;
    for (const char* name :
         {"f_Hsdwh", "f_Hsdwmc", "f_Bmbm", "f_Bmmc", "f_gjlx", "f_Rzrq", "f_Djh", "f_Gysbm",
          "f_Csmc", "f_Spbm", "f_Spmc", "f_Fptjdh", "f_Gdrq", "f_Gdrbm", "f_Gdrmc", "f_Bz"})
        fields.append(FieldDef(QString::fromLatin1(name), QString(), FieldType::String, 50));
    fields.append(FieldDef(QStringLiteral("f_Dnxh"), QString(), FieldType::Integer));
    for (const char* name : {"f_Gjje", "f_Ygsl", "f_Ygws", "f_Ygje", "f_Fpje"})
        fields.append(FieldDef(QString::fromLatin1(name), QString(), FieldType::Float));
    return fields;
}

inline void fillStockRows(MemTable& table, int rows) {
    static const char16_t* const departments[] = {u"食品部", u"日化部", u"家电部",
                                                  u"服装部", u"生鲜部", u"烟酒部"};
    static const char16_t* const suppliers[] = {u"华联食品有限公司", u"顺达日用品批发部",
                                                u"金海电器贸易公司", u"新世纪服饰有限公司",
                                                u"绿源农产品合作社", u"名酒汇商贸公司"};
    static const char16_t* const items[] = {u"康师傅红烧牛肉面",  u"蓝月亮洗衣液2kg",
                                            u"美的电饭煲MB-FB40", u"纯棉男士短袖T恤",
                                            u"散装鲜鸡蛋",        u"五粮液52度500ml"};
    QStringList names;
    for (const FieldDef& f : stockPrintFields())
        names << f.name;
    for (int r = 0; r < rows; ++r) {
        const int d = r % 6, s = (r * 5) % 6;
        const double amount = (r * 3711 % 98000 + 150) / 100.0;
        QVariantMap row{
            {"f_Hsdwh", QStringLiteral("000%1").arg(r % 3 + 1)},
            {"f_Hsdwmc", QStringLiteral("第%1分店").arg(r % 3 + 1)},
            {"f_Bmbm", QStringLiteral("06%1").arg(d + 1, 2, 10, QLatin1Char('0'))},
            {"f_Bmmc", QString::fromUtf16(departments[d])},
            {"f_gjlx", QStringLiteral("购进")},
            {"f_Rzrq", QStringLiteral("202503%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0'))},
            {"f_Djh", QStringLiteral("YS%1").arg(100000 + r / 4)},
            {"f_Gysbm", QStringLiteral("G%1").arg(1000 + s * 37)},
            {"f_Csmc", QString::fromUtf16(suppliers[s])},
            {"f_Spbm", QStringLiteral("00%1").arg(6900000 + r)},
            {"f_Spmc", QString::fromUtf16(items[d])},
            {"f_Fptjdh", QStringLiteral("TJ%1").arg(r / 10)},
            {"f_Gdrq", QStringLiteral("20250320")},
            {"f_Gdrbm", QStringLiteral("01")},
            {"f_Gdrmc", QStringLiteral("张敏")},
            {"f_Bz", r % 7 == 0 ? QStringLiteral("含\"赠品\"") : QString()},
            {"f_Dnxh", r % 4 + 1},
            {"f_Gjje", amount},
            {"f_Ygsl", double(r % 240 + 1)},
            {"f_Ygws", std::round(amount / 1.13 * 100) / 100},
            {"f_Ygje", amount},
            {"f_Fpje", amount}};
        QVariantList values;
        for (const QString& name : names)
            values << row.value(name);
        table.appendRecord(values);
    }
}

// The template of `view` loaded into a report owned by `form` (named as the query screen, with
// the print dataset and its adapter) and prepared over `rows` lines; null when it fails.
inline report::TRMReport* prepareStockReport(QWidget& form, const QString& view, int rows) {
    form.setObjectName(QStringLiteral("FrmKestrane"));
    auto* cdsPrint = new MemTable(&form);
    cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
    cdsPrint->setFieldDefs(stockPrintFields());
    cdsPrint->createDataSet();
    fillStockRows(*cdsPrint, rows);
    auto* adapter = new report::TRMDBDataSet(&form);
    adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
    adapter->setDataSet(cdsPrint);
    auto* report = new report::TRMReport(&form);
    report->ShowProgress = false;
    if (!report->LoadTemplateText(report::TRMQueryTemplates::templateText(view)))
        return nullptr;
    report::TRMVariables::global().SetVariable(QStringLiteral("cxtj"),
                                               QStringLiteral("查询条件：全部"));
    report::TRMVariables::global().SetVariable(QStringLiteral("cxrq"), QStringLiteral("20250320"));
    return report->PreparePages() ? report : nullptr;
}

} // namespace kestrane::testing
