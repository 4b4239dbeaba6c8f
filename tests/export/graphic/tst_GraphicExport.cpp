// The JPEG and bitmap page exports: one file per page and its name, the picture's size and
// scale, the encoders' options as ImageMagick reads them, the dialogs and their failures.
#include "report/PreparedPages.h"

#include "export/graphic/TRMBMPExport.h"
#include "export/graphic/TRMJPEGExport.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/render/TRMPageImage.h"
#include "report/render/TRMPageRenderer.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;
using namespace kestrane::exporting;

namespace {

// A page with a title, a grey framed cell and a black block at 700..760 × 200..260.
void addPicturePage(TRMReportDesign& report, qint32 paperWidth = 210000,
                    qint32 paperHeight = 297000) {
    testing::addPreparedPage(
        report,
        [](TRMPage& page) {
            testing::preparedMemo(page, QStringLiteral("Title"),
                                  QStringLiteral("已勾兑验收单明细查询"), QRect(60, 40, 400, 40));
            auto* cell =
                testing::preparedMemo(page, QStringLiteral("Cell"),
                                      QStringLiteral("厂商 12,345.67"), QRect(60, 120, 300, 30));
            cell->FillColor = 0x00C0C0C0;
            cell->setFrameTyp(15);
            auto* block = testing::preparedMemo(page, QStringLiteral("Block"), QString(),
                                                QRect(700, 200, 60, 60));
            block->FillColor = 0;
        },
        paperWidth, paperHeight);
}

QImage pagePicture(TRMReport& report, int index) {
    TRMPageRenderer renderer;
    const auto page = TRMPreparedReport::unpackPage(*report.EMFPages(), index);
    return renderPageImage(renderer, *report.EMFPages(), index, *page, 96.0);
}

QString identify(const QString& file, const QString& format) {
    QProcess process;
    process.start(QStringLiteral("identify"), {QStringLiteral("-format"), format, file});
    process.waitForFinished(60000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed() +
           QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
}

void requireIdentify() {
    if (QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty())
        QSKIP("ImageMagick is not installed");
}

quint16 bmpBitCount(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(30);
    return quint16(uchar(head[28]) | uchar(head[29]) << 8);
}

} // namespace

class TestGraphicExport : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    ui::ScriptedModalRunner runner;
    std::unique_ptr<ui::ScopedModalRunner> modal;

