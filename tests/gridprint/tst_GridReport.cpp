// The grid report over the product's grid: the design it builds (pages, bands, cells, frames,
// scaling), the pages it prepares, and the side file of the data conversion.
#include "common/Gbk.h"
#include "common/PrivateFiles.h"
#include "data/Recordset.h"
#include "data/RecordsetDataset.h"
#include "grid/TAdvDBGridEh.h"
#include "gridprint/GridSideFile.h"
#include "gridprint/TRMPrintEHAddIn.h"
#include "report/PageSetUp.h"
#include "report/export/TRMPageText.h"
#include "report/gridreport/TRMFormReport.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"
#include "report/streams/TRMPreparedReport.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QFile>
#include <QTest>
#include <QWidget>

using namespace kestrane;
using namespace kestrane::report;

namespace {

QList<FieldDef> fields() {
    return {FieldDef("f_Spmc", "商品名称"),
            FieldDef("f_Gjje", "购进金额", FieldType::Float, 0, true, 0, "####0.00"),
            FieldDef("f_Sl", "数量", FieldType::Float, 0, true, 0, "####0.00")};
}

// A form with the grid over three rows, the grid as the print control.
struct Fixture {
    QWidget form;
    RecordsetDataset* rows = new RecordsetDataset(&form);
    grid::TAdvDBGridEh* grid = new grid::TAdvDBGridEh(&form);
    gridprint::TRMPrintEHAddIn addIn;
    TRMFormReport report;

    Fixture() {
        form.setObjectName(QStringLiteral("FrmTest"));
        rows->setObjectName(QStringLiteral("adsbill"));
        auto data = std::make_shared<Recordset>(fields());
        data->appendRow({"苹果, 红", 1234.5, 2.0});
        data->appendRow({"梨 \"雪花\"", 10.25, 3.0});
        data->appendRow({"桃", 0.0, 1.0});
        rows->setRecordset(data);
        grid->setObjectName(QStringLiteral("dgdView"));
        grid->setGeometry(0, 0, 700, 300);
        grid->setDataSet(rows);
        for (const FieldDef& f : fields())
            grid->addColumn(f.name, f.displayLabel, 100);
        grid->column(1)->Footer.ValueType = grid::fvtSum;
        grid->column(2)->Footer.ValueType = grid::fvtSum;
        grid->column(0)->Footer.ValueType = grid::fvtStaticText;
        grid->column(0)->Footer.Value = QStringLiteral("合计:3条");
        report.PrintControl = grid;
        report.ShowProgress = false;
        report.PageLayout.LeftMargin = report.PageLayout.RightMargin = 38;
        report.PageLayout.TopMargin = report.PageLayout.BottomMargin = 38;
    }

    int usableWidth() const { return report.PageLayout.pageWidthPixels() - 76; }

    // Column widths so that the visible columns (each width + 1) take `total` pixels.
    void setColumnsWidth(int total) {
        const int first = total / 3;
        grid->column(0)->setWidth(first - 1);
        grid->column(1)->setWidth(first - 1);
        grid->column(2)->setWidth(total - 2 * first - 1);
    }

    QList<TRMView*> views(int page, const QMetaObject& kind) {
        QList<TRMView*> out;
        for (TRMView* v : report.Report()->page(page)->views())
            if (v->metaObject() == &kind)
                out << v;
        return out;
    }
    QList<TRMMemoView*> memosWithText(int page, const QString& text) {
        QList<TRMMemoView*> out;
        for (TRMView* v : report.Report()->page(page)->views())
            if (auto* m = qobject_cast<TRMMemoView*>(v); m && m->Memo.join(u'\n') == text)
                out << m;
        return out;
    }
    TRMBandView* band(int page, int kind) {
        const QList<TRMBandView*> bands = report.Report()->page(page)->bandsOfKind(kind);
        return bands.isEmpty() ? nullptr : bands.first();
    }
    // The box of the prepared view that prints `text` on prepared page `index`.
    QRect preparedBox(int index, const QString& text) {
        const std::unique_ptr<TRMPage> page =
            TRMPreparedReport::unpackPage(*report.Report()->EMFPages(), index);
        for (const TRMView* v : page->views())
            if (v->Memo1.join(u'\n') == text)
                return QRect(v->Left, v->Top, v->Width, v->Height);
        return QRect();
    }
    // The texts of every prepared page, one list per page.
    QList<QStringList> preparedTexts() {
        QList<QStringList> out;
        if (!report.RebuildGrid() || !report.Report()->PreparePages())
            return out;
        const TRMEMFPages& pages = *report.Report()->EMFPages();
        for (int i = 0; i < pages.Count(); ++i)
            out << TRMPageText::texts(pages, i);
        return out;
    }
};

} // namespace

