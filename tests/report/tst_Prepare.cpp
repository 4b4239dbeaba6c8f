// Preparation of designs into prepared pages, read back by unpacking the pages: band order and
// placement, the page-fit rule at the exact pixel, new pages with their footers and headers,
// groups, aggregates, two passes, columns, the failures that delete the pages, and the mend
// that keeps a band taller than the page from making pages without end.
#include "data/MemTable.h"
#include "report/TRMReport.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMManualBuild.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMRichView.h"
#include "report/prepare/TRMDefaultMeasure.h"
#include "report/prepare/TRMPreparer.h"
#include "report/prepare/TRMRichTextMacros.h"
#include "report/streams/TRMPreparedReport.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QWidget>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;

namespace {

// 254000 thousandths of a millimetre are ten inches: 960 design pixels.
constexpr qint32 kTenInches = 254000;
// Design height of the page in pixels, matching kTenInches; with a page footer of height h, the
// test expectations put that footer at kPageHeight - h and stop the flow above it, so a 40-pixel
// footer leaves a bottom limit of 920.
constexpr int kPageHeight = 960;

// One record of the print table: a group key, a name and an amount, in the same order as the three
// fields the Fixture defines.
struct Row {
    QString group;
    QString name;
    double amount;
};

// Two records in group A and one in B, with amounts 1, 2 and 4, so sums are 3 for A, 4 for B and 7
// overall.
QList<Row> sampleRows() {
    return {{"A", "a1", 1}, {"A", "a2", 2}, {"B", "b1", 4}};
}

// Builds count records that all share group "X", named r1, r2, … with amounts 1, 2, …; used
// wherever only the number of rows and their height matter.
QList<Row> sameRows(int count) {
    QList<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append({"X", QStringLiteral("r%1").arg(i + 1), double(i + 1)});
    return rows;
}

// A form like the query form: the print dataset, its adapter and the report; one design
// page of 960 x 960 pixels without margins.
struct Fixture {
    // Parent of the table, the adapter and the report, so all three are deleted with the fixture.
    QWidget form;
    MemTable* table;
    TRMDBDataSet* adapter;
    TRMReport* report;
    TRMPage* page;

    // Fills the table before the adapter and the report are made, then adds the single 960 × 960
    // design page that the helpers below write to by default.
    explicit Fixture(const QList<Row>& rows = sampleRows()) {
        form.setObjectName(QStringLiteral("FrmKestrane"));
        table = new MemTable(&form);
        table->setObjectName(QStringLiteral("cdsPrint"));
        // Field names here are the ones the memo expressions use, such as [f_Name] and [f_Amt].
        table->setFieldDefs({{QStringLiteral("f_Grp"), QString(), FieldType::String, 10},
                             {QStringLiteral("f_Name"), QString(), FieldType::String, 10},
                             {QStringLiteral("f_Amt"), QString(), FieldType::Float}});
        table->createDataSet();
        for (const Row& r : rows)
            table->appendRecord({r.group, r.name, r.amount});
        adapter = new TRMDBDataSet(&form);
        adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
        // The adapter's object name is what data bands name as their dataset, so the band helper
        // links each data band to this adapter by that name.
        adapter->setDataSet(table);
        report = new TRMReport(&form);
        report->setObjectName(QStringLiteral("RMR"));
        // Kept off so preparation does not go through the progress window; cancelDeletesPages
        // turns it on to reach the window hook.
        report->ShowProgress = false;
        page = addPage();
    }

    // Paper is 254000 thousandths of a millimetre each way with all margins zero, so design pixels
    // and page pixels coincide from the top-left corner.
    TRMPage* addPage() {
        TRMPage* p = report->addPage();
        p->PaperWidth = p->PaperHeight = kTenInches;
        p->LeftMargin = p->TopMargin = p->RightMargin = p->BottomMargin = 0;
        return p;
    }

    // Bands are always 960 wide, the full page width, which is what baWidth and baRight alignments
    // are measured against; p falls back to the first design page.
    TRMBandView* band(int kind, const QString& name, int top, int height, TRMPage* p = nullptr) {
        auto* b = new TRMBandView;
        b->setObjectName(name);
        b->setBandType(kind);
        b->Top = top;
        b->Height = height;
        b->Width = 960;
        // Only data kinds get a dataset; headers, footers and titles stay unbound.
        if (TRMBandView::isDataKind(kind))
            b->setDataSet(QStringLiteral("RMDBDataSet1"));
        (p ? p : page)->addView(b);
        return b;
    }

    // Generic over the memo type so sum() can build a TRMCalcMemoView through the same placement
    // code.
    template <class T = TRMMemoView>
    T* memo(const QString& name, int left, int top, int width, int height, const QString& text,
            TRMPage* p = nullptr) {
        auto* m = new T;
        m->setObjectName(name);
        m->Left = left;
        m->Top = top;
        m->Width = width;
        m->Height = height;
        // Memo holds the design text with its bracketed expressions; the evaluated text read back
        // from prepared pages is in Memo1.
        m->Memo = {text};
        (p ? p : page)->addView(m);
        return m;
    }

    // An aggregate view at x = 500, 200 wide, over [f_Amt]; the type defaults to a sum and is
    // counted over the records of MasterData1, so it relies on addList or a band of that exact
    // name.
    TRMCalcMemoView* sum(const QString& name, int top, int type = rmdcSum) {
        auto* calc = memo<TRMCalcMemoView>(name, 500, top, 200, 20, QStringLiteral("[f_Amt]"));
        calc->DBCalcType = type;
        calc->DataBand = QStringLiteral("MasterData1");
        return calc;
    }

    // Runs the preparer directly, without the message handling of PreparePages; tests read the
    // outcome from the returned status.
    TRMPrepareResult prepare(const TRMPrepareHooks& hooks = {}) {
        return TRMPreparer::prepare(*report, hooks);
    }
};

// One view as read back from a prepared page: its name, its placed rectangle and its evaluated
// text.
struct Printed {
    QString name;
    QRect rect;
    QString text;
};
using PrintedPage = QList<Printed>;

// Reads every prepared page back into views, so tests check placement and text rather than the
// packed page data.
QList<PrintedPage> printedPages(const TRMReport& report) {
    QList<PrintedPage> pages;
    for (int i = 0; i < report.EMFPages()->Count(); ++i) {
        PrintedPage printed;
        // Each page is unpacked into a fresh TRMPage that this loop owns and drops at the end of
        // the iteration.
        const std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(*report.EMFPages(), i);
        // Memo1 lines are joined with newlines, so a one-line memo compares as plain text and a
        // blank cell as an empty string.
        for (const TRMView* v : page->views())
            printed.append({v->objectName(), QRect(v->Left, v->Top, v->Width, v->Height),
                            v->Memo1.join(u'\n')});
        pages.append(printed);
    }
    return pages;
}

// "name=text" of every view on the page, top to bottom.
QStringList flow(const PrintedPage& page) {
    // A stable sort keeps views that share a top, such as two memos on one band, in the order the
    // page lists them.
    PrintedPage sorted = page;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Printed& a, const Printed& b) {
        return a.rect.top() < b.rect.top();
    });
    QStringList out;
    for (const Printed& p : sorted)
        out.append(p.name + u'=' + p.text);
    return out;
}

