// The workbook export of prepared pages, driven by the export driver and read back with xlrd.
#include "export/XlsTestSupport.h"
#include "report/PreparedPages.h"

#include "export/xls/TqelXLSCol.h"
#include "export/xls/TqelXLSRow.h"
#include "export/xlsfilter/TRMXLSExport.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportDriver.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMShapeView.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;
using kestrane::testing::addPreparedPage;
using kestrane::testing::preparedMemo;

namespace {

// Reads the checker's "sheets" array at the given index; an index past the end gives an empty
// object, so a missing sheet makes the later comparisons fail instead of crashing.
QJsonObject sheetOf(const QJsonObject& book, int index) {
    return book.value("sheets").toArray().at(index).toObject();
}

// Sheet names in the order the checker lists them, which the tests compare against the page
// numbers they expect, e.g. "Sheet1", "Sheet3".
QStringList sheetNames(const QJsonObject& book) {
    QStringList names;
    for (const QJsonValue& sheet : book.value("sheets").toArray())
        names << sheet.toObject().value("name").toString();
    return names;
}

// The cell at (row, column) as [row, column, type, value, xf], or an empty array.
QJsonArray cellAt(const QJsonObject& sheet, int row, int column) {
    // Linear scan over every cell record; the first record whose row and column both match is
    // returned, and a miss returns an empty array whose elements read back as undefined.
    for (const QJsonValue& cell : sheet.value("cells").toArray()) {
        const QJsonArray c = cell.toArray();
        if (c.at(0).toInt() == row && c.at(1).toInt() == column)
            return c;
    }
    return {};
}

// Texts of the sheet's cells by position, "row,column=value".
QStringList cellTexts(const QJsonObject& sheet) {
    // Builds one string per cell in the checker's order, e.g. a memo "A" in row 1, column 1
    // becomes "1,1=A"; numeric values go through QVariant, so 123.0 prints as "123".
    QStringList out;
    for (const QJsonValue& cell : sheet.value("cells").toArray()) {
        const QJsonArray c = cell.toArray();
        out << QStringLiteral("%1,%2=%3")
                   .arg(c.at(0).toInt())
                   .arg(c.at(1).toInt())
                   .arg(c.at(3).toVariant().toString());
    }
    return out;
}

// Element 4 of the cell record indexes the workbook's "xfs" list; an empty cell array reads index
// 0, the first format record.
QJsonObject xfOf(const QJsonObject& book, const QJsonArray& cell) {
    return book.value("xfs").toArray().at(cell.at(4).toInt()).toObject();
}

// Expected row heights come from the library's own row conversion, so the tests follow whatever
// rounding TqelXLSRow applies rather than a formula of their own.
int twipsOfPixels(int pixels) {
    xls::TqelXLSRow row(0);
    row.SetHeightPixels(pixels);
    return row.Height();
}

// Same for column widths: the test's pixel figure is passed through TqelXLSCol so only the pixel
// count has to be worked out by hand.
int widthOfPixels(int pixels) {
    xls::TqelXLSCol column(0);
    column.SetWidthPixels(pixels);
    return column.Width();
}

// The static counter is never reset, so every memo made in this process gets a distinct name:
// Memo1, Memo2 and so on across all tests.
TRMMemoView* memoAt(TRMPage& page, const QString& text, QRect rect) {
    static int n = 0;
    return preparedMemo(page, QStringLiteral("Memo%1").arg(++n), text, rect);
}

} // namespace

// Each test builds a report in memory, exports it through the driver into the shared temporary
// folder and inspects the JSON the checker returns.
class TestXLSExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Collects the messages the export would show modally; tests read them through
    // runner.messages().
    ui::ScriptedModalRunner runner;
    // Installed afresh before each test and dropped after it, so no test runs without the scripted
    // runner in place.
    std::unique_ptr<ui::ScopedModalRunner> modal;

    QString path(const QString& name) const { return dir.filePath(name); }

    // A filter as an export from code uses it: no dialog, nothing opened afterwards.
    static void quiet(TRMXLSExport& filter) {
        filter.ShowDialog = false;
        filter.ShowAfterExport = false;
    }

    // Exports the report and reads the file back; an empty object when nothing was written.
    QJsonObject exported(TRMReport& report, TRMXLSExport& filter, const QString& name) {
        // Names are reused by several tests (e.g. "frame.xls"), so a later export overwrites an
        // earlier file in the same folder.
        const QString file = path(name);
        // A failed export returns an empty object, and every lookup on it then reads as empty or
        // zero.
        if (!TRMExportDriver::exportTo(report, filter, file))
            return {};
        return xlstest::check(file);
    }

