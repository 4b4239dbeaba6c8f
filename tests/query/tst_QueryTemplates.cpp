// The stock templates of the six query views: stored as text, read back through the
// template reader, bound to a print dataset like the query form's, and expanded.
#include "data/MemTable.h"
#include "query/templates/TRMQueryTemplates.h"
#include "report/TRMReport.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMDataBinding.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"
#include "report/streams/TRMPreparedReport.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QFontMetrics>
#include <QWidget>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;

// Qt Test case for the query view templates. Each private slot is one test function, and each
// `_data` slot feeds rows to the test function of the same name without the suffix.
class tst_QueryTemplates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void views_data();
    void views();
    void unknownView();
    void columnsShowTheirValues_data();
    void columnsShowTheirValues();
    void detailPreparesIntoPages();
};

// One row per view, giving the print dataset's fields in column order and how many of them are
// amounts. The amount count must match the fields that `views()` types as Float. For example,
// 提交单汇总 also lists `f_Fpje`, so it has 5, while the others have 4.
void tst_QueryTemplates::views_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("amounts");
    QTest::newRow("单据汇总") << "单据汇总"
                              << QStringList{"f_Hsdwh", "f_Hsdwmc", "f_Bmbm",   "f_Bmmc",  "f_gjlx",
                                             "f_Rzrq",  "f_Djh",    "f_Fptjdh", "f_Gysbm", "f_Csmc",
                                             "f_Gjje",  "f_Ygsl",   "f_Ygws",   "f_Ygje",  "f_Gdrq",
                                             "f_Gdrbm", "f_Gdrmc"}
                              << 4;
    QTest::newRow("厂商汇总") << "厂商汇总" << QStringList{"f_Gysbm", "f_Csmc", "f_Gjje",
                                                           "f_Ygsl",  "f_Ygws", "f_Ygje"}
                              << 4;
    QTest::newRow("部门汇总") << "部门汇总" << QStringList{"f_Bmbm", "f_Bmmc", "f_Gjje",
                                                           "f_Ygsl", "f_Ygws", "f_Ygje"}
                              << 4;
    QTest::newRow("商品汇总") << "商品汇总" << QStringList{"f_Spbm", "f_Spmc", "f_Gjje",
                                                           "f_Ygsl", "f_Ygws", "f_Ygje"}
                              << 4;
    QTest::newRow("提交单汇总") << "提交单汇总"
                                << QStringList{"f_Gysbm", "f_Csmc",  "f_Gjje",  "f_Ygsl",
                                               "f_Ygws",  "f_Ygje",  "f_Fpje",  "f_Fptjdh",
                                               "f_Gdrq",  "f_Gdrbm", "f_Gdrmc", "f_Bz"}
                                << 5;
    QTest::newRow("明细") << "明细"
                          << QStringList{"f_Hsdwh", "f_Hsdwmc", "f_Bmbm", "f_Bmmc",  "f_gjlx",
                                         "f_Rzrq",  "f_Djh",    "f_Dnxh", "f_Gysbm", "f_Csmc",
                                         "f_Spbm",  "f_Spmc",   "f_Gjje", "f_Ygsl",  "f_Ygws",
                                         "f_Ygje",  "f_Fptjdh", "f_Gdrq", "f_Gdrbm", "f_Gdrmc"}
                          << 4;
}