// All views with the name, in page order; a repeating band yields one entry per printed record.
QList<Printed> named(const PrintedPage& page, const QString& name) {
    QList<Printed> out;
    for (const Printed& p : page)
        if (p.name == name)
            out.append(p);
    return out;
}

QStringList textsOf(const PrintedPage& page, const QString& name) {
    QStringList out;
    for (const Printed& p : named(page, name))
        out.append(p.text);
    return out;
}

// Tops in page order, which for one data band are the successive record positions.
QList<int> topsOf(const PrintedPage& page, const QString& name) {
    QList<int> out;
    for (const Printed& p : named(page, name))
        out.append(p.rect.top());
    return out;
}

// A detail list: data band of `rowHeight` with the record's name.
void addList(Fixture& f, int top, int rowHeight) {
    // The band is named MasterData1 because sum() and the COUNT(MasterData1) expression refer to
    // it by that name.
    f.band(btMasterData, QStringLiteral("MasterData1"), top, rowHeight);
    f.memo(QStringLiteral("Name"), 10, top, 100, rowHeight, QStringLiteral("[f_Name]"));
}

} // namespace

// Each test builds its own Fixture and design, prepares it and checks the pages that come back, so
// no design state carries over between tests.
class tst_Prepare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void bandOrderOnOnePage();
    void designIsUnchanged();
    void printToPrevPage_data();
    void printToPrevPage();
    void groupFootersShowThePreviousRecord();
    void doublePass_data();
    void doublePass();
    void printIfEmpty_data();
    void printIfEmpty();
    void suppressPrintsAgainOnNewPage();
    void pageFitAtTheExactPixel_data();
    void pageFitAtTheExactPixel();
    void newPageRules_data();
    void newPageRules();
    void multiColumnBands_data();
    void multiColumnBands();
    void aggregatesInFooters_data();
    void aggregatesInFooters();
    void stretchedBandGrows();
    void mergeRepeatedExtendsTheCell();
    void autoAppendBlankFillsLinesPerPage();
    void bandAlignment();
    void eventsAndVeto();
    void multipleReportRepeatsPerRecord();
    void pagePerPageOrder();
    void expressionErrorDeletesPages();
    void cancelDeletesPages_data();
    void cancelDeletesPages();
    void neverEndingBandIsCut_data();
    void neverEndingBandIsCut();
    void expressionsControlThePreparation();
    void manualBuild();
    void previewReport();
    void richTextMacros_data();
    void richTextMacros();
    void richViewPrintsItsRecord();

private:
    // Records the messages shown while a test runs; tests read them through messages() to show
    // that a failure was reported once or that nothing was shown.
    ui::ScriptedModalRunner m_runner;
    // Held per test so the scripted runner is in force only while that test runs.
    std::unique_ptr<ui::ScopedModalRunner> m_scope;
};

// Runs before every test so recorded messages from one test never count in the next.
void tst_Prepare::init() {
    m_runner.clear();
    // The old scope is released before a new one is made over the same runner.
    m_scope.reset();
    m_scope = std::make_unique<ui::ScopedModalRunner>(m_runner);
}

// Bands are added in reverse of their print order to show that printing follows band kind, not
// position in the design or order of addition.
void tst_Prepare::bandOrderOnOnePage() {
    Fixture f;
    f.page->TopMargin = kTenInches / 10; // 96 pixels
    // Bands in the design in another order than they print.
    f.band(btPageFooter, QStringLiteral("PageFooter1"), 700, 20);
    f.memo(QStringLiteral("Foot"), 10, 700, 100, 20, QStringLiteral("foot [Page#]"));
    f.band(btReportSummary, QStringLiteral("Summary1"), 600, 20);
    f.memo(QStringLiteral("Sum"), 10, 600, 100, 20, QStringLiteral("summary"));
    f.band(btColumnFooter, QStringLiteral("ColumnFooter1"), 500, 20);
    f.memo(QStringLiteral("ColFoot"), 10, 500, 100, 20, QStringLiteral("colfoot"));
    addList(f, 300, 30);
    f.band(btColumnHeader, QStringLiteral("ColumnHeader1"), 200, 20);
    f.memo(QStringLiteral("ColHead"), 10, 200, 100, 20, QStringLiteral("colhead"));
    f.band(btPageHeader, QStringLiteral("PageHeader1"), 100, 20);
    f.memo(QStringLiteral("Head"), 10, 100, 100, 20, QStringLiteral("head"));
    f.band(btReportTitle, QStringLiteral("Title1"), 0, 40);
    f.memo(QStringLiteral("Title"), 10, 0, 100, 40, QStringLiteral("title"));
    f.band(btOverlay, QStringLiteral("Overlay1"), 800, 20);
    f.memo(QStringLiteral("Over"), 10, 800, 100, 20, QStringLiteral("overlay"));
    f.memo(QStringLiteral("Free"), 10, 900, 100, 20, QStringLiteral("no band"));

    // Title 40 from 96 gives 136 for the page header, 156 for the column header and 176 for the
    // first record; rows of 30 then give 206 and 236.
    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    const QList<PrintedPage> pages = printedPages(*f.report);
    QCOMPARE(pages.size(), 1);
    // Column footer and summary follow the last record, overlay and free views keep their design
    // tops, and the page footer comes last by top.
    QCOMPARE(flow(pages[0]), QStringList({"Title=title", "Head=head", "ColHead=colhead", "Name=a1",
                                          "Name=a2", "Name=b1", "ColFoot=colfoot", "Sum=summary",
                                          "Over=overlay", "Free=no band", "Foot=foot 1"}));
    // The flow starts at the top margin; the page footer sits on the bottom of the page.
    QCOMPARE(topsOf(pages[0], "Title"), QList<int>{96});
    QCOMPARE(topsOf(pages[0], "Name"), QList<int>({176, 206, 236}));
    QCOMPARE(topsOf(pages[0], "Foot"), QList<int>{kPageHeight - 20});
    // Overlay and free views stay where they were designed.
    QCOMPARE(topsOf(pages[0], "Over"), QList<int>{800});
    QCOMPARE(topsOf(pages[0], "Free"), QList<int>{900});
}

