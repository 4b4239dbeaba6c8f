// The PDF export: the objects, their numbers and offsets as written, the page images, the
// options dialog, and the file as outside readers (qpdf, pdfinfo, pdftoppm) see it.
#include "export/PagePictures.h"
#include "report/PreparedPages.h"

#include "export/pdf/TRMPDFExport.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/export/TRMPageText.h"
#include "report/render/TRMPageImage.h"
#include "report/render/TRMPageRenderer.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;
using namespace kestrane::exporting;
using testing::meanDifference;
using testing::pagePicture;

namespace {

// Paper sizes (thousandths of a millimetre) of pages of a given pixel size at 96 per inch.
constexpr qint32 micrometres(int pixels) {
    return qint32(pixels * 25400.0 / 96.0 + 0.5);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The byte offset of every "n 0 obj" in the file, by object number.
QMap<int, qint64> objectOffsets(const QByteArray& pdf) {
    // Keyed by object number; if a number appears twice, the later header's offset replaces the
    // earlier one.
    QMap<int, qint64> offsets;
    // A header counts only at the file's start or after a newline, and only when "\r\n" follows
    // "obj". The digits are captured so that the offset can be taken from them.
    static const QRegularExpression header(QStringLiteral("(?:^|\\n)(\\d+) 0 obj\\r\\n"));
    // Latin-1 maps each byte to exactly one QChar, so string positions below equal byte offsets in
    // the file.
    const QString text = QString::fromLatin1(pdf);
    for (auto it = header.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // capturedStart(1) points at the object number, not at the newline before it, which is
        // what the cross-reference entries must hold.
        offsets.insert(m.captured(1).toInt(), m.capturedStart(1));
    }
    return offsets;
}

// The text of object n up to its "endobj" (or its stream).
QByteArray objectText(const QByteArray& pdf, int n) {
    // A missing object gives -1 here and an empty result, so comparisons against expected text
    // fail rather than match something else.
    const qint64 at = objectOffsets(pdf).value(n, -1);
    if (at < 0)
        return {};
    // The text runs from "n 0 obj" up to "endobj", or up to "stream\r\n" when that comes first, so
    // stream bytes never appear in the result.
    qint64 end = pdf.indexOf("endobj", at);
    const qint64 stream = pdf.indexOf("stream\r\n", at);
    if (stream >= 0 && stream < end)
        end = stream;
    return pdf.mid(at, end - at);
}

// The bytes of the stream of object n.
QByteArray streamOf(const QByteArray& pdf, int n) {
    const qint64 at = objectOffsets(pdf).value(n, -1);
    // The stream's bytes start right after the 8 bytes of "stream\r\n".
    const qint64 start = pdf.indexOf("stream\r\n", at) + 8;
    // The "\r\n" before "endstream" is left out, so the size matches what a /Length value counts.
    const qint64 end = pdf.indexOf("\r\nendstream", start);
    return pdf.mid(start, end - start);
}

// A page's picture as our own renderer draws it at 96 per inch.
// A page with a title, a framed row of cells with grey fill and a black block at the right.
void addPicturePage(TRMReportDesign& report, qint32 paperWidth = 210000,
                    qint32 paperHeight = 297000) {
    // At the default A4 paper (210000 x 297000) the page is 794 x 1123 pixels at 96 per inch. The
    // block at x 700..760 therefore lies inside a portrait page.
    testing::addPreparedPage(
        report,
        [](TRMPage& page) {
            testing::preparedMemo(page, QStringLiteral("Title"),
                                  QStringLiteral("已勾兑验收单明细查询"), QRect(60, 40, 400, 40));
            auto* cell =
                testing::preparedMemo(page, QStringLiteral("Cell"),
                                      QStringLiteral("厂商 12,345.67"), QRect(60, 120, 300, 30));
            // Grey fill, so the picture holds a colour other than black and white.
            cell->FillColor = 0x00C0C0C0;
            cell->setFrameTyp(15);
            auto* block = testing::preparedMemo(page, QStringLiteral("Block"), QString(),
                                                QRect(700, 200, 60, 60));
            // FillColor 0 gives the black block that the depth and stretch tests look for.
            block->FillColor = 0;
        },
        paperWidth, paperHeight);
}

// Standard error is merged into the returned output, so tool messages appear in failure texts. The
// wait is capped at 120000 ms, and a crash reports exit code -1.
QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

} // namespace

// Each test builds its report, exports it into the fixture's temporary directory, and checks the
// bytes or asks outside tools about the file.
class TestPdfExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Holds the handlers queued by queueDialog; each handler receives the dialog that the export
    // opens.
    ui::ScriptedModalRunner runner;
    // Created in init and destroyed in cleanup, so the scripted runner is in effect only for the
    // duration of one test function.
    std::unique_ptr<ui::ScopedModalRunner> modal;

