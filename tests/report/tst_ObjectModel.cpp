// The report object model: defaults, flags, derived and by-name properties, band kinds,
// variables, the add-in registry, ownership and property references in expressions.
#include "report/TRMReport.h"
#include "report/expressions/DisplayFormat.h"
#include "report/expressions/TRMVariables.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMCheckBoxView.h"
#include "report/model/TRMDataset.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMViewFactory.h"

#include <QPointer>
#include <QtTest>

using namespace kestrane::report;

// Each private slot runs as one test case, and the rows of each `_data` slot are run one at a time
// through the slot of the same name.
class tst_ObjectModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newViewDefaults();
    void propertiesByName_data();
    void propertiesByName();
    void derivedFrame();
    void bandKinds();
    void bandColumnsLimited();
    void variables();
    void factory();
    void ownership();
    void propertyReferences();
    void expandViewUsesOwnFormat();
    void adapterRange();
    void calcMemoExpression();
};

// Checks the values that a memo, a band and a calc memo get from construction alone, with no
// parent and no report around them.
void tst_ObjectModel::newViewDefaults() {
    TRMMemoView memo;
    QCOMPARE(memo.Font.Name, QStringLiteral("Arial"));
    QCOMPARE(memo.Font.Size, 10);
    QCOMPARE(memo.Font.Charset, 134);
    QVERIFY(memo.HideZeros());
    QVERIFY(!memo.WordWrap());
    QCOMPARE(memo.LineSpacing, 2);
    QCOMPARE(memo.Highlight.FontStyle, int(fsBold));
    QCOMPARE(memo.Highlight.FillColor, clWhite);
    QVERIFY(memo.PrintFrame() && memo.PrintVisible());
    QCOMPARE(memo.FillColor, clNone);
    QCOMPARE(memo.GapX, 2);

    TRMBandView band;
    // Band flags are read two ways, through bandFlag and as the raw Flags word, so the compare
    // below proves that no other bit is set by default.
    QVERIFY(band.bandFlag(flBandOnFirstPage) && band.bandFlag(flBandOnLastPage));
    QVERIFY(band.bandFlag(flBandPrintColFirst));
    // On bands 0x0400 and 0x0800 are PrintColFirst and RepeatHeader1.
    QCOMPARE(band.Flags, quint16(flBandOnFirstPage | flBandOnLastPage | flBandPrintColFirst));
    // The column count is read through an accessor while width, gap and NewColumnAfter are plain
    // fields; setting Columns by name is clamped, as bandColumnsLimited shows.
    QCOMPARE(band.Columns(), 1);
    QCOMPARE(band.ColumnWidth, 200);
    QCOMPARE(band.ColumnGap, 20);
    QCOMPARE(band.NewColumnAfter, 1);
    QCOMPARE(band.RangeBegin, int(rbDefault));
    QCOMPARE(band.RangeEnd, int(reDefault));

    TRMCalcMemoView calc;
    QVERIFY(calc.ResetAfterPrint);
}

// Names are given in mixed case on purpose ("wordwrap", "TEXTONLY"), so a lookup only passes if
// setProp ignores case. The flags column is the whole memo flag word after that one change; 0x0C40
// is the word a new memo starts with.
void tst_ObjectModel::propertiesByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<quint16>("flags");
    QTest::newRow("word wrap") << "wordwrap" << QVariant(true) << quint16(0x0002 | 0x0C40);
    QTest::newRow("text only") << "TEXTONLY" << QVariant(true) << quint16(0x0010 | 0x0C40);
    QTest::newRow("suppress") << "Suppress" << QVariant(true) << quint16(0x0020 | 0x0C40);
    // Turning HideZeros off takes 0x0C40 to 0x0C00, which shows that HideZeros owns bit 0x0040 and
    // is on by default.
    QTest::newRow("hide zeros off") << "HideZeros" << QVariant(false) << quint16(0x0C00);
    // MergeRepeated adds 0x1000 on top of the default 0x0C40, giving 0x1C40.
    QTest::newRow("merge repeated") << "MergeRepeated" << QVariant(true) << quint16(0x1C40);
    QTest::newRow("stretched") << "stretched" << QVariant(true) << quint16(0x0C41);
    // Turning PrintFrame off clears 0x0400 from the default word, leaving 0x0840.
    QTest::newRow("print frame off") << "PrintFrame" << QVariant(false) << quint16(0x0840);
    QTest::newRow("rtl") << "RTLReading" << QVariant(true) << quint16(0x0E40);
}