// Checks that preparing a report leaves the design untouched even when handlers change views and
// alignments reshape them on the pages.
void tst_Prepare::designIsUnchanged() {
    Fixture f;
    f.band(btReportTitle, QStringLiteral("Title1"), 0, 40);
    TRMMemoView* wide = f.memo(QStringLiteral("Wide"), 30, 0, 100, 40, QStringLiteral("[Date]"));
    wide->BandAlign = baWidth;
    TRMBandView* data = f.band(btMasterData, QStringLiteral("MasterData1"), 100, 30);
    data->NewColumnAfter = 2; // not kept in templates
    TRMMemoView* name =
        f.memo(QStringLiteral("Name"), 300, 100, 100, 30, QStringLiteral("[f_Name]"));
    name->BandAlign = baLeft;
    name->setFlag(flSuppress, true);
    f.sum(QStringLiteral("Total"), 100);
    // Handlers may change views freely while pages are formed.
    f.report->OnBeforePrint = [](TRMView* v) {
        v->Memo.append(QStringLiteral("more"));
        v->Top += 1;
        if (auto* m = qobject_cast<TRMMemoView*>(v))
            m->Font.Color = 0x0000FF;
    };
    // The serialized template is the reference for the whole design; it is compared again after
    // preparation.
    const QByteArray before = f.report->WriteTemplate();

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    // Handler edits to Memo, Top and Font must not reach the stored design.
    QCOMPARE(f.report->WriteTemplate(), before);
    // The same view object is still on the design page, so preparation did not replace design
    // views.
    QCOMPARE(f.page->findView(QStringLiteral("Name")), name);
    QCOMPARE(name->Left, 300);
    QCOMPARE(data->NewColumnAfter, 2);
    QCOMPARE(wide->Width, 100);
    // The alignment did apply to the pages.
    const PrintedPage page = printedPages(*f.report).value(0);
    // baWidth stretched the printed copy to the 960-pixel band, while the design view stays 100
    // wide.
    QCOMPARE(named(page, "Wide").value(0).rect.width(), 960);
    // baLeft moved the printed copy to the band's left edge; the design keeps Left at 300.
    QCOMPARE(named(page, "Name").value(0).rect.left(), 0);
}

// Two cases for a second design page: continuing on the last page of the first, or starting its
// own.
void tst_Prepare::printToPrevPage_data() {
    QTest::addColumn<bool>("continues");
    QTest::addColumn<int>("pages");
    QTest::newRow("on the same page") << true << 1;
    QTest::newRow("on a page of its own") << false << 2;
}

void tst_Prepare::printToPrevPage() {
    QFETCH(bool, continues);
    QFETCH(int, pages);
    Fixture f;
    f.band(btReportTitle, QStringLiteral("Title1"), 0, 50);
    f.memo(QStringLiteral("T1"), 10, 0, 100, 50, QStringLiteral("first"));
    addList(f, 100, 30);
    TRMPage* second = f.addPage();
    second->PrintToPrevPage = continues;
    f.band(btReportTitle, QStringLiteral("Title2"), 0, 40, second);
    f.memo(QStringLiteral("T2"), 10, 0, 100, 40, QStringLiteral("second"), second);

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    const QList<PrintedPage> printed = printedPages(*f.report);
    QCOMPARE(printed.size(), pages);
    const PrintedPage& last = printed.last();
    // Directly below the three records, or at the top of a new page.
    QCOMPARE(topsOf(last, "T2"), QList<int>{continues ? 50 + 3 * 30 : 0});
    // DesignPageIndex of the last prepared page tells which design page started it: 0 when the
    // second design continued on the first design's page.
    QCOMPARE(f.report->EMFPages()->page(pages - 1).DesignPageIndex, continues ? 0 : 1);
}

// Group footers print after the group's last record, yet they must show that record's values, not
// those of the record that broke the group.
void tst_Prepare::groupFootersShowThePreviousRecord() {
    Fixture f;
    // The group breaks whenever the value of [f_Grp] changes between records.
    f.band(btGroupHeader, QStringLiteral("GroupHeader1"), 0, 20)
        ->setCondition(QStringLiteral("[f_Grp]"));
    f.memo(QStringLiteral("GH"), 10, 0, 100, 20, QStringLiteral("head [f_Grp] [f_Name]"));
    addList(f, 50, 20);
    f.band(btGroupFooter, QStringLiteral("GroupFooter1"), 100, 20);
    f.memo(QStringLiteral("GF"), 10, 100, 100, 20, QStringLiteral("foot [f_Grp] [f_Name]"));
    f.sum(QStringLiteral("GSum"), 100);

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    // The footer for A shows a2 although b1 is already current; GSum totals 1 + 2 = 3 for A and 4
    // for B.
    QCOMPARE(flow(printedPages(*f.report).value(0)),
             QStringList({"GH=head A a1", "Name=a1", "Name=a2", "GF=foot A a2", "GSum=3",
                          "GH=head B b1", "Name=b1", "GF=foot B b1", "GSum=4"}));
}

// With two passes, the first pass counts pages so [TotalPages#] is known when the final pages
// print.
void tst_Prepare::doublePass_data() {
    QTest::addColumn<bool>("doublePass");
    QTest::addColumn<QStringList>("footers");
    QTest::addColumn<QList<bool>>("countingPasses");
    // With one pass the total is unknown and prints as 0; three pages are started, none of them
    // counting.
    QTest::newRow("off") << false << QStringList{"1/0", "2/0", "3/0"}
                         << QList<bool>{false, false, false};
    // Three pages counted, then the same three printed in the final pass: six page starts, three
    // counting and three not.
    QTest::newRow("on") << true << QStringList{"1/3", "2/3", "3/3"}
                        << QList<bool>{true, true, true, false, false, false};
}

void tst_Prepare::doublePass() {
    QFETCH(bool, doublePass);
    QFETCH(QStringList, footers);
    QFETCH(QList<bool>, countingPasses);
    // Seven records of 300 under a 40-pixel footer: three fit in 920, so the pages hold 3, 3 and
    // 1.
    Fixture f(sameRows(7));
    f.report->DoublePass = doublePass;
    addList(f, 0, 300); // three records a page above the footer
    f.band(btPageFooter, QStringLiteral("PageFooter1"), 400, 40);
    // Hide-zeros is turned off so the 0 total of a single pass still prints as "1/0".
    f.memo(QStringLiteral("Foot"), 10, 400, 100, 20, QStringLiteral("[Page#]/[TotalPages#]"))
        ->setFlag(flHideZeros, false);
    f.memo(QStringLiteral("Pass"), 200, 400, 100, 20,
           QStringLiteral("[IF([FinalPass], 'final', 'counting')]"));
    QList<bool> passes;
    TRMPrepareHooks hooks;
    // Records the counting flag of every page start; returning true lets preparation go on.
    hooks.pageStarted = [&passes](int, bool counting) {
        passes.append(counting);
        return true;
    };

    QCOMPARE(f.prepare(hooks).status, TRMPrepareResult::Prepared);
    QStringList printed;
    for (const PrintedPage& page : printedPages(*f.report)) {
        printed += textsOf(page, "Foot");
        // Only pages of the final pass reach the prepared pages, so [FinalPass] reads true on
        // every one of them.
        QCOMPARE(textsOf(page, "Pass"), QStringList{"final"});
    }
    QCOMPARE(printed, footers);
    QCOMPARE(passes, countingPasses);
}

void tst_Prepare::printIfEmpty_data() {
    QTest::addColumn<bool>("printIfEmpty");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("prints the frame") << true << QStringList{"Title=title", "Head=head", "Foot=1"};
    QTest::newRow("skips the page") << false << QStringList{};
}

