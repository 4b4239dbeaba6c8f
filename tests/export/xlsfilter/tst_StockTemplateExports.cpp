// The six stock templates prepared over receipt lines like the demo database's, exported to a
// workbook on one sheet, to one sheet per page and to delimited text, and read back by outside
// readers (stock_check.py: xlrd, Python's csv module and LibreOffice, which must agree).
#include "data/MemTable.h"
#include "export/csv/TRMCSVExport.h"
#include "export/xlsfilter/TRMXLSExport.h"
#include "query/templates/TRMQueryTemplates.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportDriver.h"
#include "report/expressions/TRMVariables.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMEMFPages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;

namespace {

constexpr int kRows = 150; // several pages in every view

// Every field any view's template reads, so one dataset serves all six.
QList<FieldDef> printFields() {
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

// Receipt lines of three units, six departments and suppliers, with Chinese names, a quote
// in a remark and amounts with cents.
void fillRows(MemTable& table) {
    static const char16_t* const departments[] = {u"食品部", u"日化部", u"家电部",
                                                  u"服装部", u"生鲜部", u"烟酒部"};
    static const char16_t* const suppliers[] = {u"华联食品有限公司", u"顺达日用品批发部",
                                                u"金海电器贸易公司", u"新世纪服饰有限公司",
                                                u"绿源农产品合作社", u"名酒汇商贸公司"};
    static const char16_t* const items[] = {u"康师傅红烧牛肉面",  u"蓝月亮洗衣液2kg",
                                            u"美的电饭煲MB-FB40", u"纯棉男士短袖T恤",
                                            u"散装鲜鸡蛋",        u"五粮液52度500ml"};
    const QStringList names = [&] {
        QStringList n;
        for (const FieldDef& f : printFields())
            n << f.name;
        return n;
    }();
    for (int r = 0; r < kRows; ++r) {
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

} // namespace

class TestStockTemplateExports : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString soffice;

private Q_SLOTS:
    void initTestCase() {
        soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed; the outside check needs it");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("office")));
        // Set KESTRANE_KEEP_EXPORTS to look at the files afterwards.
        if (!qEnvironmentVariableIsEmpty("KESTRANE_KEEP_EXPORTS")) {
            dir.setAutoRemove(false);
            qInfo("exports kept in %s", qPrintable(dir.path()));
        }
    }

    void outsideReadersAgree_data() {
        QTest::addColumn<QString>("view");
        for (const QString& view : TRMQueryTemplates::viewNames())
            QTest::newRow(qPrintable(view)) << view;
    }
    void outsideReadersAgree() {
        QFETCH(QString, view);
        QWidget form;
        form.setObjectName(QStringLiteral("FrmKestrane"));
        auto* cdsPrint = new MemTable(&form);
        cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
        cdsPrint->setFieldDefs(printFields());
        cdsPrint->createDataSet();
        fillRows(*cdsPrint);
        auto* adapter = new TRMDBDataSet(&form);
        adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
        adapter->setDataSet(cdsPrint);
        auto* report = new TRMReport(&form);
        report->ShowProgress = false;
        QVERIFY(report->LoadTemplateText(TRMQueryTemplates::templateText(view)));
        TRMVariables::global().SetVariable(QStringLiteral("cxtj"),
                                           QStringLiteral("查询条件：全部"));
        TRMVariables::global().SetVariable(QStringLiteral("cxrq"), QStringLiteral("20250320"));
        QVERIFY(report->PreparePages());
        const int pages = report->EMFPages()->Count();
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));

        const QString base =
            dir.filePath(QString::number(TRMQueryTemplates::viewNames().indexOf(view)));
        TRMXLSExport xls;
        xls.ShowDialog = false;
        xls.ShowAfterExport = false;
        QVERIFY(report->ExportTo(&xls, base + "-single.xls"));
        xls.MultiSheet = true;
        QVERIFY(report->ExportTo(&xls, base + "-multi.xls"));
        TRMCSVExport csv;
        csv.ShowDialog = false;
        QVERIFY(report->ExportTo(&csv, base + ".csv"));

        QProcess check;
        check.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(STOCK_CHECK_SCRIPT), dir.filePath("office"), soffice,
                     base + ".csv", base + "-single.xls", base + "-multi.xls"});
        QVERIFY(check.waitForFinished(850000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        const QJsonObject seen = QJsonDocument::fromJson(check.readAllStandardOutput()).object();

        const QJsonArray single = seen.value("workbooks").toArray().at(0).toArray();
        const QJsonArray multi = seen.value("workbooks").toArray().at(1).toArray();
        QCOMPARE(single.size(), 1);
        QCOMPARE(multi.size(), pages);
        QCOMPARE(multi.last().toObject().value("name").toString(),
                 QStringLiteral("Sheet%1").arg(pages));
        // The same cells, whichever way the pages were laid out.
        int multiCells = 0, multiMerged = 0;
        for (const QJsonValue& sheet : multi) {
            multiCells += sheet.toObject().value("cells").toInt();
            multiMerged += sheet.toObject().value("merged").toInt();
        }
        QCOMPARE(single.at(0).toObject().value("cells").toInt(), multiCells);
        // The title spans the columns below it: merged areas, the same on either layout.
        QVERIFY(multiMerged >= pages);
        QCOMPARE(single.at(0).toObject().value("merged").toInt(), multiMerged);
        // What the report printed is in all three files: the title's condition text and a
        // supplier's name (every view but 部门汇总 and 商品汇总 shows suppliers).
        const QJsonArray csvTexts = seen.value("csv").toObject().value("texts").toArray();
        const QJsonArray xlsTexts = single.at(0).toObject().value("texts").toArray();
        for (const QJsonArray& texts : {csvTexts, xlsTexts}) {
            QVERIFY(texts.contains(QStringLiteral("查询条件：全部")));
            if (view != u"部门汇总" && view != u"商品汇总")
                QVERIFY(texts.contains(QStringLiteral("华联食品有限公司")));
        }
        // The detail view prints a line per receipt line.
        if (view == u"明细")
            QVERIFY(seen.value("csv").toObject().value("rows").toInt() > kRows);
    }
};

QTEST_MAIN(TestStockTemplateExports)
#include "tst_StockTemplateExports.moc"