// setProp must report success for every listed name. Reading back with the same spelling must
// return exactly the QVariant that was set, so a bool property has to come back as a bool.
void tst_ObjectModel::propertiesByName() {
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(quint16, flags);
    TRMMemoView memo;
    QVERIFY(memo.setProp(name, value));
    QCOMPARE(memo.Flags, flags);
    QCOMPARE(memo.prop(name), value);
}

// Properties that do not map to a single field: FrameTyp fans out to the four frame lines, dotted
// paths reach sub-fields, and some names are routed to Flags2 or to Memo.
void tst_ObjectModel::derivedFrame() {
    TRMMemoView memo;
    // FrameTyp 9 (8 | 1) must turn on exactly the top and right lines and leave left and bottom
    // hidden.
    QVERIFY(memo.setProp(QStringLiteral("FrameTyp"), 8 | 1));
    QVERIFY(memo.TopFrame.Visible && memo.RightFrame.Visible);
    QVERIFY(!memo.LeftFrame.Visible && !memo.BottomFrame.Visible);
    // One FrameWidth value is applied to the frame lines; here it is checked on the bottom line.
    QVERIFY(memo.setProp(QStringLiteral("FrameWidth"), 2.5));
    QCOMPARE(memo.BottomFrame.Width, 2.5);
    QVERIFY(memo.setProp(QStringLiteral("Font.Name"), QStringLiteral("宋体")));
    QCOMPARE(memo.Font.Name, QStringLiteral("宋体"));
    // A dotted path in lower case still finds the LeftFrame sub-object and its Color field.
    QVERIFY(memo.setProp(QStringLiteral("leftframe.color"), 255));
    QCOMPARE(memo.LeftFrame.Color, 255);
    // DataFieldOnly lands in Flags2, not in Flags. The equality compare also shows that Flags2 was
    // zero before the change.
    QVERIFY(memo.setProp(QStringLiteral("DataFieldOnly"), true));
    QCOMPARE(memo.Flags2, qint32(fl2DataFieldOnly));
    // Setting DataField replaces Memo with a one-line list holding the given text.
    QVERIFY(memo.setProp(QStringLiteral("DataField"), QStringLiteral("[a]")));
    QCOMPARE(memo.Memo, QStringList{QStringLiteral("[a]")});
    // Unknown names fail both ways: setProp returns false and prop returns an invalid QVariant,
    // not a default value.
    QVERIFY(!memo.setProp(QStringLiteral("NoSuchProperty"), 1));
    QVERIFY(!memo.prop(QStringLiteral("NoSuchProperty")).isValid());
}

// bandKindName maps a band kind to its display name, with btNone mapped to its own name. A kind
// number with no entry, such as 23, gives an empty string.
void tst_ObjectModel::bandKinds() {
    QCOMPARE(TRMBandView::bandKindName(btReportTitle), QStringLiteral("标题"));
    QCOMPARE(TRMBandView::bandKindName(btMasterData), QStringLiteral("主项数据"));
    QCOMPARE(TRMBandView::bandKindName(btGroupFooter), QStringLiteral("分组注脚"));
    QCOMPARE(TRMBandView::bandKindName(btNone), QStringLiteral("无"));
    QVERIFY(TRMBandView::bandKindName(23).isEmpty());
    TRMBandView band;
    QVERIFY(band.setProp(QStringLiteral("BandType"), int(btGroupHeader)));
    // Condition is another name for FormatString, and reading DataSet returns that same field, so
    // all three names share one value.
    QVERIFY(band.setProp(QStringLiteral("Condition"), QStringLiteral("[ds.\"f_Bmbm\"]")));
    QCOMPARE(band.FormatString, QStringLiteral("[ds.\"f_Bmbm\"]"));
    QCOMPARE(band.prop(QStringLiteral("DataSet")), QVariant(QStringLiteral("[ds.\"f_Bmbm\"]")));
    // GroupsPerPage has no field of its own and is stored in LinesPerPage.
    QVERIFY(band.setProp(QStringLiteral("GroupsPerPage"), 4));
    QCOMPARE(band.LinesPerPage, 4);
}

// setProp still returns true for 150 columns, but the stored count is clamped to 99.
void tst_ObjectModel::bandColumnsLimited() {
    TRMBandView band;
    QVERIFY(band.setProp(QStringLiteral("Columns"), 150));
    QCOMPARE(band.Columns(), 99);
}