// With an empty table the report either prints its frame of title, page header and footer, or
// prepares nothing.
void tst_Prepare::printIfEmpty() {
    QFETCH(bool, printIfEmpty);
    QFETCH(QStringList, printed);
    Fixture f(QList<Row>{});
    f.report->PrintIfEmpty = printIfEmpty;
    f.band(btReportTitle, QStringLiteral("Title1"), 0, 40);
    f.memo(QStringLiteral("Title"), 10, 0, 100, 20, QStringLiteral("title"));
    f.band(btPageHeader, QStringLiteral("PageHeader1"), 50, 20);
    f.memo(QStringLiteral("Head"), 10, 50, 100, 20, QStringLiteral("head"));
    addList(f, 100, 20);
    f.band(btPageFooter, QStringLiteral("PageFooter1"), 200, 20);
    f.memo(QStringLiteral("Foot"), 10, 200, 100, 20, QStringLiteral("[Page#]"));

    // PreparePages returns false when there is nothing to print and PrintIfEmpty is off.
    QCOMPARE(f.report->PreparePages(), printIfEmpty);
    const QList<PrintedPage> pages = printedPages(*f.report);
    QCOMPARE(pages.size(), printIfEmpty ? 1 : 0);
    QCOMPARE(pages.isEmpty() ? QStringList() : flow(pages[0]), printed);
    // Neither outcome is reported as an error: no message is shown.
    QVERIFY(m_runner.messages().isEmpty());
}

// A suppressed view blanks values equal to the previous one, yet prints its value again at the top
// of each new page.
void tst_Prepare::suppressPrintsAgainOnNewPage() {
    Fixture f(sameRows(7));
    f.band(btMasterData, QStringLiteral("MasterData1"), 0, 300);
    f.memo(QStringLiteral("Grp"), 10, 0, 100, 20, QStringLiteral("[f_Grp]"))
        ->setFlag(flSuppress, true);

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    QStringList perPage;
    for (const PrintedPage& page : printedPages(*f.report))
        perPage.append(textsOf(page, "Grp").join(u','));
    // Seven records of 300 fall 3, 3 and 1 a page; only the first record of each page shows X.
    QCOMPARE(perPage, QStringList({"X,,", "X,,", "X"}));
}

// Each case names a title height and whether a column footer is kept free, and how many 100-pixel
// records fit on the first page.
void tst_Prepare::pageFitAtTheExactPixel_data() {
    QTest::addColumn<int>("titleHeight");
    QTest::addColumn<bool>("columnFooter");
    QTest::addColumn<int>("onFirstPage");
    // Footer 40: bottom limit 920. Records of 100 after the title; a column footer of 20 is
    // kept free below them.
    QTest::newRow("fits to the pixel, column footer reserved") << 100 << true << 8;
    // 101 + 800 + 20 = 921 goes one pixel past 920, so only seven fit.
    QTest::newRow("one pixel more, column footer reserved") << 101 << true << 7;
    // Without the column footer 120 + 800 = 920 fits to the pixel.
    QTest::newRow("fits to the pixel") << 120 << false << 8;
    // 121 + 800 = 921 does not fit, leaving seven records on the first page.
    QTest::newRow("one pixel more") << 121 << false << 7;
}

void tst_Prepare::pageFitAtTheExactPixel() {
    QFETCH(int, titleHeight);
    QFETCH(bool, columnFooter);
    QFETCH(int, onFirstPage);
    Fixture f(sameRows(10));
    f.band(btReportTitle, QStringLiteral("Title1"), 0, titleHeight);
    addList(f, 200, 100);
    if (columnFooter) {
        f.band(btColumnFooter, QStringLiteral("ColumnFooter1"), 400, 20);
        f.memo(QStringLiteral("ColFoot"), 10, 400, 100, 20, QStringLiteral("cf"));
    }
    f.band(btPageFooter, QStringLiteral("PageFooter1"), 600, 40);
    f.memo(QStringLiteral("Foot"), 10, 600, 100, 40, QStringLiteral("[Page#]"));

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    const QList<PrintedPage> pages = printedPages(*f.report);
    // Ten records never fit on one page in any case, so the remainder always makes a second page.
    QCOMPARE(pages.size(), 2);
    QCOMPARE(textsOf(pages[0], "Name").size(), onFirstPage);
    const int lastBottom = topsOf(pages[0], "Name").last() + 100;
    // The records, plus the column footer when present, never pass the footer's top at 920.
    QVERIFY(lastBottom + (columnFooter ? 20 : 0) <= 920);
    if (columnFooter) // printed right below the last record
        QCOMPARE(topsOf(pages[0], "ColFoot"), QList<int>{lastBottom});
    // The page footer sits at 960 − 40 whatever the flow above it left free.
    QCOMPARE(topsOf(pages[0], "Foot"), QList<int>{920});
    // On the second page there is no title, so records start at the very top.
    QCOMPARE(topsOf(pages[1], "Name").first(), 0);
}

// Three ways of forcing a page break, each with the expected flow of every page joined by bars.
void tst_Prepare::newPageRules_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("pages");
    // A new page at each group change except the first; the repeated master header prints again on
    // page two.
    QTest::newRow("group FormNewPage, repeated header")
        << "group" << QStringList{"Head=head|GH=A|Name=a1|Name=a2", "Head=head|GH=B|Name=b1"};
    // The condition holds for a2, so a2 starts a new page before it prints; B's group header then
    // follows on that same page.
    QTest::newRow("NewPageCondition")
        << "condition" << QStringList{"Head=head|GH=A|Name=a1", "Head=head|Name=a2|GH=B|Name=b1"};
    // A new page follows each record but the last, so three records make three pages without an
    // empty fourth.
    QTest::newRow("data band FormNewPage")
        << "band"
        << QStringList{"Head=head|GH=A|Name=a1", "Head=head|Name=a2", "Head=head|GH=B|Name=b1"};
}

void tst_Prepare::newPageRules() {
    QFETCH(QString, rule);
    QFETCH(QStringList, pages);
    Fixture f;
    TRMBandView* header = f.band(btMasterHeader, QStringLiteral("MasterHeader1"), 0, 20);
    // The master header is printed again at the top of every page the list continues on.
    header->setFlag(flBandRepeatHeader, true);
    f.memo(QStringLiteral("Head"), 10, 0, 100, 20, QStringLiteral("head"));
    TRMBandView* group = f.band(btGroupHeader, QStringLiteral("GroupHeader1"), 50, 20);
    group->setCondition(QStringLiteral("[f_Grp]"));
    f.memo(QStringLiteral("GH"), 10, 50, 100, 20, QStringLiteral("[f_Grp]"));
    addList(f, 100, 20);
    auto* data = qobject_cast<TRMBandView*>(f.page->findView(QStringLiteral("MasterData1")));
    // The rule string picks which band or flag triggers the break.
    if (rule == u"group")
        group->setFlag(flBandFormNewPage, true);
    else if (rule == u"condition")
        data->setNewPageCondition(QStringLiteral("[f_Name] = 'a2'"));
    else
        data->setFlag(flBandFormNewPage, true);

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    QStringList printed;
    for (const PrintedPage& page : printedPages(*f.report))
        printed.append(flow(page).join(u'|'));
    QCOMPARE(printed, pages);
}