    QString path(const QString& name) const { return dir.filePath(name); }

    // With ShowDialog off the export uses the filter's fields as set. A failed export or an
    // unreadable file both give an empty array, which callers check with isEmpty.
    QByteArray exportPdf(TRMReport& report, TRMPDFExport& filter, const QString& name) {
        filter.ShowDialog = false;
        const QString file = path(name);
        if (!report.ExportTo(&filter, file))
            return {};
        return contents(file);
    }

private Q_SLOTS:
    void init() {
        // Handlers left queued by an earlier test are dropped before the new scope starts.
        runner.clear();
        modal = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    void cleanup() { modal.reset(); }

    void registersWithDescriptionAndMask() {
        TRMPDFExport filter;
        // The entry is found by class-name suffix. Comparing its filter pointer to the local
        // instance checks that constructing a filter registers that very object.
        const auto* entry = [] {
            for (const auto& e : TRMExportFilterRegistry::entries())
                if (e.className.endsWith(QStringLiteral("TRMPDFExport")))
                    return &e;
            return static_cast<const TRMExportFilterEntry*>(nullptr);
        }();
        QVERIFY(entry);
        QCOMPARE(entry->filter, &filter);
        QCOMPARE(entry->description, QStringLiteral("Adobe Acrobat Document (*.pdf)"));
        QCOMPARE(entry->mask, QStringLiteral("*.pdf"));
    }

    // Objects are numbered catalog 1, page tree 2, info 3, procedure set 4, resources 5. Each page
    // then takes four numbers: page, content stream, its length, and its image.
    void threePagesNumberTheirObjects() {
        TRMReport report;
        testing::addNumberedPages(report, 3);
        TRMPDFExport filter;
        const QByteArray pdf = exportPdf(report, filter, QStringLiteral("three.pdf"));
        QVERIFY(
            pdf.startsWith("%PDF-1.3\r\n1 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 2 0 R\r\n>>"));
        QVERIFY(pdf.endsWith("%%EOF"));

        const QMap<int, qint64> offsets = objectOffsets(pdf);
        QCOMPARE(offsets.keys(),
                 QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
        for (int page = 0; page < 3; ++page) {
            // Page 0 uses 6..9, page 1 uses 10..13, page 2 uses 14..17.
            const int p = 6 + 4 * page;
            QCOMPARE(objectText(pdf, p), QByteArray::number(p) +
                                             " 0 obj\r\n<<\r\n/Type /Page\r\n/Parent 2 0 R\r\n"
                                             "/Contents " +
                                             QByteArray::number(p + 1) + " 0 R\r\n>>\r\n");
            // The length is an indirect reference to the next object, which is written after the
            // stream and holds its byte count (checked below).
            QCOMPARE(objectText(pdf, p + 1), QByteArray::number(p + 1) + " 0 obj\r\n<< /Length " +
                                                 QByteArray::number(p + 2) + " 0 R >>\r\n");
            const QByteArray content = streamOf(pdf, p + 1);
            // Inside the stream, operators are separated by a bare "\r". The matrix scales the
            // image to 794 x 1123 pixels times 0.75 (72 points per 96 pixels), which gives 595.5 x
            // 842.25 points.
            QCOMPARE(content, "q\r595.5000 0 0 842.2500 0.0000 0.0000 cm\r/Img" +
                                  QByteArray::number(page) + " Do\rQ\r\n");
            QCOMPARE(objectText(pdf, p + 2), QByteArray::number(p + 2) + " 0 obj\r\n" +
                                                 QByteArray::number(content.size()) + "\r\n");
            QVERIFY(objectText(pdf, p + 3)
                        .contains(QByteArray("/Name/Img" + QByteArray::number(page) +
                                             "/Width 794/Height 1123")));
        }
        // One MediaBox and one resource dictionary on the tree serve all three pages.
        QVERIFY(objectText(pdf, 2).contains("/Count 3\r\n/MediaBox [0 0 595.5000 842.2500]\r\n"
                                            "/Kids [6 0 R 10 0 R 14 0 R]\r\n/Resources 5 0 R"));
        // Each page's image is named /ImgN and points to that page's fourth object (6 + 4N + 3).
        QCOMPARE(objectText(pdf, 5), QByteArray("5 0 obj\r\n<<\r\n/ProcSet 4 0 R\r\n/XObject <<"
                                                "\r\n/Img0 9 0 R\r\n/Img1 13 0 R\r\n"
                                                "/Img2 17 0 R >>\r\n>>\r\n"));
        QCOMPARE(objectText(pdf, 4), QByteArray("4 0 obj\r\n[/PDF /Text /ImageC]\r\n"));
        QCOMPARE(objectText(pdf, 3),
                 QByteArray("3 0 obj\r\n<<\r\n/Producer (VidavuDidoroz)\r\n>>\r\n"));

        // Written as catalog, pages with their images, tree, resources, procedure set, info.
        const QList<int> order{1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 2, 5, 4, 3};
        for (int i = 1; i < order.size(); ++i)
            QVERIFY2(offsets[order[i - 1]] < offsets[order[i]], qPrintable(QString::number(i)));

        // The cross-reference table lists them in number order, 20 bytes an entry.
        const qint64 xref = pdf.lastIndexOf("xref\r\n0 18\r\n0000000000 65535 f\r\n");
        // The table comes after object 3, which is the last object written.
        QVERIFY(xref > offsets[3]);
        qint64 at = xref + 32;
        // Each entry is a 10-digit zero-padded offset, a space, "00000", a space, "n" and "\r\n",
        // which makes exactly 20 bytes.
        for (int n = 1; n <= 17; ++n, at += 20)
            QCOMPARE(pdf.mid(at, 20),
                     QByteArray::number(offsets[n]).rightJustified(10, '0') + " 00000 n\r\n");
        // /Size 18 counts the 17 objects plus free entry 0. startxref must give the table's own
        // offset, and the file ends with no newline after %%EOF.
        QCOMPARE(pdf.mid(at), "trailer\r\n<<\r\n/Root 1 0 R\r\n/Info 3 0 R\r\n/Size 18\r\n>>\r\n"
                              "startxref\r\n" +
                                  QByteArray::number(xref) + "\r\n%%EOF");
    }

    // Raw RGB rows: three bytes a pixel, no padding, no filter; at 24 bits exactly our picture.
    void rawRgbImage() {
        // The page is 100 x 50 pixels, since micrometres(100) = 26458 and micrometres(50) = 13229
        // convert back to those sizes.
        TRMReport report;
        testing::addPreparedPage(
            report,
            [](TRMPage& page) {
                auto* memo = testing::preparedMemo(page, QStringLiteral("M"), QStringLiteral("Ab"),
                                                   QRect(10, 10, 50, 20));
                // The low byte of FillColor comes out as the red byte, as the last check shows.
                memo->FillColor = 0x000000FF;
            },
            micrometres(100), micrometres(50));
        TRMPDFExport filter;
        filter.setExportImageFormat(ifBMP);
        filter.PixelFormat = pf24bit;
        const QByteArray pdf = exportPdf(report, filter, QStringLiteral("raw.pdf"));
        // Object 9 is page 0's image: 6 + 3.
        const QByteArray image = objectText(pdf, 9);
        // 100 x 50 pixels x 3 bytes = 15000.
        QVERIFY2(image.contains("/Width 100/Height 50/BitsPerComponent 8/ColorSpace/DeviceRGB"
                                "/Length 15000\r\n>>"),
                 image.constData());
        QVERIFY(!image.contains("/Filter"));
        // RGB888 gives three bytes a pixel. Its 300-byte rows need no padding because 300 is a
        // multiple of 4.
        const QImage picture = pagePicture(report, 0).convertToFormat(QImage::Format_RGB888);
        const QByteArray rows = streamOf(pdf, 9);
        QCOMPARE(rows.size(), 15000);
        for (int y = 0; y < 50; ++y)
            QVERIFY(rows.mid(y * 300, 300) ==
                    QByteArray(reinterpret_cast<const char*>(picture.constScanLine(y)), 300));
        // The red fill, as red, green, blue bytes.
        QCOMPARE(rows.mid((20 * 100 + 30) * 3, 3), QByteArray("\xFF\x00\x00", 3));
    }

    void pixelFormatLimitsColours_data() {
        // Each bit depth allows at most 2^bits distinct colours: 2, 16 or 256.
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("maxColours");
        QTest::newRow("1 bit") << int(pf1bit) << 2;
        QTest::newRow("4 bit") << int(pf4bit) << 16;
        QTest::newRow("8 bit") << int(pf8bit) << 256;
    }
    void pixelFormatLimitsColours() {
        QFETCH(int, format);
        QFETCH(int, maxColours);
        TRMReport report;
        addPicturePage(report);
        TRMPDFExport filter;
        filter.setExportImageFormat(ifBMP);
        filter.PixelFormat = TRMPixelFormat(format);
        const QByteArray rows = streamOf(exportPdf(report, filter, QStringLiteral("depth.pdf")), 9);
        // The stream stays at three bytes a pixel whatever the depth; only the number of distinct
        // colours shrinks. For example, 794*1123*3 = 2675166 bytes.
        QCOMPARE(rows.size(), 794 * 1123 * 3);
        QSet<quint32> colours;
        // The i + 2 bound keeps a trailing partial triple from being read.
        for (qsizetype i = 0; i + 2 < rows.size(); i += 3)
            colours.insert(quint32(uchar(rows[i])) << 16 | quint32(uchar(rows[i + 1])) << 8 |
                           uchar(rows[i + 2]));
        QVERIFY2(colours.size() <= maxColours, qPrintable(QString::number(colours.size())));
        // Black comes from the block and white from the background, so even the 1-bit picture
        // keeps both.
        QVERIFY(colours.contains(0) && colours.contains(0xFFFFFF));
    }

    // Later pages are drawn stretched into the first page's size.
    void laterPagesAtFirstPageSize() {
        TRMReport report;
        addPicturePage(report);
        // The second page's stretched image is object 13 (6 + 4 + 3).
        addPicturePage(report, 297000, 210000); // landscape: its block lies beyond 794 pixels
        TRMPDFExport filter;
        filter.setExportImageFormat(ifBMP);
        filter.PixelFormat = pf24bit;
        const QByteArray pdf = exportPdf(report, filter, QStringLiteral("sizes.pdf"));
        // Both images take the first page's pixel size, and the media box stays that of the first
        // page.
        for (int image : {9, 13})
            QVERIFY(objectText(pdf, image).contains("/Width 794/Height 1123/"));
        QVERIFY(objectText(pdf, 2).contains("/MediaBox [0 0 595.5000 842.2500]"));
        const QByteArray second = streamOf(pdf, 13);
        QCOMPARE(second.size(), 794 * 1123 * 3);
        // The block at 700..760 of 1123 pixels lands at 495..537 of 794, 200..260 of 794 at
        // 283..368 of 1123.
        const auto pixel = [&second](int x, int y) {
            return second.mid((qsizetype(y) * 794 + x) * 3, 3);
        };
        // (516, 325) lies inside the stretched block at 495..537 x 283..368.
        QCOMPARE(pixel(516, 325), QByteArray(3, '\0'));
        // (730, 230) is where the block would sit unstretched; here it must be white.
        QCOMPARE(pixel(730, 230), QByteArray(3, '\xFF'));
    }

    void compressionChangesNothing_data() {
        QTest::addColumn<int>("method");
        QTest::newRow("fastest") << int(rmcmFastest);
        QTest::newRow("normal") << int(rmcmNormal);
        QTest::newRow("max") << int(rmcmMaxCompress);
    }
    // Every compression setting must give a file byte for byte equal to the uncompressed one, with
    // the image format left at its JPG default.
    void compressionChangesNothing() {
        QFETCH(int, method);
        TRMReport report;
        addPicturePage(report);
        TRMPDFExport none;
        none.CompressionMethod = rmcmNone;
        TRMPDFExport other;
        other.CompressionMethod = TRMCompressionMethod(method);
        const QByteArray a = exportPdf(report, none, QStringLiteral("none.pdf"));
        // Without this check, two failed exports (both empty) would compare equal.
        QVERIFY(!a.isEmpty());
        QCOMPARE(exportPdf(report, other, QStringLiteral("other.pdf")), a);
    }

    void imageFormatIgnoresGifAndBeyond() {
        TRMPDFExport filter;
        QCOMPARE(filter.exportImageFormat(), ifJPG);
        filter.setExportImageFormat(ifBMP);
        // ifGIF, 3 and -1 all leave the format at BMP.
        for (int ignored : {int(ifGIF), 3, -1})
            filter.setExportImageFormat(ignored);
        QCOMPARE(filter.exportImageFormat(), ifBMP);
        filter.setExportImageFormat(ifJPG);
        QCOMPARE(filter.exportImageFormat(), ifJPG);
    }

    // The dialog shows the options, enables the quality for JPG alone and sets them on OK.
    void optionsDialog_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("searchable");
        QTest::newRow("confirm") << true << false;
        QTest::newRow("cancel") << false << false;
        QTest::newRow("confirm searchable text") << true << true;
        QTest::newRow("cancel searchable text") << false << true;
    }
    // ShowDialog stays on here, so ExportTo opens the options dialog and the queued handler drives
    // it.
    void optionsDialog() {
        QFETCH(bool, confirm);
        QFETCH(bool, searchable);
        TRMReport report;
        testing::addNumberedPages(report, 1);
        TRMPDFExport filter;
        filter.JPEGQuality = 80;
        QString caption, font;
        QStringList formats, depths, compressions;
        bool qualityEnabledForJpg = false, qualityEnabledForBmp = true;
        bool searchableAtFirst = true, picturesOffWhenSearchable = false;
        runner.queueDialog([&](QDialog& dialog) {
            auto* text = dialog.findChild<QCheckBox*>(QStringLiteral("chkSearchableText"));
            // Counts as "at first" if the box is checked or its label differs, so the later check
            // covers both the state and the label.
            searchableAtFirst = text->isChecked() || text->text() != QStringLiteral("文本可搜索");
            caption = dialog.windowTitle();
            font = dialog.font().family() + QString::number(dialog.font().pointSize());
            auto* format = dialog.findChild<QComboBox*>(QStringLiteral("cmbImageFormat"));
            auto* quality = dialog.findChild<QSpinBox*>(QStringLiteral("edQuality"));
            auto* depth = dialog.findChild<QComboBox*>(QStringLiteral("cmbPixelFormat"));
            auto* compression = dialog.findChild<QComboBox*>(QStringLiteral("cmbCompression"));
            for (int i = 0; i < format->count(); ++i)
                formats << format->itemText(i);
            for (int i = 0; i < depth->count(); ++i)
                depths << depth->itemText(i) + (i == depth->currentIndex() ? "*" : "");
            for (int i = 0; i < compression->count(); ++i)
                compressions << compression->itemText(i) +
                                    (i == compression->currentIndex() ? "*" : "");
            // The spin box must start from the filter's JPEGQuality of 80 and be enabled while JPG
            // is chosen.
            qualityEnabledForJpg = quality->isEnabled() && quality->value() == 80;
            // Index 1 is BMP, which should disable the quality box.
            format->setCurrentIndex(1);
            qualityEnabledForBmp = quality->isEnabled();
            // The value is set while the box is disabled, yet a confirmed dialog still hands back
            // 55.
            quality->setValue(55);
            // Index 6 is "24 bit" and index 1 of the compression combo is "最快", matching pf24bit
            // and rmcmFastest after OK.
            depth->setCurrentIndex(6);
            compression->setCurrentIndex(1);
            text->setChecked(searchable);
            // When searchable text is on, all four picture controls must be disabled. When it is
            // off, nothing is required.
            picturesOffWhenSearchable =
                !searchable || (!format->isEnabled() && !quality->isEnabled() &&
                                !depth->isEnabled() && !compression->isEnabled());
            QTest::mouseClick(dialog.findChild<QPushButton*>(confirm ? QStringLiteral("btnOK")
                                                                     : QStringLiteral("btnCancel")),
                              Qt::LeftButton);
        });
        // The data tag names the file, so the rows never share an output file.
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + ".pdf");
        // Cancelling makes ExportTo return false and leaves no file behind.
        QCOMPARE(report.ExportTo(&filter, file), confirm);
        QCOMPARE(QFile::exists(file), confirm);
        QCOMPARE(caption, QStringLiteral("PDF 导出选项"));
        QCOMPARE(font, QStringLiteral("宋体9"));
        QCOMPARE(formats, QStringList({"JPG", "BMP"}));
        QCOMPARE(depths, QStringList({"Device", "1 bit", "4 bit", "8 bit*", "15 bit", "16 bit",
                                      "24 bit", "32 bit"}));
        QCOMPARE(compressions, QStringList({"不压缩", "最快", "一般", "*"}));
        QVERIFY(qualityEnabledForJpg);
        QVERIFY(!qualityEnabledForBmp);
        // After a cancel, the filter keeps JPG, 80, pf8bit and rmcmMaxCompress, which are its
        // state before the dialog.
        QCOMPARE(filter.exportImageFormat(), confirm ? ifBMP : ifJPG);
        QCOMPARE(filter.JPEGQuality, confirm ? 55 : 80);
        QCOMPARE(filter.PixelFormat, confirm ? pf24bit : pf8bit);
        QCOMPARE(filter.CompressionMethod, confirm ? rmcmFastest : rmcmMaxCompress);
        // Off by default; on, it leaves the picture options nothing to do.
        QVERIFY(!searchableAtFirst);
        QVERIFY(picturesOffWhenSearchable);
        QCOMPARE(filter.SearchableText, confirm && searchable);
        if (confirm && !searchable)
            QVERIFY(!objectText(contents(file), 9).contains("/Filter"));
        if (confirm && searchable)
            QVERIFY(!contents(file).contains("/Producer (VidavuDidoroz)"));
    }