// Rebuilds the query form's objects, loads the view's stored template, checks its bands and
// binding, then expands every non-band view and sorts the results by the band it sits in. The text
// and sum counts at the end are compared against the row's field list and amount count.
void tst_QueryTemplates::views() {
    QFETCH(QString, view);
    QFETCH(QStringList, fields);
    QFETCH(int, amounts);

    // The query form: the print dataset with the view's fields and the template's adapter.
    QWidget form;
    form.setObjectName(QStringLiteral("FrmKestrane"));
    // The table, adapter and report are parented to the stack form, so Qt deletes them when the
    // form goes out of scope.
    auto* cdsPrint = new MemTable(&form);
    cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
    QList<FieldDef> defs;
    for (const QString& f : fields) {
        // Only these five names become Float columns, and all others are String columns of length
        // 20. The Float columns are the ones whose expanded text later reads "12.50".
        const bool amount =
            QStringList{"f_Gjje", "f_Ygsl", "f_Ygws", "f_Ygje", "f_Fpje"}.contains(f);
        defs.append(FieldDef{f, QString(), amount ? FieldType::Float : FieldType::String, 20});
    }
    cdsPrint->setFieldDefs(defs);
    cdsPrint->createDataSet();
    // Writes a single record in field order: 12.5 in every Float column and "文本" in every String
    // column. The counts at the end tell the two kinds apart by these values.
    QVariantList row;
    for (const FieldDef& d : defs)
        row.append(d.type == FieldType::Float ? QVariant(12.5) : QVariant(QStringLiteral("文本")));
    cdsPrint->appendRecord(row);
    // Puts the table's cursor on the single record before any view is expanded.
    cdsPrint->first();
    auto* adapter = new TRMDBDataSet(&form);
    adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
    adapter->setDataSet(cdsPrint);
    auto* report = new TRMReport(&form);
    // The report reads global variables through this pointer, so `vars` must stay alive while
    // views are expanded. The title memos are expected to show `cxtj` as is and `cxrq` after a
    // "查询日期:" prefix.
    TRMVariables vars;
    report->evaluator().globalVariables = &vars;
    vars.SetVariable(QStringLiteral("cxtj"), QStringLiteral("查询条件：  2005-01-15"));
    vars.SetVariable(QStringLiteral("cxrq"), QStringLiteral("20050310"));

    const QString text = TRMQueryTemplates::templateText(view);
    QVERIFY(text.endsWith(u'#'));
    QVERIFY(report->LoadTemplateText(text));
    QCOMPARE(report->pageCount(), 1);
    TRMPage* page = report->page(0);
    // Every template must hold exactly one band of each of these five kinds.
    for (int kind : {btReportTitle, btPageHeader, btMasterData, btMasterFooter, btPageFooter})
        QCOMPARE(page->bandsOfKind(kind).size(), 1);
    TRMBandView* data = page->bandsOfKind(btMasterData).first();
    QCOMPARE(data->DataSet(), QStringLiteral("RMDBDataSet1"));
    // The data band names its dataset "RMDBDataSet1", and after `bindPage` its `Adapter` must be
    // the adapter with that object name.
    TRMDataBinding::bindPage(*report, *page);
    QCOMPARE(data->Adapter.data(), adapter);

    QStringList titleTexts, headerTexts, dataTexts, footerTexts;
    int sums = 0;
    // Band views are skipped. Every other view must lie inside some band, and its expanded lines
    // are joined with newlines into one string per view.
    for (TRMView* v : page->views()) {
        if (qobject_cast<TRMBandView*>(v))
            continue;
        TRMBandView* band = TRMDataBinding::bandOf(*page, *v);
        QVERIFY2(band, qPrintable(v->objectName()));
        const QString expanded = report->expandView(v).join(u'\n');
        switch (band->BandType()) {
        case btReportTitle:
            titleTexts.append(expanded);
            break;
        case btPageHeader:
            headerTexts.append(expanded);
            break;
        case btMasterData:
            dataTexts.append(expanded);
            QVERIFY(v->isBound());
            break;
        case btMasterFooter:
            // Footer sums must add up over MasterData1 and use the format ####0.00, one per amount
            // column. Plain footer memos are collected separately so the total label can be found.
            if (auto* calc = qobject_cast<TRMCalcMemoView*>(v)) {
                QCOMPARE(calc->DBCalcType, int(rmdcSum));
                QCOMPARE(calc->DataBand, QStringLiteral("MasterData1"));
                QCOMPARE(calc->FormatString, QStringLiteral("####0.00"));
                ++sums;
            } else {
                footerTexts.append(expanded);
            }
            break;
        case btPageFooter:
            QCOMPARE(expanded, QStringLiteral("第1页"));
            break;
        }
    }
    QVERIFY(titleTexts.contains(QStringLiteral("查询条件：  2005-01-15")));
    QVERIFY(titleTexts.contains(QStringLiteral("查询日期:20050310")));
    // One column title and one bound data memo per field. With the one record, the 明细 view gives 4
    // texts of "12.50" and 16 of "文本".
    QCOMPARE(headerTexts.size(), fields.size());
    QCOMPARE(dataTexts.size(), fields.size());
    QCOMPARE(dataTexts.count(QStringLiteral("12.50")), amounts);
    QCOMPARE(dataTexts.count(QStringLiteral("文本")), fields.size() - amounts);
    QCOMPARE(sums, amounts);
    QVERIFY(footerTexts.contains(QStringLiteral("合计")));
}