// Record cells are read back as their top-left points; the footer top shows where the list ended.
void tst_Prepare::multiColumnBands_data() {
    QTest::addColumn<bool>("colFirst");
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::addColumn<int>("footerTop");
    // Two columns of 300 with a gap of 20; three records of 300 fit a column.
    QTest::newRow("down the columns")
        << false << QList<QPoint>{{10, 0}, {10, 300}, {10, 600}, {330, 0}} << 900;
    // Across the columns fills each row of two cells first, so four records take two rows and end
    // at 600.
    QTest::newRow("across the columns")
        << true << QList<QPoint>{{10, 0}, {330, 0}, {10, 300}, {330, 300}} << 600;
}

// A two-column data band must place records by column order and let the footer follow the lowest
// column.
void tst_Prepare::multiColumnBands() {
    QFETCH(bool, colFirst);
    QFETCH(QList<QPoint>, cells);
    QFETCH(int, footerTop);
    Fixture f(sameRows(4));
    addList(f, 0, 300);
    auto* data = qobject_cast<TRMBandView*>(f.page->findView(QStringLiteral("MasterData1")));
    // Two columns of 300 with a gap of 20, printed in the order set by flBandPrintColFirst.
    data->setColumns(2);
    data->ColumnWidth = 300;
    data->ColumnGap = 20;
    data->setFlag(flBandPrintColFirst, colFirst);
    f.band(btMasterFooter, QStringLiteral("MasterFooter1"), 400, 20);
    f.memo(QStringLiteral("End"), 10, 400, 100, 20, QStringLiteral("end"));

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    const QList<PrintedPage> pages = printedPages(*f.report);
    QCOMPARE(pages.size(), 1);
    QList<QPoint> printed;
    for (const Printed& p : named(pages[0], "Name"))
        printed.append(p.rect.topLeft());
    QCOMPARE(printed, cells);
    QCOMPARE(textsOf(pages[0], "Name"), QStringList({"r1", "r2", "r3", "r4"}));
    // The footer follows the bottom of the tallest column: 900 down the columns, 600 across.
    QCOMPARE(topsOf(pages[0], "End"), QList<int>{footerTop});
}

// Each aggregate type over the amounts 1, 2 and 4, and a sum filtered to group A.
void tst_Prepare::aggregatesInFooters_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sum") << int(rmdcSum) << ""
                         << "7";
    QTest::newRow("count") << int(rmdcCount) << ""
                           << "3";
    // 7 / 3 printed to eight decimal places.
    QTest::newRow("average") << int(rmdcAvg) << ""
                             << "2.33333333";
    QTest::newRow("maximum") << int(rmdcMax) << ""
                             << "4";
    QTest::newRow("minimum") << int(rmdcMin) << ""
                             << "1";
    // The filter keeps records of group A only: 1 + 2 = 3.
    QTest::newRow("sum with filter") << int(rmdcSum) << "[f_Grp] = 'A'"
                                     << "3";
}

// Aggregates placed in a master footer summarize the whole list; inline functions in memo text
// give the same totals.
void tst_Prepare::aggregatesInFooters() {
    QFETCH(int, type);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    Fixture f;
    addList(f, 0, 20);
    f.band(btMasterFooter, QStringLiteral("MasterFooter1"), 50, 20);
    // The type comes from the data row; only the filter differs between sum rows.
    TRMCalcMemoView* calc = f.sum(QStringLiteral("Calc"), 50, type);
    calc->Filter = filter;
    f.memo(QStringLiteral("Functions"), 10, 50, 300, 20,
           QStringLiteral("[SUM([f_Amt])] [COUNT(MasterData1)] [MAX([f_Name])]"));
    // A page footer totals its own page and starts again on the next.
    f.band(btPageFooter, QStringLiteral("PageFooter1"), 200, 20);
    // All three records fit on one page, so the page sum equals the report sum of 7.
    f.memo(QStringLiteral("PageSum"), 10, 200, 100, 20, QStringLiteral("[SUM([f_Amt])]"));

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    const PrintedPage page = printedPages(*f.report).value(0);
    QCOMPARE(textsOf(page, "Calc"), QStringList{expected});
    // SUM over amounts is 7, COUNT of the band's records is 3, and MAX of the names compares text,
    // giving b1.
    QCOMPARE(textsOf(page, "Functions"), QStringList{"7 3 b1"});
    QCOMPARE(textsOf(page, "PageSum"), QStringList{"7"});
}

// A stretched memo makes its stretched band taller to fit the measured text.
void tst_Prepare::stretchedBandGrows() {
    Fixture f;
    TRMBandView* data = f.band(btMasterData, QStringLiteral("MasterData1"), 0, 30);
    // The band must be stretched as well as the memo for the band height to follow the memo.
    data->setStretched(true);
    TRMMemoView* text = f.memo(QStringLiteral("Text"), 10, 5, 100, 20, QString());
    text->Memo = {QStringLiteral("[f_Name]"), QStringLiteral("line 2"), QStringLiteral("line 3")};
    text->setStretched(true);
    f.memo(QStringLiteral("Fixed"), 200, 0, 100, 30, QStringLiteral("fixed"));
    QStringList measured;
    TRMPrepareHooks hooks;
    // Replaces text measurement: records the evaluated lines and the width they were measured at,
    // and claims 70 pixels for every view.
    hooks.measureHeight = [&measured](const TRMView& v, int width) {
        measured.append(v.Memo1.join(u'|') + u'@' + QString::number(width));
        // Returns 70 for each view; with the memo's top at 5 each band becomes 75 high.
        return 70;
    };

    QCOMPARE(f.prepare(hooks).status, TRMPrepareResult::Prepared);
    const PrintedPage page = printedPages(*f.report).value(0);
    // Each band is 5 + 70 high: the stretched view's top offset plus what it needs.
    QCOMPARE(topsOf(page, "Fixed"), QList<int>({0, 75, 150}));
    // The memo itself takes the measured height.
    QCOMPARE(named(page, "Text").value(0).rect.height(), 70);
    // Measurement sees the evaluated text of the first record and the memo's own width of 100.
    QCOMPARE(measured.value(0), QStringLiteral("a1|line 2|line 3@100"));
    // The estimate without a renderer: lines × (font pixels + line spacing) + gaps.
    text->Memo1 = QStringList{"a", "b", "c"};
    // Without a measuring hook, TRMDefaultMeasure gives the height; three lines are checked
    // against the formula for a size-10 font.
    QCOMPARE(TRMDefaultMeasure::height(*text, 100),
             3 * (TRMDefaultMeasure::fontPixels(10) + 2) + 4);
}

// Merged repeated cells: consecutive equal values print once, in one cell stretched over all the
// rows that share them.
void tst_Prepare::mergeRepeatedExtendsTheCell() {
    Fixture f;
    addList(f, 0, 30);
    f.memo(QStringLiteral("Grp"), 200, 0, 100, 30, QStringLiteral("[f_Grp]"))
        ->setFlag(flMergeRepeated, true);

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    const QList<Printed> cells = named(printedPages(*f.report).value(0), "Grp");
    QCOMPARE(cells.size(), 2);
    QCOMPARE(cells[0].text, QStringLiteral("A"));
    // A spans the two 30-pixel rows of a1 and a2, so its cell is 60 high.
    QCOMPARE(cells[0].rect, QRect(200, 0, 100, 60));
    // B starts a new cell at 60 with a single row's height.
    QCOMPARE(cells[1].rect, QRect(200, 60, 100, 30));
}