class TestGridReport : public QObject {
    Q_OBJECT

    ui::ScriptedModalRunner runner;
    std::unique_ptr<ui::ScopedModalRunner> modal;

private Q_SLOTS:
    void init() {
        runner.clear();
        modal = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    void cleanup() { modal.reset(); }

    // Columns that fit make one design page; one pixel more starts a continuation page that
    // holds the rest, the fixed columns repeated in front.
    void pageSplit_data() {
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("fixedCols");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("secondPageTitles");
        QTest::newRow("fits") << 0 << 1 << 1 << QStringList();
        QTest::newRow("one pixel more") << 1 << 0 << 2 << QStringList{"数量"};
        QTest::newRow("one pixel more, fixed column")
            << 1 << 1 << 2 << QStringList{"商品名称", "数量"};
    }
    void pageSplit() {
        QFETCH(int, extra);
        QFETCH(int, fixedCols);
        QFETCH(int, pages);
        QFETCH(QStringList, secondPageTitles);
        Fixture f;
        f.setColumnsWidth(f.usableWidth() + extra);
        f.report.GridFixedCols = fixedCols;
        QVERIFY(f.report.RebuildGrid());
        QCOMPARE(f.report.Report()->pageCount(), pages);
        if (pages < 2)
            return;
        QStringList titles;
        TRMBandView* header = f.band(1, btReportTitle);
        QVERIFY(header);
        QVERIFY(!header->Visible); // continuation pages print no header
        for (TRMView* v : f.report.state().headerViews)
            if (v->PageIndex == 1)
                titles << v->Memo.join(u'\n');
        QCOMPARE(titles, secondPageTitles);
        // Every design page has its data band, each cell bound to its field.
        QVERIFY(f.band(1, btMasterData));
        QVERIFY(!f.memosWithText(1, QStringLiteral("[FrmTest.adsbill.\"f_Sl\"]")).isEmpty());
    }

    // The double frame needs a grid without footer rows: then thick lines left of the first
    // column, above the titles, right of the last data cell, and closing strips under the
    // table; with a footer row none.
    void doubleFrame_data() {
        QTest::addColumn<int>("footerRows");
        QTest::addColumn<bool>("thick");
        QTest::newRow("footer row") << 1 << false;
        QTest::newRow("no footer rows") << 0 << true;
    }
    void doubleFrame() {
        QFETCH(int, footerRows);
        QFETCH(bool, thick);
        Fixture f;
        f.grid->setFooterRowCount(footerRows);
        f.report.ReportOptions |= rmgoDoubleFrame;
        QVERIFY(f.report.RebuildGrid());
        const TRMGridBuildState& s = f.report.state();
        QCOMPARE(s.columnFooterViews.size(), thick ? 3 : 0);
        QCOMPARE(s.headerViews.first()->LeftFrame.Width, thick ? 2.0 : 1.0);
        QCOMPARE(s.headerViews.last()->TopFrame.Width, thick ? 2.0 : 1.0);
        QCOMPARE(s.dataViews.first()->LeftFrame.Width, thick ? 2.0 : 1.0);
        QCOMPARE(s.dataViews.last()->RightFrame.Width, thick ? 2.0 : 1.0);
        QCOMPARE(s.dataViews[1]->LeftFrame.Width, 1.0);
        if (thick) {
            TRMBandView* footer = f.band(0, btColumnFooter);
            QVERIFY(footer);
            for (TRMView* strip : s.columnFooterViews) {
                QCOMPARE(strip->Height, 2);
                QCOMPARE(strip->FrameTyp(), 8);
                QCOMPARE(strip->Top, footer->Top); // at the band's top
            }
        }
    }

    // rmsmAdjust at 50 % halves positions, sizes and memo fonts, and splits on the scaled
    // widths (columns twice the page width still fit).
    void adjustHalf() {
        Fixture f;
        f.setColumnsWidth(f.usableWidth() + 300);
        f.grid->setFont(QFont(QStringLiteral("宋体"), 12));
        f.report.ScaleMode.ScaleMode = rmsmAdjust;
        f.report.ScaleMode.ScaleFactor = 50;
        QVERIFY(f.report.RebuildGrid());
        QCOMPARE(f.report.Report()->pageCount(), 1);
        const TRMGridBuildState& s = f.report.state();
        const auto* second = qobject_cast<TRMMemoView*>(s.dataViews[1]);
        const int columnWidth = f.grid->column(0)->Width() + 1;
        QCOMPARE(second->Left, 38 + (columnWidth + 1) / 2);
        QCOMPARE(second->Width, (2 * columnWidth + 1) / 2 - (columnWidth + 1) / 2);
        QCOMPARE(second->Height, (f.grid->DefaultRowHeight() + 4) / 2);
        QCOMPARE(second->Font.Size, 6);
    }

    // PageHeaderOnly1 false: a report title band on the first page, titles visible; true: a
    // page header band printed on every page, the title cells themselves invisible.
    void pageHeaderOnly1_data() {
        QTest::addColumn<bool>("only1");
        QTest::newRow("false") << false;
        QTest::newRow("true") << true;
    }
    void pageHeaderOnly1() {
        QFETCH(bool, only1);
        Fixture f;
        f.report.PageHeaderOnly1 = only1;
        QVERIFY(f.report.RebuildGrid());
        QCOMPARE(f.band(0, btReportTitle) != nullptr, !only1);
        QCOMPARE(f.band(0, btPageHeader) != nullptr, only1);
        QCOMPARE(f.report.state().headerViews.first()->Visible, !only1);
    }

    // A negative height leaves the previous one; 0 means: as high as the text.
    void negativeHeaderHeight() {
        TRMPageHeaderFooter header;
        header.setHeight(84);
        header.setHeight(-5);
        QCOMPARE(header.Height(), 84);
        header.setHeight(0);
        QCOMPARE(header.Height(), 0);
    }

    // Sum footers print the sum over the printed records in the field's format; the static
    // footer prints its text; cells with value 0 print empty.
    void footerSums() {
        Fixture f;
        const QList<QStringList> pages = f.preparedTexts();
        QCOMPARE(pages.size(), 1);
        const QStringList& texts = pages[0];
        QVERIFY2(texts.contains(QStringLiteral("1244.75")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("6.00")));
        QVERIFY(texts.contains(QStringLiteral("合计:3条")));
        QVERIFY(texts.contains(QStringLiteral("1234.50")));
        QVERIFY(texts.contains(QStringLiteral("购进金额")));
        QVERIFY(!texts.contains(QStringLiteral("0.00")));
        const auto* sum = qobject_cast<TRMCalcMemoView*>(f.report.state().summaryViews[1]);
        QVERIFY(sum);
        QCOMPARE(sum->FormatString, QStringLiteral("####0.00"));
        QCOMPARE(sum->DataBand, f.band(0, btMasterData)->objectName());
    }

    // White titles print black with rmgoUseColor; without it the grid's colour is copied.
    void useColor_data() {
        QTest::addColumn<bool>("useColor");
        QTest::addColumn<int>("color");
        QTest::newRow("rmgoUseColor") << true << int(clBlack);
        QTest::newRow("grid colours") << false << int(clWhite);
    }
    void useColor() {
        QFETCH(bool, useColor);
        QFETCH(int, color);
        Fixture f;
        f.grid->setTitleFontColor(Qt::white);
        f.report.ReportOptions = useColor ? f.report.ReportOptions | rmgoUseColor
                                          : f.report.ReportOptions & ~rmgoUseColor;
        QVERIFY(f.report.RebuildGrid());
        const auto* title = qobject_cast<TRMMemoView*>(f.report.state().headerViews.first());
        QCOMPARE(title->Font.Color, color);
    }

    // Two visible columns: the titles joined by a comma, each data line a blank and the
    // values joined by ", "; a value with a comma or a double quote is quoted as CSV quotes.
    void sideFile() {
        Fixture f;
        f.grid->column(2)->setVisible(false);
        QVERIFY(f.report.RebuildGrid());
        QFile file(gridSideFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.left(bytes.indexOf("\r\n")), gbk::encode(u"商品名称,购进金额"));
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 5); // three rows and the empty end
        QCOMPARE(gbk::decode(lines[1]), QStringLiteral(" \"苹果, 红\", 1234.5\r"));
        QCOMPARE(gbk::decode(lines[2]), QStringLiteral(" \"梨 \"\"雪花\"\"\", 10.25\r"));
        QCOMPARE(gbk::decode(lines[3]), QStringLiteral(" 桃, 0\r"));
    }