    // qpdf finds nothing wrong, pdfinfo counts the pages and their size, and pdftoppm draws
    // what our renderer draws (up to the loss of JPEG).
    void outsideReaders() {
        // The test is skipped rather than failed when any of the three tools is missing.
        for (const char* tool : {"qpdf", "pdfinfo", "pdftoppm"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("qpdf / poppler-utils are not installed");
        TRMReport report;
        addPicturePage(report);
        testing::addNumberedPages(report, 1);
        addPicturePage(report);
        // The filter keeps its defaults, pf8bit and JPG, as the dialog test shows.
        TRMPDFExport filter; // the screen's settings: 8 bits, JPEG
        const QString file = path(QStringLiteral("outside.pdf"));
        QVERIFY(!exportPdf(report, filter, QStringLiteral("outside.pdf")).isEmpty());

        int code = -1;
        const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &code);
        QVERIFY2(code == 0 && !check.contains(QStringLiteral("WARNING")), qPrintable(check));
        const QString info = run(QStringLiteral("pdfinfo"), {file}, &code);
        QVERIFY2(code == 0, qPrintable(info));
        // 794 x 1123 pixels at 0.75 points a pixel give 595.5 x 842.25 points.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))),
                 qPrintable(info));
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595.5 x 842.25 pts"))),
            qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Producer:\\s+VidavuDidoroz\\n"))),
                 qPrintable(info));