// Every column of every view shows the widest values the demo holds (names, codes, dates,
// amounts up to 999 999.99 and quantities up to 999.00 with a sign) on one line and its title on at
// most two, and the columns stay within the printable width.
void tst_QueryTemplates::columnsShowTheirValues_data() {
    // Rows come from `viewNames()`, so every view the templates offer is checked.
    QTest::addColumn<QString>("view");
    for (const QString& view : TRMQueryTemplates::viewNames())
        QTest::newRow(qPrintable(view)) << view;
}

void tst_QueryTemplates::columnsShowTheirValues() {
    QFETCH(QString, view);
    // The widest sample value for each text or code field. Any field not listed here, such as an
    // amount, is measured with "-999999.99" instead.
    static const QHash<QString, QString> widest{
        {"f_Hsdwh", "02"},        {"f_Hsdwmc", "星河商贸总部配送中心"},
        {"f_Bmbm", "0502"},       {"f_Bmmc", "数码通讯部"},
        {"f_gjlx", "入库"},       {"f_Rzrq", "2005-01-12"},
        {"f_Gdrq", "2005-01-12"}, {"f_Djh", "Y050100010"},
        {"f_Dnxh", "12"},         {"f_Fptjdh", "TJ2005010010"},
        {"f_Gysbm", "G01063"},    {"f_Csmc", "深圳恒丰纺织品有限公司"},
        {"f_Spbm", "10000006"},   {"f_Spmc", "金龙鱼洗衣粉 1.5kg"},
        {"f_Gdrbm", "0007"},      {"f_Gdrmc", "欧阳明"},
        {"f_Bz", "分批开票"},     {"f_Ygsl", "-999.00"},
    };
    const std::unique_ptr<TRMReport> report = TRMQueryTemplates::buildReport(view);
    QVERIFY(report);
    TRMPage* page = report->page(0);
    // Printable width in pixels at 96 dpi, with paper sizes taken as thousandths of a millimetre.
    // For example, 210000 − 10000 − 10000 gives 190 mm, which is 190 × 96 / 25.4 ≈ 718 px.
    const int printable = int(std::lround(
        (page->PaperWidth - page->LeftMargin - page->RightMargin) / 1000.0 * 96 / 25.4));
    // Rebuilds the memo's font in pixels at 96 dpi, so 9 pt becomes 12 px, and makes it bold only
    // when the memo's style has `fsBold`.
    const auto metrics = [](const TRMMemoView& memo) {
        QFont font(memo.Font.Name);
        font.setPixelSize(int(std::lround(memo.Font.Size * 96.0 / 72.0)));
        font.setBold(memo.Font.Style & fsBold);
        return QFontMetrics(font);
    };
    // Track the outermost edges of the data columns, so that their total span can be compared with
    // the printable width.
    int right = 0, left = INT_MAX;
    for (TRMView* v : page->views()) {
        auto* memo = qobject_cast<TRMMemoView*>(v);
        // Footer sum memos are not checked here; only plain memos are measured.
        if (!memo || qobject_cast<TRMCalcMemoView*>(v))
            continue;
        // Usable width is the memo width minus the gap on both sides, so Width 80 with GapX 2
        // gives 76.
        const int room = memo->Width - 2 * memo->GapX;
        const QString name = memo->objectName();
        if (name.startsWith(u"Data")) {
            // The field is the text between the first and second double quote of the memo's first
            // line. A line with no quotes yields an empty field, which falls back to the amount
            // sample.
            const QString field = memo->Memo.value(0).section(u'"', 1, 1);
            const QString value = widest.value(field, QStringLiteral("-999999.99"));
            QVERIFY2(metrics(*memo).horizontalAdvance(value) <= room,
                     qPrintable(field + u' ' + QString::number(room) + u' ' +
                                QString::number(metrics(*memo).horizontalAdvance(value))));
            left = qMin(left, memo->Left);
            right = qMax(right, memo->Left + memo->Width);
        } else if (name.startsWith(u"Header")) {
            const QString title = memo->Memo.value(0);
            // The title's first half, rounded up, must fit: a 5-character title is tested on its
            // first 3 characters. Together with word wrap, this keeps the title to about two
            // lines.
            const QString firstLine = title.left((title.size() + 1) / 2);
            QVERIFY2(metrics(*memo).horizontalAdvance(firstLine) <= room, qPrintable(title));
            QVERIFY(memo->WordWrap());
        }
    }
    QVERIFY(right - left <= printable);
}

