// The Excel 2007+ workbook export of prepared pages, driven by the export driver and read back
// by openpyxl and zipfile (xlsx_check.py). Where both workbook exports apply, the same pages
// go through the older workbook export too, read by xlrd, and the two must hold the same
// cells, merged areas, page breaks and sheets: they share one page-to-cells grid.
#include "report/PreparedPages.h"

#include "export/xlsfilter/TRMXLSExport.h"
#include "export/xlsx/TRMXLSXExport.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportDriver.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMShapeView.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace kestrane;
using namespace kestrane::report;
using kestrane::testing::addPreparedPage;
using kestrane::testing::preparedMemo;

namespace {

using Pages = std::function<void(TRMReport&)>;

TRMMemoView* memoAt(TRMPage& page, const QString& text, QRect rect) {
    static int n = 0;
    return preparedMemo(page, QStringLiteral("Memo%1").arg(++n), text, rect);
}

void onePage(TRMReport& report, const std::function<void(TRMPage&)>& fill) {
    addPreparedPage(report, fill);
}

template <typename Filter> void quiet(Filter& filter) {
    filter.ShowDialog = false;
    filter.ShowAfterExport = false;
}

// What xlsx_check.py read: {"xlsx": [sheets], "xls": [sheets]}.
QJsonObject readBack(const QStringList& files) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(XLSX_CHECK_SCRIPT)} + files);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        qWarning("checker failed: %s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QJsonObject sheet(const QJsonObject& read, int index) {
    return read.value("xlsx").toArray().at(index).toObject();
}

QJsonArray rect(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    return QJsonArray{firstRow, firstColumn, lastRow, lastColumn};
}

} // namespace

Q_DECLARE_METATYPE(Pages)

class TestXLSXExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    ui::ScriptedModalRunner runner;
    std::unique_ptr<ui::ScopedModalRunner> modal;
    bool hasReaders = false;

    // Exports through the filter; the file's path, or empty when the export failed.
    template <typename Filter>
    QString exported(TRMReport& report, Filter& filter, const QString& name) {
        const QString file = dir.filePath(name);
        return TRMExportDriver::exportTo(report, filter, file) ? file : QString();
    }

    QJsonObject exportedXlsx(TRMReport& report, const QString& name,
                             const std::function<void(TRMXLSXExport&)>& set = {}) {
        TRMXLSXExport filter;
        quiet(filter);
        if (set)
            set(filter);
        const QString file = exported(report, filter, name);
        if (file.isEmpty())
            return {};
        return readBack({file});
    }

