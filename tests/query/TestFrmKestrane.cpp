// The query screen driven through real events against the substitute host's SQL backend on a
// small generated demo database.
#include "FormParts.h"
#include "common/ErrorExplanation.h"
#include "common/ErrorLog.h"
#include "common/IniProfile.h"
#include "data/Recordset.h"
#include "data/RecordsetDataset.h"
#include "export/html/TRMHTMExport.h"
#include "export/pdf/TRMPDFExport.h"
#include "export/rtf/TRMRTFExport.h"
#include "grid/TAdvDBGridEh.h"
#include "host/DemoDataGenerator.h"
#include "host/SqlCoorDisp.h"
#include "host/SqliteBackend.h"
#include "kestrane/IStatementProgress.h"
#include "module/HostReference.h"
#include "query/FieldCatalogues.h"
#include "query/TFrmKestrane.h"
#include "query/WaitForHost.h"
#include "report/FakePrinters.h"
#include "report/PageSetUp.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/expressions/TRMVariables.h"
#include "report/gridreport/TRMFormReport.h"
#include "report/model/TRMEMFPages.h"
#include "report/preview/TRMPaperFit.h"
#include "report/print/TRMPrinterSystem.h"
#include "report/streams/TRMPreparedReport.h"
#include "ui/ColorScheme.h"
#include "ui/TAnimate.h"
#include "ui/TFrmHint.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::query;
using testing::part;

namespace {

const QDate kToday(2005, 3, 15);

// Presses OK in the condition dialog.
void confirmConditions(QDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QWidget*>("btnOK"), Qt::LeftButton);
}

// Enters one row (field, operator, value) into an empty condition dialog and presses OK.
auto oneCondition(const QString& field, const QString& op, const QString& value) {
    return [=](QDialog& dialog) {
        for (const auto& [name, word] :
             {std::pair{"cbxField", field}, std::pair{"cbxFactor", op}}) {
            auto* combo = dialog.findChild<QComboBox*>(name);
            combo->setCurrentIndex(combo->findText(word));
            Q_EMIT combo->activated(combo->currentIndex());
        }
        dialog.findChild<QLineEdit*>("editValue")->setText(value);
        QTest::mouseClick(dialog.findChild<QWidget*>("btnAddLogic"), Qt::LeftButton);
        confirmConditions(dialog);
    };
}

// A host whose statements take a while: before answering a query it waits `steps` times the
// progress interval, calling `duringWait` at each step, and with the extension also the
// module's progress function; a false answer of it stops the statement.
class SlowHost : public ICoorDisp, public IStatementProgress {
public:
    SlowHost(ICoorDisp* inner, int steps, std::function<void(int step)> duringWait)
        : m_inner(inner), m_steps(steps), m_duringWait(std::move(duringWait)) {}
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override { return --m_refs; }
    QVariant Invoke(int32_t dispId, QVariantList& args) override {
        if (dispId == DispQueryData) {
            for (int step = 0; step < m_steps; ++step) {
                QTest::qSleep(WaitForHost::kProgressIntervalMs);
                m_duringWait(step);
                if (m_progress && !m_progress()) {
                    args[1] = QVariantList{QStringLiteral("interrupted")};
                    return false;
                }
            }
        }
        return m_inner.get()->Invoke(dispId, args);
    }
    void SetStatementProgress(std::function<bool()> progress, int) override {
        m_progress = std::move(progress);
    }

private:
    module::HostReference m_inner;
    int m_steps;
    std::function<void(int)> m_duringWait;
    std::function<bool()> m_progress;
    uint32_t m_refs = 1;
};

// The same without the extension: the screen hears nothing until the answer.
class SlowPlainHost : public ICoorDisp {
public:
    SlowPlainHost(ICoorDisp* inner, std::function<void()> duringWait)
        : m_inner(inner), m_duringWait(std::move(duringWait)) {}
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override { return --m_refs; }
    QVariant Invoke(int32_t dispId, QVariantList& args) override {
        if (dispId == DispQueryData)
            m_duringWait();
        return m_inner.get()->Invoke(dispId, args);
    }

private:
    module::HostReference m_inner;
    std::function<void()> m_duringWait;
    uint32_t m_refs = 1;
};

// A printer's sheets: the paper of every prepared page it is given (thousandths of a mm).
class PaperSink : public report::TRMPageSink {
public:
    explicit PaperSink(QList<QSize>& sheets) : m_sheets(sheets) {}
    bool begin(const report::TRMPrintJob&) override { return true; }
    bool printPage(const report::TRMEMFPages& pages, int index, const report::TRMPage&) override {
        m_sheets << QSize(pages.page(index).PaperWidth, pages.page(index).PaperHeight);
        return true;
    }
    bool end() override { return true; }
    void abort() override {}
    QString errorString() const override { return QString(); }

private:
    QList<QSize>& m_sheets;
};

// The report whose pages the screen's last print made, in the mode it printed in.
report::TRMReport& printedReport(TFrmKestrane* form) {
    if (part<QRadioButton>(form, "chkNormal")->isChecked())
        return *part<report::TRMFormReport>(form, "RMFormReport1")->Report();
    return *part<report::TRMReport>(form, "RMR");
}

