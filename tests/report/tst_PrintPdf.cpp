// A real print: prepared pages through QPrinter into a PDF file, checked with poppler's
// pdfinfo and pdftotext (page count, page sizes, texts and where they stand).
#include "FakePrinters.h"
#include "PreparedPages.h"

#include "report/TRMReport.h"
#include "report/print/TRMPrinterPageSink.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Page    3 size: 595.276 x 841.89 pts (A4)" lines of pdfinfo, as "595x842".
QStringList pageSizes(const QString& pdf, int pages) {
    const QString info =
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QString::number(pages), pdf});
    static const QRegularExpression size(
        QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
    QStringList out;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        out << QStringLiteral("%1x%2")
                   .arg(qRound(m.captured(1).toDouble()))
                   .arg(qRound(m.captured(2).toDouble()));
    }
    return out;
}

QString pageText(const QString& pdf, int page) {
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), pdf, QStringLiteral("-")})
        .simplified();
}

// The top-left corner, in points, of the first word "Page" on page 1.
QPointF wordCorner(const QString& pdf) {
    const QString html = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                              QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>Page</word>)re"));
    const auto m = word.match(html);
    return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble())
                        : QPointF(-1, -1);
}

} // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    testing::FakePrinterSystem printers;
    std::unique_ptr<ScopedPrinterSystem> installed;
    ui::ScriptedModalRunner runner;
    std::unique_ptr<ui::ScopedModalRunner> modal;
    QString pdf;

    // Three pages: A4 upright, A4 across, A5 upright.
    static void threePapers(TRMReport& report) {
        const QList<QPair<int, int>> papers{{210000, 297000}, {297000, 210000}, {148000, 210000}};
        for (int n = 1; n <= 3; ++n)
            testing::addPreparedPage(
                report,
                [n](TRMPage& page) {
                    testing::preparedMemo(page, QStringLiteral("Memo1"),
                                          QStringLiteral("Page %1 第%1页").arg(n),
                                          QRect(96, 96, 400, 40));
                },
                papers[n - 1].first, papers[n - 1].second);
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");
    }

    void init() {
        pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentTestFunction()));
        printers = {};
        printers.printers = {QStringLiteral("PDF")};
        printers.defaultName = QStringLiteral("PDF");
        printers.sinkFactory = [this](const QString&) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return std::make_unique<TRMPrinterPageSink>(std::move(printer));
        };
        installed = std::make_unique<ScopedPrinterSystem>(printers);
        runner.clear();
        modal = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    void cleanup() {
        modal.reset();
        installed.reset();
    }

    // Each sheet takes its page's paper and orientation; copies collated repeat the selection.
    void pagesSizesAndTexts() {
        TRMReport report;
        report.ReportInfo[0] = QStringLiteral("月报");
        threePapers(report);
        QVERIFY(report.PrintPages(QString(), 2, true));
        QVERIFY(runner.messages().isEmpty());
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+月报\\n"))),
                 qPrintable(info));
        QCOMPARE(pageSizes(pdf, 6),
                 (QStringList{"595x842", "842x595", "420x595", "595x842", "842x595", "420x595"}));
        for (int sheet = 1; sheet <= 6; ++sheet) {
            const int page = (sheet - 1) % 3 + 1;
            QCOMPARE(pageText(pdf, sheet), QStringLiteral("Page %1 第%1页").arg(page));
        }
    }

    // Without collate each page is printed twice in turn; odd pages only.
    void uncollatedOddPages() {
        TRMReport report;
        threePapers(report);
        QVERIFY(report.PrintPages(QStringLiteral("1-3"), 2, false, oeOdd));
        QCOMPARE(pageSizes(pdf, 4), (QStringList{"595x842", "595x842", "420x595", "420x595"}));
        QCOMPARE(pageText(pdf, 2), QStringLiteral("Page 1 第1页"));
        QCOMPARE(pageText(pdf, 3), QStringLiteral("Page 3 第3页"));
    }

    // The memo stands an inch from the paper's corner, moved by the print offsets.
    void positionAndOffsets() {
        TRMReport report;
        threePapers(report);
        QVERIFY(report.PrintPages(QStringLiteral("1"), 1, true));
        const QPointF plain = wordCorner(pdf);
        // The word's box starts at the memo's gap on the left; upwards it takes in the font's
        // whole ascent, which may rise a little above the memo's top.
        QVERIFY2(plain.x() >= 72 && plain.x() < 76 && plain.y() >= 66 && plain.y() < 80,
                 qPrintable(QStringLiteral("%1,%2").arg(plain.x()).arg(plain.y())));
        report.PrintOffsetLeft = 10000; // 10 mm
        report.PrintOffsetTop = -5000;  // 5 mm up
        QVERIFY(report.PrintPages(QStringLiteral("1"), 1, true));
        const QPointF moved = wordCorner(pdf);
        QVERIFY(qAbs(moved.x() - plain.x() - 28.35) < 0.5);
        QVERIFY(qAbs(moved.y() - plain.y() + 14.17) < 0.5);
    }

    // A PDF file that cannot be made: the error names it.
    void unwritableOutput() {
        TRMReport report;
        threePapers(report);
        pdf = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
        QVERIFY(!report.PrintPages(QString(), 1, true));
        QCOMPARE(runner.messages().size(), 1);
        QCOMPARE(runner.messages()[0].caption, QStringLiteral("错误"));
        QVERIFY2(runner.messages()[0].text.contains(pdf), qPrintable(runner.messages()[0].text));
    }
};

QTEST_MAIN(TestPrintPdf)
#include "tst_PrintPdf.moc"