// Auto-append-blank pads the list with empty rows up to LinesPerPage before the footer prints.
void tst_Prepare::autoAppendBlankFillsLinesPerPage() {
    Fixture f;
    TRMBandView* data = f.band(btMasterData, QStringLiteral("MasterData1"), 0, 30);
    // Without this flag, the list would end after the third record.
    data->setFlag(flBandAutoAppendBlank, true);
    // Three records plus two blank rows make the five lines.
    data->LinesPerPage = 5;
    // Blank rows still print this view, with empty text, which the frame makes visible.
    f.memo(QStringLiteral("Name"), 10, 0, 100, 30, QStringLiteral("[f_Name]"))->setFrameTyp(15);
    f.memo(QStringLiteral("Always"), 200, 0, 100, 30, QStringLiteral("x"))->Flags2 |=
        fl2PrintAtAppendBlank;
    f.band(btMasterFooter, QStringLiteral("MasterFooter1"), 100, 20);
    f.memo(QStringLiteral("End"), 10, 100, 100, 20, QStringLiteral("end"));

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    const PrintedPage page = printedPages(*f.report).value(0);
    // Data views in blank rows print empty text.
    QCOMPARE(textsOf(page, "Name"), QStringList({"a1", "a2", "b1", "", ""}));
    QCOMPARE(textsOf(page, "Always"), QStringList({"x", "x", "x", "x", "x"}));
    // Five rows of 30 put the master footer at 150.
    QCOMPARE(topsOf(page, "End"), QList<int>{150});
}

// Band-relative alignments place views against the band after it has stretched to 80 pixels.
void tst_Prepare::bandAlignment() {
    Fixture f;
    TRMBandView* data = f.band(btMasterData, QStringLiteral("MasterData1"), 0, 30);
    data->setStretched(true);
    TRMMemoView* tall = f.memo(QStringLiteral("Tall"), 10, 0, 100, 30, QStringLiteral("x"));
    tall->setStretched(true);
    f.memo(QStringLiteral("Bottom"), 600, 0, 50, 10, QStringLiteral("b"))->BandAlign = baBottom;
    f.memo(QStringLiteral("Client"), 700, 5, 50, 10, QStringLiteral("c"))->BandAlign = baClient;
    f.memo(QStringLiteral("Left1"), 400, 0, 50, 10, QStringLiteral("l1"))->BandAlign = baLeft;
    f.memo(QStringLiteral("Left2"), 450, 0, 60, 10, QStringLiteral("l2"))->BandAlign = baLeft;
    f.memo(QStringLiteral("Right"), 100, 0, 40, 10, QStringLiteral("r"))->BandAlign = baRight;
    TRMPrepareHooks hooks;
    // Every measured view asks for 80, so the stretched band is 80 high.
    hooks.measureHeight = [](const TRMView&, int) { return 80; };

    QCOMPARE(f.prepare(hooks).status, TRMPrepareResult::Prepared);
    const PrintedPage page = printedPages(*f.report).value(0);
    // baBottom keeps the view's height of 10 and moves it to 80 − 10 = 70.
    QCOMPARE(named(page, "Bottom").value(0).rect, QRect(600, 70, 50, 10));
    // baClient takes the band's full height from its top; the width stays 50.
    QCOMPARE(named(page, "Client").value(0).rect, QRect(700, 0, 50, 80));
    QCOMPARE(named(page, "Left1").value(0).rect.left(), 0);
    // Left-aligned views pack from the left edge in order: Left1 takes 0 to 50, so Left2 starts at
    // 50.
    QCOMPARE(named(page, "Left2").value(0).rect.left(), 50);
    // baRight puts the 40-wide view against the 960 band edge: 960 − 40 = 920.
    QCOMPARE(named(page, "Right").value(0).rect.left(), 920);
}

// Band and page events fire in order, and a band vetoed in OnBeforePrintBand is begun but never
// printed or ended.
void tst_Prepare::eventsAndVeto() {
    Fixture f(sameRows(5));
    addList(f, 0, 400); // two records a page
    QStringList events;
    f.report->OnBeginBand = [&](TRMBandView* b) { events.append("begin " + b->objectName()); };
    // Vetoes the band while r2 is the current record of the table.
    f.report->OnBeforePrintBand = [&](TRMBandView*, bool& print) {
        print = f.table->fieldValue(u"f_Name").toString() != u"r2";
    };
    f.report->OnEndBand = [&](TRMBandView* b) { events.append("end " + b->objectName()); };
    f.report->OnBeginPage = [&](int n) { events.append(QStringLiteral("page %1").arg(n)); };
    f.report->OnEndPage = [&](int n) { events.append(QStringLiteral("end page %1").arg(n)); };
    int progress = 0;
    f.report->OnProgress = [&progress](int) { ++progress; };

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    QStringList names;
    for (const PrintedPage& page : printedPages(*f.report))
        names.append(textsOf(page, "Name").join(u','));
    QCOMPARE(names, QStringList({"r1,r3", "r4,r5"}));
    QCOMPARE(events.count("begin MasterData1"), 5);
    // Four ends for five begins: the vetoed r2 fires begin only.
    QCOMPARE(events.count("end MasterData1"), 4);
    QCOMPARE(events.filter("page"), QStringList({"page 1", "end page 1", "page 2", "end page 2"}));
    // Progress is reported once per prepared page here, two pages giving two calls.
    QCOMPARE(progress, 2);
}

// A multiple report prints the whole design once per record of its own dataset.
void tst_Prepare::multipleReportRepeatsPerRecord() {
    Fixture f;
    auto* titles = new MemTable(&f.form);
    titles->setObjectName(QStringLiteral("cdsTitles"));
    titles->setFieldDefs({{QStringLiteral("f_Title"), QString(), FieldType::String, 10}});
    titles->createDataSet();
    titles->appendRecord({QStringLiteral("t1")});
    titles->appendRecord({QStringLiteral("t2")});
    auto* multi = new TRMDBDataSet(&f.form);
    multi->setDataSet(titles);
    // Together with Dataset below, the design repeats for each record in cdsTitles.
    f.report->ReportType = rtMultiple;
    f.report->Dataset = multi;
    f.band(btReportTitle, QStringLiteral("Title1"), 0, 40);
    // The field is named through its table and field name, so it reads from the title dataset
    // rather than from the print adapter.
    f.memo(QStringLiteral("Title"), 10, 0, 100, 20, QStringLiteral("[cdsTitles.\"f_Title\"]"));
    addList(f, 100, 20);

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    const QList<PrintedPage> pages = printedPages(*f.report);
    // Two title records give two passes over the design, each starting a page.
    QCOMPARE(pages.size(), 2);
    QCOMPARE(flow(pages[0]), QStringList({"Title=t1", "Name=a1", "Name=a2", "Name=b1"}));
    QCOMPARE(textsOf(pages[1], "Title"), QStringList{"t2"});
}