private Q_SLOTS:
    // Clearing first means a count such as messages().size() == 1 sees only this test's messages.
    void init() {
        runner.clear();
        modal = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    void cleanup() { modal.reset(); }

    // Finds the registry entry whose filter pointer is this very object, so constructing the
    // filter is expected to register it without any further call.
    void registersUnderItsMaskWithDefaults() {
        TRMXLSExport filter;
        const TRMExportFilterEntry* entry = nullptr;
        for (const TRMExportFilterEntry& e : TRMExportFilterRegistry::entries())
            if (e.filter == &filter)
                entry = &e;
        QVERIFY(entry);
        QCOMPARE(entry->mask, QStringLiteral("*.xls"));
        QVERIFY(entry->description.contains(QStringLiteral("Excel")));
        QVERIFY(entry->description.endsWith(QStringLiteral(" (*.xls)")));
        QCOMPARE(entry->className, QStringLiteral("kestrane::report::TRMXLSExport"));
        // An empty page list is the default; the "all" row of pageList shows it exports every
        // page.
        QVERIFY(filter.ExportPages.isEmpty());
        QVERIFY(filter.ShowExcel && filter.ShowAfterExport && filter.ShowDialog);
        QVERIFY(filter.ExportImages && filter.ExportFrames && !filter.MultiSheet);
        QCOMPARE(filter.PixelFormat, TRMPixelFormat::Bit24);
        QCOMPARE(filter.ExportImageFormat, TRMImageFormat::ifJPG);
        QCOMPARE(filter.JPEGQuality, 100);
    }

    // A memo from x 10, 90 wide, reaches x 100 (a memo's frame is one pixel wider); a memo
    // from x 101 joins that edge, so the two are neighbouring cells.
    void neighbouringMemosShareAnEdge() {
        TRMReport report;
        addPreparedPage(report, [](TRMPage& page) {
            memoAt(page, "A", QRect(10, 20, 90, 20));
            memoAt(page, "B", QRect(101, 20, 50, 20));
        });
        TRMXLSExport filter;
        quiet(filter);
        const QJsonObject book = exported(report, filter, "neighbours.xls");
        const QJsonObject sheet = sheetOf(book, 0);
        // Column 0 is the left margin up to x 10, column 1 memo A and column 2 memo B, so three
        // columns and both memos in row 1 after the top margin row.
        QCOMPARE(cellTexts(sheet), (QStringList{"1,1=A", "1,2=B"}));
        QCOMPARE(sheet.value("ncols").toInt(), 3);
    }

    // An object that frames later ones is left out, and of two objects with the same
    // rectangle only the second is exported.
    void framingObjectIsLeftOut() {
        TRMReport report;
        addPreparedPage(report, [](TRMPage& page) {
            TRMMemoView* frame = memoAt(page, QString(), QRect(0, 0, 400, 200));
            frame->setFrameTyp(15);
            frame->FillColor = 0x00FF00;
            memoAt(page, "inside", QRect(20, 20, 100, 20));
            memoAt(page, "first", QRect(20, 60, 100, 20));
            memoAt(page, "second", QRect(20, 60, 100, 20));
        });
        TRMXLSExport filter;
        quiet(filter);
        const QJsonObject sheet = sheetOf(exported(report, filter, "frame.xls"), 0);
        // Neither the framing memo nor "first" gets a cell, and the frame is not turned into a
        // merged area either.
        QCOMPARE(cellTexts(sheet), (QStringList{"2,2=inside", "4,2=second"}));
        QVERIFY(sheet.value("merged").toArray().isEmpty());
    }

    void topsOnePixelApartShareARow() {
        TRMReport report;
        addPreparedPage(report, [](TRMPage& page) {
            memoAt(page, "left", QRect(10, 100, 50, 20));
            memoAt(page, "right", QRect(100, 101, 50, 20));
        });
        TRMXLSExport filter;
        quiet(filter);
        const QJsonObject sheet = sheetOf(exported(report, filter, "rowjoin.xls"), 0);
        // Tops 100 and 101 fall in one row, so nrows is 2: the margin row 0 and row 1. Columns: 0
        // margin, 1 "left" (10 to 60), 2 the gap, 3 "right".
        QCOMPARE(cellTexts(sheet), (QStringList{"1,1=left", "1,3=right"}));
        QCOMPARE(sheet.value("nrows").toInt(), 2);
    }

    // Sheets are named after page numbers, not after their position, so "1,3,5-7" yields Sheet1,
    // Sheet3, Sheet5 to Sheet7.
    void pageList_data() {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QStringList>("sheets");
        QTest::newRow("all") << "" << QStringList{"Sheet1", "Sheet2", "Sheet3", "Sheet4",
                                                  "Sheet5", "Sheet6", "Sheet7", "Sheet8"};
        QTest::newRow("list and range")
            << "1,3,5-7" << QStringList{"Sheet1", "Sheet3", "Sheet5", "Sheet6", "Sheet7"};
        QTest::newRow("open range")
            << "4-" << QStringList{"Sheet4", "Sheet5", "Sheet6", "Sheet7", "Sheet8"};
        // The backward range 7-5 contributes nothing, but the "2" after it still selects a page,
        // so the export goes ahead.
        QTest::newRow("backward range names nothing") << "7-5,2" << QStringList{"Sheet2"};
        QTest::newRow("spaces ignored") << " 1, 3 " << QStringList{"Sheet1", "Sheet3"};
        // CURPAGE resolves to filter.CurrentPage, which the test sets to 6.
        QTest::newRow("current page") << "CURPAGE" << QStringList{"Sheet6"};
    }
    // Multi-sheet is turned on so each selected page lands on its own sheet and the names reveal
    // which pages were taken.
    void pageList() {
        QFETCH(QString, pages);
        QFETCH(QStringList, sheets);
        TRMReport report;
        testing::addNumberedPages(report, 8);
        TRMXLSExport filter;
        quiet(filter);
        filter.MultiSheet = true;
        filter.ExportPages = pages;
        // Only the CURPAGE row reads this value; the other lists ignore it.
        filter.CurrentPage = 6;
        const QJsonObject book = exported(report, filter, "pages.xls");
        QCOMPARE(sheetNames(book), sheets);
        // Each sheet holds its own page.
        for (int i = 0; i < sheets.size(); ++i)
            QCOMPARE(cellAt(sheetOf(book, i), 1, 1).at(3).toString(),
                     QStringLiteral("Page %1 第%1页").arg(sheets[i].mid(5)));
    }

    // A page list of any other form stops the export with a message naming it, and no file
    // is left; so does a list that names no page of the report.
    void pageListOfOtherFormIsRefused_data() {
        QTest::addColumn<QString>("pages");
        QTest::newRow("semicolon") << "1;3";
        QTest::newRow("letters") << "a";
        QTest::newRow("two hyphens") << "1-2-3";
        QTest::newRow("trailing letter") << "5-7x";
        QTest::newRow("good piece, then a bad one") << "2,x";
        QTest::newRow("semicolon after good pieces") << "1,3;4";
        // Unlike "7-5,2" above, this list selects no page at all and so is refused.
        QTest::newRow("names no page") << "7-5";
    }
    void pageListOfOtherFormIsRefused() {
        QFETCH(QString, pages);
        TRMReport report;
        testing::addNumberedPages(report, 8);
        TRMXLSExport filter;
        quiet(filter);
        filter.ExportPages = pages;
        const QString file = path("refused.xls");
        // The export must fail before creating the file, and show exactly one message that quotes
        // the list as typed.
        QVERIFY(!TRMExportDriver::exportTo(report, filter, file));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(runner.messages().size(), 1);
        QVERIFY2(runner.messages().first().text.contains(pages),
                 qPrintable(runner.messages().first().text));
    }

    // Three pages on one sheet, one under the other: each page's rows begin with its top
    // margin row, and a break follows every page.
    void singleSheetStacksPagesWithBreaks() {
        TRMReport report;
        testing::addNumberedPages(report, 3); // a memo at (100, 100), 300 x 30, per page
        TRMXLSExport filter;
        quiet(filter);
        const QJsonObject book = exported(report, filter, "single.xls");
        QCOMPARE(sheetNames(book), QStringList{"Sheet1"});
        const QJsonObject sheet = sheetOf(book, 0);
        // Each page takes two rows, its top margin and its memo, so page n's memo sits in row 2n -
        // 1 and breaks follow rows 2, 4 and 6.
        QCOMPARE(cellTexts(sheet),
                 (QStringList{"1,1=Page 1 第1页", "3,1=Page 2 第2页", "5,1=Page 3 第3页"}));
        QCOMPARE(sheet.value("pagebreaks").toArray(), (QJsonArray{2, 4, 6}));
        const QJsonObject heights = sheet.value("rowheights").toObject();
        // Row 0: the page's top (100 px) x 0.98; row 1: the memo (129 - 100) x 0.98.
        for (const char* top : {"0", "2", "4"})
            QCOMPARE(heights.value(top).toInt(), twipsOfPixels(98));
        QCOMPARE(heights.value("1").toInt(), twipsOfPixels(28));
    }

    // One sheet per page, each with its own column widths (x 0.91, halves to even).
    void multiSheetGivesEachPageItsWidths() {
        TRMReport report;
        // Page one's memo starts at x 150 and is 99 wide; page two's starts at 50 and is 199 wide,
        // so the two sheets need different widths.
        addPreparedPage(report, [](TRMPage& page) { memoAt(page, "one", QRect(150, 10, 99, 20)); });
        addPreparedPage(
            report, [](TRMPage& page) { memoAt(page, "two", QRect(50, 10, 199, 20)); }, 297000,
            210000);
        TRMXLSExport filter;
        quiet(filter);
        filter.MultiSheet = true;
        const QJsonObject book = exported(report, filter, "multi.xls");
        QCOMPARE(sheetNames(book), (QStringList{"Sheet1", "Sheet2"}));
        QCOMPARE(cellTexts(sheetOf(book, 1)), QStringList{"1,1=two"});
        const QJsonObject first = sheetOf(book, 0).value("colwidths").toObject();
        const QJsonObject second = sheetOf(book, 1).value("colwidths").toObject();
        QCOMPARE(first.value("0").toInt(), widthOfPixels(136)); // 150 x 0.91 = 136.5
        QCOMPARE(first.value("1").toInt(), widthOfPixels(90));  // 99 x 0.91
        QCOMPARE(second.value("0").toInt(), widthOfPixels(46)); // 50 x 0.91 = 45.5
        // 199 x 0.91 = 181.09, which rounds to 181.
        QCOMPARE(second.value("1").toInt(), widthOfPixels(181));
        // With a sheet per page there is nothing to separate, so the per-page sheet carries no
        // breaks.
        QCOMPARE(sheetOf(book, 1).value("pagebreaks").toArray(), QJsonArray());
    }

    // On one sheet, the page that would pass the format's 65536 rows starts a sheet of its
    // own, named after its page and with the first page's column widths; the file opens.
    void fullSheetContinuesOnANewSheet() {
        // Memos 10 high at 12-pixel steps leave a gap row under each one, so each memo adds two
        // rows.
        constexpr int memosPerPage = 1000; // two row edges each
        constexpr int pageCount = 33;      // 33 x 2000 rows > 65536
        TRMReport report;
        for (int p = 1; p <= pageCount; ++p)
            addPreparedPage(report, [p](TRMPage& page) {
                for (int m = 0; m < memosPerPage; ++m)
                    memoAt(page, QStringLiteral("p%1 m%2").arg(p).arg(m),
                           QRect(40, 12 * m, 60, 10));
            });
        TRMXLSExport filter;
        quiet(filter);
        const QJsonObject book = exported(report, filter, "full.xls");
        // 32 pages x 2000 rows = 64000 fit under 65536; page 33 would reach 66000, so only it
        // moves to a second sheet, named Sheet33 after its page.
        QCOMPARE(sheetNames(book), (QStringList{"Sheet1", "Sheet33"}));
        const QJsonObject first = sheetOf(book, 0);
        const QJsonObject last = sheetOf(book, 1);
        QCOMPARE(first.value("nrows").toInt(), 32 * 2 * memosPerPage);
        // The moved page starts afresh on its sheet, so its first memo is found in row 1, column
        // 1.
        QCOMPARE(cellAt(last, 1, 1).at(3).toString(), QStringLiteral("p33 m0"));
        // The second sheet copies the first sheet's widths instead of computing its own.
        QCOMPARE(last.value("colwidths"), first.value("colwidths"));
    }

    void memoText_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("wrap");
        QTest::newRow("square metres")
            << QStringList{"面积(m~2|)"} << QVariant("面积(㎡)") << false;
        QTest::newRow("two lines wrap")
            << QStringList{"第一行", "第二行"} << QVariant("第一行\n第二行") << true;
        // A text of digits becomes a numeric cell, so the leading zeros are lost and the value is
        // 123.0.
        QTest::newRow("leading zeros are a number")
            << QStringList{"00123"} << QVariant(123.0) << false;
        // The literal is split because "\x01b" would be read as one hexadecimal escape; split, the
        // text is a, byte 1, b.
        QTest::newRow("marker byte removed") << QStringList{"a\x01"
                                                            "b"}
                                             << QVariant("ab") << false;
        // Both an empty list and one empty line produce a cell holding a single space, not an
        // empty cell.
        QTest::newRow("no lines") << QStringList{} << QVariant(" ") << false;
        QTest::newRow("one empty line") << QStringList{""} << QVariant(" ") << false;
    }
    // The memo keeps no name text of its own; its Memo1 lines are replaced by the row's lines
    // before export.
    void memoText() {
        QFETCH(QStringList, lines);
        QFETCH(QVariant, value);
        QFETCH(bool, wrap);
        TRMReport report;
        addPreparedPage(report, [&](TRMPage& page) {
            memoAt(page, QString(), QRect(10, 10, 200, 40))->Memo1 = lines;
        });
        TRMXLSExport filter;
        quiet(filter);
        const QJsonObject book = exported(report, filter, "text.xls");
        const QJsonArray cell = cellAt(sheetOf(book, 0), 1, 1);
        QCOMPARE(cell.at(3).toVariant(), value);
        // The wrap flag of the cell's format record is expected only when the memo held more than
        // one line.
        QCOMPARE(xfOf(book, cell).value("wrap").toInt() != 0, wrap);
    }

    // An empty memo keeps its frame and fill; frame styles map onto cell line styles, a
    // double line onto none.
    void emptyMemoKeepsFrameAndFill_data() {
        QTest::addColumn<int>("frameStyle");
        QTest::addColumn<int>("cellStyle");
        // The second column is the cell line style number the test expects in the format record
        // for each frame style.
        QTest::newRow("solid") << int(psSolid) << 1;
        QTest::newRow("dash") << int(psDash) << 3;
        QTest::newRow("dot") << int(psDot) << 4;
        QTest::newRow("dash-dot") << int(psDashDot) << 9;
        QTest::newRow("dash-dot-dot") << int(psDashDotDot) << 11;
        QTest::newRow("double") << int(psDouble) << 0;
    }
    void emptyMemoKeepsFrameAndFill() {
        QFETCH(int, frameStyle);
        QFETCH(int, cellStyle);
        TRMReport report;
        addPreparedPage(report, [&](TRMPage& page) {
            TRMMemoView* memo = memoAt(page, QString(), QRect(10, 10, 100, 20));
            // Clearing the lines makes the memo empty; the cell still holds a single space so the
            // format can carry the frame and fill.
            memo->Memo1.clear();
            memo->setFrameTyp(15);
            memo->setFrameStyle(frameStyle);
            memo->FillColor = 0x00CCFF; // red FF, green CC, blue 00
        });
        TRMXLSExport filter;
        quiet(filter);
        const QJsonObject book = exported(report, filter, "frame.xls");
        const QJsonArray cell = cellAt(sheetOf(book, 0), 1, 1);
        QCOMPARE(cell.at(3).toString(), QStringLiteral(" "));
        const QJsonObject xf = xfOf(book, cell);
        // Frame type 15 draws all four sides, so all four border styles must carry the same value.
        QCOMPARE(xf.value("styles").toArray(),
                 (QJsonArray{cellStyle, cellStyle, cellStyle, cellStyle}));
        QCOMPARE(xf.value("pattern").toInt(), 1);
        const QString fg = QString::number(xf.value("fg").toInt());
        // The format's foreground colour is a palette index; the checker's colour_map turns it
        // back into red, green and blue, expected as FF, CC, 00.
        QCOMPARE(book.value("colour_map").toObject().value(fg).toArray(),
                 (QJsonArray{0xFF, 0xCC, 0x00}));
    }

    // White and no fill make no pattern; without ExportFrames neither frame nor fill.
    void fillOnlyWhenColouredAndFramesExported_data() {
        QTest::addColumn<qint32>("fill");
        QTest::addColumn<bool>("frames");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("line");
        QTest::newRow("white") << qint32(clWhite) << true << 0 << 1;
        QTest::newRow("none") << qint32(clNone) << true << 0 << 1;
        // With frames off even a coloured fill is dropped: pattern 0 and line style 0.
        QTest::newRow("frames off") << qint32(0x0000FF) << false << 0 << 0;
    }
    void fillOnlyWhenColouredAndFramesExported() {
        QFETCH(qint32, fill);
        QFETCH(bool, frames);
        QFETCH(int, pattern);
        QFETCH(int, line);
        TRMReport report;
        addPreparedPage(report, [&](TRMPage& page) {
            TRMMemoView* memo = memoAt(page, "x", QRect(10, 10, 100, 20));
            memo->setFrameTyp(15);
            memo->FillColor = fill;
        });
        TRMXLSExport filter;
        quiet(filter);
        filter.ExportFrames = frames;
        const QJsonObject book = exported(report, filter, "fill.xls");
        const QJsonObject xf = xfOf(book, cellAt(sheetOf(book, 0), 1, 1));
        QCOMPARE(xf.value("pattern").toInt(), pattern);
        QCOMPARE(xf.value("styles").toArray().at(0).toInt(), line);
    }

    // Cell alignment from the memo's: justified memos become left-aligned cells and
    // top-aligned memos vertically justified ones.
    void alignment_data() {
        QTest::addColumn<int>("horizontal"); // 0 left, 1 right, 2 centre, 3 justify
        QTest::addColumn<int>("vertical");   // 0 top, 1 centre, 2 bottom
        QTest::addColumn<int>("cellHorizontal");
        QTest::addColumn<int>("cellVertical");
        // Cell alignment codes as the expected values use them; justify is 3 for either direction.
        const int left = 1, centre = 2, right = 3, middle = 1, bottom = 2, justify = 3;
        QTest::newRow("left top") << 0 << 0 << left << justify;
        QTest::newRow("right top") << 1 << 0 << right << justify;
        QTest::newRow("centre top") << 2 << 0 << centre << justify;
        QTest::newRow("justify top") << 3 << 0 << left << justify;
        QTest::newRow("left middle") << 0 << 1 << left << middle;
        QTest::newRow("right middle") << 1 << 1 << right << middle;
        QTest::newRow("centre middle") << 2 << 1 << centre << middle;
        QTest::newRow("justify middle") << 3 << 1 << left << middle;
        QTest::newRow("left bottom") << 0 << 2 << left << bottom;
        QTest::newRow("right bottom") << 1 << 2 << right << bottom;
        QTest::newRow("centre bottom") << 2 << 2 << centre << bottom;
        QTest::newRow("justify bottom") << 3 << 2 << left << bottom;
    }
    void alignment() {
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(int, cellHorizontal);
        QFETCH(int, cellVertical);
        TRMReport report;
        addPreparedPage(report, [&](TRMPage& page) {
            TRMMemoView* memo = memoAt(page, "x", QRect(10, 10, 100, 20));
            memo->Alignment = horizontal;
            memo->Layout = vertical;
        });
        TRMXLSExport filter;
        quiet(filter);
        const QJsonObject book = exported(report, filter, "align.xls");
        const QJsonObject xf = xfOf(book, cellAt(sheetOf(book, 0), 1, 1));
        QCOMPARE(xf.value("hor").toInt(), cellHorizontal);
        QCOMPARE(xf.value("vert").toInt(), cellVertical);
    }

    // Shapes and rotated memos are pictures; without ExportImages each is a single space.
    void picturesOrSpaces_data() {
        QTest::addColumn<bool>("images");
        QTest::addColumn<int>("format");
        QTest::newRow("jpeg") << true << int(TRMImageFormat::ifJPG);
        // A GIF setting still has to yield a picture, as the row name says it is written as JPEG.
        QTest::newRow("gif as jpeg") << true << int(TRMImageFormat::ifGIF);
        QTest::newRow("bitmap") << true << int(TRMImageFormat::ifBMP);
        QTest::newRow("no images") << false << int(TRMImageFormat::ifJPG);
    }
    void picturesOrSpaces() {
        QFETCH(bool, images);
        QFETCH(int, format);
        TRMReport report;
        addPreparedPage(report, [](TRMPage& page) {
            auto* shape = new TRMShapeView;
            shape->Left = 10;
            shape->Top = 10;
            shape->Width = 60;
            shape->Height = 40;
            shape->FillColor = 0x0000FF;
            page.addView(shape);
            // Columns run 0 margin, 1 the shape (10 to 70), 2 gap, 3 the rotated memo, 4 gap, 5
            // "text".
            memoAt(page, "竖排", QRect(100, 10, 30, 80))->RotationType = rt90;
            memoAt(page, "text", QRect(200, 10, 60, 20));
        });
        TRMXLSExport filter;
        quiet(filter);
        filter.ExportImages = images;
        filter.ExportImageFormat = TRMImageFormat(format);
        filter.JPEGQuality = 50;
        const QJsonObject sheet = sheetOf(exported(report, filter, "pictures.xls"), 0);
        // The shape and the rotated memo give two pictures; without images they become two cells
        // whose value is a single space.
        QCOMPARE(sheet.value("pictures").toInt(), images ? 2 : 0);
        const QStringList texts = cellTexts(sheet);
        QCOMPARE(texts.filter(QStringLiteral("= ")).size(), images ? 0 : 2);
        QVERIFY(texts.contains(QStringLiteral("1,5=text")));
    }

    // A workbook the format cannot hold (more than 256 columns) fails the export: the
    // message names the file, and whatever was at the path stays.
    void failureLeavesNoPartialFile() {
        TRMReport report;
        addPreparedPage(report, [](TRMPage& page) {
            // Each memo is 4 wide at 10-pixel steps, so memo and gap each add a column, far past
            // 256 for 300 memos.
            for (int i = 0; i < 300; ++i)
                memoAt(page, QString::number(i), QRect(10 * i, 10, 4, 20));
        });
        // A folder of its own, so the final entry list can show that no other file was left beside
        // the target.
        QTemporaryDir own;
        const QString file = own.filePath("failed.xls");
        {
            // The inner scope closes the earlier file before the export tries to replace it.
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        TRMXLSExport filter;
        quiet(filter);
        QVERIFY(!TRMExportDriver::exportTo(report, filter, file));
        QCOMPARE(runner.messages().size(), 1);
        // The single message must quote the full path of the file that could not be written.
        QVERIFY(runner.messages().first().text.contains(file));
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
        QCOMPARE(QDir(own.path()).entryList(QDir::Files), QStringList{"failed.xls"});
    }

    // After the file is written it is opened (when asked) and the user's handler runs; the
    // handler stays in place for the next export.
    void afterExportOpensAndCallsTheUser() {
        // The opener is shared by all filters; this test swaps in a recorder and puts an empty one
        // back before comparing, so later tests do not use it.
        QStringList opened;
        TRMXLSExport::setFileOpener([&opened](const QString& name) { opened << name; });
        TRMReport report;
        testing::addNumberedPages(report, 1);
        TRMXLSExport filter;
        filter.ShowDialog = false;
        QStringList told;
        filter.OnAfterExport = [&told](const QString& name) { told << name; };
        const QString file = path("after.xls");
        // ShowAfterExport is still at its default, true, so this first export opens the file.
        QVERIFY(TRMExportDriver::exportTo(report, filter, file));
        filter.ShowAfterExport = false;
        // With ShowAfterExport off the file is not opened again, yet OnAfterExport still runs, so
        // it is told twice.
        QVERIFY(TRMExportDriver::exportTo(report, filter, file));
        TRMXLSExport::setFileOpener({});
        QCOMPARE(opened, QStringList{file});
        QCOMPARE(told, (QStringList{file, file}));
    }
};

// Qt's test main runs the private slots in order, calling init and cleanup around every test.
QTEST_MAIN(TestXLSExport)
#include "tst_XLSExport.moc"
