// The six stock templates prepared over receipt lines like the demo database's, exported to a
// workbook on one sheet, to one sheet per page and to delimited text, and read back by outside
// readers (stock_check.py: xlrd, Python's csv module and LibreOffice, which must agree).
#include "export/StockTemplateReport.h"

#include "export/csv/TRMCSVExport.h"
#include "export/xlsfilter/TRMXLSExport.h"
#include "report/export/TRMExportDriver.h"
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
        TRMReport* report = testing::prepareStockReport(form, view, kRows);
        QVERIFY(report);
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