private Q_SLOTS:
    void initTestCase() {
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QStringLiteral("import openpyxl, xlrd")});
        hasReaders = probe.waitForFinished(60000) && probe.exitCode() == 0;
    }
    void init() {
        if (!hasReaders)
            QSKIP("python3-openpyxl or python3-xlrd is not installed for /usr/bin/python3");
        runner.clear();
        modal = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    void cleanup() { modal.reset(); }

    void registersUnderItsMask() {
        TRMXLSXExport filter;
        const TRMExportFilterEntry* entry = nullptr;
        for (const TRMExportFilterEntry& e : TRMExportFilterRegistry::entries())
            if (e.filter == &filter)
                entry = &e;
        QVERIFY(entry);
        QCOMPARE(entry->mask, QStringLiteral("*.xlsx"));
        QVERIFY(entry->description.contains(QStringLiteral("Excel")));
        QVERIFY(entry->description.endsWith(QStringLiteral(" (*.xlsx)")));
        QVERIFY(!filter.MultiSheet && filter.ExportImages && filter.ExportFrames);
    }

    // The same pages through both workbook exports: the same cells (numbers as numbers, texts
    // with their line breaks), merged areas, page breaks and sheets.
    void sameGridAsTheOlderWorkbook_data() {
        QTest::addColumn<Pages>("pages");
        QTest::addColumn<bool>("multiSheet");
        QTest::newRow("neighbours share an edge") << Pages([](TRMReport& r) {
            onePage(r, [](TRMPage& p) {
                memoAt(p, "A", QRect(10, 20, 90, 20));
                memoAt(p, "B", QRect(101, 20, 50, 20));
            });
        }) << false;
        QTest::newRow("framing object left out") << Pages([](TRMReport& r) {
            onePage(r, [](TRMPage& p) {
                memoAt(p, QString(), QRect(0, 0, 400, 200))->setFrameTyp(15);
                memoAt(p, "inside", QRect(20, 20, 100, 20));
                memoAt(p, "first", QRect(20, 60, 100, 20));
                memoAt(p, "second", QRect(20, 60, 100, 20));
            });
        }) << false;
        // A title over three columns (one row), a memo down three rows beside them.
        QTest::newRow("merged across columns and down rows") << Pages([](TRMReport& r) {
            onePage(r, [](TRMPage& p) {
                memoAt(p, "标题", QRect(10, 10, 299, 30));
                memoAt(p, "竖", QRect(310, 40, 60, 60));
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col)
                        memoAt(p, QStringLiteral("r%1c%2").arg(row).arg(col),
                               QRect(10 + 100 * col, 40 + 20 * row, 99, 20));
            });
        }) << false;
        QTest::newRow("overlapping memos keep the earlier's cells") << Pages([](TRMReport& r) {
            onePage(r, [](TRMPage& p) {
                memoAt(p, "earlier", QRect(10, 10, 100, 40));
                memoAt(p, "later", QRect(60, 30, 100, 40));
                memoAt(p, "apart", QRect(300, 10, 50, 20));
            });
        }) << false;
        QTest::newRow("texts and numbers") << Pages([](TRMReport& r) {
            onePage(r, [](TRMPage& p) {
                int y = 10;
                for (const QStringList& lines :
                     {QStringList{"面积(m~2|)"}, QStringList{"第一行", "第二行"},
                      QStringList{"00123"}, QStringList{"-5"}, QStringList{"1,234"},
                      QStringList{"12.50"}, QStringList{"含\"引号\"<&>"}, QStringList{}}) {
                    memoAt(p, QString(), QRect(10, y, 200, 30))->Memo1 = lines;
                    y += 30;
                }
            });
        }) << false;
        const Pages threePages = [](TRMReport& r) {
            for (int n = 1; n <= 3; ++n)
                onePage(r, [n](TRMPage& p) {
                    memoAt(p, QStringLiteral("第%1页").arg(n), QRect(100, 100, 300, 30));
                    memoAt(p, QStringLiteral("%1").arg(n * 11), QRect(100, 140, 100, 20 + n));
                });
        };
        QTest::newRow("pages on one sheet") << threePages << false;
        QTest::newRow("a sheet per page") << threePages << true;
    }
    void sameGridAsTheOlderWorkbook() {
        QFETCH(Pages, pages);
        QFETCH(bool, multiSheet);
        TRMReport report;
        pages(report);
        TRMXLSExport xls;
        TRMXLSXExport xlsx;
        quiet(xls);
        quiet(xlsx);
        xls.MultiSheet = xlsx.MultiSheet = multiSheet;
        const QString xlsFile = exported(report, xls, "same.xls");
        const QString xlsxFile = exported(report, xlsx, "same.xlsx");
        QVERIFY(!xlsFile.isEmpty() && !xlsxFile.isEmpty());
        const QJsonObject read = readBack({xlsxFile, xlsFile});
        const QJsonArray ours = read.value("xlsx").toArray();
        const QJsonArray older = read.value("xls").toArray();
        QVERIFY(!ours.isEmpty());
        QCOMPARE(ours.size(), older.size());
        for (int i = 0; i < ours.size(); ++i) {
            const QJsonObject a = ours.at(i).toObject(), b = older.at(i).toObject();
            QCOMPARE(a.value("name"), b.value("name"));
            QCOMPARE(a.value("cells").toObject(), b.value("cells").toObject());
            QCOMPARE(a.value("merged").toArray(), b.value("merged").toArray());
            QCOMPARE(a.value("pagebreaks").toArray(), b.value("pagebreaks").toArray());
        }
    }

    // A merged area down several rows survives writing rows one after the other, next to
    // cells of the rows it spans; an area that gave up a cell to an earlier one is not merged.
    void mergedAreas() {
        TRMReport report;
        onePage(report, [](TRMPage& p) {
            memoAt(p, "竖", QRect(10, 10, 60, 60));
            memoAt(p, "一", QRect(71, 10, 60, 20));
            memoAt(p, "二", QRect(71, 30, 60, 20));
            memoAt(p, "三", QRect(71, 50, 60, 20));
            memoAt(p, "earlier", QRect(200, 10, 100, 40));
            memoAt(p, "later", QRect(250, 30, 100, 40));
        });
        const QJsonObject s = sheet(exportedXlsx(report, "merged.xlsx"), 0);
        const QJsonObject cells = s.value("cells").toObject();
        QCOMPARE(cells.value("1,1").toString(), QStringLiteral("竖"));
        for (const char* key : {"1,2", "2,2", "3,2"})
            QVERIFY2(cells.contains(key), key);
        QCOMPARE(cells.value("1,4").toString(), QStringLiteral("earlier"));
        // "竖" spans rows 1 to 3 of column 1 and "earlier" rows 1 to 2 of columns 4 and 5;
        // "later" (rows 2 to 3, columns 5 and 6) gave its first cell up and is not merged.
        const QJsonArray merged = s.value("merged").toArray();
        const QByteArray seen = QJsonDocument(merged).toJson(QJsonDocument::Compact);
        QVERIFY2(merged.contains(rect(1, 1, 3, 1)), seen.constData());
        QVERIFY2(merged.contains(rect(1, 4, 2, 5)), seen.constData());
        QCOMPARE(merged.size(), 2);
    }

    // Fonts, frame lines, fills and alignments as a reader sees them.
    void looks_data() {
        QTest::addColumn<int>("frameStyle");
        QTest::addColumn<QString>("border");
        QTest::addColumn<int>("alignment"); // horizontal
        QTest::addColumn<int>("layout");    // vertical
        QTest::addColumn<QString>("horizontal");
        QTest::addColumn<QString>("vertical");
        QTest::newRow("solid, left top") << int(psSolid) << "thin" << 0 << 0 << "left"
                                         << "justify";
        QTest::newRow("dash, right middle") << int(psDash) << "dashed" << 1 << 1 << "right"
                                            << "center";
        QTest::newRow("dot, centre bottom") << int(psDot) << "dotted" << 2 << 2 << "center"
                                            << "bottom";
        QTest::newRow("dash-dot, justify middle") << int(psDashDot) << "dashDot" << 3 << 1 << "left"
                                                  << "center";
        QTest::newRow("dash-dot-dot") << int(psDashDotDot) << "dashDotDot" << 0 << 2 << "left"
                                      << "bottom";
        QTest::newRow("double is no line") << int(psDouble) << QString() << 0 << 2 << "left"
                                           << "bottom";
    }
    void looks() {
        QFETCH(int, frameStyle);
        QFETCH(QString, border);
        QFETCH(int, alignment);
        QFETCH(int, layout);
        QFETCH(QString, horizontal);
        QFETCH(QString, vertical);
        TRMReport report;
        onePage(report, [&](TRMPage& p) {
            TRMMemoView* memo = memoAt(p, "样式", QRect(10, 10, 100, 20));
            memo->Memo1 = QStringList{"第一行", "第二行"};
            memo->setFrameTyp(15);
            memo->setFrameStyle(frameStyle);
            memo->FillColor = 0x00CCFF; // red FF, green CC, blue 00
            memo->Font.Name = QStringLiteral("黑体");
            memo->Font.Size = 14;
            memo->Font.Color = 0x0000FF; // red
            memo->Font.Style = fsBold | fsItalic | fsUnderline | fsStrikeOut;
            memo->Alignment = alignment;
            memo->Layout = layout;
        });
        const QJsonObject look = sheet(exportedXlsx(report, "looks.xlsx"), 0)
                                     .value("looks")
                                     .toObject()
                                     .value("1,1")
                                     .toObject();
        const QJsonValue line = border.isEmpty() ? QJsonValue() : QJsonValue(border);
        QCOMPARE(look.value("borders").toArray(), (QJsonArray{line, line, line, line}));
        QCOMPARE(look.value("fill").toString(), QStringLiteral("FFCC00"));
        QCOMPARE(look.value("font").toArray(),
                 (QJsonArray{"黑体", 14.0, true, true, "single", true, "FF0000"}));
        QCOMPARE(look.value("align").toArray(), (QJsonArray{horizontal, vertical, true}));
    }

    // A picture covers exactly its cells (zero offsets at both ends) although its rows have
    // heights of their own; the rows and columns keep the grid's pixel sizes.
    void picturesCoverTheirCells_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("jpeg") << int(TRMImageFormat::ifJPG);
        QTest::newRow("bitmap as png") << int(TRMImageFormat::ifBMP);
    }
    void picturesCoverTheirCells() {
        QFETCH(int, format);
        TRMReport report;
        onePage(report, [](TRMPage& p) {
            auto* shape = new TRMShapeView;
            shape->Left = 10;
            shape->Top = 10;
            shape->Width = 60;
            shape->Height = 50;
            shape->FillColor = 0x0000FF;
            p.addView(shape);
            memoAt(p, "高", QRect(100, 10, 50, 40)); // rows from 10 to 49
            memoAt(p, "矮", QRect(100, 50, 50, 10)); // and from 49 to 59
            memoAt(p, "下面", QRect(100, 70, 50, 20));
        });
        const QJsonObject s = sheet(
            exportedXlsx(report, "pictures.xlsx",
                         [&](TRMXLSXExport& f) { f.ExportImageFormat = TRMImageFormat(format); }),
            0);
        // Columns: edges 10, 69, 100, 150; rows: 10, 49, 59, 70, 89.
        QCOMPARE(s.value("pictures").toArray(), (QJsonArray{QJsonArray{1, 1, 2, 3, 0, 0, 0, 0}}));
        const QJsonObject heights = s.value("heights").toObject();
        QCOMPARE(heights.value("1").toDouble(), 38 * 0.75); // (49 - 10) x 0.98 pixels
        QCOMPARE(heights.value("2").toDouble(), 10 * 0.75); // (59 - 49) x 0.98
        QCOMPARE(s.value("cells").toObject().value("1,3").toString(), QStringLiteral("高"));
    }

    // One sheet: a page break after every page; the landscape page sets the sheet up, which
    // prints page by page at the breaks, not shrunk to fit one page.
    void pageBreaksAndPaper() {
        TRMReport report;
        for (int n = 1; n <= 3; ++n)
            addPreparedPage(
                report,
                [n](TRMPage& p) { memoAt(p, QString::number(n), QRect(100, 100, 300, 30)); },
                297000, 210000);
        const QJsonObject s = sheet(exportedXlsx(report, "breaks.xlsx"), 0);
        QCOMPARE(s.value("pagebreaks").toArray(), (QJsonArray{2, 4, 6}));
        QCOMPARE(s.value("landscape").toBool(), true);
        QCOMPARE(s.value("fit").toBool(), false);
    }

    // A long report stays on one sheet: the sheet keeps the 1023 page breaks it may hold
    // (past them the spreadsheet paginates by itself) and every page's cells.
    void longReportStaysOnOneSheet() {
        constexpr int pages = 1100;
        TRMReport report;
        for (int n = 1; n <= pages; ++n)
            onePage(report, [n](TRMPage& p) {
                memoAt(p, QStringLiteral("第%1页").arg(n), QRect(40 + n % 7, 10, 60, 10));
            });
        const QJsonArray sheets = exportedXlsx(report, "long.xlsx").value("xlsx").toArray();
        QCOMPARE(sheets.size(), 1);
        const QJsonObject only = sheets.at(0).toObject();
        const QJsonArray breaks = only.value("pagebreaks").toArray();
        QCOMPARE(breaks.size(), 1023);
        QCOMPARE(breaks.last().toInt(), 2 * 1023);
        const QJsonObject cells = only.value("cells").toObject();
        QCOMPARE(cells.size(), pages);
        QCOMPARE(cells.value(QStringLiteral("%1,1").arg(2 * pages - 1)).toString(),
                 QStringLiteral("第%1页").arg(pages));
    }

    // A page list that selects no page writes nothing and says so.
    void noPageSelectedFails() {
        TRMReport report;
        testing::addNumberedPages(report, 2);
        TRMXLSXExport filter;
        quiet(filter);
        filter.ExportPages = QStringLiteral("5-7");
        const QString file = dir.filePath(QStringLiteral("none.xlsx"));
        QVERIFY(!TRMExportDriver::exportTo(report, filter, file));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!runner.messages().isEmpty());
        QVERIFY(runner.messages().last().text.contains(QStringLiteral("none.xlsx")));
        // Nothing of the workbook's private folder is left beside the file.
        QCOMPARE(QDir(dir.path())
                     .entryList(QStringList{QStringLiteral(".none.xlsx*")},
                                QDir::AllEntries | QDir::Hidden),
                 QStringList());
    }
};

QTEST_MAIN(TestXLSXExport)
#include "tst_XLSXExport.moc"