// Variable names are matched without regard to case. Setting "TITLE" after "Title" overwrites the
// value but keeps the spelling first stored, so Count stays 1 and NameAt(0) is "Title".
void tst_ObjectModel::variables() {
    TRMVariables v;
    v.SetVariable(QStringLiteral("Title"), QStringLiteral("a"));
    v.SetVariable(QStringLiteral("TITLE"), QStringLiteral("b"));
    QCOMPARE(v.Count(), 1);
    QCOMPARE(v.GetVariable(QStringLiteral("title")), QVariant(QStringLiteral("b")));
    QCOMPARE(v.NameAt(0), QStringLiteral("Title"));
    // A missing name gives index -1 and an invalid QVariant.
    QCOMPARE(v.IndexOf(QStringLiteral("none")), -1);
    QVERIFY(!v.GetVariable(QStringLiteral("none")).isValid());
    // "n" is appended at index 1; deleting index 0 moves it down to index 0 with its value intact.
    v.SetVariable(QStringLiteral("n"), 3);
    v.Delete(0);
    QCOMPARE(v.NameAt(0), QStringLiteral("n"));
    QCOMPARE(v.ValueAt(0), QVariant(3));
    v.Clear();
    QCOMPARE(v.Count(), 0);
}

// The factory is keyed by an int kind. Each listed kind must yield a view whose viewKind echoes
// that number, while kinds 6 and 10 return null.
void tst_ObjectModel::factory() {
    for (int kind : {0, 1, 2, 3, 4, 5, 7, 8}) {
        std::unique_ptr<TRMView> v(TRMViewFactory::create(kind, nullptr));
        QVERIFY(v);
        QCOMPARE(v->viewKind(), kind);
    }
    QVERIFY(!TRMViewFactory::create(6, nullptr));
    QVERIFY(!TRMViewFactory::create(10, nullptr));
    // Add-ins are created by class name; every one reports the shared gtAddIn kind and keeps the
    // requested name as its rmClassName.
    for (const char* name : {"TRMRichView", "TRMCheckBoxView", "TRMShapeView", "TRMDiagonalView",
                             "TRMRoundRectView"}) {
        std::unique_ptr<TRMView> v(TRMViewFactory::createAddIn(QString::fromLatin1(name), nullptr));
        QVERIFY(v);
        QCOMPARE(v->viewKind(), int(gtAddIn));
        QCOMPARE(v->rmClassName(), QString::fromLatin1(name));
    }
    // TRMChartView has no entry at first. Once registered it is found by a lower-case name, and
    // unregistering removes it again. The registry is reached through static calls, so an entry
    // left here would stay for later tests in the process.
    QVERIFY(!TRMViewFactory::createAddIn(QStringLiteral("TRMChartView"), nullptr));
    TRMViewFactory::registerAddIn(QStringLiteral("TRMChartView"),
                                  [](QObject* p) { return new TRMCheckBoxView(p); });
    QVERIFY(TRMViewFactory::isRegistered(QStringLiteral("trmchartview")));
    TRMViewFactory::unregisterAddIn(QStringLiteral("TRMChartView"));
    QVERIFY(!TRMViewFactory::isRegistered(QStringLiteral("TRMChartView")));
}

// addView makes the page the QObject parent of the view, and the page's view list follows each
// view that is destroyed or moved to another parent.
void tst_ObjectModel::ownership() {
    TRMReport report;
    TRMPage* page = report.addPage();
    auto* memo = new TRMMemoView;
    page->addView(memo);
    // The QPointer is reused at the end to tell whether ClearDesign destroyed the second memo.
    QPointer<TRMMemoView> watch(memo);
    QCOMPARE(memo->parent(), page);
    delete memo;
    QVERIFY(page->views().isEmpty());
    // A view deleted or given away from among others leaves the list; the rest keep their order.
    QList<TRMView*> three;
    for (int i = 0; i < 3; ++i) {
        three << new TRMMemoView;
        page->addView(three.back());
    }
    // Deleting the middle of three views leaves the first and the third in their original order.
    delete three[1];
    QCOMPARE(page->views(), (QList<TRMView*>{three[0], three[2]}));
    QObject elsewhere;
    // Reparenting keeps three[0] alive, yet the page no longer lists it. `elsewhere` is destroyed
    // before `report`, and as the new parent it deletes three[0] then.
    three[0]->setParent(&elsewhere);
    QCOMPARE(page->views(), QList<TRMView*>{three[2]});
    page->clearViews();
    auto* second = new TRMMemoView;
    page->addView(second);
    watch = second;
    // ClearDesign destroys the views it owns, which the QPointer proves by going null, and it
    // removes every page.
    report.ClearDesign();
    QVERIFY(watch.isNull());
    QCOMPARE(report.pageCount(), 0);
}

