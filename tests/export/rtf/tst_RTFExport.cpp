// The Rich Text export: texts as \uN with GBK fallbacks that the project's RTF reader reads
// back, a page laid out as one table of cells between the records' edges, and whole exports
// whose every printed text the reader finds again, page by page.
#include "../../report/PreparedPages.h"

#include "common/Gbk.h"
#include "export/rtf/RtfTextFit.h"
#include "export/rtf/RtfUnicodeText.h"
#include "export/rtf/TRMRTFExport.h"
#include "export/rtf/TRMRtfPageTable.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/export/TRMPageText.h"
#include "report/model/TRMPictureView.h"
#include "report/model/TRMRichView.h"
#include "report/richtext/TRMRtfReader.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::exporting;
using namespace kestrane::report;

namespace {

QString readBack(const QByteArray& body) {
    const QByteArray rtf =
        QByteArray("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 x;}}\\f0 ") +
        body + '}';
    return TRMRtfReader::read(rtf).plainText();
}

TRMEFDataRec textRecord(QRect r, const QString& text) {
    TRMEFDataRec rec;
    rec.x = r.x();
    rec.y = r.y();
    rec.width = r.width();
    rec.height = r.height();
    rec.isText = true;
    rec.text = text + QStringLiteral("\r\n");
    return rec;
}

// A row's cells as "right:record" with a mark for the first, continued and last rows of a
// merged record.
QString rowText(const TRMRtfTableRow& row) {
    QStringList cells;
    for (const TRMRtfTableCell& c : row.cells) {
        QString s = QStringLiteral("%1:%2").arg(c.right).arg(c.record);
        if (c.merged)
            s += c.first ? QStringLiteral("v")
                         : (c.last ? QStringLiteral("^") : QStringLiteral("|"));
        cells << s;
    }
    return cells.join(u' ');
}

QByteArray exportRtf(TRMReport& report, TRMRTFExport& filter, const QString& path) {
    filter.ShowDialog = false;
    if (!report.ExportTo(&filter, path))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_RTFExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    ui::ScriptedModalRunner runner;
    std::unique_ptr<ui::ScopedModalRunner> scope;

private Q_SLOTS:
    void init() {
        runner.clear();
        scope = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    void cleanup() { scope.reset(); }

    void registersWithDescriptionAndMask() {
        TRMRTFExport filter;
        const TRMExportFilter* found = TRMExportFilterRegistry::find(
            QString::fromLatin1(TRMRTFExport::staticMetaObject.className()));
        QCOMPARE(found, &filter);
        QCOMPARE(filter.description(), QStringLiteral("Rich Text 文件 (*.rtf)"));
        QCOMPARE(filter.mask(), QStringLiteral("*.rtf"));
    }

    // Every text comes back from the reader as it was; a character GBK holds carries its GBK
    // pair as the fallback, one it does not hold a "?".
    void textReadsBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("fallback");
        QTest::newRow("ASCII with RTF's own characters")
            << QStringLiteral("a{b}\\c 1") << QByteArray();
        QTest::newRow("Chinese") << QStringLiteral("华联食品") << gbk::encode(u"华联食品");
        QTest::newRow("above 0x7FFF, a negative number")
            << QStringLiteral("鑫龘") << gbk::encode(u"鑫龘");
        QTest::newRow("full-width colon after digits")
            << QStringLiteral("12：34") << gbk::encode(u"：");
        QTest::newRow("not in GBK") << QStringLiteral("x\u20A9y") << QByteArray("?");
        QTest::newRow("outside the basic plane")
            << QStringLiteral("a\U0001F600b") << QByteArray("?");
    }
    void textReadsBack() {
        QFETCH(QString, text);
        QFETCH(QByteArray, fallback);
        const QByteArray rtf = rtfText(text);
        QCOMPARE(readBack(rtf), text);
        // Only 7-bit bytes: the file is plain ASCII whatever the text.
        for (char c : rtf)
            QVERIFY2(uchar(c) < 0x80, rtf.constData());
        // What a reader without Unicode shows: the fallback bytes in the order of the text.
        QByteArray shown;
        const QRegularExpression hex(QStringLiteral("\\\\'([0-9a-f]{2})|\\\\u-?\\d+(\\?)"));
        for (const auto& m : hex.globalMatch(QString::fromLatin1(rtf))) {
            if (m.captured(2) == u"?")
                shown += '?';
            else
                shown += char(m.captured(1).toInt(nullptr, 16));
        }
        QVERIFY2(shown.contains(fallback), rtf.constData());
    }

    void controlCharactersAreDropped() {
        QCOMPARE(readBack(rtfText(QStringLiteral("a\x01\x1f"
                                                 "b\tc\nd"))),
                 QStringLiteral("ab\tc\u2028d"));
    }

    // A text that only just fits its cell is set closer, by enough to fill at most nine tenths
    // of it; a text with room, or one wider than its cell (the report wraps it), is left alone.
    void tightTextsAreSetCloser_data() {
        QTest::addColumn<double>("cellShare");
        QTest::addColumn<bool>("condensed");
        QTest::newRow("just fits") << 1.02 << true;
        QTest::newRow("fills 95 %") << 1.05 << true;
        QTest::newRow("room to spare") << 1.5 << false;
        QTest::newRow("wider than the cell") << 0.6 << false;
    }
    void tightTextsAreSetCloser() {
        QFETCH(double, cellShare);
        QFETCH(bool, condensed);
        const QString code = QStringLiteral("006900000");
        QFont font;
        font.setFamilies({QStringLiteral("Arial")});
        font.setPixelSize(12); // 9 points
        const double width = QFontMetricsF(font).horizontalAdvance(code);
        TRMEFDataRec rec = textRecord(QRect(0, 0, int(std::ceil(width * cellShare)), 20), code);
        rec.fontName = QStringLiteral("Arial");
        rec.fontSize = 9;
        const int twips = condensingTwips(rec, code);
        QCOMPARE(twips < 0, condensed);
        QVERIFY(twips <= 0);
        if (condensed) // the condensed text leaves the tenth of the cell free
            QVERIFY2(width + code.size() * twips / 15.0 <= rec.width * 0.9 + 0.01,
                     qPrintable(QString::number(twips)));
    }

    // Records become rows between their edges; a record spans its columns in one cell and
    // its rows as a merged cell; gaps are empty cells; an overlapping record lends its text
    // to the record it overlaps.
    void pageTable_data() {
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("textOfFirst");
        QTest::newRow("two side by side, one below spanning both")
            << QList<QRect>{{10, 10, 50, 20}, {60, 10, 40, 20}, {10, 30, 90, 20}}
            << QStringList{"60:0 100:1", "100:2"} << "r0";
        QTest::newRow("a tall record beside two short ones")
            << QList<QRect>{{10, 10, 30, 40}, {40, 10, 30, 20}, {40, 30, 30, 20}}
            << QStringList{"40:0v 70:1", "40:0^ 70:2"} << "r0";
        QTest::newRow("a gap between records is an empty cell")
            << QList<QRect>{{0, 0, 10, 10}, {50, 0, 10, 10}} << QStringList{"10:0 50:-1 60:1"}
            << "r0";
        QTest::newRow("within a pixel the edges are shared")
            << QList<QRect>{{10, 10, 50, 20}, {61, 11, 40, 19}} << QStringList{"60:0 101:1"}
            << "r0";
        QTest::newRow("an overlapping record's text joins the first")
            << QList<QRect>{{10, 10, 100, 40}, {30, 20, 20, 10}}
            << QStringList{"110:0v", "110:0|", "110:0^"} << "r0\nr1";
        QTest::newRow("a line without height takes no cells")
            << QList<QRect>{{10, 10, 100, 0}, {10, 20, 100, 10}} << QStringList{"110:-1", "110:1"}
            << "r0";
    }
    void pageTable() {
        QFETCH(QList<QRect>, rects);
        QFETCH(QStringList, rows);
        QFETCH(QString, textOfFirst);
        std::vector<TRMEFDataRec> records;
        for (int i = 0; i < rects.size(); ++i)
            records.push_back(textRecord(rects[i], QStringLiteral("r%1").arg(i)));
        const TRMRtfPageTable table(records);
        QStringList seen;
        for (const TRMRtfTableRow& row : table.rows())
            seen << rowText(row);
        QCOMPARE(seen, rows);
        QCOMPARE(table.text(0), textOfFirst);
        QCOMPARE(table.left(), rects[0].x());
    }

    // Every text a page prints is a paragraph the reader finds, in the order of the pages;
    // each page is a section of its own paper size.
    void exportReadsBackPageByPage() {
        TRMReport report;
        report.ShowProgress = false;
        testing::addNumberedPages(report, 2);
        testing::addPreparedPage(
            report,
            [](TRMPage& page) {
                testing::preparedMemo(page, QStringLiteral("a"), QStringLiteral("横向 {页} \\ 三"),
                                      QRect(50, 40, 200, 30));
                auto* right = testing::preparedMemo(
                    page, QStringLiteral("b"), QStringLiteral("合计:"), QRect(250, 40, 100, 30));
                right->Alignment = 1;
                right->setFrameTyp(15);
                // Rich text stays text, not a picture of it.
                auto* rich = new TRMRichView;
                rich->Left = 50;
                rich->Top = 100;
                rich->Width = 400;
                rich->Height = 40;
                rich->RichText = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 x;}}"
                                 "\\qc\\f0\\fs28\\b Rich \\u23500?\\u25991?\\par}";
                page.addView(rich);
            },
            297000, 210000);
        TRMRTFExport filter;
        const QByteArray rtf = exportRtf(report, filter, dir.filePath(QStringLiteral("pages.rtf")));
        QVERIFY(!rtf.isEmpty());
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936"));
        QVERIFY(rtf.endsWith('}'));

