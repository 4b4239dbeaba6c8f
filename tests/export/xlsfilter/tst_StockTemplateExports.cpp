// The six stock templates prepared over receipt lines like the demo database's, exported to
// workbooks of both formats on one sheet and one sheet per page, to delimited text and to plain
// text, and read back by outside readers (stock_check.py: xlrd, openpyxl, zipfile, Python's csv
// module and LibreOffice, which must agree).
#include "export/StockTemplateReport.h"

#include "export/csv/TRMCSVExport.h"
#include "export/csv/TRMTextExport.h"
#include "export/xlsfilter/TRMXLSExport.h"
#include "export/xlsx/TRMXLSXExport.h"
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
        TRMXLSXExport xlsx;
        xlsx.ShowDialog = false;
        xlsx.ShowAfterExport = false;
        QVERIFY(report->ExportTo(&xlsx, base + "-single-x.xlsx"));
        xlsx.MultiSheet = true;
        QVERIFY(report->ExportTo(&xlsx, base + "-multi-x.xlsx"));
        TRMCSVExport csv;
        csv.ShowDialog = false;
        QVERIFY(report->ExportTo(&csv, base + ".csv"));
        TRMTextExport text;
        text.ShowDialog = false;
        QVERIFY(report->ExportTo(&text, base + ".txt"));

        QProcess check;
        check.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(STOCK_CHECK_SCRIPT), dir.filePath("office"), soffice,
                     base + ".csv", base + ".txt", base + "-single.xls", base + "-multi.xls",
                     base + "-single-x.xlsx", base + "-multi-x.xlsx"});
        QVERIFY(check.waitForFinished(850000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        const QJsonObject seen = QJsonDocument::fromJson(check.readAllStandardOutput()).object();

        // The plain text: a page each, between form feeds.
        QCOMPARE(seen.value("text").toObject().value("pages").toInt(), pages);
        // Both workbook formats hold the same sheets and cells.
        const QJsonArray books = seen.value("workbooks").toArray();
        for (int layout = 0; layout < 2; ++layout) {
            const QJsonArray older = books.at(layout).toArray();
            const QJsonArray newer = books.at(layout + 2).toArray();
            QCOMPARE(newer.size(), older.size());
            for (int i = 0; i < older.size(); ++i)
                for (const char* key : {"name", "cells", "merged", "texts"})
                    QCOMPARE(newer.at(i).toObject().value(key), older.at(i).toObject().value(key));
        }
        const QJsonArray single = books.at(0).toArray();
        const QJsonArray multi = books.at(1).toArray();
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