// With several design pages, page-per-page order interleaves their prepared pages instead of
// finishing each design first.
void tst_Prepare::pagePerPageOrder() {
    // Both orders are checked on a fresh fixture each, so the first run leaves nothing behind.
    for (bool perPage : {false, true}) {
        Fixture f(sameRows(4));
        f.report->PrintPagePerPage = perPage;
        // Four records of 300 with no footer: three fit in 960, the fourth makes a second page.
        addList(f, 0, 300); // two pages
        TRMPage* right = f.addPage();
        f.band(btMasterData, QStringLiteral("MasterData2"), 0, 300, right);
        f.memo(QStringLiteral("Right"), 10, 0, 100, 20, QStringLiteral("[f_Name]"), right);

        QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
        QList<int> order;
        for (const TRMEMFPage& p : f.report->EMFPages()->pages())
            order.append(p.DesignPageIndex);
        // In design order page 0 gives two pages and then page 1 gives two; per page, they
        // alternate.
        QCOMPARE(order, perPage ? QList<int>({0, 1, 0, 1}) : QList<int>({0, 0, 1, 1}));
    }
}

// A failing expression stops preparation, removes the pages already made, reports once and leaves
// the design as it was.
void tst_Prepare::expressionErrorDeletesPages() {
    Fixture f;
    addList(f, 0, 20);
    // A first, valid preparation leaves one page, so the later count of zero shows that pages were
    // removed.
    QVERIFY(f.report->PreparePages());
    QCOMPARE(f.report->EMFPages()->Count(), 1);
    // Division by zero in the memo expression makes evaluation fail on the first record.
    f.memo(QStringLiteral("Bad"), 200, 0, 100, 20, QStringLiteral("[f_Amt / 0]"));
    const QByteArray design = f.report->WriteTemplate();

    // PreparePages returns false on the evaluation error.
    QVERIFY(!f.report->PreparePages());
    QCOMPARE(f.report->EMFPages()->Count(), 0);
    // The error is shown as exactly one message.
    QCOMPARE(m_runner.messages().size(), 1);
    const ui::MessageRequest& shown = m_runner.messages()[0];
    // The expected caption and text are compared as they stand; the text begins with the failing
    // expression, the report name and the view name.
    QCOMPARE(shown.caption, QStringLiteral("错误"));
    QVERIFY2(shown.text.startsWith(QStringLiteral("计算时发生错误\n[f_Amt / 0]\n\n报表: RMR\n"
                                                  "对象: Bad\n\n")),
             qPrintable(shown.text));
    // The failed run leaves the serialized design unchanged.
    QCOMPARE(f.report->WriteTemplate(), design);
}

// Cancellation can come from any of three hooks, all set by the progress window.
void tst_Prepare::cancelDeletesPages_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("at a page") << "page";
    QTest::newRow("between bands") << "band";
    QTest::newRow("in the progress window") << "window";
}

// However preparation is cancelled, no pages remain and no message is shown.
void tst_Prepare::cancelDeletesPages() {
    QFETCH(QString, where);
    Fixture f(sameRows(10));
    addList(f, 0, 300);
    int bands = 0;
    // Turned on so the ProgressWindow callback runs and can install its hooks.
    f.report->ShowProgress = true;
    // The window receives the hooks preparation will use and sets the one for the case.
    f.report->ProgressWindow = [&](TRMReport&, TRMPrepareHooks& hooks) {
        // Refuses the third page; with three records of 300 a page, ten records would need four.
        if (where == u"page")
            hooks.pageStarted = [](int pageNo, bool) { return pageNo < 3; };
        else if (where == u"band")
            hooks.keepGoing = [&bands] { return ++bands < 5; };
        else
            hooks.progress = [](const QString& text) { return !text.endsWith(u":2"); };
    };

    // A cancelled preparation returns false, like a failed one.
    QVERIFY(!f.report->PreparePages());
    QCOMPARE(f.report->EMFPages()->Count(), 0);
    // Unlike an expression error, cancelling shows no message.
    QVERIFY(m_runner.messages().isEmpty());
}

// Each case must end with a finite page count and with no printed record reaching past the bottom
// limit.
void tst_Prepare::neverEndingBandIsCut_data() {
    QTest::addColumn<int>("headerHeight");
    QTest::addColumn<int>("bandHeight");
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("pages");
    // A 2000-pixel band never fits under the 920 limit, so each of the three records takes a page
    // and is cut there.
    QTest::newRow("band taller than the page") << 0 << 2000 << 0 << 3;
    // A 30-pixel band measured at 5000 behaves the same as a fixed tall band.
    QTest::newRow("stretched band taller than the page") << 0 << 30 << 5000 << 3;
    // The header fills every page: each record gets a page of its own, cut away entirely.
    QTest::newRow("page header leaves no room") << 1000 << 30 << 0 << 4;
}

// A band taller than the free page must print cut at the bottom limit rather than start new pages
// without end.
void tst_Prepare::neverEndingBandIsCut() {
    QFETCH(int, headerHeight);
    QFETCH(int, bandHeight);
    QFETCH(int, measured);
    QFETCH(int, pages);
    Fixture f;
    if (headerHeight > 0) {
        f.band(btPageHeader, QStringLiteral("PageHeader1"), 0, headerHeight);
        f.memo(QStringLiteral("Head"), 10, 0, 100, 20, QStringLiteral("head"));
    }
    // The band's design top of 2000 lies below the page; the flow places it from the top
    // regardless.
    TRMBandView* data = f.band(btMasterData, QStringLiteral("MasterData1"), 2000, bandHeight);
    TRMMemoView* name =
        f.memo(QStringLiteral("Name"), 10, 2000, 100, bandHeight, QStringLiteral("[f_Name]"));
    // Stretching is on only when a measured height is given, so one fixture covers both fixed and
    // stretched cases.
    data->setStretched(measured > 0);
    name->setStretched(measured > 0);
    f.band(btPageFooter, QStringLiteral("PageFooter1"), 100, 40);
    f.memo(QStringLiteral("Foot"), 10, 100, 100, 40, QStringLiteral("[Page#]"));
    TRMPrepareHooks hooks;
    // Should pages go on without end, stop them rather than hang the test.
    hooks.pageStarted = [](int pageNo, bool) { return pageNo <= 100; };
    if (measured > 0)
        hooks.measureHeight = [measured](const TRMView&, int) { return measured; };

    // A cut band still prepares normally.
    QCOMPARE(f.prepare(hooks).status, TRMPrepareResult::Prepared);
    const QList<PrintedPage> printed = printedPages(*f.report);
    QCOMPARE(printed.size(), pages);
    for (int i = 0; i < printed.size(); ++i) {
        // Every page keeps its own footer, numbered in sequence.
        QCOMPARE(textsOf(printed[i], "Foot"), QStringList{QString::number(i + 1)});
        // What reaches below the bottom limit is cut there.
        for (const Printed& p : named(printed[i], "Name"))
            QVERIFY(p.rect.top() + p.rect.height() <= 920);
    }
    // Without a header the third page holds the third record, b1.
    if (headerHeight == 0)
        QCOMPARE(textsOf(printed[2], "Name"), QStringList{"b1"});
}

