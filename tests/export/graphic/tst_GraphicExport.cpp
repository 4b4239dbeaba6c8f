// The JPEG, bitmap and metafile page exports: one file per page and its name, the picture's
// size and scale, the encoders' options as ImageMagick reads them, the metafiles' records, the
// dialogs and their failures.
#include "export/PagePictures.h"
#include "report/PreparedPages.h"

#include "export/graphic/TRMBMPExport.h"
#include "export/image/JpegEncoder.h"
#include "export/graphic/TRMEMFExport.h"
#include "export/graphic/TRMJPEGExport.h"
#include "export/graphic/TRMWMFExport.h"
#include "export/metafile/MetafileRecords.h"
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
using testing::pagePicture;
using metafiletest::MetafileFormat;

// Registered as a metatype so the metafile tests can use MetafileFormat as a QTest data column.
Q_DECLARE_METATYPE(kestrane::exporting::MetafileFormat)

namespace {

// A page with a title, a grey framed cell and a black block at 700..760 × 200..260.
void addPicturePage(TRMReportDesign& report, qint32 paperWidth = 210000,
                    qint32 paperHeight = 297000) {
    // The paper size is passed through to the prepared page. The second page of
    // pagesWriteNumberedFiles swaps the two sizes to make a landscape page, yet its file still has
    // the first page's size.
    testing::addPreparedPage(
        report,
        [](TRMPage& page) {
            testing::preparedMemo(page, QStringLiteral("Title"),
                                  QStringLiteral("已勾兑验收单明细查询"), QRect(60, 40, 400, 40));
            // The cell's rectangle, 60..360 × 120..150, is what metafileBackground looks for as a
            // filled quadrangle in the brush colour 0xC0C0C0.
            auto* cell =
                testing::preparedMemo(page, QStringLiteral("Cell"),
                                      QStringLiteral("厂商 12,345.67"), QRect(60, 120, 300, 30));
            cell->FillColor = 0x00C0C0C0;
            cell->setFrameTyp(15);
            // The block has no text, only a fill. Its 700..760 × 200..260 rectangle is the fixed
            // point that the scaling and metafile tests look for, at 1400..1520 × 400..520 when
            // scaled 2 × 2.
            auto* block = testing::preparedMemo(page, QStringLiteral("Block"), QString(),
                                                QRect(700, 200, 60, 60));
            block->FillColor = 0;
        },
        paperWidth, paperHeight);
}

// Runs ImageMagick's identify with a -format string and waits up to 60 seconds. Stdout and stderr
// are joined, so an identify error shows up in the failing comparison instead of an empty string.
QString identify(const QString& file, const QString& format) {
    QProcess process;
    process.start(QStringLiteral("identify"), {QStringLiteral("-format"), format, file});
    process.waitForFinished(60000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed() +
           QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
}

// Calls QSKIP when no identify executable is found on the search path. The tests that read files
// back through ImageMagick call it first.
void requireIdentify() {
    if (QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty())
        QSKIP("ImageMagick is not installed");
}

// Enhanced gives the EMF filter and any other format the WMF one. The caller owns the filter, and
// it stays alive until ExportTo returns.
std::unique_ptr<TRMGraphicExport> metafileExport(MetafileFormat format) {
    if (format == MetafileFormat::Enhanced)
        return std::make_unique<TRMEMFExport>();
    return std::make_unique<TRMWMFExport>();
}

// Returns an empty array when the file cannot be opened, so the record parsing and header reads
// get no bytes instead of a stale buffer.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The filled polygons of a metafile as rectangles from their first to their third corner,
// each with the colour of the brush it was filled with.
QList<std::pair<QRect, quint32>> filledQuadrangles(MetafileFormat format, const QByteArray& file) {
    using namespace metafiletest;
    // EMF and WMF keep the same fields at different offsets. The emf flag picks the record types
    // and byte offsets for each lookup below.
    const bool emf = format == MetafileFormat::Enhanced;
    QList<std::pair<QRect, quint32>> out;
    // Holds the colour of the most recent brush-creation record, not of a selected brush. A
    // polygon takes the colour of whatever brush record came last before it in the stream.
    quint32 brush = 0;
    for (const Record& r : records(format, file).list) {
        if (r.type == (emf ? emr::CreateBrush : meta::CreateBrush))
            brush = emf ? u32(r.bytes, 16) : u32(r.bytes, 8);
        if (r.type != (emf ? emr::Polygon16 : meta::Polygon))
            continue;
        // Points start after EMR_POLYGON16's type, size, bounds and count, at byte 28, or after
        // META_POLYGON's size, function and count, at byte 8. The point count is read at byte 24
        // or 6.
        const qsizetype points = emf ? 28 : 8;
        // Only four-corner polygons are taken. Each point is two 16-bit values, 4 bytes, so corner
        // 0 is at points and corner 2 at points + 8. That gives an inclusive rectangle, for
        // example (700,200)-(760,260) for the block.
        if ((emf ? u32(r.bytes, 24) : u16(r.bytes, 6)) == 4)
            out.append({QRect(QPoint(s16(r.bytes, points), s16(r.bytes, points + 2)),
                              QPoint(s16(r.bytes, points + 8), s16(r.bytes, points + 10))),
                        brush});
    }
    return out;
}

// Reads the bits-per-pixel field of a BMP. It is the 16-bit little-endian biBitCount at byte 28,
// 14 bytes into the info header after the 14-byte file header. An unreadable file gives 0.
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
    // One scripted runner serves the whole run. init clears its queued dialogs and recorded
    // message boxes, so each test's runner.messages() holds only that test's messages.
    ui::ScriptedModalRunner runner;
    // While this scope object exists, modal dialogs and message boxes go to runner instead of the
    // screen. cleanup releases it after every test.
    std::unique_ptr<ui::ScopedModalRunner> modal;

    // Paths point into the directory that init replaces for every test, so files from one test
    // never reach the next.
    QString path(const QString& name) const { return dir->filePath(name); }
    // Directories are listed too, so the week0003.bmp directory that blocks an export appears. The
    // list is sorted by name, which is why tests compare it against sorted names.
    QStringList filesInDir() const {
        return QDir(dir->path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

private Q_SLOTS:
    // Clears the runner before installing the new scope, then makes a fresh empty temporary
    // directory. The old directory is removed when it is replaced.
    void init() {
        runner.clear();
        modal = std::make_unique<ui::ScopedModalRunner>(runner);
        dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup() { modal.reset(); }

    // The registry holds each of the four filters constructed here. Entries are keyed by mask, so
    // each description can be checked against its file extension.
    void registersWithDescriptionAndMask() {
        TRMJPEGExport jpeg;
        TRMBMPExport bmp;
        TRMEMFExport emf;
        TRMWMFExport wmf;
        QMap<QString, QString> listed;
        for (const auto& e : TRMExportFilterRegistry::entries())
            if (e.filter == &jpeg || e.filter == &bmp || e.filter == &emf || e.filter == &wmf)
                listed.insert(e.mask, e.description);
        QCOMPARE(listed.value(QStringLiteral("*.jpg")), QStringLiteral("JPEG Image File (*.jpg)"));
        QCOMPARE(listed.value(QStringLiteral("*.bmp")), QStringLiteral("位图文件(*.bmp)"));
        QCOMPARE(listed.value(QStringLiteral("*.emf")),
                 QStringLiteral("Enhanced Metafile (*.emf)"));
        QCOMPARE(listed.value(QStringLiteral("*.wmf")), QStringLiteral("Windows Metafile (*.wmf)"));
    }

    // Counter 0 keeps the chosen name. Counter n adds n + 1, zero-padded to at least four digits,
    // before the extension: 1 gives 0002 and 11 gives 0012. 9999 gives 10000, because padding
    // never cuts digits.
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

    // A single page writes only the chosen file, and fileNames() reports that same path with no
    // numbered siblings.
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
        // The three pages become week.jpg, week0002.jpg and week0003.jpg. The "old" bytes written
        // to week0002.jpg must be overwritten, or identify would not report a 794 × 1123 JPEG for
        // it.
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
        // 794 × 1123 doubled gives 1588 × 2246. BMP3 is identify's name for a bitmap with a
        // version 3 header.
        QCOMPARE(identify(file, QStringLiteral("%m %w %h")), QStringLiteral("BMP3 1588 2246"));
        const QImage big(file);
        // The block's 700..760 doubles to 1400..1520. x 1460 is inside it, 1540 is to its right,
        // and the unscaled position 730, 230 is now white paper.
        QCOMPARE(big.pixel(1460, 460), qRgb(0, 0, 0)); // the block, moved to 1400..1520
        QCOMPARE(big.pixel(1540, 460), qRgb(255, 255, 255));
        QCOMPARE(big.pixel(730, 230), qRgb(255, 255, 255)); // where it is at 1 × 1
    }

    // The file's depth follows the pixel format; Qt and ImageMagick read what we drew.
    void bitmapDepths_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("maxColours");
        // The device format is written as 32 bits and both 15-bit and 16-bit as 16 bits.
        // maxColours 0 skips the palette-size check for formats without a palette.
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
        // biBitCount must match the expected bits, and Qt and ImageMagick must both read the file
        // at the page's full size.
        QCOMPARE(bmpBitCount(file), quint16(bits));
        QCOMPARE(identify(file, QStringLiteral("%m %w %h")), QStringLiteral("BMP3 794 1123"));
        const QImage read(file);
        QCOMPARE(read.size(), QSize(794, 1123));
        // Compared at the format's depth: readers widen 5-bit channels their own way.
        const auto atDepth = [format](const QImage& image) {
            return toPixelFormat(image, TRMPixelFormat(format))
                .convertToFormat(QImage::Format_RGB32);
        };
        // Both the written file and the page rendered directly are reduced to the format's depth
        // before comparing. The check then covers what the writer keeps, not how each reader
        // widens 5-bit channels.
        QCOMPARE(atDepth(read), atDepth(pagePicture(report, 0)));
        if (maxColours > 0) {
            QSet<QRgb> colours;
            for (int y = 0; y < read.height(); ++y)
                for (int x = 0; x < read.width(); ++x)
                    colours.insert(read.pixel(x, y));
            QVERIFY(colours.size() <= maxColours);
        }
        // Only the full-colour depths must give back the rendered page pixel for pixel without any
        // reduction.
        if (format == pf24bit || format == pf32bit)
            QCOMPARE(read.convertToFormat(QImage::Format_RGB32),
                     pagePicture(report, 0).convertToFormat(QImage::Format_RGB32));
    }

    // At 8 bits a picture of at most 256 colours keeps every colour, so the full-colour picture
    // stands for it; one colour more and it is reduced as toPixelFormat reduces it.
    void eightBitColours_data() {
        QTest::addColumn<int>("colours");
        QTest::newRow("one") << 1;
        QTest::newRow("a page's few") << 40;
        QTest::newRow("256") << 256;
        QTest::newRow("257") << 257;
        QTest::newRow("many") << 5000;
    }
    void eightBitColours() {
        QFETCH(int, colours);
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Colours spread over the channels, each in a short run, the last one again at the end.
        for (int i = 0; i < 200 * 100; ++i) {
            // Each colour index fills three pixels in a row before the next one. The 20000 pixels
            // give about 6667 runs, so every index up to 5000 appears and the first indices come
            // round again.
            const int c = (i / 3) % colours;
            // XOR binds more loosely than % and /, so blue is (c % 256) XOR (c / 256). For
            // example, c = 256 gives (0,0,1), which differs from c = 0 at (0,0,0).
            image.setPixel(i % 200, i / 200, qRgb(c * 37 % 256, c * 91 % 256, c % 256 ^ c / 256));
        }
        // colorsAtPixelFormat must always equal toPixelFormat's reduction. With 256 or fewer
        // colours it must also return the unchanged image, since an 8-bit palette can hold all of
        // them.
        const QImage seen = colorsAtPixelFormat(image, pf8bit);
        const QImage reduced =
            toPixelFormat(image, pf8bit).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(seen.convertToFormat(QImage::Format_RGB32), reduced);
        if (colours <= 256)
            QCOMPARE(seen, image);
        // Other depths are left to toPixelFormat.
        QCOMPARE(colorsAtPixelFormat(image, pf4bit), toPixelFormat(image, pf4bit));
    }

    // Monochrome alone still writes a 24-bit file. The pixels are only pure black and white once
    // alpha is masked off; bmpDialog shows that the pixel format, not this flag, sets the depth.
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
        // identify reports the interlace as JPEG for progressive encoding and as None for
        // baseline. %Q is the quality the encoder wrote.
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

    // 32-bit pages go to libjpeg as their rows stand, other layouts through RGB rows: the
    // encoded stream is the same byte for byte whatever layout the picture came in.
    void jpegStreamIsTheSameForEveryLayout_data() { jpegOptions_data(); }
    void jpegStreamIsTheSameForEveryLayout() {
        QFETCH(bool, grayscale);
        QFETCH(bool, progressive);
        QFETCH(int, quality);
        // 123 pixels of RGB888 are 369 bytes, and QImage pads each row to 372. Encoding must skip
        // that padding, or the stream from the RGB888 copy would differ from the 32-bit ones.
        QImage page(123, 77, QImage::Format_RGB32); // odd sizes: rows with padding
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) % 256));
        const JpegSettings settings{quality, grayscale, progressive};
        const QByteArray fromRgb =
            encodeJpeg(page.convertToFormat(QImage::Format_RGB888), settings);
        // The stream from RGB888 rows is the reference and must begin with the JPEG start-of-image
        // marker. RGB32 and ARGB32 pages must encode to the same bytes.
        QVERIFY(fromRgb.startsWith("\xFF\xD8"));
        QCOMPARE(encodeJpeg(page, settings), fromRgb);
        QCOMPARE(encodeJpeg(page.convertToFormat(QImage::Format_ARGB32), settings), fromRgb);
        const QImage decoded = QImage::fromData(encodeJpeg(page, settings), "JPEG");
        QCOMPARE(decoded.size(), page.size());
    }

    // A further page's file that cannot be made stops the export with an error naming it;
    // the pages written before stay.
    void furtherPageFileCannotBeCreated() {
        TRMReport report;
        for (int i = 0; i < 3; ++i)
            addPicturePage(report);
        // A directory with the third page's file name makes that file impossible to open for
        // writing.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("week0003.bmp"))); // in the way
        TRMBMPExport filter;
        filter.ShowDialog = false;
        // The export fails and shows exactly one message naming the blocked file under the caption
        // 错误. week.bmp and week0002.bmp stay complete at 794 × 1123.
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
        // The queued callback runs when the filter opens its dialog. It records the shown values
        // first, then changes the controls and presses OK.
        runner.queueDialog([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            auto* grey = dialog.findChild<QCheckBox*>(QStringLiteral("chkGrayscale"));
            auto* progressive = dialog.findChild<QCheckBox*>(QStringLiteral("chkProgressive"));
            auto* quality = dialog.findChild<QSpinBox*>(QStringLiteral("edQuality"));
            auto* x = dialog.findChild<QLineEdit*>(QStringLiteral("edScaleX"));
            auto* y = dialog.findChild<QLineEdit*>(QStringLiteral("edScaleY"));
            auto* depth = dialog.findChild<QComboBox*>(QStringLiteral("cmbPixelFormat"));
            hint = quality->toolTip();
            // Presets are joined with | so the expected string shows the checkbox labels, their
            // states, the quality preset on the filter (90), both scales and the pixel-format text
            // in order.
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
            // Index 3 of the pixel-format list is read back as pf8bit after OK.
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
            // 794 × 0.5 = 397 and 1123 × 0.25 = 280.75, which rounds to 281.
            QCOMPARE(QImage(file).size(), QSize(397, 281));
            QVERIFY(runner.messages().isEmpty());
        } else {
            // A scale that does not parse leaves every option as it was, including the grayscale
            // box and the quality of 40 set in the dialog. Only a message quoting the bad text is
            // shown.
            QCOMPARE(filter.ScaleX, 1.0);
            QCOMPARE(filter.ScaleY, 1.0);
            QVERIFY(!filter.Grayscale);
            QCOMPARE(filter.Quality, 90);
            QCOMPARE(runner.messages().size(), 1);
            QVERIFY(runner.messages()[0].text.contains(QStringLiteral("abc")));
        }
    }

    // A metafile per page, named like the pictures; each holds its own page's text as text.
    void metafilePagesWriteOneFileEach_data() {
        QTest::addColumn<MetafileFormat>("format");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("files");
        // Names for twelve pages: the chosen week.emf, then week0002.emf to week0012.emf, with the
        // page number padded to four digits.
        QStringList twelve{QStringLiteral("week.emf")};
        for (int n = 2; n <= 12; ++n)
            twelve << QStringLiteral("week%1.emf").arg(n, 4, 10, QLatin1Char('0'));
        QTest::newRow("enhanced, one page")
            << MetafileFormat::Enhanced << 1 << QStringList{QStringLiteral("week.emf")};
        QTest::newRow("classic, one page")
            << MetafileFormat::Classic << 1 << QStringList{QStringLiteral("week.wmf")};
        QTest::newRow("enhanced, twelve pages") << MetafileFormat::Enhanced << 12 << twelve;
        QTest::newRow("classic, three pages")
            << MetafileFormat::Classic << 3
            << QStringList{QStringLiteral("week.wmf"), QStringLiteral("week0002.wmf"),
                           QStringLiteral("week0003.wmf")};
    }
    void metafilePagesWriteOneFileEach() {
        QFETCH(MetafileFormat, format);
        QFETCH(int, pages);
        QFETCH(QStringList, files);
        TRMReport report;
        testing::addNumberedPages(report, pages);
        const auto filter = metafileExport(format);
        filter->ShowDialog = false;
        QVERIFY(report.ExportTo(filter.get(), path(files.first())));
        // filesInDir sorts by name, so the expected list is sorted the same way before comparing.
        QStringList sorted = files;
        sorted.sort();
        QCOMPARE(filesInDir(), sorted);
        for (int n = 1; n <= pages; ++n) {
            const QByteArray file = fileBytes(path(files[n - 1]));
            const metafiletest::Records recs = metafiletest::records(format, file);
            // complete is required so a truncated record stream fails here instead of producing
            // partial text. Each file's text must belong to its own page number.
            QVERIFY(recs.complete);
            QCOMPARE(metafiletest::allText(format, recs), QStringLiteral("Page %1 第%1页").arg(n));
        }
    }

    // The enhanced metafile is filled white over (0, 0, W + 1, H + 1) before the page; the
    // classic one has no fill of its own. Both draw the page's grey cell and black block.
    void metafileBackground_data() {
        QTest::addColumn<MetafileFormat>("format");
        QTest::addColumn<bool>("white");
        QTest::newRow("enhanced") << MetafileFormat::Enhanced << true;
        QTest::newRow("classic") << MetafileFormat::Classic << false;
    }
    void metafileBackground() {
        QFETCH(MetafileFormat, format);
        QFETCH(bool, white);
        TRMReport report;
        addPicturePage(report);
        const auto filter = metafileExport(format);
        filter->ShowDialog = false;
        const QString file = path(format == MetafileFormat::Enhanced ? "page.emf" : "page.wmf");
        QVERIFY(report.ExportTo(filter.get(), file));
        const auto fills = filledQuadrangles(format, fileBytes(file));
        QVERIFY(fills.size() >= 2);
        // The paper fill covers 0..795 × 0..1124, one past the 794 × 1123 picture on each side, in
        // white.
        const std::pair<QRect, quint32> paper{QRect(QPoint(0, 0), QPoint(795, 1124)), 0xFFFFFF};
        // For EMF the white paper is the first fill and appears once; WMF has no such fill. Both
        // still have the black block (brush 0) and the grey cell.
        QCOMPARE(fills.first() == paper, white);
        QCOMPARE(fills.count(paper), white ? 1 : 0);
        QVERIFY(fills.contains(std::pair{QRect(QPoint(700, 200), QPoint(760, 260)), 0u}));
        QVERIFY(fills.contains(std::pair{QRect(QPoint(60, 120), QPoint(360, 150)), 0xC0C0C0u}));
    }

    // 2 × 2 doubles the metafile's size, the page's figures and its text.
    void metafileScale_data() {
        QTest::addColumn<MetafileFormat>("format");
        QTest::newRow("enhanced") << MetafileFormat::Enhanced;
        QTest::newRow("classic") << MetafileFormat::Classic;
    }
    void metafileScale() {
        QFETCH(MetafileFormat, format);
        TRMReport report;
        addPicturePage(report);
        const auto filter = metafileExport(format);
        filter->ShowDialog = false;
        filter->ScaleX = 2;
        filter->ScaleY = 2;
        // The .mf extension is not one of the filters' masks. Which filter is passed decides the
        // format, whatever the file name.
        const QString file = path(QStringLiteral("big.mf"));
        QVERIFY(report.ExportTo(filter.get(), file));
        const QByteArray bytes = fileBytes(file);
        using namespace metafiletest;
        // EMF's header bounds are inclusive and sit at bytes 8..20, after type and size. In the
        // placeable WMF header the box follows the 4-byte key and 2-byte handle at bytes 6..12,
        // and its right and bottom are exclusive, so 1 is taken off.
        const QRect size = format == MetafileFormat::Enhanced
                               ? QRect(QPoint(s32(bytes, 8), s32(bytes, 12)),
                                       QPoint(s32(bytes, 16), s32(bytes, 20)))
                               : QRect(QPoint(s16(bytes, 6), s16(bytes, 8)),
                                       QPoint(s16(bytes, 10) - 1, s16(bytes, 12) - 1));
        QCOMPARE(size, QRect(0, 0, 1588, 2246));
        QVERIFY(filledQuadrangles(format, bytes)
                    .contains(std::pair{QRect(QPoint(1400, 400), QPoint(1520, 520)), 0u}));
        const Records recs = records(format, bytes);
        QCOMPARE(allText(format, recs), QStringLiteral("已勾兑验收单明细查询厂商 12,345.67"));
        for (const FontRecord& font : fonts(format, recs))
            QCOMPARE(font.height, -32); // 12 points at 96 dpi, twice
    }

    // The metafiles' dialog shows the scales alone; a scale that is not a number stops the
    // export and changes nothing.
    void metafileDialog_data() {
        QTest::addColumn<MetafileFormat>("format");
        QTest::addColumn<QString>("scaleX");
        QTest::addColumn<bool>("exported");
        QTest::newRow("enhanced, numbers") << MetafileFormat::Enhanced << "2" << true;
        QTest::newRow("enhanced, not a number") << MetafileFormat::Enhanced << "1,5x" << false;
        QTest::newRow("classic, numbers") << MetafileFormat::Classic << "0.5" << true;
        QTest::newRow("classic, not a number") << MetafileFormat::Classic << "abc" << false;
    }
    void metafileDialog() {
        QFETCH(MetafileFormat, format);
        QFETCH(QString, scaleX);
        QFETCH(bool, exported);
        TRMReport report;
        addPicturePage(report);
        const auto filter = metafileExport(format);
        QString caption, presets;
        int controls = 0;
        runner.queueDialog([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            auto* x = dialog.findChild<QLineEdit*>(QStringLiteral("edScaleX"));
            auto* y = dialog.findChild<QLineEdit*>(QStringLiteral("edScaleY"));
            presets = x->text() + QLatin1Char('|') + y->text();
            // Counts the option controls other than the scale edits. The metafile dialog must have
            // none.
            controls = int(dialog.findChildren<QCheckBox*>().size() +
                           dialog.findChildren<QComboBox*>().size() +
                           dialog.findChildren<QSpinBox*>().size());
            x->setText(scaleX);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
        });
        const QString file = path(QStringLiteral("dialog.mf"));
        QCOMPARE(report.ExportTo(filter.get(), file), exported);
        QCOMPARE(caption, QStringLiteral("Metafile导出选项"));
        QCOMPARE(presets, QStringLiteral("1|1"));
        QCOMPARE(controls, 0);
        QCOMPARE(QFile::exists(file), exported);
        if (exported) {
            QCOMPARE(filter->ScaleX, scaleX.toDouble());
            // Only the X scale changes, so 2 gives 1588 × 1123 and 0.5 gives 397 × 1123.
            QCOMPARE(filter->pictureSize(), QSize(qRound(794 * scaleX.toDouble()), 1123));
            QVERIFY(runner.messages().isEmpty());
        } else {
            QCOMPARE(filter->ScaleX, 1.0);
            QCOMPARE(runner.messages().size(), 1);
            QVERIFY2(runner.messages()[0].text.contains(scaleX),
                     qPrintable(runner.messages()[0].text));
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
            // The presets are recorded before the controls change: the checkbox label, its
            // unchecked state as 0, and the preset pixel-format text.
            presets = mono->text() + QString::number(mono->isChecked()) + depth->currentText();
            mono->setChecked(true);
            // Index 1 of the pixel-format list is read back as pf1bit. Together with Monochrome it
            // gives a 1-bit file, where Monochrome alone gave 24 bits.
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

// The generated main runs every private slot as a test, calling init before each and cleanup after
// it.
QTEST_MAIN(TestGraphicExport)
#include "tst_GraphicExport.moc"