// Names such as "Memo1.Left" resolve to live object properties through the report's evaluator.
// Both the object part and the property part are matched without regard to case.
void tst_ObjectModel::propertyReferences() {
    TRMReport report;
    TRMPage* page = report.addPage();
    auto* memo = new TRMMemoView;
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->Left = 33;
    page->addView(memo);
    page->PaperWidth = 100000;
    TRMEvaluator& ev = report.evaluator();
    QCOMPARE(ev.getValue(QStringLiteral("memo1.left")), QVariant(33));
    // The page added first answers to "PAGE1", and its PaperWidth comes back as a qint32.
    QCOMPARE(ev.getValue(QStringLiteral("PAGE1.PaperWidth")), QVariant(qint32(100000)));
    // A bracketed reference inside an expression is replaced by its value before the arithmetic:
    // 33 + 1 gives 34.
    QCOMPARE(ev.evaluate(QStringLiteral("[Memo1.Left] + 1")), QVariant(34));
    // OnGetValue answers before everything else.
    report.OnGetValue = [](const QString& name, QVariant& v, bool& handled) {
        // The handler compares case-sensitively, so only this exact spelling is answered by it,
        // ahead of the property lookup that gave 33.
        if (name == u"Memo1.Left") {
            v = 7;
            handled = true;
        }
    };
    QCOMPARE(ev.getValue(QStringLiteral("Memo1.Left")), QVariant(7));
}

// expandView formats each memo line with the memo's own FormatWord and FormatString, and the
// HideZeros and TextOnly flags change the result.
void tst_ObjectModel::expandViewUsesOwnFormat() {
    TRMReport report;
    TRMVariables globals;
    // The evaluator keeps a plain pointer to `globals`, so the variables set afterwards are still
    // seen by the evaluator.
    report.evaluator().globalVariables = &globals;
    globals.SetVariable(QStringLiteral("Amount"), 12.5);
    globals.SetVariable(QStringLiteral("Zero"), 0.0);
    TRMPage* page = report.addPage();
    auto* memo = new TRMMemoView;
    page->addView(memo);
    // With a number format of two decimals and "####0.00", 12.5 prints as "12.50". The zero on the
    // second line prints as an empty string because HideZeros is on by default.
    memo->FormatWord = DisplayFormat::makeWord(fcNumber, 4, 2);
    memo->FormatString = QStringLiteral("####0.00");
    memo->Memo = {QStringLiteral("金额:[Amount]"), QStringLiteral("[Zero]")};
    QCOMPARE(report.expandView(memo), (QStringList{"金额:12.50", ""}));
    // With HideZeros off, the same zero prints as "0.00".
    memo->setProp(QStringLiteral("HideZeros"), false);
    QCOMPARE(report.expandView(memo), (QStringList{"金额:12.50", "0.00"}));
    // TextOnly returns the Memo lines as written, with no bracket expansion.
    memo->setProp(QStringLiteral("TextOnly"), true);
    QCOMPARE(report.expandView(memo), memo->Memo);
}

void tst_ObjectModel::adapterRange() {
    // An adapter over no dataset with reCount yields exactly RangeEndCount records.
    TRMDataset ds;
    // The n < 100 cap stops the loop if Eof never turns true, so a fault shows up as a wrong count
    // and not as a hang.
    ds.RangeEnd = reCountRecords;
    ds.RangeEndCount = 3;
    int n = 0;
    for (ds.First(); !ds.Eof() && n < 100; ds.Next())
        ++n;
    QCOMPARE(n, 3);
    TRMDataset slave;
    // After addSlave, moving the master with First and then Next calls the slave's OnFirst each
    // time, which gives a count of 2.
    ds.addSlave(&slave);
    int slaveFirsts = 0;
    slave.OnFirst = [&slaveFirsts] { ++slaveFirsts; };
    ds.First();
    ds.Next();
    QCOMPARE(slaveFirsts, 2);
}

// aggregatedExpression returns the first bracketed expression of the first Memo line without its
// brackets. The format suffix "#N0.00" stays in, and the text around it and the second line are
// ignored.
void tst_ObjectModel::calcMemoExpression() {
    TRMCalcMemoView calc;
    calc.Memo = {QStringLiteral("合计:[cdsPrint.\"f_Gjje\" #N0.00] 元"), QStringLiteral("[x]")};
    QCOMPARE(calc.aggregatedExpression(), QStringLiteral("cdsPrint.\"f_Gjje\" #N0.00"));
}

QTEST_MAIN(tst_ObjectModel)
#include "tst_ObjectModel.moc"