// NewPage() and StopReport() called from an expression control the flow of preparation.
void tst_Prepare::expressionsControlThePreparation() {
    Fixture f(sameRows(5));
    addList(f, 0, 20);
    // NewPage runs while r2 prints; StopReport runs while r4 prints.
    f.memo(QStringLiteral("Control"), 200, 0, 100, 20,
           QStringLiteral(
               "[IF([f_Name] = 'r2', NewPage(), '')][IF([f_Name] = 'r4', StopReport(), '')]"));

    // A stop from an expression is not a failure: status stays Prepared.
    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    QStringList names;
    for (const PrintedPage& page : printedPages(*f.report))
        names.append(textsOf(page, "Name").join(u','));
    // A new page after the band that asked for it; nothing after the stop, the pages kept.
    QCOMPARE(names, QStringList({"r1,r2", "r3,r4"}));
}

// A manual build prints bands from a handler, with the title and summary still added around it.
void tst_Prepare::manualBuild() {
    Fixture f;
    f.band(btReportTitle, QStringLiteral("Title1"), 0, 20);
    f.memo(QStringLiteral("Title"), 10, 0, 100, 20, QStringLiteral("title"));
    TRMBandView* row = f.band(btMasterData, QStringLiteral("MasterData1"), 100, 20);
    f.memo(QStringLiteral("Row"), 10, 100, 100, 20, QStringLiteral("row [Page#]"));
    f.band(btReportSummary, QStringLiteral("Summary1"), 200, 20);
    f.memo(QStringLiteral("Sum"), 10, 200, 100, 20, QStringLiteral("summary"));
    // The handler drives preparation: a row, a page break, a second row, then the end of the page.
    f.report->OnManualBuild = [row](TRMManualBuild& build) {
        QCOMPARE(build.Page().bandsOfKind(btMasterData).value(0), row);
        // The first ShowBand prints on page 1, below the title.
        build.ShowBand(row);
        // The row's [Page#] shows the break: 1 before it and 2 after.
        build.NewPage();
        build.ShowBand(row);
        // The summary is printed after the handler's last row on page two.
        build.FinishPage();
    };

    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    const QList<PrintedPage> pages = printedPages(*f.report);
    QCOMPARE(pages.size(), 2);
    // The title prints once, on the first page only.
    QCOMPARE(flow(pages[0]), QStringList({"Title=title", "Row=row 1"}));
    QCOMPARE(flow(pages[1]), QStringList({"Row=row 2", "Sum=summary"}));
}

// A preview prepares the pages and opens them, or reports why it could not and opens nothing.
void tst_Prepare::previewReport() {
    Fixture f;
    addList(f, 0, 20);
    int previews = 0;
    // Stands in for the preview window; it is called only when pages exist.
    f.report->PreviewOpener = [&previews](TRMReport& r) {
        QVERIFY(r.EMFPages()->Count() > 0);
        ++previews;
    };
    // The first preview prepares pages and opens once without a message.
    f.report->PreviewReport();
    QCOMPARE(previews, 1);
    QVERIFY(m_runner.messages().isEmpty());

    // An adapter without a dataset cannot open: the preview says why and opens nothing.
    f.adapter->setDataSet(nullptr);
    // The adapter has no dataset now, so preparation fails before any page.
    f.report->PreviewReport();
    QCOMPARE(previews, 1);
    QCOMPARE(m_runner.messages().size(), 1);
    // The message text is compared as it stands, with the adapter's name at the end.
    QCOMPARE(m_runner.messages()[0].text,
             QStringLiteral("异常错误,原因:Unable to open dataset RMDBDataSet1"));
    // The pages of the earlier preview are removed too.
    QCOMPARE(f.report->EMFPages()->Count(), 0);
}

// Each case gives RTF input and the output when every expression prints as itself in angle
// brackets.
void tst_Prepare::richTextMacros_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("expanded");
    // A bracketed expression in plain RTF text is replaced in place.
    QTest::newRow("plain") << QByteArray("{\\rtf1 Title: [Title]\\par}")
                           << QByteArray("{\\rtf1 Title: <Title>\\par}");
    // RTF formatting inside the brackets is dropped from the expression, which reads as Title; the
    // group braces stay.
    QTest::newRow("format inside the brackets is dropped")
        << QByteArray("{\\rtf1 {\\b [Ti}tle]}") << QByteArray("{\\rtf1 {\\b <Title>}}");
    // Escaped byte pairs inside brackets are passed on and encoded back the same way.
    QTest::newRow("GBK pairs in the expression")
        << QByteArray("[\\'b1\\'ea\\'cc\\'e2]") << QByteArray("<\\'b1\\'ea\\'cc\\'e2>");
    // An escaped bracket is not an expression: the brackets print literally without the escape.
    QTest::newRow("escaped bracket") << QByteArray("a \\\\[Title] b") << QByteArray("a [Title] b");
    // A bracket in quotes does not close the expression.
    QTest::newRow("bracket in quotes")
        << QByteArray("[IF(1, ']', 'x')]") << QByteArray("<IF(1, ']', 'x')>");
}

// Runs the macro expansion alone, without a report, on each case.
void tst_Prepare::richTextMacros() {
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, expanded);
    // Each expression prints as itself in angle brackets, encoded back as RTF.
    const QByteArray out = TRMRichTextMacros::expand(
        rtf, [](const QString& expression) { return QStringLiteral("<%1>").arg(expression); });
    // Output must match the expected RTF byte for byte.
    QCOMPARE(out, expanded);
}

// A rich text view on a data band prints once per record with its expressions filled in from that
// record.
void tst_Prepare::richViewPrintsItsRecord() {
    Fixture f;
    addList(f, 0, 20);
    auto* rich = new TRMRichView;
    rich->setObjectName(QStringLiteral("Rich"));
    rich->Left = 200;
    rich->Width = 200;
    rich->Height = 20;
    // A bold field expression followed by escaped bytes that must come out unchanged.
    rich->RichText = QByteArray("{\\rtf1 {\\b [f_Name]} \\'b5\\'a5}");
    f.page->addView(rich);

    // Three records give three printed copies of the rich view on the first page.
    QCOMPARE(f.prepare().status, TRMPrepareResult::Prepared);
    QStringList texts;
    // Only the first page is read; the three records of 20 fit on it.
    const std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(*f.report->EMFPages(), 0);
    for (const TRMView* v : page->views())
        if (auto* r = qobject_cast<const TRMRichView*>(v))
            texts.append(QString::fromLatin1(r->RichText));
    // Each copy has its record's name in place of the expression, with the formatting and escaped
    // bytes kept.
    QCOMPARE(texts, QStringList({"{\\rtf1 {\\b a1} \\'b5\\'a5}", "{\\rtf1 {\\b a2} \\'b5\\'a5}",
                                 "{\\rtf1 {\\b b1} \\'b5\\'a5}"}));
    // The design view keeps its expression after preparation.
    QCOMPARE(rich->RichText, QByteArray("{\\rtf1 {\\b [f_Name]} \\'b5\\'a5}"));
}

// Runs every test slot with an application object, as the QWidget in the fixture needs.
QTEST_MAIN(tst_Prepare)
#include "tst_Prepare.moc"
