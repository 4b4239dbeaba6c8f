// The metafile exports of stock templates as an outside reader sees them: LibreOffice converts
// the enhanced and the classic metafile of a page to PNG, and the text and lines it draws lie
// where our own page picture has them. Set KESTRANE_KEEP_EXPORTS to keep the files.
#include "export/StockTemplateReport.h"

#include "export/graphic/TRMEMFExport.h"
#include "export/graphic/TRMWMFExport.h"
#include "report/model/TRMEMFPages.h"
#include "report/render/TRMPageImage.h"
#include "report/render/TRMPageRenderer.h"
#include "report/streams/TRMPreparedReport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;
using namespace kestrane::exporting;

namespace {

constexpr int kRows = 60;
// Dark pixels of one picture count as matched when the other has one this near.
constexpr int kReach = 2;

// Where a picture has ink: pixels darker than mid grey.
QList<QList<bool>> darkMask(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QList<QList<bool>> mask(grey.height(), QList<bool>(grey.width(), false));
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            mask[y][x] = line[x] < 128;
    }
    return mask;
}

// The bounding box of a picture's ink.
QRect inkBox(const QImage& image) {
    const QList<QList<bool>> mask = darkMask(image);
    QRect box;
    for (int y = 0; y < mask.size(); ++y)
        for (int x = 0; x < mask[y].size(); ++x)
            if (mask[y][x])
                box |= QRect(x, y, 1, 1);
    return box;
}

// The share of `a`'s dark pixels that have a dark pixel of `b` within kReach.
double matchedShare(const QList<QList<bool>>& a, const QList<QList<bool>>& b) {
    int dark = 0, matched = 0;
    for (int y = 0; y < a.size(); ++y) {
        for (int x = 0; x < a[y].size(); ++x) {
            if (!a[y][x])
                continue;
            ++dark;
            bool near = false;
            for (int dy = -kReach; dy <= kReach && !near; ++dy)
                for (int dx = -kReach; dx <= kReach && !near; ++dx) {
                    const int yy = y + dy, xx = x + dx;
                    near = yy >= 0 && yy < b.size() && xx >= 0 && xx < b[yy].size() && b[yy][xx];
                }
            matched += near;
        }
    }
    return dark ? double(matched) / dark : 0;
}

// LibreOffice lays a picture on an A4 page of its own; drawn at twice 96 dpi, the page's
// text keeps its strokes even when a landscape page is scaled down to fit.
QString convertToPng(const QString& soffice, const QString& home, const QString& file,
                     const QString& outDir) {
    const QString filter =
        QStringLiteral("png:draw_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"1588\"},"
                       "\"PixelHeight\":{\"type\":\"long\",\"value\":\"2246\"}}");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home); // a profile of its own
    p.setProcessEnvironment(env);
    p.start(soffice,
            {QStringLiteral("--headless"), QStringLiteral("--norestore"),
             QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outDir, file});
    if (!p.waitForFinished(800000))
        return QStringLiteral("LibreOffice did not finish");
    return QString::fromLocal8Bit(p.readAllStandardError());
}

} // namespace

class TestMetafileLibreOffice : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString soffice;

private Q_SLOTS:
    void initTestCase() {
        soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed; the outside check needs it");
        if (!QFile::exists(QStringLiteral("/usr/lib/libreoffice/program/libsdlo.so")))
            QSKIP("LibreOffice Draw is not installed; the metafile check needs it");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("office")));
        if (!qEnvironmentVariableIsEmpty("KESTRANE_KEEP_EXPORTS")) {
            dir.setAutoRemove(false);
            qInfo("exports kept in %s", qPrintable(dir.path()));
        }
    }

    // The first page of a template, drawn by LibreOffice from our metafile and by our own
    // renderer: scaled onto each other by the boxes of their ink, nearly every dark pixel of
    // either has one of the other close by.
    void pageAsLibreOfficeDrawsIt_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("extension");
        for (const char16_t* view : {u"明细", u"部门汇总"})
            for (const char* extension : {"emf", "wmf"})
                QTest::addRow("%s %s", qPrintable(QString::fromUtf16(view)), extension)
                    << QString::fromUtf16(view) << QString::fromLatin1(extension);
    }
    void pageAsLibreOfficeDrawsIt() {
        QFETCH(QString, view);
        QFETCH(QString, extension);
        QWidget form;
        TRMReport* report = testing::prepareStockReport(form, view, kRows);
        QVERIFY(report);
        std::unique_ptr<TRMGraphicExport> filter;
        if (extension == u"emf")
            filter = std::make_unique<TRMEMFExport>();
        else
            filter = std::make_unique<TRMWMFExport>();
        filter->ShowDialog = false;
        const QString base = QString::number(TRMQueryTemplates::viewNames().indexOf(view)) +
                             QLatin1Char('-') + extension;
        const QString file = dir.filePath(base + QLatin1Char('.') + extension);
        QVERIFY(report->ExportTo(filter.get(), file));

        const QString errors =
            convertToPng(soffice, dir.filePath(QStringLiteral("office")), file, dir.path());
        const QImage drawn(dir.filePath(base + QStringLiteral(".png")));
        QVERIFY2(!drawn.isNull(), qPrintable(errors));

        TRMPageRenderer renderer;
        const auto page = TRMPreparedReport::unpackPage(*report->EMFPages(), 0);
        const QImage ours = renderPageImage(renderer, *report->EMFPages(), 0, *page, 96.0);
        const QRect ourBox = inkBox(ours);
        const QRect theirBox = inkBox(drawn);
        QVERIFY(!ourBox.isEmpty() && !theirBox.isEmpty());
        const QImage theirs = drawn.copy(theirBox).scaled(ourBox.size(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation);
        const QImage mine = ours.copy(ourBox);
        if (!qEnvironmentVariableIsEmpty("KESTRANE_KEEP_EXPORTS")) {
            mine.save(dir.filePath(base + QStringLiteral("-ours.png")));
            theirs.save(dir.filePath(base + QStringLiteral("-theirs-fitted.png")));
        }
        // LibreOffice lays the picture on a page of its own, scaled to fit; the ink keeps its
        // proportions.
        const double ourShape = double(ourBox.width()) / ourBox.height();
        const double theirShape = double(theirBox.width()) / theirBox.height();
        QVERIFY2(std::abs(theirShape / ourShape - 1) < 0.03,
                 qPrintable(QStringLiteral("ink %1 × %2, ours %3 × %4")
                                .arg(theirBox.width())
                                .arg(theirBox.height())
                                .arg(ourBox.width())
                                .arg(ourBox.height())));
        const auto a = darkMask(mine);
        const auto b = darkMask(theirs);
        const double oursFound = matchedShare(a, b);
        const double theirsFound = matchedShare(b, a);
        qInfo("%s: %.3f of our ink in theirs, %.3f of theirs in ours", qPrintable(base), oursFound,
              theirsFound);
        QVERIFY2(oursFound > 0.8 && theirsFound > 0.8,
                 qPrintable(QStringLiteral("%1 / %2").arg(oursFound).arg(theirsFound)));
    }
};

QTEST_MAIN(TestMetafileLibreOffice)
#include "tst_MetafileLibreOffice.moc"