        const QString prefix = path(QStringLiteral("poppler"));
        // At 96 per inch poppler draws each page back at 794 x 1123 pixels, into files named
        // prefix-1.png to prefix-3.png.
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), file, prefix},
            &code);
        QCOMPARE(code, 0);
        // The file and poppler's first page stay in the build folder for a look.
        const QString keep = qEnvironmentVariable("KESTRANE_BUILD_DIR", QDir::tempPath());
        // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
        QFile::remove(keep + QStringLiteral("/export_pdf_outside.pdf"));
        QFile::copy(file, keep + QStringLiteral("/export_pdf_outside.pdf"));
        for (int i = 0; i < 3; ++i) {
            const QImage theirs(prefix + QStringLiteral("-%1.png").arg(i + 1));
            if (i == 0)
                theirs.save(keep + QStringLiteral("/export_pdf_outside_page1.png"));
            QCOMPARE(theirs.size(), QSize(794, 1123));
            const QImage ours = pagePicture(report, i);
            // A mean difference below 1.0 leaves room for JPEG's loss.
            const double difference = meanDifference(theirs, ours);
            QVERIFY2(difference < 1.0, qPrintable(QString::number(difference)));
            // A different page is far off: the comparison sees the drawing.
            if (i == 1)
                QVERIFY(meanDifference(theirs, pagePicture(report, 0)) > 3 * difference);
        }
    }

    // With 文本可搜索 every page keeps its paper, its texts are text (pdftotext finds each line
    // on its page) in embedded fonts, qpdf finds nothing wrong, and poppler draws what our
    // renderer draws.
    void searchableText() {
        for (const char* tool : {"qpdf", "pdfinfo", "pdftoppm", "pdftotext", "pdffonts"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("qpdf / poppler-utils are not installed");
        TRMReport report;
        addPicturePage(report);
        testing::addNumberedPages(report, 1);
        addPicturePage(report, 297000, 210000);
        TRMPDFExport filter;
        // With searchable text on, each page keeps its own paper: the third is landscape. The
        // image export instead stretches all pages to the first page's size.
        filter.SearchableText = true;
        const QString file = path(QStringLiteral("searchable.pdf"));
        QVERIFY(!exportPdf(report, filter, QStringLiteral("searchable.pdf")).isEmpty());

        int code = -1;
        const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &code);
        QVERIFY2(code == 0 && !check.contains(QStringLiteral("WARNING")), qPrintable(check));
        const QString info = run(QStringLiteral("pdfinfo"),
                                 {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                  QStringLiteral("3"), file},
                                 &code);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))),
                 qPrintable(info));
        // Either neighbouring point value, with optional decimals, is accepted for each side. The
        // third page's sides are swapped.
        for (const auto& [page, size] : {std::pair{1, "59[56](\\.\\d+)? x 84[12](\\.\\d+)?"},
                                         {2, "59[56](\\.\\d+)? x 84[12](\\.\\d+)?"},
                                         {3, "84[12](\\.\\d+)? x 59[56](\\.\\d+)?"}})
            QVERIFY2(
                info.contains(QRegularExpression(
                    QStringLiteral("Page +%1 size: +%2 pts").arg(page).arg(QLatin1String(size)))),
                qPrintable(info));

        const QString fonts = run(QStringLiteral("pdffonts"), {file}, &code);
        // mid(2) skips pdffonts' heading line and its line of dashes.
        const QStringList fontLines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY2(code == 0 && !fontLines.isEmpty(), qPrintable(fonts));
        // Columns name, type, encoding, emb, sub, uni, object, ID; the type may hold blanks.
        for (const QString& line : fontLines) {
            // Counting from the end avoids the type column's blanks. The object number and ID take
            // the last two columns, after uni and sub, so "emb" is fifth from the end.
            const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
            QVERIFY2(columns.size() > 5 && columns.at(columns.size() - 5) == u"yes",
                     qPrintable(fonts));
        }

        for (int i = 0; i < 3; ++i) {
            // Each page is extracted alone, as UTF-8 to standard output ("-"), so every line must
            // be found on its own page.
            const QString text =
                run(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(i + 1), QStringLiteral("-l"),
                     QString::number(i + 1), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                     QStringLiteral("-")});
            // TRMPageText::texts gives the lines that page i prints; each must appear in poppler's
            // text of that page.
            for (const QString& line : TRMPageText::texts(*report.EMFPages(), i))
                QVERIFY2(text.contains(line), qPrintable(line + u" / " + text));
        }

        const QString prefix = path(QStringLiteral("searchable"));
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
             file, prefix},
            &code);
        QCOMPARE(code, 0);
        const QImage theirs(prefix + QStringLiteral("-1.png"));
        // Our picture is scaled to poppler's size, since here the page's point size comes from its
        // paper and need not be exactly 794 x 1123 pixels.
        const QImage ours = pagePicture(report, 0).scaled(theirs.size());
        const double difference = meanDifference(theirs, ours);
        // The limit of 2.0 is looser than the picture export's 1.0. The next check requires page
        // 1's picture to be more than twice as far off.
        QVERIFY2(difference < 2.0, qPrintable(QString::number(difference)));
        QVERIFY(meanDifference(theirs, pagePicture(report, 1).scaled(theirs.size())) >
                2 * difference);
    }
};

QTEST_MAIN(TestPdfExport)
#include "tst_PdfExport.moc"
