// The six stock templates prepared over receipt lines like the demo database's, exported to
// HTML, Rich Text, a searchable PDF and delimited text, and read by outside readers
// (documents_check.py): Python's html.parser and tidy, LibreOffice, qpdf and poppler's tools.
// The texts every reader finds are the texts of the delimited-text export.
#include "export/StockTemplateReport.h"

#include "export/csv/TRMCSVExport.h"
#include "export/html/TRMHTMExport.h"
#include "export/pdf/TRMPDFExport.h"
#include "export/rtf/TRMRTFExport.h"
#include "report/model/TRMEMFPages.h"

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

class TestStockDocumentExports : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString soffice;

private Q_SLOTS:
    void initTestCase() {
        soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed; the outside check needs it");
        for (const char* tool : {"qpdf", "pdffonts", "pdftotext", "pdfinfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("office")));
        // Set KESTRANE_KEEP_EXPORTS to look at the files afterwards.
        if (!qEnvironmentVariableIsEmpty("KESTRANE_KEEP_EXPORTS")) {
            dir.setAutoRemove(false);
            qInfo("exports kept in %s", qPrintable(dir.path()));
        }
    }

    void outsideReadersFindThePrintedTexts_data() {
        QTest::addColumn<QString>("view");
        for (const QString& view : TRMQueryTemplates::viewNames())
            QTest::newRow(qPrintable(view)) << view;
    }
    void outsideReadersFindThePrintedTexts() {
        QFETCH(QString, view);
        QWidget form;
        TRMReport* report = testing::prepareStockReport(form, view, kRows);
        QVERIFY(report);
        const int pages = report->EMFPages()->Count();
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));

        const QString base =
            dir.filePath(QString::number(TRMQueryTemplates::viewNames().indexOf(view)));
        TRMCSVExport csv;
        csv.ShowDialog = false;
        QVERIFY(report->ExportTo(&csv, base + ".csv"));
        exporting::TRMHTMExport html;
        html.ShowDialog = false;
        QVERIFY(report->ExportTo(&html, base + ".htm"));
        exporting::TRMRTFExport rtf;
        rtf.ShowDialog = false;
        QVERIFY(report->ExportTo(&rtf, base + ".rtf"));
        exporting::TRMPDFExport pdf;
        pdf.ShowDialog = false;
        pdf.SearchableText = true;
        QVERIFY(report->ExportTo(&pdf, base + ".pdf"));

        QProcess check;
        check.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(DOCUMENTS_CHECK_SCRIPT), dir.filePath("office"), soffice,
                     base + ".csv", base + ".htm", base + ".rtf", base + ".pdf",
                     QString::number(pages)});
        QVERIFY(check.waitForFinished(850000));
        const QByteArray failure = check.readAllStandardError();
        QVERIFY2(check.exitCode() == 0, failure.constData());
        const QJsonObject seen = QJsonDocument::fromJson(check.readAllStandardOutput()).object();
        qInfo().noquote() << view << QJsonDocument(seen).toJson(QJsonDocument::Compact);
        QCOMPARE(seen.value("htmlPages").toInt(), pages);
        // The detail view prints a line per receipt line, each with several texts.
        if (view == u"明细")
            QVERIFY(seen.value("texts").toInt() > kRows * 3);
    }
};

QTEST_MAIN(TestStockDocumentExports)
#include "tst_StockDocumentExports.moc"