    QString path(const QString& name) const { return dir->filePath(name); }
    QStringList filesInDir() const {
        return QDir(dir->path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

private Q_SLOTS:
    void init() {
        runner.clear();
        modal = std::make_unique<ui::ScopedModalRunner>(runner);
        dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup() { modal.reset(); }

    void registersWithDescriptionAndMask() {
        TRMJPEGExport jpeg;
        TRMBMPExport bmp;
        QMap<QString, QString> listed;
        for (const auto& e : TRMExportFilterRegistry::entries())
            if (e.filter == &jpeg || e.filter == &bmp)
                listed.insert(e.mask, e.description);
        QCOMPARE(listed.value(QStringLiteral("*.jpg")), QStringLiteral("JPEG Image File (*.jpg)"));
        QCOMPARE(listed.value(QStringLiteral("*.bmp")), QStringLiteral("位图文件(*.bmp)"));
    }

    void pageFileNames_data() {
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first page: the chosen file") << 0 << "/rep/week.bmp";
        QTest::newRow("second") << 1 << "/rep/week0002.bmp";
        QTest::newRow("twelfth") << 11 << "/rep/week0012.bmp";
        QTest::newRow("ten-thousandth") << 9999 << "/rep/week10000.bmp";
    }
    void pageFileNames() {
        QFETCH(int, counter);
        QFETCH(QString, expected);
        QCOMPARE(TRMGraphicExport::pageFileName(QStringLiteral("/rep/week.bmp"), counter,
                                                QStringLiteral("bmp")),
                 expected);
        // Only the last extension goes.
        QCOMPARE(TRMGraphicExport::pageFileName(QStringLiteral("/rep/a.b.jpg"), 2,
                                                QStringLiteral("jpg")),
                 QStringLiteral("/rep/a.b0003.jpg"));
    }

    void onePageWritesOneFile() {
        TRMReport report;
        addPicturePage(report);
        TRMJPEGExport filter;
        filter.ShowDialog = false;
        QVERIFY(report.ExportTo(&filter, path(QStringLiteral("week.jpg"))));
        QCOMPARE(filesInDir(), QStringList{QStringLiteral("week.jpg")});
        QCOMPARE(filter.fileNames(), QStringList{path(QStringLiteral("week.jpg"))});
    }

    // Every page a file of its own, all of the first page's size; an old file is replaced.
    void pagesWriteNumberedFiles() {
        requireIdentify();
        TRMReport report;
        addPicturePage(report);
        addPicturePage(report, 297000, 210000);
        addPicturePage(report);
        QFile old(path(QStringLiteral("week0002.jpg")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        TRMJPEGExport filter;
        filter.ShowDialog = false;
        QVERIFY(report.ExportTo(&filter, path(QStringLiteral("week.jpg"))));
        QCOMPARE(filesInDir(), QStringList({"week.jpg", "week0002.jpg", "week0003.jpg"}));
        for (const QString& name : filesInDir())
            QCOMPARE(identify(path(name), QStringLiteral("%m %w %h")),
                     QStringLiteral("JPEG 794 1123"));
    }

    // 2 × 2 doubles the picture and draws the page into the larger rectangle.
    void scaleEnlargesThePicture() {
        requireIdentify();
        TRMReport report;
        addPicturePage(report);
        TRMBMPExport filter;
        filter.ShowDialog = false;
        filter.ScaleX = 2;
        filter.ScaleY = 2;
        const QString file = path(QStringLiteral("big.bmp"));
        QVERIFY(report.ExportTo(&filter, file));
        QCOMPARE(identify(file, QStringLiteral("%m %w %h")), QStringLiteral("BMP3 1588 2246"));
        const QImage big(file);
        QCOMPARE(big.pixel(1460, 460), qRgb(0, 0, 0)); // the block, moved to 1400..1520
        QCOMPARE(big.pixel(1540, 460), qRgb(255, 255, 255));
        QCOMPARE(big.pixel(730, 230), qRgb(255, 255, 255)); // where it is at 1 × 1
    }

    // The file's depth follows the pixel format; Qt and ImageMagick read what we drew.
    void bitmapDepths_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("maxColours");
        QTest::newRow("device") << int(pfDevice) << 32 << 0;
        QTest::newRow("1 bit") << int(pf1bit) << 1 << 2;
        QTest::newRow("4 bit") << int(pf4bit) << 4 << 16;
        QTest::newRow("8 bit") << int(pf8bit) << 8 << 256;
        QTest::newRow("15 bit") << int(pf15bit) << 16 << 0;
        QTest::newRow("16 bit") << int(pf16bit) << 16 << 0;
        QTest::newRow("24 bit") << int(pf24bit) << 24 << 0;
        QTest::newRow("32 bit") << int(pf32bit) << 32 << 0;
    }
    void bitmapDepths() {
        requireIdentify();
        QFETCH(int, format);
        QFETCH(int, bits);
        QFETCH(int, maxColours);
        TRMReport report;
        addPicturePage(report);
        TRMBMPExport filter;
        filter.ShowDialog = false;
        filter.PixelFormat = TRMPixelFormat(format);
        const QString file = path(QStringLiteral("depth.bmp"));
        QVERIFY(report.ExportTo(&filter, file));
        QCOMPARE(bmpBitCount(file), quint16(bits));
        QCOMPARE(identify(file, QStringLiteral("%m %w %h")), QStringLiteral("BMP3 794 1123"));
        const QImage read(file);
        QCOMPARE(read.size(), QSize(794, 1123));
        // Compared at the format's depth: readers widen 5-bit channels their own way.
        const auto atDepth = [format](const QImage& image) {
            return toPixelFormat(image, TRMPixelFormat(format))
                .convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(atDepth(read), atDepth(pagePicture(report, 0)));
        if (maxColours > 0) {
            QSet<QRgb> colours;
            for (int y = 0; y < read.height(); ++y)
                for (int x = 0; x < read.width(); ++x)
                    colours.insert(read.pixel(x, y));
            QVERIFY(colours.size() <= maxColours);
        }
        if (format == pf24bit || format == pf32bit)
            QCOMPARE(read.convertToFormat(QImage::Format_RGB32),
                     pagePicture(report, 0).convertToFormat(QImage::Format_RGB32));
    }

    void monochromeKeepsBlackAndWhite() {
        TRMReport report;
        addPicturePage(report);
        TRMBMPExport filter;
        filter.ShowDialog = false;
        filter.Monochrome = true;
        const QString file = path(QStringLiteral("mono.bmp"));
        QVERIFY(report.ExportTo(&filter, file));
        QCOMPARE(bmpBitCount(file), quint16(24));
        const QImage read = QImage(file).convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> colours;
        for (int y = 0; y < read.height(); ++y)
            for (int x = 0; x < read.width(); ++x)
                colours.insert(read.pixel(x, y) & 0xFFFFFF);
        QCOMPARE(colours, QSet<QRgb>({0x000000, 0xFFFFFF}));
    }

    void jpegOptions_data() {
        QTest::addColumn<bool>("grayscale");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("seen");
        QTest::newRow("defaults") << false << true << 100 << "sRGB JPEG 100";
        QTest::newRow("grey baseline") << true << false << 75 << "Gray None 75";
        QTest::newRow("lowest") << false << false << 1 << "sRGB None 1";
    }
    void jpegOptions() {
        requireIdentify();
        QFETCH(bool, grayscale);
        QFETCH(bool, progressive);
        QFETCH(int, quality);
        QFETCH(QString, seen);
        TRMReport report;
        addPicturePage(report);
        TRMJPEGExport filter;
        filter.ShowDialog = false;
        filter.Grayscale = grayscale;
        filter.ProgressiveEncoding = progressive;
        filter.Quality = quality;
        const QString file = path(QStringLiteral("options.jpg"));
        QVERIFY(report.ExportTo(&filter, file));
        QCOMPARE(identify(file, QStringLiteral("%[colorspace] %[interlace] %Q")), seen);
    }

    // A further page's file that cannot be made stops the export with an error naming it;
    // the pages written before stay.
    void furtherPageFileCannotBeCreated() {
        TRMReport report;
        for (int i = 0; i < 3; ++i)
            addPicturePage(report);
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("week0003.bmp"))); // in the way
        TRMBMPExport filter;
        filter.ShowDialog = false;
        QVERIFY(!report.ExportTo(&filter, path(QStringLiteral("week.bmp"))));
        QCOMPARE(runner.messages().size(), 1);
        QVERIFY2(runner.messages()[0].text.contains(QStringLiteral("week0003.bmp")),
                 qPrintable(runner.messages()[0].text));
        QCOMPARE(runner.messages()[0].caption, QStringLiteral("错误"));
        QCOMPARE(filesInDir(), QStringList({"week.bmp", "week0002.bmp", "week0003.bmp"}));
        QVERIFY(QFileInfo(path(QStringLiteral("week0003.bmp"))).isDir());
        for (const char* name : {"week.bmp", "week0002.bmp"})
            QCOMPARE(QImage(path(QString::fromLatin1(name))).size(), QSize(794, 1123));
    }

    // The dialogs show the options and set them on OK; a scale that is not a number stops
    // the export and changes nothing.
    void jpegDialog_data() {
        QTest::addColumn<QString>("scaleX");
        QTest::addColumn<bool>("exported");
        QTest::newRow("numbers") << "0.5" << true;
        QTest::newRow("not a number") << "abc" << false;
    }
    void jpegDialog() {
        QFETCH(QString, scaleX);
        QFETCH(bool, exported);
        TRMReport report;
        addPicturePage(report);
        TRMJPEGExport filter;
        filter.Quality = 90;
        QString caption, hint, presets;
        runner.queueDialog([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            auto* grey = dialog.findChild<QCheckBox*>(QStringLiteral("chkGrayscale"));
            auto* progressive = dialog.findChild<QCheckBox*>(QStringLiteral("chkProgressive"));
            auto* quality = dialog.findChild<QSpinBox*>(QStringLiteral("edQuality"));
            auto* x = dialog.findChild<QLineEdit*>(QStringLiteral("edScaleX"));
            auto* y = dialog.findChild<QLineEdit*>(QStringLiteral("edScaleY"));
            auto* depth = dialog.findChild<QComboBox*>(QStringLiteral("cmbPixelFormat"));
            hint = quality->toolTip();
            presets = QStringList{grey->text(),
                                  QString::number(grey->isChecked()),
                                  progressive->text(),
                                  QString::number(progressive->isChecked()),
                                  QString::number(quality->value()),
                                  x->text(),
                                  y->text(),
                                  depth->currentText()}
                          .join(QLatin1Char('|'));
            grey->setChecked(true);
            quality->setValue(40);
            x->setText(scaleX);
            y->setText(QStringLiteral("0.25"));
            depth->setCurrentIndex(3);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
        });
        const QString file = path(QStringLiteral("dialog.jpg"));
        QCOMPARE(report.ExportTo(&filter, file), exported);
        QCOMPARE(caption, QStringLiteral("Jpeg 图片导出选项"));
        QCOMPARE(hint, QStringLiteral("1 = 最大压缩, 100 = 最高质量"));
        QCOMPARE(presets, QStringLiteral("灰度|0|显示编码进度|1|90|1|1|24 bit"));
        QCOMPARE(QFile::exists(file), exported);
        if (exported) {
            QCOMPARE(filter.ScaleX, 0.5);
            QCOMPARE(filter.ScaleY, 0.25);
            QVERIFY(filter.Grayscale);
            QCOMPARE(filter.Quality, 40);
            QCOMPARE(filter.PixelFormat, pf8bit);
            QCOMPARE(QImage(file).size(), QSize(397, 281));
            QVERIFY(runner.messages().isEmpty());
        } else {
            QCOMPARE(filter.ScaleX, 1.0);
            QCOMPARE(filter.ScaleY, 1.0);
            QVERIFY(!filter.Grayscale);
            QCOMPARE(filter.Quality, 90);
            QCOMPARE(runner.messages().size(), 1);
            QVERIFY(runner.messages()[0].text.contains(QStringLiteral("abc")));
        }
    }

    void bmpDialog() {
        TRMReport report;
        addPicturePage(report);
        TRMBMPExport filter;
        QString caption, presets;
        runner.queueDialog([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            auto* mono = dialog.findChild<QCheckBox*>(QStringLiteral("chkMonochrome"));
            auto* depth = dialog.findChild<QComboBox*>(QStringLiteral("cmbPixelFormat"));
            presets = mono->text() + QString::number(mono->isChecked()) + depth->currentText();
            mono->setChecked(true);
            depth->setCurrentIndex(1);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
        });
        const QString file = path(QStringLiteral("dialog.bmp"));
        QVERIFY(report.ExportTo(&filter, file));
        QCOMPARE(caption, QStringLiteral("BMP 图片导出选项"));
        QCOMPARE(presets, QStringLiteral("单色024 bit"));
        QVERIFY(filter.Monochrome);
        QCOMPARE(filter.PixelFormat, pf1bit);
        QCOMPARE(bmpBitCount(file), quint16(1));
    }
};

QTEST_MAIN(TestGraphicExport)
#include "tst_GraphicExport.moc"