// An unknown view name gives empty template text. There must be exactly six views, and `sortName`
// must return the expected caption.
void tst_QueryTemplates::unknownView() {
    QVERIFY(TRMQueryTemplates::templateText(QStringLiteral("无此视图")).isEmpty());
    QCOMPARE(TRMQueryTemplates::viewNames().size(), 6);
    QCOMPARE(TRMQueryTemplates::sortName(), QStringLiteral("已勾验收单"));
}

void tst_QueryTemplates::detailPreparesIntoPages() {
    // The detail view over 100 lines of 1.25: column titles and the page number on every
    // page, every line once, and the sums under the last line.
    QWidget form;
    form.setObjectName(QStringLiteral("FrmKestrane"));
    auto* cdsPrint = new MemTable(&form);
    cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
    const QStringList fields{"f_Hsdwh", "f_Hsdwmc", "f_Bmbm", "f_Bmmc",  "f_gjlx",
                             "f_Rzrq",  "f_Djh",    "f_Dnxh", "f_Gysbm", "f_Csmc",
                             "f_Spbm",  "f_Spmc",   "f_Gjje", "f_Ygsl",  "f_Ygws",
                             "f_Ygje",  "f_Fptjdh", "f_Gdrq", "f_Gdrbm", "f_Gdrmc"};
    const QStringList amounts{"f_Gjje", "f_Ygsl", "f_Ygws", "f_Ygje"};
    QList<FieldDef> defs;
    for (const QString& f : fields)
        defs.append(
            FieldDef{f, QString(), amounts.contains(f) ? FieldType::Float : FieldType::String, 20});
    cdsPrint->setFieldDefs(defs);
    cdsPrint->createDataSet();
    constexpr int kLines = 100;
    for (int i = 0; i < kLines; ++i) {
        QVariantList row;
        for (const QString& f : fields)
            row.append(amounts.contains(f) ? QVariant(1.25) : QVariant(f + QString::number(i)));
        cdsPrint->appendRecord(row);
    }
    auto* adapter = new TRMDBDataSet(&form);
    adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
    adapter->setDataSet(cdsPrint);
    auto* report = new TRMReport(&form);
    // Turns off the progress display so preparing the pages does not bring up a progress window.
    report->ShowProgress = false;
    QVERIFY(report->LoadTemplateText(TRMQueryTemplates::templateText(QStringLiteral("明细"))));

    // `runner` records modal messages raised during preparation; if preparing fails, its first
    // message text becomes the failure note.
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scoped(runner);
    const bool prepared = report->PreparePages();
    QVERIFY2(prepared, qPrintable(runner.messages().value(0).text));
    const int pages = report->EMFPages()->Count();
    // 100 detail lines are expected to need at least three pages, and the actual page count is
    // printed if they do not.
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    int lines = 0;
    QString sum;
    for (int i = 0; i < pages; ++i) {
        // Rebuilds page i from the prepared pages. The `unique_ptr` owns the rebuilt page and
        // frees it at the end of each iteration.
        const std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(*report->EMFPages(), i);
        QStringList texts;
        for (const TRMView* v : page->views()) {
            texts.append(v->Memo1.join(u'\n'));
            // Data7 appears once per printed line, so its count must equal `kLines`. Sum13 keeps
            // its text from the last page where it appears.
            if (v->objectName() == u"Data7")
                ++lines;
            if (v->objectName() == u"Sum13")
                sum = v->Memo1.join(u'\n');
        }
        // Every page must repeat the column title "单据号" and show its own page number, starting at
        // 1.
        QVERIFY(texts.contains(QStringLiteral("单据号")));
        QVERIFY(texts.contains(QStringLiteral("第%1页").arg(i + 1)));
    }
    QCOMPARE(lines, kLines);
    QCOMPARE(sum, QStringLiteral("125.00"));
}

// `QTEST_MAIN` supplies `main()`. The moc include is needed because the `Q_OBJECT` class is
// declared in this .cpp file.
QTEST_MAIN(tst_QueryTemplates)
#include "tst_QueryTemplates.moc"