    // The preview's page set-up gives the grid report its paper and margins and builds the
    // design anew before the pages are prepared again: columns a little wider than A4
    // standing take two pages there and one page on A4 lying or on A3; a left margin of 3 cm
    // puts the first column 3 cm from the paper's edge.
    void pageSetUpRebuilds_data() {
        QTest::addColumn<int>("paperCode");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QSize>("paper"); // thousandths of a millimetre
        QTest::addColumn<int>("firstColumnLeft");
        QTest::newRow("A4 lying") << -1 << int(poLandscape) << QString() << 1
                                  << QSize(297000, 210000) << 38;
        QTest::newRow("A3") << 8 << -1 << QString() << 1 << QSize(297000, 420000) << 38;
        QTest::newRow("left margin 3 cm")
            << -1 << -1 << QStringLiteral("3") << 2 << QSize(210000, 297000) << 113;
    }
    void pageSetUpRebuilds() {
        QFETCH(int, paperCode);
        QFETCH(int, orientation);
        QFETCH(QString, left);
        QFETCH(int, pages);
        QFETCH(QSize, paper);
        QFETCH(int, firstColumnLeft);
        Fixture f;
        f.setColumnsWidth(f.usableWidth() + 100);
        QVERIFY(f.report.option(rmgoRebuildAfterPageChanged));
        testing::PageSetUpChoice choice;
        choice.paperCode = paperCode;
        choice.orientation = orientation;
        choice.left = left;
        int pagesBefore = 0, pagesAfter = 0;
        QSize paperAfter;
        QRect titleBefore, titleAfter;
        runner.queueDialog([&](QDialog&) {}); // a first look at the pages as the grid made them
        f.report.PreviewGrid();
        pagesBefore = f.report.Report()->EMFPages()->Count();
        titleBefore = f.preparedBox(0, QStringLiteral("商品名称"));
        testing::queuePreviewWithPageSetUp(runner, choice, [&](QDialog&) {
            const TRMEMFPages& prepared = *f.report.Report()->EMFPages();
            pagesAfter = prepared.Count();
            paperAfter = QSize(prepared.page(0).PaperWidth, prepared.page(0).PaperHeight);
            titleAfter = f.preparedBox(0, QStringLiteral("商品名称"));
        });
        f.report.PreviewGrid();
        QCOMPARE(pagesBefore, 2);
        QCOMPARE(titleBefore.left(), 38);
        QCOMPARE(pagesAfter, pages);
        QCOMPARE(paperAfter, paper);
        QCOMPARE(titleAfter.left(), firstColumnLeft);
        QCOMPARE(titleAfter.size(), titleBefore.size());
        // The grid report keeps the paper for its next run.
        QCOMPARE(f.report.PageLayout.paper().width, paper.width());
        QCOMPARE(f.report.PageLayout.LeftMargin, firstColumnLeft);
        QVERIFY2(runner.messages().isEmpty(), qPrintable(runner.messages().value(0).text));
    }