        QStringList printed;
        for (int i = 0; i < report.EMFPages()->Count(); ++i)
            printed += TRMPageText::texts(*report.EMFPages(), i);
        QStringList paragraphs;
        for (const TRMRichParagraph& p : TRMRtfReader::read(rtf).paragraphs)
            if (!p.text().isEmpty())
                paragraphs << p.text();
        QCOMPARE(paragraphs, printed);
        QVERIFY(printed.contains(QStringLiteral("Rich 富文")));
        QVERIFY(!rtf.contains("\\pict"));

        QCOMPARE(rtf.count("\\sectd"), 3);
        // Pages 2 and 3 break the page before their first cell.
        QCOMPARE(rtf.count("\\pagebb"), 2);
        QVERIFY(rtf.indexOf("\\pagebb") > rtf.indexOf("\\sectd", rtf.indexOf("\\sectd") + 1));
        QVERIFY(rtf.contains("\\pgwsxn11906\\pghsxn16838"));
        QVERIFY(rtf.contains("\\pgwsxn16838\\pghsxn11906\\lndscpsxn"));
        // The right-aligned memo with its four frame lines.
        QVERIFY(rtf.contains("\\qr"));
        for (const char* side : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"})
            QVERIFY2(rtf.contains(side), side);
    }

    // A picture object is a JPEG (or, when asked, PNG) picture of its size in its cell.
    void pictureIsEmbedded_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("JPEG") << int(rifJPG) << QByteArray("\\jpegblip") << QByteArray("ffd8ff");
        QTest::newRow("PNG") << int(rifPNG) << QByteArray("\\pngblip") << QByteArray("89504e47");
    }
    void pictureIsEmbedded() {
        QFETCH(int, format);
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, magic);
        TRMReport report;
        report.ShowProgress = false;
        testing::addPreparedPage(report, [](TRMPage& page) {
            auto* picture = new TRMPictureView;
            picture->Left = 100;
            picture->Top = 100;
            picture->Width = 80;
            picture->Height = 40;
            picture->FillColor = 0x0000FF;
            page.addView(picture);
        });
        TRMRTFExport filter;
        filter.ImageFormat = TRMRTFImageFormat(format);
        const QByteArray rtf = exportRtf(report, filter, dir.filePath(QStringLiteral("pic.rtf")));
        const QByteArray tag = QByteArray("{\\pict") + word;
        const qsizetype at = rtf.indexOf(tag);
        QVERIFY2(at >= 0, rtf.left(400).constData());
        QVERIFY(rtf.indexOf("\\picwgoal1215\\pichgoal615", at) > at);
        const qsizetype data = rtf.indexOf('\n', at) + 1;
        QCOMPARE(rtf.mid(data, magic.size()), magic);
        // The reader skips pictures: nothing of the picture's bytes becomes text.
        QCOMPARE(TRMRtfReader::read(rtf).plainText().trimmed(), QString());
    }

    // The options dialog starts from the filter's options and gives them back only on "确认";
    // the quality is for JPEG pictures alone.
    void optionsDialog_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirm") << true;
        QTest::newRow("cancel") << false;
    }
    void optionsDialog() {
        QFETCH(bool, confirm);
        TRMReport report;
        report.ShowProgress = false;
        testing::addNumberedPages(report, 1);
        TRMRTFExport filter;
        filter.JPEGQuality = 70;
        QString caption;
        bool presetRight = false, qualityFollowsFormat = false;
        runner.queueDialog([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            auto* images = dialog.findChild<QCheckBox*>(QStringLiteral("chkExportImages"));
            auto* frames = dialog.findChild<QCheckBox*>(QStringLiteral("chkExportFrames"));
            auto* format = dialog.findChild<QComboBox*>(QStringLiteral("cmbImageFormat"));
            auto* quality = dialog.findChild<QSpinBox*>(QStringLiteral("edQuality"));
            presetRight = images->isChecked() && frames->isChecked() &&
                          format->currentText() == u"JPG" && quality->value() == 70 &&
                          quality->isEnabled();
            format->setCurrentIndex(1);
            qualityFollowsFormat = !quality->isEnabled();
            frames->setChecked(false);
            QTest::mouseClick(dialog.findChild<QPushButton*>(confirm ? QStringLiteral("btnOK")
                                                                     : QStringLiteral("btnCancel")),
                              Qt::LeftButton);
        });
        const QString file = dir.filePath(QStringLiteral("dialog.rtf"));
        QFile::remove(file);
        QCOMPARE(report.ExportTo(&filter, file), confirm);
        QCOMPARE(QFile::exists(file), confirm);
        QCOMPARE(caption, QStringLiteral("RTF 导出选项"));
        QVERIFY(presetRight);
        QVERIFY(qualityFollowsFormat);
        QCOMPARE(filter.ImageFormat, confirm ? rifPNG : rifJPG);
        QCOMPARE(filter.ExportFrames, !confirm);
    }
};

QTEST_MAIN(tst_RTFExport)
#include "tst_RTFExport.moc"
