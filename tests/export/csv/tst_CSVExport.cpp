// The delimited-text export: the capture of a page's text lines into page lines, the writing
// of a page, the options dialog, and whole exports through the export driver.
#include "report/PreparedPages.h"

#include "common/Gbk.h"
#include "export/csv/TRMCSVExport.h"
#include "export/csv/TRMCSVExportForm.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportDriver.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/model/TRMMemoView.h"
#include "report/render/TRMTextLine.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>

using namespace kestrane;
using namespace kestrane::report;

namespace {

// Memos standing where a page's texts come from, and the lines they draw.
class Page {
public:
    // A memo from `left` on, 80 wide; its text line starts two pixels in, at `y`.
    const TRMTextLine& text(const QString& text, int left, double y, int alignment = 0) {
        // The memos sit in a deque because each text line keeps a pointer to its memo, and adding
        // to a deque at its end never moves the elements already in it.
        auto& memo = m_memos.emplace_back();
        memo.Left = left;
        memo.Top = int(y);
        memo.Width = 80;
        memo.Height = 14;
        memo.Alignment = alignment;
        // The text line is 40 by 12 and starts two pixels inside the memo, with its baseline 10
        // below `y`; the returned reference stays valid while this Page lives.
        m_lines.push_back(
            TRMTextLine{QRectF(left + 2, y, 40, 12), QPointF(left + 2, y + 10), text, &memo});
        return m_lines.back();
    }

private:
    // Memos must outlive the lines that point at them, so both live as long as the Page.
    std::deque<TRMMemoView> m_memos;
    std::deque<TRMTextLine> m_lines;
};

// One text to place: its memo's left edge and the y of its line.
struct Placed {
    QString text;
    int left;
    double y;
};

// Starts page 0 on a fresh filter page, feeds every text through a Page local to this call, and
// reads the written lines before that Page and its memos go away.
QStringList written(TRMCSVExport& filter, const QList<Placed>& texts) {
    Page page;
    filter.OnBeginPage(0, TRMEMFPage{});
    for (const Placed& t : texts)
        filter.OnText(page.text(t.text, t.left, t.y));
    return filter.pageText();
}

} // namespace

class TestCSVExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    // Constructing the filter is expected to register it, so the registry is searched for the
    // entry pointing at this very instance.
    void registersUnderItsMaskWithDefaults() {
        TRMCSVExport filter;
        const TRMExportFilterEntry* entry = nullptr;
        for (const TRMExportFilterEntry& e : TRMExportFilterRegistry::entries())
            if (e.filter == &filter)
                entry = &e;
        QVERIFY(entry);
        QCOMPARE(entry->description, QStringLiteral("CSV 文件 (*.csv)"));
        QCOMPARE(entry->mask, QStringLiteral("*.csv"));
        QCOMPARE(filter.Delimiter, QChar(u';'));
        QVERIFY(filter.ShowDialog && filter.KillEmptyLines && !filter.ConvertToOEM);
        QCOMPARE(filter.ScaleX, 1.0);
        QCOMPARE(filter.ScaleY, 1.0);
    }

    // Columns are the left edges of the first printed line; later lines put their texts
    // under them, and a text at another left edge goes to the column after the previous one.
    void pageLines_data() {
        QTest::addColumn<QList<Placed>>("texts");
        QTest::addColumn<QStringList>("lines");
        // Lines are 14 high, so y 0, 14, 28, 42 and 56 make five lines; E sits under B only,
        // leaving the first column empty; G at 50 matches no column and follows F's; H matches
        // none and has nothing before it, so it takes the first column.
        QTest::newRow("six-part first line, then full, partial and foreign lines")
            << QList<Placed>{{"A", 10, 0},   {"B", 100, 0}, {"C", 10, 14}, {"D", 100, 14},
                             {"E", 100, 28}, {"F", 10, 42}, {"G", 50, 42}, {"H", 300, 56}}
            << QStringList{";\"A\";\"B\"", ";\"C\";\"D\"", ";;\"E\"", ";\"F\";\"G\"", ";\"H\""};
        QTest::newRow("texts whose y rounds to one line share it")
            << QList<Placed>{{"A", 10, 0}, {"B", 100, 0}, {"C", 100, 16}, {"D", 10, 12}}
            << QStringList{";\"A\";\"B\"", ";\"D\";\"C\""};
        QTest::newRow("halves go to the even line")
            << QList<Placed>{{"A", 10, 0}, {"B", 100, 7}, {"C", 10, 21}, {"D", 100, 35}}
            << QStringList{";\"A\";\"B\"", ";\"C\";\"D\""};
        QTest::newRow("blank printed lines are left out")
            << QList<Placed>{{"A", 10, 0}, {"B", 10, 56}} << QStringList{";\"A\"", ";\"B\""};
        QTest::newRow("quotes inside a text are doubled")
            << QList<Placed>{{"他说\"好\"", 10, 0}} << QStringList{";\"他说\"\"好\"\"\""};
        QTest::newRow("a text below 200 lines is kept")
            << QList<Placed>{{"top", 10, 0}, {"far", 10, 14 * 250}}
            << QStringList{";\"top\"", ";\"far\""};
        QTest::newRow("long texts are whole") << QList<Placed>{{QString(300, u'长'), 10, 0}}
                                              << QStringList{";\"" + QString(300, u'长') + "\""};
    }
    // Each row uses a fresh filter with the defaults: ';' delimiter, empty lines dropped, scale 1.
    void pageLines() {
        QFETCH(QList<Placed>, texts);
        QFETCH(QStringList, lines);
        TRMCSVExport filter;
        QCOMPARE(written(filter, texts), lines);
    }

    // One filter serves three pages, so each OnBeginPage must start the page's lines over.
    void emptyLinesKeptWhenAsked() {
        TRMCSVExport filter;
        filter.KillEmptyLines = false;
        QCOMPARE(written(filter, {{"A", 10, 14}, {"B", 10, 56}}),
                 (QStringList{";\"A\"", "", "", ";\"B\""}));
        // An empty page yields one empty line when empty lines are kept, and none when they are
        // dropped.
        QCOMPARE(written(filter, {}), QStringList{QString()});
        filter.KillEmptyLines = true;
        QCOMPARE(written(filter, {}), QStringList());
    }

    // The scale stretches the line height: at scale 2 a line is 7 pixels.
    void scaleYNarrowsLines() {
        TRMCSVExport filter;
        filter.ScaleY = 2;
        filter.KillEmptyLines = false;
        QCOMPARE(written(filter, {{"A", 10, 0}, {"B", 10, 14}}),
                 (QStringList{";\"A\"", "", ";\"B\""}));
    }

    // Texts of a line go in order of x; a right-justified top memo counts from its right
    // edge, so it follows a text that starts inside it.
    void rightJustifiedTopMemoKeysOnItsRightEdge() {
        TRMCSVExport filter;
        Page page;
        filter.OnBeginPage(0, TRMEMFPage{});
        filter.OnText(page.text("right", 10, 0, 1)); // 10..90, keyed at 90
        filter.OnText(page.text("left", 50, 0));     // starts at 52
        // Both texts start at 52; of equal x, the later text is placed first, giving same, left,
        // right.
        filter.OnText(page.text("same", 50, 0));     // same x: before the earlier one
        QCOMPARE(filter.pageText(), QStringList{";\"same\";\"left\";\"right\""});
        // The captured record keeps the memo's right edge as its key and a rect spanning the
        // memo's full height.
        const std::vector<TRMTextRecord>& line = filter.pageLines().at(0);
        QCOMPARE(line.back().x, 90);
        QCOMPARE(line.back().rect, QRect(QPoint(11, 0), QPoint(90, 14)));
    }

    void linesWithoutAViewAreNotCaptured() {
        TRMCSVExport filter;
        filter.OnBeginPage(0, TRMEMFPage{});
        // A text line with no view is ignored, so no page line is made for it.
        filter.OnText(TRMTextLine{QRectF(0, 0, 10, 10), QPointF(0, 8), "x", nullptr});
        QVERIFY(filter.pageLines().empty());
    }

    void dialogReadsItsEdits_data() {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<double>("scaleValue");
        QTest::addColumn<QChar>("delimiterValue");
        // The same scale string goes to both scale edits; the delimiter is the first character of
        // its edit, and an empty or quote delimiter leaves the '#' set before the form was built.
        QTest::newRow("numbers and a comma") << "2.5"
                                             << "," << 2.5 << QChar(u',');
        QTest::newRow("not a number gives 1") << "abc"
                                              << "\t" << 1.0 << QChar(u'\t');
        QTest::newRow("first character") << "0.5"
                                         << "|x" << 0.5 << QChar(u'|');
        QTest::newRow("empty delimiter kept") << "1"
                                              << "" << 1.0 << QChar(u'#');
        QTest::newRow("quote delimiter kept") << "1"
                                              << "\"" << 1.0 << QChar(u'#');
    }
    void dialogReadsItsEdits() {
        QFETCH(QString, scale);
        QFETCH(QString, delimiter);
        QFETCH(double, scaleValue);
        QFETCH(QChar, delimiterValue);
        TRMCSVExport filter;
        // Set before the form is built, so the delimiter edit must show it.
        filter.Delimiter = u'#';
        TRMCSVExportForm form(filter);
        QCOMPARE(form.windowTitle(), QStringLiteral("CSV 导出选项"));
        QCOMPARE(form.findChild<QCheckBox*>("chkKillEmptyLines")->text(),
                 QStringLiteral("压缩空行(&K)"));
        QCOMPARE(form.findChild<QCheckBox*>("chkConvertToOEM")->text(),
                 QStringLiteral("转换到DOS(&D)"));
        QCOMPARE(form.findChild<QLabel*>("lblScale")->text(), QStringLiteral("缩放比例:"));
        QCOMPARE(form.findChild<QLabel*>("lblDelimiter")->text(), QStringLiteral("&CSV 分隔"));
        QCOMPARE(form.findChild<QLineEdit*>("edtDelimiter")->text(), QStringLiteral("#"));
        form.findChild<QLineEdit*>("edtScaleX")->setText(scale);
        form.findChild<QLineEdit*>("edtScaleY")->setText(scale);
        form.findChild<QLineEdit*>("edtDelimiter")->setText(delimiter);
        // Both boxes start from the filter's defaults, so the clicks turn KillEmptyLines off and
        // ConvertToOEM on.
        form.findChild<QCheckBox*>("chkKillEmptyLines")->click();
        form.findChild<QCheckBox*>("chkConvertToOEM")->click();
        // The edits reach the filter only through apply.
        form.apply(filter);
        QCOMPARE(filter.ScaleX, scaleValue);
        QCOMPARE(filter.ScaleY, scaleValue);
        QCOMPARE(filter.Delimiter, delimiterValue);
        QVERIFY(!filter.KillEmptyLines);
        QVERIFY(filter.ConvertToOEM);
    }

    // Through the driver: each page is written with its own columns, lines end with CR LF,
    // and the text is GBK.
    void exportWritesGbkLinesPerPage() {
        // One page of three memos, then one numbered page, whose text the expected output shows as
        // "Page 1 第1页".
        TRMReport report;
        testing::addPreparedPage(report, [](TRMPage& page) {
            testing::preparedMemo(page, "a", QStringLiteral("商品"), QRect(20, 20, 100, 20));
            testing::preparedMemo(page, "b", QStringLiteral("金额"), QRect(140, 20, 100, 20));
            // Memo c is under b, so its line gets an empty first column; the blank line between y
            // 20 and y 48 is dropped by default.
            testing::preparedMemo(page, "c", QStringLiteral("12.50"), QRect(140, 48, 100, 20));
        });
        testing::addNumberedPages(report, 1);
        TRMCSVExport filter;
        // No options dialog is shown, so the export runs without a modal step.
        filter.ShowDialog = false;
        const QString file = dir.filePath("out.csv");
        QVERIFY(TRMExportDriver::exportTo(report, filter, file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each page sets its own columns, so the numbered page's single text takes the first
        // column; the whole output is compared as GBK bytes with CR LF line ends.
        const QByteArray expected = gbk::encode(QStringLiteral(";\"商品\";\"金额\"\r\n"
                                                               ";;\"12.50\"\r\n"
                                                               ";\"Page 1 第1页\"\r\n"));
        QCOMPARE(f.readAll(), expected);
    }
};

// Runs every private slot as a test, feeding each one that has a `_data` slot its rows one at a
// time.
QTEST_MAIN(TestCSVExport)
#include "tst_CSVExport.moc"