// The paper of the first prepared page and where the view printing `text` stands on it.
struct FirstPage {
    QSize paper;
    int left = -1;
};
FirstPage firstPage(const report::TRMReport& report, const QString& text) {
    const report::TRMEMFPages& pages = *report.EMFPages();
    FirstPage first;
    if (pages.Count() == 0)
        return first;
    first.paper = QSize(pages.page(0).PaperWidth, pages.page(0).PaperHeight);
    const std::unique_ptr<report::TRMPage> page = report::TRMPreparedReport::unpackPage(pages, 0);
    for (const report::TRMView* v : page->views())
        if (v->Memo1.join(u'\n') == text) {
            first.left = v->Left;
            break;
        }
    return first;
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestFrmKestrane : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    ui::ScriptedModalRunner m_runner;
    std::unique_ptr<ui::ScopedModalRunner> m_scope;

    // A host on the demo database, reporting `kind`, for operator 0001: the form that takes
    // it holds the only reference.
    module::HostContext demoHost(const QString& kind) {
        auto backend = std::make_unique<host::SqliteBackend>(m_dir.filePath("demo.db"));
        auto* service = new host::SqlCoorDisp(std::move(backend), kind, kToday);
        module::HostContext context(service, QStringLiteral("0001"));
        service->Release();
        return context;
    }

    // Aggregate of the reconciled lines in the date range, computed by SQLite directly.
    QVariantList totals(const QString& sql) {
        host::SqliteBackend db(m_dir.filePath("demo.db"));
        const Table t = db.query(sql);
        QVariantList row;
        for (int c = 0; c < t.columnCount(); ++c)
            row << t.value(0, c);
        return row;
    }

    // A form (kept by the returned pointer, with its panel) after a query of `view` without
    // conditions over 2005-01-15 .. 2005-03-10.
    struct QueriedForm {
        QWidget panel;
        TFrmKestrane* form = nullptr;
    };
    std::unique_ptr<QueriedForm> queriedForm(int view) {
        auto q = std::make_unique<QueriedForm>();
        q->panel.resize(1000, 600);
        q->form = new TFrmKestrane(&q->panel, demoHost("SQLSERVER"));
        part<QDateEdit>(q->form, "FDTPStart")->setDate(QDate(2005, 1, 15));
        part<QDateEdit>(q->form, "FDTPEnd")->setDate(QDate(2005, 3, 10));
        part<QComboBox>(q->form, "FCB")->setCurrentIndex(view);
        q->form->FCBChange();
        m_runner.queueDialog(confirmConditions);
        q->form->btnSearchClick();
        return q;
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true); // the user's folders are the test's own
        QVERIFY(m_dir.isValid());
        host::SqliteBackend db(m_dir.filePath("demo.db"));
        host::DemoDataOptions options;
        options.lines = 4000;
        options.today = kToday;
        host::DemoDataGenerator(options).generate(db);
        m_scope = std::make_unique<ui::ScopedModalRunner>(m_runner);
    }

    // Whatever a test leaves behind (answers it did not use, messages, the user's layouts, the
    // report variables its prints set) goes before the next one, also when it failed.
    void cleanup() {
        m_runner.clear();
        QFile::remove(IniFilePath(kUserIniFile, QString()));
        QDir(IniFilePath(kUserIniFile, QString())).removeRecursively();
        QFile::remove(errorLogPath());
        report::TRMVariables::global().Clear();
        ui::ForgetReportedColorSettings();
    }

    void startUp() {
        QWidget panel;
        const module::HostContext context = demoHost("SQLSERVER");
        TFrmKestrane form(&panel, context);
        QVERIFY2(m_runner.messages().isEmpty(), qPrintable(m_runner.messages().value(0).text));
        QCOMPARE(part<QDateEdit>(form, "FDTPStart")->date(), QDate(2005, 3, 1));
        QCOMPARE(part<QDateEdit>(form, "FDTPEnd")->date(), kToday);
        QCOMPARE(form.values().printDate, QString("20050315"));
        QVERIFY(!form.values().operatorName.isEmpty());
        QVERIFY(form.values().startYearMonth.isValid());
        QCOMPARE(form.sysmsgInfo().dbType, QString("SQLSERVER"));
        QCOMPARE(form.currentView(), 1);
        QCOMPARE(part<QComboBox>(form, "FCB")->count(), 6);
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->columnCount(), 17);
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->FrozenCols(), 1);
    }

    // The screen's export filters reach the preview's save dialog in the order the screen
    // makes them, HTML and Rich Text with the screen's settings.
    void exportFilters() {
        QWidget panel;
        const module::HostContext context = demoHost("SQLSERVER");
        TFrmKestrane form(&panel, context);
        QStringList masks;
        for (const report::TRMExportFilterEntry& e : report::TRMExportFilterRegistry::entries())
            masks << e.mask;
        QCOMPARE(masks, QStringList({"*.pdf", "*.jpg", "*.bmp", "*.wmf", "*.emf", "*.htm", "*.csv",
                                     "*.rtf", "*.txt", "*.xls", "*.xlsx"}));
        const auto* html = form.findChild<exporting::TRMHTMExport*>(QStringLiteral("RMHTMExport1"));
        QVERIFY(html);
        QCOMPARE(QStringList({html->FirstText, html->NextText, html->PrevText, html->LastText}),
                 QStringList({"第一页", "下一页", "上一页", "最后一页"}));
        QCOMPARE(html->LinkFontName, QStringLiteral("MS Sans Serif"));
        QCOMPARE(html->LinkFontColor, 0xFF0000);
        QCOMPARE(html->LinkFontHeight, -24);
        const auto* rtf = form.findChild<exporting::TRMRTFExport*>(QStringLiteral("RMRTFExport1"));
        QVERIFY(rtf);
        QCOMPARE(rtf->ImageFormat, exporting::rifJPG);
        const auto* pdf = form.findChild<exporting::TRMPDFExport*>(QStringLiteral("RMPDFExport1"));
        QVERIFY(pdf && !pdf->SearchableText);
    }

    void dateChecks_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("message");
        QTest::newRow("before the system start")
            << QDate(2002, 1, 1) << QDate(2005, 3, 1) << "开始日期不应小于系统启用日期";
        QTest::newRow("after today")
            << QDate(2005, 3, 1) << QDate(2005, 3, 16) << "结束日期不应大于系统当前日期";
        QTest::newRow("start after end")
            << QDate(2005, 3, 10) << QDate(2005, 3, 9) << "开始日期不应大于结束日期";
    }
    void dateChecks() {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, message);
        QWidget panel;
        const module::HostContext context = demoHost("DB2");
        TFrmKestrane form(&panel, context);
        part<QDateEdit>(form, "FDTPStart")->setDate(start);
        part<QDateEdit>(form, "FDTPEnd")->setDate(end);
        form.btnSearchClick();
        QCOMPARE(m_runner.messages().size(), 1);
        QCOMPARE(m_runner.messages()[0].text, message);
        QCOMPARE(m_runner.messages()[0].caption, QString("错误"));
        QVERIFY(m_runner.dialogs().isEmpty()); // no condition dialog was opened
        QVERIFY(!form.queryRunning());
    }

    void everyViewInBothDialects_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("view");
        for (const char* kind : {"SQLSERVER", "DB2"})
            for (int v = 0; v < kQueryViewCount; ++v)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(v)))
                    << QString::fromLatin1(kind) << v;
    }
    void everyViewInBothDialects() {
        QFETCH(QString, kind);
        QFETCH(int, view);
        QWidget panel;
        panel.resize(1000, 600);
        const module::HostContext context = demoHost(kind);
        TFrmKestrane form(&panel, context);
        part<QDateEdit>(form, "FDTPStart")->setDate(QDate(2005, 1, 15));
        part<QDateEdit>(form, "FDTPEnd")->setDate(QDate(2005, 3, 10));
        part<QComboBox>(form, "FCB")->setCurrentIndex(view);
        form.FCBChange();
        m_runner.queueDialog(confirmConditions);
        form.btnSearchClick();
        QVERIFY2(m_runner.messages().isEmpty(), qPrintable(m_runner.messages().value(0).text));

        RecordsetDataset* ds = form.resultDataset(view);
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->dataSet(), ds);
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->FrozenCols(), 0);
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->columnCount(),
                 int(resultFields(QueryView(view)).size()));
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->column(0)->Footer.Value,
                 QStringLiteral("合计:%1条").arg(ds->recordCount()));

        // Independent aggregates over the three months' lines of the range.
        QString lines;
        for (const char* month : {"200501", "200502", "200503"})
            lines += QStringLiteral("%1select * from tb%2_Ygys where f_Gdrq between '20050115' "
                                    "and '20050310'")
                         .arg(lines.isEmpty() ? "" : " union all ", month);
        const QVariantList expected =
            totals(QStringLiteral("select count(*), sum(f_Gjje) from (%1)").arg(lines));
        // The detail view shows every line; the others group lines (per month), so they
        // have at least one and at most as many rows as there are lines.
        if (QueryView(view) == QueryView::Details)
            QCOMPARE(ds->recordCount(), expected[0].toInt());
        QVERIFY(ds->recordCount() > 0);
        QVERIFY(ds->recordCount() <= expected[0].toInt());
        const int gjje = ds->fieldIndex(u"f_Gjje");
        QVERIFY(qAbs(ds->sum(gjje) - expected[1].toDouble()) < 0.01 * ds->recordCount() + 0.01);
        QCOMPARE(
            part<grid::TAdvDBGridEh>(form, "dgdView")->columnByField("f_Gjje")->Footer.ValueType,
            grid::fvtSum);
        QVERIFY(!form.queryRunning());
    }

    void cancelQueriesNothing() {
        QWidget panel;
        const module::HostContext context = demoHost("SQLSERVER");
        TFrmKestrane form(&panel, context);
        m_runner.queueDialog([](QDialog& dialog) { dialog.reject(); });
        form.btnSearchClick();
        QCOMPARE(m_runner.dialogs().size(), 1);
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->dataSet(), nullptr);
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->columnCount(),
                 17); // the design-time columns stay
        QVERIFY(!form.queryRunning());
    }

    void keysAndRowColours() {
        QWidget panel;
        const module::HostContext context = demoHost("SQLSERVER");
        TFrmKestrane form(&panel, context);
        panel.resize(900, 500);
        form.resize(900, 500);
        panel.show();
        // Ctrl+F2 queries like F2.
        m_runner.queueDialog(confirmConditions);
        QTest::keyClick(part<grid::TAdvDBGridEh>(form, "dgdView"), Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(m_runner.dialogs().size(), 1);
        QVERIFY(part<grid::TAdvDBGridEh>(form, "dgdView")->dataSet() &&
                part<grid::TAdvDBGridEh>(form, "dgdView")->dataSet()->recordCount() > 2);
        const QModelIndex first = part<grid::TAdvDBGridEh>(form, "dgdView")->model()->index(0, 1);
        const QModelIndex second = part<grid::TAdvDBGridEh>(form, "dgdView")->model()->index(1, 1);
        QCOMPARE(first.data(Qt::BackgroundRole).value<QColor>(), QColor(196, 196, 255));
        QCOMPARE(second.data(Qt::BackgroundRole).value<QColor>(), QColor(221, 221, 255));

        // F4 shows the condition text.
        QTest::keyClick(part<grid::TAdvDBGridEh>(form, "dgdView"), Qt::Key_F4);
        QVERIFY(part<QTextEdit>(form, "MemoCondition")->isVisibleTo(&form));
        QVERIFY(part<QToolButton>(form, "btnCondition")->isChecked());
        QVERIFY(part<QTextEdit>(form, "MemoCondition")
                    ->toPlainText()
                    .contains("勾兑日期:从20050301 到 20050315"));
    }

    // A title click sorts and marks the title: the marker stands out from the green title (a
    // mark in the title's own shades would vanish) and turns over on the second click.
    void sortMarkerShowsOnTheTitle() {
        QWidget panel;
        TFrmKestrane form(&panel, demoHost("SQLSERVER"));
        panel.resize(900, 500);
        form.resize(900, 500);
        panel.show();
        m_runner.queueDialog(confirmConditions);
        auto* grid = part<grid::TAdvDBGridEh>(form, "dgdView");
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->dataSet());
        QHeaderView* header = grid->horizontalHeader();
        const int section = 1;
        const QRect rect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                         header->height());
        // Pixels that are no shade of the title's green (which has no red), right of the text.
        auto markerPixels = [&] {
            const QImage image = header->grab(rect).toImage();
            int count = 0;
            for (int y = 2; y < image.height() - 2; ++y)
                for (int x = image.width() - 14; x < image.width() - 2; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    count += c.red() > 128;
                }
            return count;
        };
        const int before = markerPixels();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(grid->column(section)->Title.SortMarker, grid::smDownEh);
        const QImage down = header->grab(rect).toImage();
        if (!qEnvironmentVariableIsEmpty("KESTRANE_SHOTS"))
            header->grab().save(qEnvironmentVariable("KESTRANE_SHOTS") + "/sort-marker.png");
        QVERIFY2(markerPixels() > before + 10, qPrintable(QString::number(markerPixels())));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(grid->column(section)->Title.SortMarker, grid::smUpEh);
        QVERIFY(header->grab(rect).toImage() != down);
    }

    // The template print leaves "Oper" and "Title" (the plain print's) undefined; it stores
    // only "cxtj" (with no conditions: the words, two blanks and the date line) and "cxrq".
    void aTemplatePrintStoresOnlyItsVariables() {
        auto owner = queriedForm(5);
        TFrmKestrane* form = owner->form;
        const report::TRMVariables& variables = report::TRMVariables::global();
        QVariant value;
        QVERIFY(form->PreparePrint() > 0);
        QVERIFY(!variables.find(QStringLiteral("Oper"), value));
        QVERIFY(!variables.find(QStringLiteral("Title"), value));
        const QString dateLine =
            part<QTextEdit>(form, "MemoCondition")->toPlainText().split(u'\n').last().trimmed();
        QCOMPARE(variables.GetVariable(QStringLiteral("cxtj")).toString(),
                 QStringLiteral("查询条件：  ") + dateLine);
        QCOMPARE(variables.GetVariable(QStringLiteral("cxrq")), form->values().serverDate);
    }

    // The plain print's page header: 18 per condition line + 48 with the panel shown, 48
    // and an empty "Condi" with it hidden.
    void plainPrintHeaderHeight_data() {
        QTest::addColumn<bool>("panel");
        QTest::addColumn<int>("height");
        QTest::newRow("panel with two lines") << true << 84;
        QTest::newRow("panel hidden") << false << 48;
    }
    void plainPrintHeaderHeight() {
        QFETCH(bool, panel);
        QFETCH(int, height);
        auto owner = queriedForm(1);
        TFrmKestrane* form = owner->form;
        part<QRadioButton>(form, "chkNormal")->setChecked(true);
        if (panel)
            form->btnConditionClick();
        QCOMPARE(part<QTextEdit>(form, "MemoCondition")->document()->blockCount(), 2);
        QVERIFY(form->PreparePrint() > 0);
        QCOMPARE(part<report::TRMFormReport>(form, "RMFormReport1")->PageHeader.Height(), height);
        QCOMPARE(report::TRMVariables::global().GetVariable(QStringLiteral("Condi")).toString(),
                 panel ? part<QTextEdit>(form, "MemoCondition")->toPlainText() : QString());
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->titleFontColor(), QColor(Qt::white));
    }

    // Template print after choosing 明细 prints adsbill's rows, whatever the grid shows; an
    // unknown (or trailing-blank) name and no name give their error boxes and print nothing.
    void templatePrintData() {
        auto owner = queriedForm(5);
        TFrmKestrane* form = owner->form;
        QVERIFY(form->PreparePrint() > 0);
        QCOMPARE(part<RecordsetDataset>(form, "cdsPrint")->recordset(),
                 form->resultDataset(5)->recordset());
        QVERIFY(m_runner.messages().isEmpty());
        part<QComboBox>(form, "ChkTemplate")->setEditable(true);
        for (const QString& name : {QStringLiteral("明细 "), QStringLiteral("  ")}) {
            m_runner.clear();
            part<QComboBox>(form, "ChkTemplate")
                ->setEditText(name == QStringLiteral("明细 ") ? QStringLiteral("无此模板 ") : name);
            QCOMPARE(form->PreparePrint(), -1);
            QCOMPARE(m_runner.messages().size(), 1);
            QCOMPARE(m_runner.messages()[0].caption, QString("错误"));
            QCOMPARE(m_runner.messages()[0].text, name == QStringLiteral("明细 ")
                                                      ? QStringLiteral("无此模板报表模板不存在!")
                                                      : QStringLiteral("未选择报表模板!"));
        }
    }

    // A view never queried prints nothing in plain mode, without a message.
    void plainPrintOfAnUnqueriedView() {
        QWidget panel;
        const module::HostContext context = demoHost("SQLSERVER");
        TFrmKestrane form(&panel, context);
        part<QRadioButton>(form, "chkNormal")->setChecked(true);
        QCOMPARE(form.PreparePrint(), -1);
        QVERIFY(m_runner.messages().isEmpty());
    }

    // Every view in both modes: the prepared pages hold the condition text, the column
    // titles, the first row's values and (plain) the title and the grid's footer sums.
    void printedPagesHoldTheResult_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("plain");
        for (int v = 0; v < kQueryViewCount; ++v)
            for (bool plain : {true, false})
                QTest::addRow("%d %s", v, plain ? "plain" : "template") << v << plain;
    }
    void printedPagesHoldTheResult() {
        QFETCH(int, view);
        QFETCH(bool, plain);
        auto owner = queriedForm(view);
        TFrmKestrane* form = owner->form;
        (plain ? part<QRadioButton>(form, "chkNormal") : part<QRadioButton>(form, "chktemp"))
            ->setChecked(true);
        form->btnConditionClick();
        const int pages = form->PreparePrint();
        QVERIFY2(pages > 0, qPrintable(m_runner.messages().value(0).text));
        QStringList texts;
        for (int p = 1; p <= pages; ++p)
            texts << form->PreparedPageText(p);
        const QString all = texts.join(u'\n');
        const QString dateLine =
            part<QTextEdit>(form, "MemoCondition")->toPlainText().split(u'\n').last().trimmed();
        QVERIFY2(all.contains(dateLine), qPrintable(dateLine));
        grid::TAdvDBGridEh* grid = part<grid::TAdvDBGridEh>(form, "dgdView");
        if (plain) {
            QVERIFY(texts.contains(QStringLiteral("已勾兑验收单明细查询")));
            // The column titles print once, on the first page, for the columns of the first
            // design page: a leading run of the visible columns, all of them when the grid
            // fits one page width.
            const QStringList firstPage = form->PreparedPageText(1);
            const QStringList footers = grid->footerValues();
            bool titlesEnded = false;
            int titled = 0;
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (!grid->column(c)->Visible())
                    continue;
                const bool titledHere = firstPage.contains(grid->column(c)->caption());
                QVERIFY2(!(titledHere && titlesEnded), qPrintable(grid->column(c)->caption()));
                titlesEnded = titlesEnded || !titledHere;
                titled += titledHere;
                if (grid->column(c)->Footer.ValueType == grid::fvtSum)
                    QVERIFY2(texts.contains(footers[c]), qPrintable(footers[c]));
            }
            QVERIFY(titled > 0);
            if (part<report::TRMFormReport>(form, "RMFormReport1")->Report()->pageCount() == 1)
                QVERIFY(!titlesEnded);
        }
        // The first row's values as the grid shows them (zeros print empty).
        QAbstractItemModel* model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString value = model->index(0, c).data().toString().trimmed();
            if (grid->isColumnHidden(c) || value.isEmpty() || value.toDouble() == 0)
                continue;
            if (!plain && !all.contains(grid->column(c)->caption()))
                continue; // a column the template does not print
            QVERIFY2(all.contains(value), qPrintable(grid->column(c)->FieldName + " " + value));
        }
    }

    void layoutIsKeptPerView() {
        QWidget panel;
        const module::HostContext context = demoHost("SQLSERVER");
        QFile::remove(IniFilePath(kUserIniFile, QString()));
        TFrmKestrane form(&panel, context);
        part<QComboBox>(form, "FCB")->setCurrentIndex(1);
        form.FCBChange();
        m_runner.queueDialog(confirmConditions);
        form.btnSearchClick();
        // The user narrows the supplier name column: saved under this view's key.
        part<grid::TAdvDBGridEh>(form, "dgdView")->columnByField("f_Csmc")->setWidth(77);
        Q_EMIT part<grid::TAdvDBGridEh>(form, "dgdView")->ColWidthsChanged();
        QCOMPARE(ReadIniValue(kUserIniFile, "FrmKestrane1", "f_Csmc", ""), QString("1,77"));
        QCOMPARE(ReadIniValue(kUserIniFile, "FrmKestrane0", "f_Csmc", "none"), QString("none"));

        // Another view keeps its own layout; coming back restores the narrowed column.
        part<QComboBox>(form, "FCB")->setCurrentIndex(2);
        form.FCBChange();
        m_runner.queueDialog(confirmConditions);
        form.btnSearchClick();
        part<QComboBox>(form, "FCB")->setCurrentIndex(1);
        form.FCBChange();
        m_runner.queueDialog(confirmConditions);
        form.btnSearchClick();
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->columnByField("f_Csmc")->Width(), 77);
    }

    // A mistyped colour setting stops neither the query nor the filter: their dialogs open
    // with the default colour, and one warning names the file, the section and the key.
    void badColourSettingIsReportedOnce() {
        WriteIniValue(kUserIniFile, "ColorOption", "backcolor", "abc");
        QWidget panel;
        panel.resize(1000, 600);
        TFrmKestrane form(&panel, demoHost("SQLSERVER"));
        panel.show();
        auto* grid = part<grid::TAdvDBGridEh>(form, "dgdView");
        m_runner.queueDialog(confirmConditions);
        QTest::mouseClick(part<QToolButton>(form, "btnSearch"), Qt::LeftButton);
        QVERIFY(grid->dataSet() && grid->dataSet()->recordCount() > 0);
        m_runner.queueDialog(confirmConditions);
        QTest::keyClick(grid, Qt::Key_F5);
        QCOMPARE(m_runner.dialogs(), QStringList({"FrmQuerySet", "FrmQuerySet"}));
        QCOMPARE(m_runner.messages().size(), 1);
        const QString text = m_runner.messages()[0].text;
        for (const QString& part :
             {IniFilePath(kUserIniFile, QString()), QString("[ColorOption]"), QString("backcolor")})
            QVERIFY2(text.contains(part), qPrintable(text));
    }

    // A month without its table reaches the clerk as a sentence about the month and what to
    // do, with the database's own words below it for the administrator.
    void hostErrorSpeaksToTheClerk() {
        const QString path = m_dir.filePath("no-february.db");
        QFile::remove(path);
        QVERIFY(QFile::copy(m_dir.filePath("demo.db"), path));
        host::SqliteBackend(path).execute("drop table tb200502_Ygys");
        auto* service =
            new host::SqlCoorDisp(std::make_unique<host::SqliteBackend>(path), "SQLSERVER", kToday);
        const module::HostContext context(service, "0001");
        service->Release();
        QWidget panel;
        TFrmKestrane form(&panel, context);
        part<QDateEdit>(form, "FDTPStart")->setDate(QDate(2005, 1, 15));
        panel.show();
        m_runner.queueDialog(confirmConditions);
        QTest::mouseClick(part<QToolButton>(form, "btnSearch"), Qt::LeftButton);
        QCOMPARE(m_runner.messages().size(), 1);
        const QString text = m_runner.messages()[0].text;
        QVERIFY2(text.startsWith("2005年02月没有数据表"), qPrintable(text));
        QVERIFY2(text.contains(kTechnicalHeading + "\r\nno such table: tb200502_"),
                 qPrintable(text));
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->dataSet(), nullptr);
    }

    // After the first query the error boxes stay silent; a layout that cannot be saved is
    // still told in the status area and kept in the user's log with the time, the operator,
    // the command and the text.
    void silencedFailureShowsInStatusAndLog() {
        QWidget panel;
        panel.resize(1000, 600);
        TFrmKestrane form(&panel, demoHost("SQLSERVER"));
        panel.show();
        auto* grid = part<grid::TAdvDBGridEh>(form, "dgdView");
        m_runner.queueDialog(confirmConditions);
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->dataSet());
        // A folder where the settings file should be: nothing can be written there.
        QVERIFY(QDir().mkpath(IniFilePath(kUserIniFile, QString())));
        m_runner.queueDialog([](QDialog& chooser) {
            QTest::mouseClick(chooser.findChild<QWidget*>("btnok"), Qt::LeftButton);
        });
        QTest::keyClick(grid, Qt::Key_F3);
        QCOMPARE(m_runner.dialogs(), QStringList({"FrmQuerySet", "FrmChooseDBFields"}));
        QVERIFY(m_runner.messages().isEmpty()); // the box stays silent
        const QString status = part<QLabel>(form, "lblStatus")->text();
        QVERIFY2(status.contains("无法写入文件") && status.contains("已记入日志"),
                 qPrintable(status));
        QFile log(errorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList fields = QString::fromUtf8(log.readAll()).trimmed().split(u'\t');
        QCOMPARE(fields.size(), 4);
        QVERIFY2(QDateTime::fromString(fields[0], Qt::ISODate).isValid(), qPrintable(fields[0]));
        QCOMPARE(fields[1], QString("操作员 0001"));
        QCOMPARE(fields[2], QString("btnSelect"));
        QVERIFY2(fields[3].startsWith("无法写入文件"), qPrintable(fields[3]));
    }

    // Ctrl+C puts the selected rows on the clipboard as tab-separated text under the titles
    // of the visible columns, as a spreadsheet takes them.
    void copySelectedRows() {
        QWidget panel;
        panel.resize(1000, 600);
        TFrmKestrane form(&panel, demoHost("SQLSERVER"));
        form.resize(1000, 600);
        panel.show();
        auto* grid = part<grid::TAdvDBGridEh>(form, "dgdView");
        m_runner.queueDialog(confirmConditions);
        QTest::keyClick(grid, Qt::Key_F2);
        grid->setColumnHidden(2, true);
        auto cellPoint = [&](int row) {
            return grid->visualRect(grid->model()->index(row, 3)).center();
        };
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellPoint(0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellPoint(2));
        QApplication::clipboard()->clear();
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines =
            QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(lines[0].split(u'\t'), titles);
        for (int row = 0; row < 3; ++row) {
            const QStringList cells = lines[row + 1].split(u'\t');
            QCOMPARE(cells.size(), titles.size());
            QCOMPARE(cells[0], grid->model()->index(row, 0).data().toString());
            QCOMPARE(cells[2], grid->model()->index(row, 3).data().toString());
        }
    }

    // The column chooser opens in the middle of the screen, and the filter dialog's list has
    // the same title row as the condition dialog's, not the result grid's green one.
    void dialogsKeepTheirOwnLook() {
        QWidget panel;
        panel.resize(1000, 600);
        TFrmKestrane form(&panel, demoHost("SQLSERVER"));
        panel.move(0, 0);
        panel.show();
        auto* grid = part<grid::TAdvDBGridEh>(form, "dgdView");
        auto listTitle = [](QDialog& dialog) {
            QHeaderView* header = dialog.findChild<QTreeWidget*>("lvwLogic")->header();
            return QColor(
                header->grab().toImage().pixel(header->width() - 3, header->height() / 2));
        };
        QColor queryTitle, filterTitle;
        m_runner.queueDialog([&](QDialog& dialog) {
            queryTitle = listTitle(dialog);
            confirmConditions(dialog);
        });
        QTest::keyClick(grid, Qt::Key_F2);
        m_runner.queueDialog([&](QDialog& dialog) {
            filterTitle = listTitle(dialog);
            dialog.reject();
        });
        QTest::keyClick(grid, Qt::Key_F5);
        QVERIFY(queryTitle.isValid());
        QCOMPARE(filterTitle, queryTitle);
        QVERIFY(filterTitle != QColor(0, 128, 0));

        QPoint chooserCentre;
        m_runner.queueDialog([&](QDialog& chooser) {
            chooserCentre = chooser.geometry().center();
            chooser.reject();
        });
        QTest::keyClick(grid, Qt::Key_F3);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        QVERIFY2((chooserCentre - screenCentre).manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1,%2").arg(chooserCentre.x()).arg(chooserCentre.y())));
    }

    // The filter in force shows beside the record count with a button that drops it: one
    // click brings every row back and the words go away.
    void activeFilterShowsAndClears() {
        QWidget panel;
        panel.resize(1000, 600);
        TFrmKestrane form(&panel, demoHost("SQLSERVER"));
        form.resize(1000, 600);
        panel.show();
        auto* grid = part<grid::TAdvDBGridEh>(form, "dgdView");
        auto* words = part<QLabel>(form, "lblFilter");
        auto* clear = part<QToolButton>(form, "btnClearFilter");
        m_runner.queueDialog(confirmConditions);
        QTest::keyClick(grid, Qt::Key_F2);
        const int all = grid->dataSet()->recordCount();
        QVERIFY(!words->isVisible() && !clear->isVisible());

        m_runner.queueDialog(oneCondition("核算单位号", "等于", "01"));
        QTest::keyClick(grid, Qt::Key_F5);
        const int filtered = grid->dataSet()->recordCount();
        QVERIFY(filtered > 0 && filtered < all);
        QVERIFY(words->isVisible() && clear->isVisible());
        QCOMPARE(words->text(), QString("过滤：核算单位号 等于 01"));

        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(grid->dataSet()->recordCount(), all);
        QCOMPARE(grid->column(0)->Footer.Value, QStringLiteral("合计:%1条").arg(all));
        QVERIFY(!words->isVisible() && !clear->isVisible());
        QVERIFY(!part<QTextEdit>(form, "MemoCondition")->toPlainText().contains("过滤条件"));
    }

    // Designed column widths fit the titles and the data, so nothing is cut and a short code
    // gets a narrow column; the template list shows whole names.
    void designWidthsFitTitlesAndData_data() {
        QTest::addColumn<int>("view");
        QTest::newRow("单据汇总") << 0;
        QTest::newRow("明细") << 5;
    }
    void designWidthsFitTitlesAndData() {
        QFETCH(int, view);
        auto owner = queriedForm(view);
        auto* grid = part<grid::TAdvDBGridEh>(owner->form, "dgdView");
        const QFontMetrics cells(grid->font());
        const QFontMetrics titles(grid->horizontalHeader()->font());
        for (int c = 0; c < grid->columnCount(); ++c) {
            int needed = titles.horizontalAdvance(grid->column(c)->caption());
            for (int row = 0; row < qMin(50, grid->model()->rowCount()); ++row)
                needed =
                    qMax(needed,
                         cells.horizontalAdvance(grid->model()->index(row, c).data().toString()));
            QVERIFY2(grid->column(c)->Width() >= qMin(needed, 360),
                     qPrintable(grid->column(c)->FieldName));
        }
        QVERIFY(grid->columnByField("f_Hsdwh")->Width() < 100);

        auto* templates = part<QComboBox>(owner->form, "ChkTemplate");
        QVERIFY(templates->count() >= 6);
        QStyleOptionComboBox option;
        option.initFrom(templates);
        const int field = templates->style()
                              ->subControlRect(QStyle::CC_ComboBox, &option,
                                               QStyle::SC_ComboBoxEditField, templates)
                              .width();
        for (int i = 0; i < templates->count(); ++i)
            QVERIFY2(templates->fontMetrics().horizontalAdvance(templates->itemText(i)) <= field,
                     qPrintable(templates->itemText(i)));
    }

    // While the host runs a long statement the hint paints and animates, keys typed meanwhile
    // are dropped (an Escape does not close the screen, F4 does not open the condition panel)
    // and the query's result is shown.
    void hintLivesAndInputIsDroppedDuringALongQuery() {
        QPointer<TFrmKestrane> form;
        PaintCounter counter;
        int firstFrame = -1, lastFrame = -1;
        bool cancelOffered = false;
        SlowHost slow(demoHost("SQLSERVER").service.get(), 8, [&](int step) {
            auto* hint = form->findChild<ui::TFrmHint*>("FrmHint");
            QVERIFY(hint && hint->isVisible());
            if (step == 0) {
                hint->installEventFilter(&counter);
                firstFrame = hint->animation()->currentFrame();
                cancelOffered = hint->cancelButton()->isVisible();
            }
            if (step == 3) {
                QTest::keyClick(part<grid::TAdvDBGridEh>(form, "dgdView"), Qt::Key_Escape);
                QTest::keyClick(part<grid::TAdvDBGridEh>(form, "dgdView"), Qt::Key_F4);
            }
            lastFrame = hint->animation()->currentFrame();
        });
        QWidget panel;
        panel.resize(1000, 600);
        form = new TFrmKestrane(&panel, module::HostContext(&slow, "0001"));
        panel.show();
        m_runner.queueDialog(confirmConditions);
        QTest::mouseClick(part<QToolButton>(form, "btnSearch"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(form && form->isVisible());
        QVERIFY(!part<QTextEdit>(form, "MemoCondition")->isVisibleTo(form));
        QVERIFY(part<grid::TAdvDBGridEh>(form, "dgdView")->dataSet());
        QVERIFY(cancelOffered);
        QVERIFY2(counter.paints > 0, "the hint was not painted during the query");
        QVERIFY2(lastFrame != firstFrame, "the animation stood still");
        delete form;
    }

    // The hint's cancel button stops the statement: no error box, the grid keeps what it
    // showed, and the status area says so.
    void cancelStopsTheStatement() {
        QPointer<TFrmKestrane> form;
        SlowHost slow(demoHost("SQLSERVER").service.get(), 20, [&](int step) {
            if (step == 2)
                QTest::mouseClick(form->findChild<ui::TFrmHint*>("FrmHint")->cancelButton(),
                                  Qt::LeftButton);
        });
        QWidget panel;
        form = new TFrmKestrane(&panel, module::HostContext(&slow, "0001"));
        panel.show();
        m_runner.queueDialog(confirmConditions);
        QTest::mouseClick(part<QToolButton>(form, "btnSearch"), Qt::LeftButton);
        QVERIFY2(m_runner.messages().isEmpty(), qPrintable(m_runner.messages().value(0).text));
        QCOMPARE(part<grid::TAdvDBGridEh>(form, "dgdView")->dataSet(), nullptr);
        QVERIFY2(part<QLabel>(form, "lblStatus")->text().contains("查询已取消"),
                 qPrintable(part<QLabel>(form, "lblStatus")->text()));
        QVERIFY(!form->queryRunning());
        delete form;
    }

    // A host without the extension: an Escape that reached the queue while the host worked
    // is dropped, not replayed when the query ends.
    void escapeTypedDuringAPlainHostsQueryIsDropped() {
        QPointer<TFrmKestrane> form;
        SlowPlainHost slow(demoHost("SQLSERVER").service.get(), [&] {
            QCoreApplication::postEvent(part<grid::TAdvDBGridEh>(form, "dgdView"),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        });
        QWidget panel;
        form = new TFrmKestrane(&panel, module::HostContext(&slow, "0001"));
        panel.show();
        m_runner.queueDialog(confirmConditions);
        QTest::keyClick(part<grid::TAdvDBGridEh>(form, "dgdView"), Qt::Key_F2);
        QCoreApplication::processEvents();
        QVERIFY(form && form->isVisible());
        QVERIFY(part<grid::TAdvDBGridEh>(form, "dgdView")->dataSet());
        // An Escape typed afterwards still closes the screen at once.
        QTest::keyClick(part<grid::TAdvDBGridEh>(form, "dgdView"), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form || !form->isVisible());
        delete form;
    }

    // The paper chosen in the preview's page set-up is kept in the view's section, one key per
    // print mode: the next 打印 of the view in that mode prints on it, the table moved by the
    // change of the left margin. A template whose columns the paper cannot hold says so, naming
    // them, in the preview and again before the next print. The other mode, and another view,
    // keep printing on their own paper.
    void chosenPaperIsKeptPerViewAndMode_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("paperCode");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("title"); // of the first column
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSize>("paper");
        QTest::addColumn<int>("shift");         // of the first column, in pixels
        QTest::addColumn<QString>("offPaper");  // a column then named as falling off
        QTest::addColumn<QString>("stillFits"); // one not named
        QTest::newRow("plain, A3 and 3 cm left")
            << 1 << true << 8 << -1 << QStringLiteral("3") << QStringLiteral("供应商编码")
            << QStringLiteral("8,297,420,0,29.898,10.054,10.054,10.054") << QSize(297000, 420000)
            << 113 - 38 << QString() << QString();
        QTest::newRow("template, A3 and 3 cm left")
            << 1 << false << 8 << -1 << QStringLiteral("3") << QStringLiteral("供应商编码")
            << QStringLiteral("8,297,420,0,30,15,5,15") << QSize(297000, 420000) << 113 - 19
            << QString() << QString();
        QTest::newRow("template of 明细 standing")
            << 5 << false << -1 << int(report::poPortrait) << QString()
            << QStringLiteral("核算单位号") << QStringLiteral("9,210,297,0,5,15,5,15")
            << QSize(210000, 297000) << 0 << QStringLiteral("勾兑人名称")
            << QStringLiteral("核算单位号");
    }
    void chosenPaperIsKeptPerViewAndMode() {
        QFETCH(int, view);
        QFETCH(bool, plain);
        QFETCH(int, paperCode);
        QFETCH(int, orientation);
        QFETCH(QString, left);
        QFETCH(QString, title);
        QFETCH(QString, key);
        QFETCH(QSize, paper);
        QFETCH(int, shift);
        QFETCH(QString, offPaper);
        QFETCH(QString, stillFits);
        testing::FakePrinterSystem printers;
        printers.printers = {QStringLiteral("前台")};
        printers.defaultName = QStringLiteral("前台");
        QList<QSize> sheets;
        printers.sinkFactory = [&sheets](const QString&) {
            return std::make_unique<PaperSink>(sheets);
        };
        const report::ScopedPrinterSystem installed(printers);
        auto owner = queriedForm(view);
        TFrmKestrane* form = owner->form;
        QRadioButton* mode = part<QRadioButton>(form, plain ? "chkNormal" : "chktemp");
        QRadioButton* otherMode = part<QRadioButton>(form, plain ? "chktemp" : "chkNormal");
        const QString section = form->layoutSection();
        const QString modeKey =
            plain ? QStringLiteral("PlainPaper") : QStringLiteral("TemplatePaper");

        // As the view always printed, in either mode.
        otherMode->setChecked(true);
        QVERIFY(form->PreparePrint() > 0);
        const QSize otherModePaper = firstPage(printedReport(form), title).paper;
        mode->setChecked(true);
        QVERIFY(form->PreparePrint() > 0);
        const FirstPage before = firstPage(printedReport(form), title);
        QVERIFY(before.left >= 0);
        QVERIFY(m_runner.messages().isEmpty());

        // The clerk chooses another paper in the preview and closes it.
        testing::PageSetUpChoice choice;
        choice.paperCode = paperCode;
        choice.orientation = orientation;
        choice.left = left;
        FirstPage shown;
        testing::queuePreviewWithPageSetUp(
            m_runner, choice, [&](QDialog&) { shown = firstPage(printedReport(form), title); });
        form->btnPreviewClick();
        QCOMPARE(shown.paper, paper);
        QCOMPARE(shown.left, before.left + shift);
        QCOMPARE(ReadIniValue(kUserIniFile, section, modeKey, QString()), key);
        const auto namedOffPaper = [&] {
            QStringList warnings;
            for (const ui::MessageRequest& m : m_runner.messages())
                if (m.caption == ui::kCaptionWarning)
                    warnings << m.text;
            m_runner.clear();
            if (offPaper.isEmpty())
                return warnings.isEmpty();
            return warnings.size() == 1 && warnings[0].contains(offPaper) &&
                   !warnings[0].contains(stillFits);
        };
        QVERIFY(namedOffPaper());

        // The next 打印 prints on it, the warning (if any) before the sheets.
        qsizetype sheetsAtFirstMessage = -1;
        m_runner.queueMessage([&](const ui::MessageRequest&) {
            sheetsAtFirstMessage = sheets.size();
            return ui::IdOk;
        });
        form->btnPrintClick();
        QVERIFY(!sheets.isEmpty());
        if (!offPaper.isEmpty())
            QCOMPARE(sheetsAtFirstMessage, qsizetype(0));
        for (const QSize& sheet : sheets)
            QCOMPARE(sheet, paper);
        QCOMPARE(firstPage(printedReport(form), title).left, before.left + shift);
        QVERIFY(namedOffPaper());

        // The other mode of the view, and the same mode of another view, print as before.
        otherMode->setChecked(true);
        QVERIFY(form->PreparePrint() > 0);
        QCOMPARE(firstPage(printedReport(form), title).paper, otherModePaper);
        part<QComboBox>(form, "FCB")->setCurrentIndex(2);
        form->FCBChange();
        m_runner.queueDialog(confirmConditions);
        form->btnSearchClick();
        mode->setChecked(true);
        QVERIFY(form->PreparePrint() > 0);
        QCOMPARE(firstPage(printedReport(form), QString()).paper, QSize(210000, 297000));
        QCOMPARE(ReadIniValue(kUserIniFile, form->layoutSection(), modeKey, QString()), QString());
        QVERIFY(m_runner.messages().isEmpty());
    }

    void viewChangeSelectsItsTemplate() {
        QWidget panel;
        const module::HostContext context = demoHost("SQLSERVER");
        TFrmKestrane form(&panel, context);
        part<QComboBox>(form, "ChkTemplate")->clear();
        part<QComboBox>(form, "ChkTemplate")->addItems({"明细", "厂商汇总"});
        part<QComboBox>(form, "FCB")->setCurrentIndex(1);
        form.FCBChange();
        QCOMPARE(part<QComboBox>(form, "ChkTemplate")->currentText(), QString("厂商汇总"));
        QCOMPARE(form.currentView(), 2);
        QCOMPARE(form.layoutSection(), QString("FrmKestrane1"));
        part<QComboBox>(form, "FCB")->setCurrentIndex(2);
        form.FCBChange();
        QCOMPARE(part<QComboBox>(form, "ChkTemplate")->currentIndex(), -1);
    }
};

QTEST_MAIN(TestFrmKestrane)
#include "TestFrmKestrane.moc"
