// The page exports of the six stock templates as outside readers see them: qpdf and poppler
// read the PDF (pages, paper, pictures drawn by pdftocairo), ImageMagick and Qt read the JPEG and bitmap files,
// and LibreOffice draws the enhanced and the classic metafile of the first page. Every picture
// is compared with our own picture of the page. Set KESTRANE_KEEP_EXPORTS to keep the files.
#include "export/PagePictures.h"
#include "export/StockTemplateReport.h"

#include "export/graphic/TRMBMPExport.h"
#include "export/graphic/TRMEMFExport.h"
#include "export/graphic/TRMJPEGExport.h"
#include "export/graphic/TRMWMFExport.h"
#include "export/pdf/TRMPDFExport.h"
#include "report/model/TRMEMFPages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;
using namespace kestrane::exporting;
using namespace kestrane::testing;

namespace {

constexpr int kRows = 60;

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments, const QString& home = {}) {
    QProcess p;
    if (!home.isEmpty()) { // LibreOffice keeps a profile of its own there
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        p.setProcessEnvironment(env);
    }
    p.start(program, arguments);
    if (!p.waitForFinished(800000))
        return {-1, program + QStringLiteral(" did not finish")};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput() +
                                                 p.readAllStandardError())};
}

// The file of page `index` of a page-image export: the chosen file, then numbered files.
QString pageFile(const QString& base, const QString& extension, int index) {
    if (index == 0)
        return base + extension;
    return base + QStringLiteral("%1").arg(index + 1, 4, 10, QLatin1Char('0')) + extension;
}

// "Page size:      841.5 x 595.5 pts" as a size.
QSizeF pdfinfoPageSize(const QString& info) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace

class TestStockPageExports : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString soffice;

    bool hasTools(std::initializer_list<const char*> tools) {
        for (const char* tool : tools)
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return false;
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        if (!hasTools({"qpdf", "pdfinfo", "pdftocairo", "identify"}))
            QSKIP("qpdf, poppler-utils and ImageMagick are needed for the outside check");
        soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty() ||
            !QFile::exists(QStringLiteral("/usr/lib/libreoffice/program/libsdlo.so")))
            QSKIP("LibreOffice Draw is not installed; the metafile check needs it");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("office")));
        if (!qEnvironmentVariableIsEmpty("KESTRANE_KEEP_EXPORTS")) {
            dir.setAutoRemove(false);
            qInfo("exports kept in %s", qPrintable(dir.path()));
        }
    }

    void views_data() {
        QTest::addColumn<QString>("view");
        for (const QString& view : TRMQueryTemplates::viewNames())
            QTest::newRow(qPrintable(view)) << view;
    }

    // qpdf finds nothing wrong, pdfinfo counts the pages and gives the first page's paper,
    // and poppler draws every page as our renderer does (up to the loss of JPEG).
    void pdfAsPopplerReadsIt_data() { views_data(); }
    void pdfAsPopplerReadsIt() {
        QFETCH(QString, view);
        QWidget form;
        TRMReport* report = testing::prepareStockReport(form, view, kRows);
        QVERIFY(report);
        const int pages = report->EMFPages()->Count();
        const QString base = fileBase(view);
        TRMPDFExport pdf; // the screen's settings: 8 bits, JPEG
        pdf.ShowDialog = false;
        QVERIFY(report->ExportTo(&pdf, base + ".pdf"));

        const Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), base + ".pdf"});
        QVERIFY2(check.exitCode == 0 && !check.output.contains(QStringLiteral("WARNING")),
                 qPrintable(check.output));
        const Run info = run(QStringLiteral("pdfinfo"), {base + ".pdf"});
        QVERIFY2(info.output.contains(
                     QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))),
                 qPrintable(info.output));
        const QImage first = pagePicture(*report, 0);
        const QSizeF paper = pdfinfoPageSize(info.output);
        QVERIFY2(std::abs(paper.width() - first.width() * 0.75) < 0.01 &&
                     std::abs(paper.height() - first.height() * 0.75) < 0.01,
                 qPrintable(info.output));

        // Poppler's cairo drawing puts the page picture pixel on pixel; its own rasteriser
        // resamples a page-sized picture and drifts a pixel by the foot of the page.
        const Run draw =
            run(QStringLiteral("pdftocairo"), {QStringLiteral("-r"), QStringLiteral("96"),
                                               QStringLiteral("-png"), base + ".pdf",
                                               base + "-poppler"});
        QCOMPARE(draw.exitCode, 0);
        double largest = 0;
        for (int i = 0; i < pages; ++i) {
            const QImage theirs(QStringLiteral("%1-poppler-%2.png")
                                    .arg(base)
                                    .arg(i + 1, QString::number(pages).size(), 10,
                                         QLatin1Char('0')));
            QCOMPARE(theirs.size(), first.size());
            const double difference = meanDifference(theirs, pagePicture(*report, i));
            QVERIFY2(difference < 0.5, qPrintable(QStringLiteral("page %1: %2")
                                                      .arg(i + 1)
                                                      .arg(difference)));
            largest = std::max(largest, difference);
        }
        qInfo("%s: %d pages, largest mean difference %.3f of 255", qPrintable(view), pages,
              largest);
    }

    // One file a page, of the page's size and depth as ImageMagick reads it; the bitmap holds
    // our page picture exactly, the JPEG up to its loss.
    void picturesAsImageMagickReadsThem_data() { views_data(); }
    void picturesAsImageMagickReadsThem() {
        QFETCH(QString, view);
        QWidget form;
        TRMReport* report = testing::prepareStockReport(form, view, kRows);
        QVERIFY(report);
        const int pages = report->EMFPages()->Count();
        const QString base = fileBase(view);
        TRMJPEGExport jpeg;
        jpeg.ShowDialog = false;
        QVERIFY(report->ExportTo(&jpeg, base + ".jpg"));
        TRMBMPExport bmp;
        bmp.ShowDialog = false;
        QVERIFY(report->ExportTo(&bmp, base + ".bmp"));

        QVERIFY(!QFile::exists(pageFile(base, QStringLiteral(".jpg"), pages)));
        for (int i = 0; i < pages; ++i) {
            const QImage ours = pagePicture(*report, i).convertToFormat(QImage::Format_RGB32);
            const QString size = QStringLiteral("%1 %2").arg(ours.width()).arg(ours.height());
            const QString jpg = pageFile(base, QStringLiteral(".jpg"), i);
            const QString bitmap = pageFile(base, QStringLiteral(".bmp"), i);
            QCOMPARE(run(QStringLiteral("identify"), {QStringLiteral("-format"),
                                                      QStringLiteral("%m %w %h %z %[interlace]"),
                                                      jpg})
                         .output,
                     QStringLiteral("JPEG %1 8 JPEG").arg(size));
            QCOMPARE(run(QStringLiteral("identify"),
                         {QStringLiteral("-format"), QStringLiteral("%m %w %h %z"), bitmap})
                         .output,
                     QStringLiteral("BMP3 %1 8").arg(size));
            const double difference = meanDifference(QImage(jpg), ours);
            QVERIFY2(difference < 1.5, qPrintable(QString::number(difference)));
            QVERIFY(QImage(bitmap).convertToFormat(QImage::Format_RGB32) == ours);
        }
    }

    // The first page, drawn by LibreOffice from our enhanced and classic metafiles and by our
    // own renderer: scaled onto each other by the boxes of their ink, the ink keeps its
    // proportions and nearly every dark pixel of either has one of the other close by.
    void metafilesAsLibreOfficeDrawsThem_data() { views_data(); }
    void metafilesAsLibreOfficeDrawsThem() {
        QFETCH(QString, view);
        QWidget form;
        TRMReport* report = testing::prepareStockReport(form, view, kRows);
        QVERIFY(report);
        const QString base = fileBase(view);
        TRMEMFExport emf;
        emf.ShowDialog = false;
        QVERIFY(report->ExportTo(&emf, base + "-emf.emf"));
        TRMWMFExport wmf;
        wmf.ShowDialog = false;
        QVERIFY(report->ExportTo(&wmf, base + "-wmf.wmf"));

        // Twice 96 dpi on LibreOffice's A4 page: the text keeps its strokes even when a
        // landscape page is scaled down to fit.
        const QString filter = QStringLiteral(
            "png:draw_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"1588\"},"
            "\"PixelHeight\":{\"type\":\"long\",\"value\":\"2246\"}}");
        const Run convert =
            run(soffice,
                {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                 QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), dir.path(),
                 base + "-emf.emf", base + "-wmf.wmf"},
                dir.filePath(QStringLiteral("office")));

        const QImage ours = pagePicture(*report, 0);
        const QRect ourBox = inkBox(ours);
        QVERIFY(!ourBox.isEmpty());
        const InkMask mine = darkMask(ours.copy(ourBox));
        for (const QString& kind : {QStringLiteral("emf"), QStringLiteral("wmf")}) {
            const QImage drawn(base + QLatin1Char('-') + kind + QStringLiteral(".png"));
            QVERIFY2(!drawn.isNull(), qPrintable(convert.output));
            const QRect theirBox = inkBox(drawn);
            QVERIFY(!theirBox.isEmpty());
            const double ourShape = double(ourBox.width()) / ourBox.height();
            const double theirShape = double(theirBox.width()) / theirBox.height();
            QVERIFY2(std::abs(theirShape / ourShape - 1) < 0.03,
                     qPrintable(QStringLiteral("%1: ink %2 × %3, ours %4 × %5")
                                    .arg(kind)
                                    .arg(theirBox.width())
                                    .arg(theirBox.height())
                                    .arg(ourBox.width())
                                    .arg(ourBox.height())));
            const QImage theirs = drawn.copy(theirBox).scaled(
                ourBox.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const InkMask other = darkMask(theirs);
            const double oursFound = matchedShare(mine, other);
            const double theirsFound = matchedShare(other, mine);
            qInfo("%s %s: %.3f of our ink in theirs, %.3f of theirs in ours",
                  qPrintable(view), qPrintable(kind), oursFound, theirsFound);
            QVERIFY2(oursFound > 0.8 && theirsFound > 0.8,
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(kind).arg(oursFound).arg(
                         theirsFound)));
        }
    }

private:
    QString fileBase(const QString& view) const {
        return dir.filePath(QString::number(TRMQueryTemplates::viewNames().indexOf(view)));
    }
};

QTEST_MAIN(TestStockPageExports)
#include "tst_StockPageExports.moc"