    // Multi-level titles: a group caption cut by a split is drawn on each page over its
    // columns there.
    void multiTitleSplit() {
        Fixture f;
        f.grid->UseMultiTitle = true;
        f.grid->column(1)->Title.Caption = QStringLiteral("金额|购进");
        f.grid->column(2)->Title.Caption = QStringLiteral("金额|数量");
        f.setColumnsWidth(f.usableWidth() + 1);
        QVERIFY(f.report.RebuildGrid());
        QCOMPARE(f.report.Report()->pageCount(), 2);
        const QList<TRMMemoView*> first = f.memosWithText(0, QStringLiteral("金额"));
        const QList<TRMMemoView*> second = f.memosWithText(1, QStringLiteral("金额"));
        QCOMPARE(first.size(), 1);
        QCOMPARE(second.size(), 1);
        QCOMPARE(first[0]->Width, f.grid->column(1)->Width() + 1);
        QCOMPARE(second[0]->Width, f.grid->column(2)->Width() + 1);
        const QList<TRMMemoView*> leaf = f.memosWithText(1, QStringLiteral("数量"));
        QCOMPARE(leaf.size(), 1);
        QCOMPARE(leaf[0]->Top, second[0]->Top + second[0]->Height);
    }
};

QTEST_MAIN(TestGridReport)
#include "tst_GridReport.moc"
