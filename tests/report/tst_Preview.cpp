// The preview window driven through its own widgets: zoom and layout, navigation, the key
// table, the mouse, find, opening and saving prepared reports, export, printing, the page
// set-up and the data conversion.
#include "FakePrinters.h"
#include "PageSetUp.h"
#include "PreparedPages.h"

#include "common/PrivateFiles.h"
#include "report/TRMReport.h"
#include "report/TRMReportPreviewHost.h"
#include "report/export/TRMExportFilter.h"
#include "report/model/TRMBandView.h"
#include "report/preview/TRMDataConversionForm.h"
#include "report/preview/TRMPageSetupForm.h"
#include "report/preview/TRMPaperFit.h"
#include "report/preview/TRMPreview.h"
#include "report/preview/TRMPreviewFileDialogs.h"
#include "report/preview/TRMPreviewForm.h"
#include "report/print/TRMPrinterSystem.h"
#include "report/render/TRMTextLine.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;
using kestrane::testing::addNumberedPages;
using kestrane::testing::addPreparedPage;
using kestrane::testing::preparedMemo;

namespace {

// A filter that records the pages and texts it is given.
class RecordingFilter : public TRMExportFilter {
    Q_OBJECT
public:
    // Registering adds this filter to the preview's export choices. Its label and pattern are what
    // saveAndExport reads back from the save dialog's name filters and from saveFilterText.
    explicit RecordingFilter(QObject* parent = nullptr) : TRMExportFilter(parent) {
        registerFilter(QStringLiteral("Recording (*.rec)"), QStringLiteral("*.rec"));
    }
    // Texts in the order the export hands them over, so a test can check that every page went
    // through, and in which order.
    QStringList texts;
    // Each text line is both recorded and written to the export stream as UTF-8 with a newline, so
    // the output file exists once the export runs.
    void OnText(const TRMTextLine& line) override {
        texts << line.text;
        stream().write(line.text.toUtf8() + '\n');
    }
};

// A workbook filter whose own dialog chooses the file.
class WorkbookFilter : public TRMExportFilter {
    Q_OBJECT
public:
    // When both filters are built, this one after RecordingFilter, it comes third in the save
    // dialog's list in saveAndExport.
    explicit WorkbookFilter(QObject* parent = nullptr) : TRMExportFilter(parent) {
        registerFilter(QStringLiteral("Excel 工作簿 (*.xls)"), QStringLiteral("*.xls"));
    }
    // The path the filter's own dialog hands back; the test sets it before clicking the export
    // button.
    QString chosen;
    // Counts how often the options dialog ran. workbookExport expects exactly one, showing that
    // the preview asked for no second file.
    int dialogs = 0;
    // The whole document is this single word, written at the end, so the test can compare the
    // file's bytes exactly.
    void OnEndDoc() override { stream().write("workbook"); }

protected:
    // Stands in for an options dialog: it sets FileName to the chosen path and reports acceptance,
    // so the export goes to that file with no file dialog from the preview.
    bool runOptionsDialog() override {
        ++dialogs;
        FileName = chosen;
        return true;
    }
};

// Looks a tool button up by object name anywhere under the form. Q_ASSERT stops a debug build when
// the name is not found, so a renamed button fails at once rather than through a null pointer
// later.
QToolButton* button(QWidget& form, const char* name) {
    auto* b = form.findChild<QToolButton*>(QString::fromLatin1(name));
    Q_ASSERT(b);
    return b;
}

// Clicks at the button's centre with the left button and no modifiers, as a user would, so the
// button's normal slot runs.
void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// Sends the text one character at a time to whatever widget is given, so the widget sees the same
// events as typing.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        // Characters beyond ASCII arrive as text, the way an input method delivers them.
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Focuses the edit, selects all and presses Backspace before typing, so the typed text replaces
// whatever was there. For example, a page edit showing "2" with "x2" typed ends up holding exactly
// "x2".
void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, text);
}

// Types file names (in the dialog's folder, several in quotes) into a file dialog and presses
// its Open or Save button.
void chooseFiles(QDialog& dialog, const QString& folder, const QString& names) {
    // The folder is set first so that the typed names, bare or quoted, resolve inside it.
    static_cast<QFileDialog&>(dialog).setDirectory(folder);
    // The user types into the dialog's own window: the name edit has the focus, so the dialog
    // does not rewrite it from the list's selection.
    QApplication::setActiveWindow(&dialog);
    // The name edit and the button box are looked up by object name. The QVERIFY lines return from
    // this helper, not from the calling test, if either is absent.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    typeInto(edit, names);
    // The completion list that typing opened goes away first, as a click elsewhere would.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    // Only the button in the accept role is clicked, which is Open or Save depending on the
    // dialog's mode.
    for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
            click(b);
}

} // namespace

// QtTest runs init before and cleanup after every slot, and each data function feeds rows to the
// slot of the same name.
class tst_Preview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void zoomCombo_data();
    void zoomCombo();
    void printerResolution_data();
    void printerResolution();
    void scrollBars();
    void windowSetUp();
    void otherWaysToOpen();
    void documentAreaChild();
    void pageEdit_data();
    void pageEdit();
    void keys_data();
    void keys();
    void mouse();
    void find_data();
    void find();
    void findAgain();
    void openReports();
    void saveAndExport();
    void workbookExport();
    void printNeedsAPrinter();
    void pageSetUp();
    void templateFollowsThePaper_data();
    void templateFollowsThePaper();
    void dataConversion_data();
    void dataConversion();
    void noPages();
    void farPagesLetGo();
    void screenshots();

private:
    // Builds the preview form over the host and waits until it is exposed, so checks that depend
    // on geometry see the real drawing area.
    void makeForm();
    // Queues a script for the find dialog and then opens the dialog with Ctrl+F. The script fills
    // the dialog in and presses OK.
    void runFind(const QString& text, bool caseSensitive, bool wholeWords, bool fromFirstPage);

    // Temporary folder pointed to by XDG_RUNTIME_DIR for the whole run; the data conversion reads
    // its side file from there.
    QTemporaryDir m_runtime;
    // Folder for the prepared reports, exports and conversion targets that the tests write.
    QTemporaryDir m_dir;
    // Plays queued dialog scripts and answers, and records dialog names and message boxes so tests
    // can check them.
    ui::ScriptedModalRunner m_runner;
    // Keeps the scripted runner installed for the whole run; it is made once in initTestCase.
    std::unique_ptr<ui::ScopedModalRunner> m_runnerScope;
    testing::FakePrinterSystem m_printers;
    // Installs m_printers for one test. cleanup drops it, so each test starts from the printer
    // list that init sets.
    std::unique_ptr<ScopedPrinterSystem> m_printerScope;
    // Destroyed in cleanup in the order form, host, report, because the form uses the host and the
    // host uses the report.
    std::unique_ptr<TRMReport> m_report;
    std::unique_ptr<TRMReportPreviewHost> m_host;
    std::unique_ptr<TRMPreviewForm> m_form;
};

void tst_Preview::initTestCase() {
    // The side file of the data conversion lives in the user's private folder.
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    // From here on, every modal dialog and message box goes through the scripted runner instead of
    // blocking.
    m_runnerScope = std::make_unique<ui::ScopedModalRunner>(m_runner);
}

void tst_Preview::init() {
    // Clears the queued scripts and answers, and the record of dialogs and messages, left by the
    // previous test.
    m_runner.clear();
    // A fresh fake with one default printer. Tests that need no printer, or another resolution,
    // change it after this.
    m_printers = testing::FakePrinterSystem{};
    m_printers.printers = {QStringLiteral("前台")};
    m_printers.defaultName = QStringLiteral("前台");
    m_printerScope = std::make_unique<ScopedPrinterSystem>(m_printers);
    m_report = std::make_unique<TRMReport>();
    // Progress and print dialogs stay off, so preparing and printing open no modal window unless a
    // test turns them back on.
    m_report->ShowProgress = false;
    m_report->ShowPrintDialog = false;
    // Adds the data-conversion and workbook buttons to the report's default buttons;
    // dataConversion and workbookExport click them.
    m_report->PreviewButtons |= pbSuperExp | pbSaveToXLS;
    m_host = std::make_unique<TRMReportPreviewHost>(*m_report);
    // The last zoom carries over to the next preview, as zoomCombo checks. Resetting it keeps one
    // test's zoom out of the next.
    TRMLastPreviewZoom::instance() = {};
}

void tst_Preview::cleanup() {
    // The form goes first, then the host, then the report, since each depends on the next; the
    // printer scope goes last.
    m_form.reset();
    m_host.reset();
    m_report.reset();
    m_printerScope.reset();
}

void tst_Preview::makeForm() {
    m_form = std::make_unique<TRMPreviewForm>(*m_host);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

// --- zoom and layout ---------------------------------------------------------------------------

void tst_Preview::layout_data() {
    // The mode is given as an integer in the order of the rows below: 0 percent, 1 page width, 2
    // whole page, 3 two pages, 4 printer resolution. Each row also gives one page's expected
    // rectangle.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("horizontalRange");

    // A4 at 96 pixels per inch is about 793.7 by 1122.5. At 200 % a page is 1587 by 2245, so index
    // 1 starts at 10 + 2245 + 10, and the horizontal range is 1607 - 1000 = 607.
    const double a4w = 210 / 25.4 * 96, a4h = 297 / 25.4 * 96;
    // 200 % is wider than the area: one page per row, not centred, scrolled sideways.
    QTest::newRow("200% in 1000") << 0 << 200 << QSize(1000, 700) << 2.0 << 1
                                  << QRect(10, 10 + 2245 + 10, 1587, 2245) << 10 + 1587 + 10 - 1000;
    // Page width: the page is the area's width less 20 pixels.
    const double pw = 980 / a4w;
    // 980 / 793.7 is about 1.2347, making the page about 1386 high.
    QTest::newRow("page width") << 1 << 100 << QSize(1000, 700) << pw << 0
                                << QRect(10, 10, 980, int(std::lround(a4h * pw))) << 0;
    // Whole page: one page per row, centred.
    const double op = 680 / a4h;
    // 680 is 700 less two 10-pixel gaps. op is about 0.6058, giving a page about 481 wide, so
    // index 1 starts at (1000 - 481) / 2 = 259 on the second row.
    const int opw = int(std::lround(a4w * op));
    QTest::newRow("whole page") << 2 << 100 << QSize(1000, 700) << op << 1
                                << QRect((1000 - opw) / 2, 10 + 680 + 10, opw, 680) << 0;
    // Two pages: side by side, the third on the next row, centred alone.
    const double tp = 970 / (2 * a4w);
    // Two pages and three 10-pixel gaps share 1000 pixels, leaving 970. tp is about 0.6111 and
    // each page about 485 by 686, so the second page starts at 10 + 485 + 10 = 505.
    const int tpw = int(std::lround(a4w * tp)), tph = int(std::lround(a4h * tp));
    QTest::newRow("two pages") << 3 << 100 << QSize(1000, 700) << tp << 1
                               << QRect(10 + tpw + 10, 10, tpw, tph) << 0;
    // 25 %: as many per row as fit.
    QTest::newRow("25% four a row")
        << 0 << 25 << QSize(1000, 700) << 0.25 << 3 << QRect(634, 10, 198, 281) << 0;
    // At 25 % a page is 198 by 281. Five pages would need 5 × 198 + 4 × 10 + 20 = 1050 pixels, so
    // four fit in a row. A full row starts at 10, putting index 3 at 10 + 3 × 208 = 634. Index 4,
    // alone on the second row, is centred at (1000 - 198) / 2 = 401.
    QTest::newRow("25% lone page centred")
        << 0 << 25 << QSize(1000, 700) << 0.25 << 4 << QRect(401, 10 + 281 + 10, 198, 281) << 0;
    // Printer resolution without a printer ratio: page width.
    QTest::newRow("printer resolution") << 4 << 100 << QSize(1000, 700) << pw << 0
                                        << QRect(10, 10, 980, int(std::lround(a4h * pw))) << 0;
}

// Builds a layout straight from the report's page sizes with no widget, so the arithmetic is
// checked apart from the window.
void tst_Preview::layout() {
    QFETCH(int, mode);
    QFETCH(int, percent);
    QFETCH(QSize, area);
    QFETCH(double, factor);
    QFETCH(int, index);
    QFETCH(QRect, rect);
    QFETCH(int, horizontalRange);

    addNumberedPages(*m_report, 5);
    TRMPreviewLayout layout;
    layout.update(TRMPreviewLayout::pageSizes(*m_report->EMFPages()), area,
                  {TRMZoomMode(mode), percent});
    QCOMPARE(layout.factor(), factor);
    QCOMPARE(layout.pageRect(index), rect);
    QCOMPARE(layout.horizontalRange(), horizontalRange);
    const QRect last = layout.pageRect(4);
    // The vertical range leaves a 10-pixel gap below the last page and is never negative. At 200 %
    // the fifth page starts at 10 + 4 × 2255 = 9030 and ends at 11275, giving 11275 - 700 + 10 =
    // 10585.
    QCOMPARE(layout.verticalRange(), std::max(0, last.bottom() + 1 - area.height() + 10));
    // The page under a line: the line 11 pixels below a row's top lies on that row's first page.
    const int first = layout.pageAtLine(rect.top() + 11);
    QCOMPARE(layout.pageRect(first).top(), rect.top());
    // The previous page, if any, must lie on another row, so pageAtLine returns a row's first page
    // rather than just any page on that row.
    QVERIFY(first == 0 || layout.pageRect(first - 1).top() != rect.top());
}

void tst_Preview::zoomCombo_data() {
    QTest::addColumn<int>("entry"); // -1: type the text
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("percent");

    // Entries follow the page menu's order: 0 to 6 are 200 % down to 10 %, then page width, whole
    // page and two pages.
    QTest::newRow("150% chosen") << 1 << QString() << 0 << 150;
    QTest::newRow("10% chosen") << 6 << QString() << 0 << 10;
    QTest::newRow("page width chosen") << 7 << QString() << 1 << 100;
    QTest::newRow("whole page chosen") << 8 << QString() << 2 << 100;
    QTest::newRow("two pages chosen") << 9 << QString() << 3 << 100;
    QTest::newRow("75 typed") << -1 << QStringLiteral("75") << 0 << 75;
    // Text that is not a plain whole number gives 100 %, not the 50 % set beforehand, so a bad
    // entry resets the zoom rather than keeping it.
    QTest::newRow("150% typed is not a number") << -1 << QStringLiteral("150%") << 0 << 100;
    QTest::newRow("words typed") << -1 << QStringLiteral("大") << 0 << 100;
}

// The zoom starts at 50 %, so every row has to change it to pass.
void tst_Preview::zoomCombo() {
    QFETCH(int, entry);
    QFETCH(QString, typed);
    QFETCH(int, mode);
    QFETCH(int, percent);

    addNumberedPages(*m_report, 3);
    makeForm();
    TRMPreview& preview = *m_form->preview();
    preview.setZoom({TRMZoomMode::Percent, 50});
    auto* combo = m_form->findChild<QComboBox*>(QStringLiteral("cmbZoom"));
    QVERIFY(combo);
    if (entry >= 0) {
        // The popup's view may only become visible after events run, hence the QTRY wait before
        // clicking the entry's centre in the viewport.
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        QTRY_VERIFY(view->isVisible());
        const QRect item = view->visualRect(view->model()->index(entry, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    } else {
        typeInto(combo->lineEdit(), typed);
        // Return commits the typed text, as a user confirming the entry would.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    }
    QCOMPARE(int(preview.zoom().mode), mode);
    // Only the percent mode's percent is compared; for the other modes the factor check below
    // stands in.
    if (mode == 0)
        QCOMPARE(preview.zoom().percent, percent);
    // The factor is the layout's for the drawing area the window gives the pages.
    TRMPreviewLayout expected;
    expected.update(TRMPreviewLayout::pageSizes(*m_report->EMFPages()), preview.surface()->size(),
                    preview.zoom());
    QCOMPARE(preview.zoomFactor(), expected.factor());
    // The next preview starts from this zoom.
    QVERIFY(TRMLastPreviewZoom::instance().zoom == preview.zoom());
}

// With the preview modal, OpenPreview does not return until the form closes. The checks therefore
// run inside the queued script, and Escape ends it.
void tst_Preview::windowSetUp() {
    addNumberedPages(*m_report, 4);
    // The first entry of ReportInfo is the title the window shows after "预览 - ".
    m_report->ReportInfo = QStringList{QStringLiteral("月报")};
    m_report->PreviewButtons = pbZoom | pbPrint | pbPageSetup | pbExit;
    m_report->InitialZoom = pzOnePage;
    bool checked = false;
    m_runner.queueDialog([&](QDialog& dialog) {
        auto& form = static_cast<TRMPreviewForm&>(dialog);
        QCOMPARE(form.windowTitle(), QStringLiteral("预览 - 月报"));
        QVERIFY(form.windowState() & Qt::WindowMaximized);
        QCOMPARE(form.preview()->zoom().mode, TRMZoomMode::OnePage);
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
                 QStringLiteral("页 1/4"));
        // Buttons the report does not ask for are hidden, and so is the separator of a group
        // left empty; design never shows.
        QVERIFY(!button(form, "btnFind")->isVisible());
        QVERIFY(!button(form, "btnOpen")->isVisible());
        QVERIFY(!button(form, "btnDesign")->isVisible());
        QVERIFY(button(form, "btnPrint")->isVisible());
        QVERIFY(button(form, "btnFirst")->isVisible());
        int separators = 0;
        for (QAction* action : form.toolBar()->actions())
            separators += action->isSeparator() && action->isVisible();
        QCOMPARE(separators, 3); // zoom | pages | print | close
        const QStringList hints = {QStringLiteral("放大镜"), QStringLiteral("整页"),
                                   QStringLiteral("100%"),   QStringLiteral("页面宽度"),
                                   QStringLiteral("第一页"), QStringLiteral("上一页"),
                                   QStringLiteral("下一页"), QStringLiteral("最后一页")};
        // Tooltips are collected in the tool bar's child order, so the comparison checks the order
        // of the zoom and page buttons as well.
        QStringList shown;
        for (auto* b : form.toolBar()->findChildren<QToolButton*>())
            if (b->isVisible() && hints.contains(b->toolTip()))
                shown << b->toolTip();
        QCOMPARE(shown, hints);
        QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("cmbZoom"))->width(), 90);
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("edtPage"))->width(), 40);
        QStringList menu;
        for (QAction* action : form.pageMenu()->actions())
            if (!action->isSeparator())
                menu << action->text();
        QCOMPARE(menu, QStringList({"200%", "150%", "100%", "75%", "50%", "25%", "10%", "页宽(&P)",
                                    "整页(&W)", "双页(&T)", "打印...", "打印当前页"}));
        // Set before Escape, so the check after OpenPreview proves the script ran rather than the
        // form closing some other way.
        checked = true;
        QTest::keyClick(form.preview()->surface(), Qt::Key_Escape);
    });
    m_report->OpenPreview();
    QVERIFY(checked);
    // Exactly one modal dialog went through the runner: the preview form itself.
    QCOMPARE(m_runner.dialogs(), QStringList{QStringLiteral("TRMPreviewForm")});
}

void tst_Preview::printerResolution_data() {
    QTest::addColumn<QString>("reportPrinter");
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<bool>("pageWidth"); // the printer says nothing: page width instead

    // A blank printer name stands for the default printer that init sets.
    QTest::newRow("default printer at 600 dpi") << QString() << 600 << false;
    QTest::newRow("named printer at 300 dpi") << QStringLiteral("前台") << 300 << false;
    QTest::newRow("printer without a resolution") << QString() << 0 << true;
    // A printer named this way falls back to page width even though the fake reports 600 dots per
    // inch.
    QTest::newRow("virtual printer") << QStringLiteral("Virtual Printer") << 600 << true;
}

// The preview here is a bare control connected to the host, not the form. It is disconnected at
// the end, before the host goes in cleanup.
void tst_Preview::printerResolution() {
    QFETCH(QString, reportPrinter);
    QFETCH(int, dotsPerInch);
    QFETCH(bool, pageWidth);

    m_printers.dotsPerInch = dotsPerInch;
    m_report->PrinterName = reportPrinter;
    addNumberedPages(*m_report, 2);
    TRMPreview preview;
    preview.resize(1000, 700);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.connectHost(m_host.get());
    preview.setZoom({TRMZoomMode::PrinterResolution, 100});
    const double a4w = 210 / 25.4 * 96;
    // Printer resolution shows one printer dot per surface pixel: at 600 dpi on a 96-dpi surface
    // the factor is 600 / 96 = 6.25. The fallback is page width: the surface width less 20, over
    // the A4 width.
    const double expected = pageWidth ? (preview.surface()->width() - 20) / a4w
                                      : dotsPerInch / double(preview.surface()->logicalDpiX());
    QCOMPARE(preview.zoomFactor(), expected);
    preview.connectHost(nullptr);
}

void tst_Preview::scrollBars() {
    addNumberedPages(*m_report, 3);
    makeForm();
    TRMPreview* preview = m_form->preview();
    // The control starts with both bars. At 200 % the three pages are taller and wider than the
    // window, so both bars are shown.
    QCOMPARE(preview->scrollBars(), TRMScrollStyle::ssBoth);
    preview->setZoom({TRMZoomMode::Percent, 200});
    QVERIFY(preview->verticalBar()->isVisible());
    QVERIFY(preview->horizontalBar()->isVisible());

    const struct {
        TRMScrollStyle style;
        bool vertical, horizontal;
    } cases[] = {{TRMScrollStyle::ssNone, false, false},
                 {TRMScrollStyle::ssVertical, true, false},
                 {TRMScrollStyle::ssHorizontal, false, true},
                 {TRMScrollStyle::ssBoth, true, true}};
    for (const auto& c : cases) {
        // Each style is applied in turn and decides which bars are visible, whatever the content's
        // size.
        preview->setScrollBars(c.style);
        QCOMPARE(preview->verticalBar()->isVisible(), c.vertical);
        QCOMPARE(preview->horizontalBar()->isVisible(), c.horizontal);
    }
    // Without bars the pages still move: a page down goes on to the next page.
    preview->setScrollBars(TRMScrollStyle::ssNone);
    preview->setZoom({TRMZoomMode::OnePage, 100});
    QTest::keyClick(preview->surface(), Qt::Key_PageDown);
    QCOMPARE(preview->currentPage(), 2);
}

void tst_Preview::documentAreaChild() {
    addNumberedPages(*m_report, 2);
    QMainWindow mainWindow;
    auto* area = new QMdiArea(&mainWindow);
    mainWindow.setCentralWidget(area);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    // Modal is asked for, but a document child is never modal: it opens in the area.
    m_report->ModalPreview = true;
    m_report->MDIPreview = true;
    m_report->OpenPreview();
    // No modal dialog ran: the form opened as a subwindow of the main window's document area.
    QVERIFY(m_runner.dialogs().isEmpty());
    QCOMPARE(area->subWindowList().size(), 1);
    QPointer<QMdiSubWindow> child = area->subWindowList().first();
    auto* form = qobject_cast<TRMPreviewForm*>(child->widget());
    QVERIFY(form);
    QCOMPARE(form->preview()->pageCount(), 2);
    QVERIFY(child->isMaximized());

    // Opening again replaces the child; the report going closes it.
    m_report->OpenPreview();
    // The replaced child goes later, through the event loop, hence QTRY. The child of the
    // destroyed report goes at once, as the plain QVERIFY after the resets shows.
    QTRY_VERIFY(!child);
    QCOMPARE(area->subWindowList().size(), 1);
    child = area->subWindowList().first();
    m_host.reset();
    m_report.reset();
    QVERIFY(!child);
    QVERIFY(area->subWindowList().isEmpty());

    // Without a document area the window is one of its own, modeless.
    mainWindow.setCentralWidget(new QWidget);
    // setCentralWidget has deleted the document area, so this report's document-child request
    // finds none.
    m_report = std::make_unique<TRMReport>();
    m_report->MDIPreview = true;
    addNumberedPages(*m_report, 1);
    m_report->OpenPreview();
    QVERIFY(m_runner.dialogs().isEmpty());
    bool ownWindow = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* own = qobject_cast<TRMPreviewForm*>(top); own && own->isVisible())
            ownWindow = true;
    QVERIFY(ownWindow);
}

void tst_Preview::otherWaysToOpen() {
    addNumberedPages(*m_report, 3);
    // Modeless: the window stays open after OpenPreview returns and closes with the report.
    m_report->ModalPreview = false;
    m_report->OpenPreview();
    QVERIFY(m_runner.dialogs().isEmpty());
    // The modeless window is found among the top-level widgets. The QPointer clears itself when
    // the window is deleted, which the end of the test relies on.
    QPointer<TRMPreviewForm> window;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TRMPreviewForm*>(top); form && form->isVisible())
            window = form;
    QVERIFY(window);
    QCOMPARE(window->preview()->pageCount(), 3);

    // An embedded control shows the pages instead; no window opens. It lets go of the pages
    // when the report goes.
    TRMPreview control;
    // Setting Preview makes OpenPreview fill this control, which starts on page 1.
    m_report->Preview = &control;
    m_report->OpenPreview();
    QCOMPARE(control.pageCount(), 3);
    QCOMPARE(control.currentPage(), 1);
    QVERIFY(m_runner.dialogs().isEmpty());
    m_host.reset();
    m_report.reset();
    // Both let go when the report goes: the window is deleted, and the control is left with no
    // pages.
    QVERIFY(!window);
    QCOMPARE(control.pageCount(), 0);
}

// --- navigation --------------------------------------------------------------------------------

void tst_Preview::pageEdit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    QTest::newRow("page 3") << QStringLiteral("3") << 3;
    // Numbers out of range are clamped to the first or last of the five pages. Text that is not a
    // number puts back the current page, 2.
    QTest::newRow("page 0 shows 1") << QStringLiteral("0") << 1;
    QTest::newRow("page 999 shows 5") << QStringLiteral("999") << 5;
    QTest::newRow("not a number restores") << QStringLiteral("x2") << 2;
}

void tst_Preview::pageEdit() {
    QFETCH(QString, typed);
    QFETCH(int, page);
    addNumberedPages(*m_report, 5);
    makeForm();
    int raised = 0;
    // Counts pageChanged, so a move that ends where it began can be seen to raise nothing.
    connect(m_form->preview(), &TRMPreview::pageChanged, this, [&] { ++raised; });
    click(button(*m_form, "btnNext"));
    QCOMPARE(m_form->preview()->currentPage(), 2);
    auto* edit = m_form->findChild<QLineEdit*>(QStringLiteral("edtPage"));
    typeInto(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_form->preview()->currentPage(), page);
    QCOMPARE(edit->text(), QString::number(page));
    QCOMPARE(m_form->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
             QStringLiteral("页 %1/5").arg(page));
    // btnNext raises the signal once, going from page 1 to 2. The edit raises it a second time
    // unless the page stays at 2, as it does for "x2".
    QCOMPARE(raised, page == 2 ? 1 : 2);
    // The page shown is the one under the line 11 pixels below the top.
    const TRMPreview& preview = *m_form->preview();
    QCOMPARE(preview.layout().pageAtLine(preview.verticalBar()->value() + 11) + 1, page);
}

void tst_Preview::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QPoint>("scrolled"); // expected change of the scroll position
    QTest::addColumn<int>("page");        // expected page, 0: the one scrolled to
    QTest::addColumn<QString>("dialog");  // the dialog that opens

    const int ctrl = Qt::ControlModifier;
    // keys() replaces this sentinel with the preview's large step, which depends on the visible
    // height and so is known only at run time.
    const int large = -1; // the visible height
    // Arrow keys scroll 20 pixels. At 200 % that stays within page 2, except for Up, which keys()
    // sets up to cross into page 1.
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 2 << QPoint(0, 20) << 2 << QString();
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << 2 << QPoint(0, -20) << 1 << QString();
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << 2 << QPoint(20, 0) << 2 << QString();
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << 2 << QPoint(-20, 0) << 2 << QString();
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0 << 2 << QPoint(0, large) << 2
                              << QString();
    QTest::newRow("Ctrl+PageDown")
        << int(Qt::Key_PageDown) << ctrl << 2 << QPoint() << 3 << QString();
    QTest::newRow("Ctrl+PageUp") << int(Qt::Key_PageUp) << ctrl << 3 << QPoint() << 2 << QString();
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << 4 << QPoint() << 1 << QString();
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl << 2 << QPoint() << 5 << QString();
    // Ctrl+O, Ctrl+S, Ctrl+F and Ctrl+P each open one dialog, recorded by the runner under the
    // name given in the row.
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << 2 << QPoint() << 2
                            << QStringLiteral("OpenDialog");
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << 2 << QPoint() << 2
                            << QStringLiteral("SaveDialog");
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << ctrl << 2 << QPoint() << 2
                            << QStringLiteral("TRMFindDialog");
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << 2 << QPoint() << 2
                            << QStringLiteral("TRMPrintForm");
    // With no designer, Ctrl+E opens nothing and leaves the page where it is.
    QTest::newRow("Ctrl+E without a designer")
        << int(Qt::Key_E) << ctrl << 2 << QPoint() << 2 << QString();
}

void tst_Preview::keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, startPage);
    QFETCH(QPoint, scrolled);
    QFETCH(int, page);
    QFETCH(QString, dialog);

    addNumberedPages(*m_report, 5);
    // With the print dialog on, Ctrl+P opens the print form instead of printing straight away.
    m_report->ShowPrintDialog = true;
    makeForm();
    TRMPreview& preview = *m_form->preview();
    preview.setZoom({TRMZoomMode::Percent, 200});
    preview.showPage(startPage);
    // The horizontal bar starts at 100, so Left has room to scroll back 20.
    preview.horizontalBar()->setValue(100);
    if (key == Qt::Key_Up)
        preview.verticalBar()->setValue(preview.layout().pageRect(1).top() - 5);
    const QPoint before(preview.horizontalBar()->value(), preview.verticalBar()->value());
    QTest::keyClick(preview.surface(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QPoint after(preview.horizontalBar()->value(), preview.verticalBar()->value());
    if (scrolled.y() == -1)
        scrolled.setY(preview.largeStep());
    // Rows that expect no scroll check only the page and the dialog, since Ctrl page moves scroll
    // by whatever the layout decides.
    if (!scrolled.isNull())
        QCOMPARE(after - before, scrolled);
    QCOMPARE(preview.currentPage(), page);
    QCOMPARE(m_runner.dialogs(), dialog.isEmpty() ? QStringList() : QStringList{dialog});
}

void tst_Preview::mouse() {
    addNumberedPages(*m_report, 3);
    makeForm();
    TRMPreview& preview = *m_form->preview();
    QWidget* surface = preview.surface();
    preview.setZoom({TRMZoomMode::Percent, 200});

    // Dragging pans the pages.
    const QPoint before(preview.horizontalBar()->value(), preview.verticalBar()->value());
    // The mouse moves up and left by (40, 100) and both bars move down and right by the same
    // amount: the pages follow the mouse.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(surface, QPoint(260, 200));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(260, 200));
    QCOMPARE(QPoint(preview.horizontalBar()->value(), preview.verticalBar()->value()) - before,
             QPoint(40, 100));

    // The wheel scrolls vertically.
    const int top = preview.verticalBar()->value();
    // One notch down, a delta of -120, scrolls three small steps.
    QWheelEvent wheel(QPointF(100, 100), surface->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &wheel);
    QCOMPARE(preview.verticalBar()->value(), top + 3 * TRMPreview::kSmallStep);

    // A view the report handles clicks on raises the event instead of panning.
    QStringList clicked;
    // Memo1.value(0) is the first line of the clicked view's text, or empty if it has none.
    m_report->OnObjectClick = [&](TRMView* view) { clicked << view->Memo1.value(0); };
    Qt::CursorShape offered = Qt::ArrowCursor;
    m_report->OnMouseOverObject = [&](TRMView*, Qt::CursorShape& cursor) {
        offered = cursor;
        cursor = Qt::PointingHandCursor;
    };
    preview.showPage(1);
    preview.horizontalBar()->setValue(0);
    const QRect page = preview.layout().pageRect(0);
    // The page point (150, 115), scaled by the 200 % factor and mapped to the surface, lies on the
    // page's memo.
    const QPoint memo = preview.contentToSurface(page.topLeft() + QPoint(2 * 150, 2 * 115));
    QTest::mouseMove(surface, memo);
    // The handler receives the cursor the preview offers, an arrow, and the surface takes the
    // cursor the handler hands back.
    QCOMPARE(offered, Qt::ArrowCursor);
    QCOMPARE(surface->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(surface, Qt::LeftButton, {}, memo);
    QCOMPARE(clicked, QStringList{QStringLiteral("Page 1 第1页")});
    // Cleared so that the magnifier clicks below are not taken as object clicks.
    m_report->OnObjectClick = nullptr;

    // The magnifier: whole page, then 100 % around the clicked point, then whole page again.
    click(button(*m_form, "btnMagnifier"));
    QVERIFY(preview.magnifier());
    // The magnifier state is kept with the last zoom, so the next preview starts with it.
    QVERIFY(TRMLastPreviewZoom::instance().magnifier);
    preview.setZoom({TRMZoomMode::OnePage, 100});
    const QRect whole = preview.layout().pageRect(0);
    const QPoint point = preview.contentToSurface(whole.center());
    QTest::mouseClick(surface, Qt::LeftButton, {}, point);
    // The click zooms to 100 % while keeping the clicked page point under the mouse, within four
    // pixels to allow for rounding.
    QVERIFY((preview.zoom() == TRMZoom{TRMZoomMode::Percent, 100}));
    // The clicked point of the page is still under the mouse.
    const QPoint centre = preview.layout().pageRect(0).center();
    QVERIFY((preview.contentToSurface(centre) - point).manhattanLength() <= 4);
    // A second click at the same point returns to whole page.
    QTest::mouseClick(surface, Qt::LeftButton, {}, point);
    QCOMPARE(preview.zoom().mode, TRMZoomMode::OnePage);
}

// --- find --------------------------------------------------------------------------------------

void tst_Preview::runFind(const QString& text, bool caseSensitive, bool wholeWords,
                          bool fromFirstPage) {
    m_runner.queueDialog([=](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edtText"));
        // The edit opens either empty or with its earlier text selected, so typing replaces that
        // text.
        QVERIFY(edit->hasSelectedText() || edit->text().isEmpty());
        typeText(edit, text);
        // A click toggles a check box, so it is clicked only when its state differs from the one
        // wanted.
        auto set = [](QCheckBox* box, bool on) {
            if (box->isChecked() != on)
                click(box);
        };
        set(dialog.findChild<QCheckBox*>(QStringLiteral("chkCase")), caseSensitive);
        set(dialog.findChild<QCheckBox*>(QStringLiteral("chkWholeWords")), wholeWords);
        // The radio button chooses where the search starts: the first page or the current one.
        click(dialog.findChild<QRadioButton*>(fromFirstPage ? QStringLiteral("rbFirstPage")
                                                            : QStringLiteral("rbCurrentPage")));
        click(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")));
    });
    QTest::keyClick(m_form->preview()->surface(), Qt::Key_F, Qt::ControlModifier);
}

void tst_Preview::find_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("found");

    QTest::newRow("any case finds upper") << "TOTAL DUE"
                                          << "total" << false << false << true;
    QTest::newRow("case-sensitive misses upper") << "TOTAL DUE"
                                                 << "total" << true << false << false;
    QTest::newRow("case-sensitive finds same") << "total due"
                                               << "total" << true << false << true;
    // The line is split into two memos at the same place, and the search is the same text with the
    // break removed, so neither memo alone holds it.
    QTest::newRow("two lines never join") << "TOT\nAL"
                                          << "tot\nal" << false << false << false;
    QTest::newRow("whole: letter after") << "TOTALS"
                                         << "total" << false << true << false;
    // Under whole words, a following letter or digit counts as part of the word. A blank, a
    // hyphen, a Chinese character or the end of the line counts as a boundary.
    QTest::newRow("whole: digit after") << "TOTAL1"
                                        << "total" << false << true << false;
    QTest::newRow("whole: blank after") << "TOTAL DUE"
                                        << "total" << false << true << true;
    QTest::newRow("whole: hyphen after") << "TOTAL-DUE"
                                         << "total" << false << true << true;
    QTest::newRow("whole: Chinese after") << "TOTAL金额"
                                          << "total" << false << true << true;
    // "SUBTOTAL" is found even under whole words, so only the character after the match is tested,
    // not the one before it.
    QTest::newRow("whole: ends the line") << "SUBTOTAL"
                                          << "total" << false << true << true;
    // The first "TOTAL" is followed by S and fails, but the search goes on and finds the second.
    QTest::newRow("whole: later one counts") << "TOTALS TOTAL"
                                             << "total" << false << true << true;
    // "金额" followed by "合计" is found, in line with a following Chinese character counting as a
    // boundary.
    QTest::newRow("whole: Chinese words") << "金额合计"
                                          << "金额" << false << true << true;
}

void tst_Preview::find() {
    QFETCH(QString, line);
    QFETCH(QString, search);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(bool, found);

    addNumberedPages(*m_report, 2);
    // The line sits on a third page after two numbered pages, so a hit shows that the search moved
    // past pages 1 and 2.
    addPreparedPage(*m_report, [&](TRMPage& page) {
        for (const QString& part : line.split(u'\n'))
            preparedMemo(page, QStringLiteral("Memo1"), part, QRect(100, 400, 400, 30));
    });
    makeForm();
    // Joins the search text's lines, so for "tot\nal" the dialog receives "total".
    runFind(search.section(u'\n', 0, 0) + search.section(u'\n', 1), caseSensitive, wholeWords,
            true);
    // hitPage counts from 0 and currentPage from 1, so a hit on the third page reads 2 and 3. No
    // hit leaves -1 and page 1.
    QCOMPARE(m_form->preview()->hitPage(), found ? 2 : -1);
    QCOMPARE(m_form->preview()->currentPage(), found ? 3 : 1);
    if (found) {
        // The line found is the memo's, and it is in view.
        const QRectF hit = m_form->preview()->hitRect();
        // The hit rectangle is in page units and lies within the memo's rectangle, allowing a
        // pixel of rounding on each side.
        QVERIFY(QRectF(100, 400, 400, 30).adjusted(-1, -1, 1, 1).contains(hit));
        const TRMPreview& preview = *m_form->preview();
        const QRect page = preview.layout().pageRect(2);
        // The hit's bottom in content pixels is the page's top plus the hit's bottom scaled by the
        // zoom. It must fall inside the span the vertical bar shows.
        const int bottom = page.top() + int(hit.bottom() * preview.zoomFactor());
        QVERIFY(bottom <= preview.verticalBar()->value() + preview.surface()->height());
        QVERIFY(bottom >= preview.verticalBar()->value());
    }
}

void tst_Preview::findAgain() {
    addPreparedPage(*m_report, [](TRMPage& page) {
        preparedMemo(page, QStringLiteral("A"), QStringLiteral("ab one"), QRect(100, 100, 300, 30));
        preparedMemo(page, QStringLiteral("B"), QStringLiteral("ab two"), QRect(100, 300, 300, 30));
    });
    addPreparedPage(*m_report, [](TRMPage& page) {
        preparedMemo(page, QStringLiteral("C"), QStringLiteral("ab three"),
                     QRect(100, 200, 300, 30));
    });
    addPreparedPage(*m_report, [](TRMPage& page) {
        preparedMemo(page, QStringLiteral("D"), QStringLiteral("none"), QRect(100, 200, 300, 30));
    });
    makeForm();
    TRMPreview& preview = *m_form->preview();
    // Formats a hit as "page@hundreds": the page counted from 0, then the hit's top divided by
    // 100. Memos at tops 100, 300 and 200 therefore read as 1, 3 and 2.
    auto hit = [&] {
        return QStringLiteral("%1@%2")
            .arg(preview.hitPage())
            .arg(int(preview.hitRect().top()) / 100);
    };
    auto f3 = [&] { QTest::keyClick(preview.surface(), Qt::Key_F3); };

    f3(); // no search text yet: nothing
    QCOMPARE(preview.hitPage(), -1);
    runFind(QStringLiteral("AB"), false, false, true);
    QCOMPARE(hit(), QStringLiteral("0@1"));
    QCOMPARE(preview.searchOptions().text, QStringLiteral("AB"));
    f3(); // the next one on the same page first
    QCOMPARE(hit(), QStringLiteral("0@3"));
    f3();
    QCOMPARE(hit(), QStringLiteral("1@2"));
    QCOMPARE(preview.currentPage(), 2);
    f3(); // after the last one: nothing, and the page stays
    QCOMPARE(preview.hitPage(), -1);
    QCOMPARE(preview.currentPage(), 2);
    f3(); // then again from the start of the current page
    QCOMPARE(hit(), QStringLiteral("1@2"));

    // Moving to another page starts there; "当前页" in the dialog does the same.
    preview.showPage(1);
    f3();
    QCOMPARE(hit(), QStringLiteral("0@1"));
    // Page 3 holds only "none", so a search starting from the current page finds nothing there.
    preview.showPage(3);
    runFind(QStringLiteral("ab"), false, false, false);
    QCOMPARE(preview.hitPage(), -1);
}

// --- files ---------------------------------------------------------------------------------------

void tst_Preview::openReports() {
    // Writes a separate prepared report whose pages each hold one memo reading the word and the
    // page number, for example "一1". qFatal ends the whole run if the file cannot be saved.
    const auto writeReport = [this](const QString& name, int pages, const QString& word) {
        TRMReport other;
        for (int n = 1; n <= pages; ++n)
            addPreparedPage(other, [&](TRMPage& page) {
                preparedMemo(page, QStringLiteral("Memo1"), word + QString::number(n),
                             QRect(10, 10, 200, 30));
            });
        const QString path = m_dir.filePath(name);
        if (!other.SavePreparedReportToFile(path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    };
    const QString one = writeReport(QStringLiteral("one.rmp"), 2, QStringLiteral("一"));
    const QString two = writeReport(QStringLiteral("two.rmp"), 3, QStringLiteral("二"));
    // A file with the right extension whose content is not a prepared report.
    QFile junk(m_dir.filePath(QStringLiteral("junk.rmp")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // Version and sub-version bytes of a current file, then no signature.
    junk.write(QByteArray("\x2b\x0a") + QByteArray("Other Program Report File\x1a", 26));
    junk.close();

    addNumberedPages(*m_report, 4);
    makeForm();
    // Reads the first line of the first view on each prepared page, which is enough to tell the
    // source file and page apart.
    const auto firstTexts = [this] {
        QStringList texts;
        for (int i = 0; i < m_report->EMFPages()->Count(); ++i)
            texts << TRMPreparedReport::unpackPage(*m_report->EMFPages(), i)
                         ->views()
                         .first()
                         ->Memo1.value(0);
        return texts;
    };
    // Queues the file-dialog script before clicking Open, so the dialog is answered as soon as it
    // shows.
    auto open = [this](const QString& names) {
        m_runner.queueDialog(
            [this, names](QDialog& dialog) { chooseFiles(dialog, m_dir.path(), names); });
        click(button(*m_form, "btnOpen"));
    };

    // Not a prepared report: the message, nothing loaded.
    open(QStringLiteral("junk.rmp"));
    QCOMPARE(m_runner.messages().size(), 1);
    QCOMPARE(m_runner.messages()[0].text, QStringLiteral("不是VidavuDidoroz报表文件!"));
    QCOMPARE(m_report->EMFPages()->Count(), 4);

    // One file replaces the pages.
    m_form->preview()->showPage(3);
    // Page 3 is shown first, so the check below proves that loading returns to page 1.
    open(QStringLiteral("one.rmp"));
    QCOMPARE(firstTexts(), QStringList({"一1", "一2"}));
    QCOMPARE(m_form->preview()->currentPage(), 1);
    // The window title follows the opened file's name.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("预览 - one.rmp"));

    // Several: the first replaces, the rest append.
    open(QStringLiteral("\"two.rmp\" \"one.rmp\""));
    QCOMPARE(firstTexts(), QStringList({"二1", "二2", "二3", "一1", "一2"}));
    // With several files, the title names the first one.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("预览 - two.rmp"));
    QCOMPARE(m_form->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
             QStringLiteral("页 1/5"));
}

void tst_Preview::saveAndExport() {
    // Both filters exist only during this test. Built in this order, they appear second and third
    // in the save dialog, after the prepared-report entry.
    RecordingFilter recording;
    WorkbookFilter workbook;
    addNumberedPages(*m_report, 3);
    makeForm();
    // Page 2 is current, so the export filter's CurrentPage can be checked.
    m_form->preview()->showPage(2);

    QStringList filters;
    QString preselected;
    // The script records the dialog's filters and preselected entry, then picks the second entry
    // before typing a name.
    m_runner.queueDialog([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        filters = files.nameFilters();
        preselected = files.selectedNameFilter();
        files.selectNameFilter(filters.value(1));
        chooseFiles(dialog, m_dir.path(), QStringLiteral("out.txt"));
    });
    click(button(*m_form, "btnSave"));
    // The same filter list as one string: each label followed by its pattern, all separated by
    // '|'.
    QCOMPARE(TRMPreviewFileDialogs::saveFilterText(),
             QStringLiteral("Report 文件 (*.rmp)|*.rmp|Recording (*.rec)|*.rec|"
                            "Excel 工作簿 (*.xls)|*.xls"));
    QCOMPARE(filters,
             QStringList({"Report 文件 (*.rmp)", "Recording (*.rec)", "Excel 工作簿 (*.xls)"}));
    QCOMPARE(preselected, filters.first());
    // The chosen filter's extension replaces the typed one; every page went through it.
    QFile exported(m_dir.filePath(QStringLiteral("out.rec")));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(recording.texts, QStringList({"Page 1 第1页", "Page 2 第2页", "Page 3 第3页"}));
    // The filter was given all three pages but sees the page that was current in the preview, 2.
    QCOMPARE(recording.CurrentPage, 2);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("out.txt"))));

    // The first entry writes a prepared report, which opens again.
    m_runner.queueDialog(
        [&](QDialog& dialog) { chooseFiles(dialog, m_dir.path(), QStringLiteral("saved.dat")); });
    // Ctrl+S opens the same dialog with the first entry preselected, so the typed "saved.dat" is
    // written as saved.rmp.
    QTest::keyClick(m_form->preview()->surface(), Qt::Key_S, Qt::ControlModifier);
    TRMReport reopened;
    QVERIFY(reopened.LoadPreparedReportFromFile(m_dir.filePath(QStringLiteral("saved.rmp"))));
    QCOMPARE(reopened.EMFPages()->Count(), 3);
    // Each page's stored stream matches the original byte for byte, so saving and loading lose
    // nothing.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(reopened.EMFPages()->page(i).stream(), m_report->EMFPages()->page(i).stream());
}

void tst_Preview::workbookExport() {
    // The recording filter is registered too, to show that the workbook button goes to the
    // workbook filter alone.
    RecordingFilter recording;
    WorkbookFilter workbook;
    workbook.chosen = m_dir.filePath(QStringLiteral("book.xls"));
    addNumberedPages(*m_report, 2);
    makeForm();
    click(button(*m_form, "btnSaveToXLS"));
    // The filter's own dialog chose the file; it was not asked a second time.
    QCOMPARE(workbook.dialogs, 1);
    QFile file(workbook.chosen);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("workbook"));
    QVERIFY(recording.texts.isEmpty());
}

// --- printing and page set-up ------------------------------------------------------------------

void tst_Preview::printNeedsAPrinter() {
    addNumberedPages(*m_report, 3);
    // With no printers and no default, the print button is disabled and the print keys do nothing.
    m_printers.printers.clear();
    m_printers.defaultName.clear();
    // The fake is installed again after its lists change; the same is done below when a printer is
    // added.
    setPrinterSystem(&m_printers);
    makeForm();
    QVERIFY(!button(*m_form, "btnPrint")->isEnabled());
    QVERIFY(!m_form->printEnabled());
    QTest::keyClick(m_form->preview()->surface(), Qt::Key_P, Qt::ControlModifier);
    // Ctrl+Alt+P is the key for printing the current page alone, as the second half of the test
    // shows.
    QTest::keyClick(m_form->preview()->surface(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(m_printers.jobs.empty());
    QVERIFY(m_runner.dialogs().isEmpty());
    // The form is dropped, so the next one is built against the printer list that has a printer.
    m_form.reset();

    // With a printer: the button works, and Ctrl+Alt+P prints the current page alone.
    m_printers.printers = {QStringLiteral("前台")};
    setPrinterSystem(&m_printers);
    makeForm();
    QVERIFY(button(*m_form, "btnPrint")->isEnabled());
    m_form->preview()->showPage(2);
    QTest::keyClick(m_form->preview()->surface(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    // Page 2 was current, so the single-page job holds only page 2.
    QCOMPARE(m_printers.jobs.size(), size_t(1));
    QCOMPARE(m_printers.jobs[0].pages, QList<int>{2});
    // With the print dialog off, as set in init, the button prints all three pages at once.
    click(button(*m_form, "btnPrint"));
    QCOMPARE(m_printers.jobs.size(), size_t(2));
    QCOMPARE(m_printers.jobs[1].pages, QList<int>({1, 2, 3}));
}

void tst_Preview::pageSetUp() {
    // A report prepared here: a title band with one memo.
    TRMPage* design = m_report->addPage();
    // A report-title band 40 high holding one memo at left 60. PreparePages builds the prepared
    // pages from it, so the page set-up has a design to lay out again.
    auto* band = new TRMBandView;
    band->setObjectName(QStringLiteral("ReportTitle1"));
    band->setBandType(btReportTitle);
    band->Top = 0;
    band->Height = 40;
    band->Width = 600;
    design->addView(band);
    auto* memo = new TRMMemoView;
    memo->setObjectName(QStringLiteral("Title"));
    memo->Left = 60;
    memo->Width = 300;
    memo->Height = 30;
    memo->Memo = {QStringLiteral("月报")};
    design->addView(memo);
    QVERIFY(m_report->PreparePages());
    QList<TRMPageSetting> hookCalls;
    // Collects each setting the hook is given: one entry per accepted page set-up.
    m_report->PageSettingHook = [&](const TRMPageSetting& setting) { hookCalls << setting; };
    makeForm();

    // Each call queues a script that checks the dialog's title and tabs, types the title on the
    // first tab and the left margin in centimetres on the second, then presses OK.
    auto setUp = [this](const QString& left, const QString& title) {
        m_runner.queueDialog([=](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("页面设置"));
            QStringList tabs;
            auto* tabWidget = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl"));
            for (int i = 0; i < tabWidget->count(); ++i)
                tabs << tabWidget->tabText(i);
            QCOMPARE(tabs, QStringList({"纸张类型(&S)", "页边距(&M)", "其它", "纸张来源(&P)"}));
            typeInto(dialog.findChild<QLineEdit*>(QStringLiteral("edtTitle")), title);
            tabWidget->setCurrentIndex(1);
            typeInto(dialog.findChild<QLineEdit*>(QStringLiteral("edtLeft")), left);
            click(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")));
        });
        click(button(*m_form, "btnPageSetup"));
    };

    m_form->preview()->showPage(1);
    setUp(QStringLiteral("3"), QStringLiteral("新标题"));
    QVERIFY(m_runner.messages().isEmpty());
    // 3 cm is stored as 30000 thousandths of a millimetre, in both the design page and the
    // prepared page.
    QCOMPARE(m_report->page(0)->LeftMargin, 30000);
    QCOMPARE(m_report->EMFPages()->page(0).LeftMargin, 30000); // prepared again
    // The memo keeps its place in the printable area: 3 cm is 113 pixels, 1.5 cm 57.
    QCOMPARE(memo->Left, 60 + 113 - 57);
    QCOMPARE(TRMPreparedReport::unpackPage(*m_report->EMFPages(), 0)->findView("Title")->Left,
             60 + 113 - 57);
    QCOMPARE(m_report->Title(), QStringLiteral("新标题"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("预览 - 新标题"));
    // The hook hears the setting in the units of a built design.
    QCOMPARE(hookCalls.size(), 1);
    // The hook gets the left margin as 30.0 millimetres and the paper as 2100 by 2970, which is
    // A4's 210 by 297 millimetres in tenths.
    QCOMPARE(hookCalls[0].LeftMargin, 30.0);
    QCOMPARE(hookCalls[0].TopMargin, 20.0);
    QCOMPARE(hookCalls[0].Width, 2100);
    QCOMPARE(hookCalls[0].Height, 2970);
    QCOMPARE(hookCalls[0].Title, QStringLiteral("新标题"));
    // The current page survives the page set-up.
    QCOMPARE(m_form->preview()->currentPage(), 1);

    // A margin wider than the paper: asked whether to fit; yes fits it.
    m_runner.queueAnswer(ui::IdYes);
    // The queued yes answers the question, which is the only message shown.
    setUp(QStringLiteral("30"), QStringLiteral("新标题"));
    QCOMPARE(m_runner.messages().size(), 1);
    QCOMPARE(m_runner.messages()[0].text, TRMPageSetupForm::textFitMargins());
    // The fitted margin leaves room on the paper: it is less than half the paper's width.
    QVERIFY(m_report->page(0)->LeftMargin < m_report->page(0)->PaperWidth / 2);
    QCOMPARE(hookCalls.size(), 2);
}

// A template laid out across A4 lying, 5 mm margins, four columns filling the printable
// width. The page set-up re-lays it: the paper and margins of the prepared pages are the
// chosen ones, the table moves with the left margin, and columns the new paper cannot hold
// are named in a warning before the pages are made again.
void tst_Preview::templateFollowsThePaper_data() {
    QTest::addColumn<int>("paperCode");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QSize>("paper"); // thousandths of a millimetre
    // The table's left edge in pixels on the prepared page.
    QTest::addColumn<int>("tableLeft");
    QTest::addColumn<QStringList>("offPaper");
    // Standing A4 is about 794 pixels wide, and at 5 mm margins its printable part ends near 775.
    // The third column ends at 19 + 3 × 271 = 832 and the fourth at 1104, so both are named. The
    // second column ends at 561 and stays.
    QTest::newRow("A4 standing") << -1 << int(poPortrait) << QString() << QSize(210000, 297000)
                                 << 19 << QStringList{"金额", "备注"};
    // A -1 keeps the design's paper and orientation, since the expected paper is still lying A4. A
    // 3 cm margin moves the table from 19 to 113, which is 94 pixels right. The last column then
    // ends at 1198, past 1104, while the third ends at 926.
    QTest::newRow("left margin 3 cm")
        << -1 << -1 << QStringLiteral("3") << QSize(297000, 210000) << 113 << QStringList{"备注"};
    // At 420 mm wide, the lying paper holds all four columns, and the 5 mm margin keeps the table
    // at 19.
    QTest::newRow("A3 lying") << 8 << int(poLandscape) << QString() << QSize(420000, 297000) << 19
                              << QStringList();
}

void tst_Preview::templateFollowsThePaper() {
    QFETCH(int, paperCode);
    QFETCH(int, orientation);
    QFETCH(QString, left);
    QFETCH(QSize, paper);
    QFETCH(int, tableLeft);
    QFETCH(QStringList, offPaper);
    TRMPage* design = m_report->addPage();
    design->Orientation = poLandscape;
    // Lying A4 in thousandths of a millimetre, with 5 mm side margins; 5 mm is about 18.9 pixels,
    // the 19 at which the cells start.
    design->PaperWidth = 297000;
    design->PaperHeight = 210000;
    design->LeftMargin = design->RightMargin = 5000;
    const auto addBand = [design](int kind, const QString& name, int top) {
        auto* band = new TRMBandView;
        band->setObjectName(name);
        band->setBandType(kind);
        band->Top = top;
        band->Height = 24;
        band->Width = 1085;
        design->addView(band);
        return band;
    };
    addBand(btPageHeader, QStringLiteral("PageHeader1"), 0);
    addBand(btMasterData, QStringLiteral("MasterData1"), 40)->setDataSet(QStringLiteral("3"));
    const QStringList titles = {"编码", "名称", "金额", "备注"};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 2; ++row) {
            auto* cell = new TRMMemoView;
            cell->setObjectName(QStringLiteral("Cell%1%2").arg(row).arg(c));
            // Columns are 271 wide from 19. The last is one pixel wider, so the table ends exactly
            // at 19 + 3 × 271 + 272 = 1104.
            cell->Left = 19 + 271 * c;
            cell->Top = row * 40;
            cell->Width = c == 3 ? 272 : 271; // to the printable area's right edge, 1104
            cell->Height = 24;
            cell->setFrameTyp(15);
            // The first row holds the titles. The second holds the line number in the first column
            // and repeats the titles elsewhere, so the prepared data row's first cell reads "1".
            cell->Memo = {row == 0 ? titles[c] : c == 0 ? QStringLiteral("[Line#]") : titles[c]};
            design->addView(cell);
        }
    QVERIFY(m_report->PreparePages());
    makeForm();
    // Before any change, every column fits the paper.
    QVERIFY(TRMPaperFit::columnsOffPaper(*m_report).isEmpty());

    testing::PageSetUpChoice choice;
    choice.paperCode = paperCode;
    choice.orientation = orientation;
    choice.left = left;
    m_runner.queueDialog([&choice](QDialog& dialog) { testing::answerPageSetUp(dialog, choice); });
    click(button(*m_form, "btnPageSetup"));

    const TRMEMFPages& pages = *m_report->EMFPages();
    QCOMPARE(pages.Count(), 1);
    QCOMPARE(QSize(pages.page(0).PaperWidth, pages.page(0).PaperHeight), paper);
    const std::unique_ptr<TRMPage> prepared = TRMPreparedReport::unpackPage(pages, 0);
    QList<int> lefts;
    // The title cell "编码" and the data cell "1" make up the first column in both rows, so their
    // lefts show where the table moved.
    for (const TRMView* v : prepared->views())
        if (v->Memo1 == QStringList{"编码"} || v->Memo1 == QStringList{"1"})
            lefts << v->Left;
    QCOMPARE(lefts, QList<int>({tableLeft, tableLeft}));
    QCOMPARE(TRMPaperFit::columnsOffPaper(*m_report), offPaper);
    if (offPaper.isEmpty()) {
        QVERIFY(m_runner.messages().isEmpty());
    } else {
        QCOMPARE(m_runner.messages().size(), 1);
        QCOMPARE(m_runner.messages()[0].caption, QStringLiteral("警告"));
        QCOMPARE(m_runner.messages()[0].text, TRMPaperFit::textColumnsOffPaper(offPaper));
        // The warning lists the names joined by "、".
        QVERIFY(m_runner.messages()[0].text.contains(offPaper.join(QStringLiteral("、"))));
    }
}

// --- data conversion ---------------------------------------------------------------------------

void tst_Preview::dataConversion_data() {
    QTest::addColumn<QString>("target"); // under the test folder; "-": blank
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("message");

    QTest::newRow("copied") << QStringLiteral("grid.csv") << false << QString();
    QTest::newRow("overwrites") << QStringLiteral("old.csv") << false << QString();
    // The copy fails on a file that may only be read, and the message ends with the path and the
    // system's reason.
    QTest::newRow("read-only target")
        << QStringLiteral("locked.csv") << true << TRMDataConversionForm::textCopyFailed();
    // A path made only of blanks is refused with a fixed message.
    QTest::newRow("blank path") << QStringLiteral("-") << false << QStringLiteral("目标路径非法。");
}

void tst_Preview::dataConversion() {
    QFETCH(QString, target);
    QFETCH(bool, readOnly);
    QFETCH(QString, message);

    // The side file the conversion copies. The copy must equal it byte for byte, including the
    // CRLF endings and the leading spaces.
    const QByteArray side = "名称,金额\r\n 苹果, 12.5\r\n";
    // gridSideFilePath lies in the private folder set through XDG_RUNTIME_DIR in initTestCase.
    QFile sideFile(gridSideFilePath());
    QVERIFY(sideFile.open(QIODevice::WriteOnly));
    sideFile.write(side);
    sideFile.close();
    // "-" stands for a path of three blanks.
    const QString path = target == u'-' ? QStringLiteral("   ") : m_dir.filePath(target);
    // Every target except grid.csv exists beforehand containing "old", to cover overwriting and
    // the read-only case.
    if (target != u'-' && target != QStringLiteral("grid.csv")) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // Read permission only, for owner and group, so writing the file fails.
        if (readOnly)
            QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }

    addNumberedPages(*m_report, 1);
    makeForm();
    m_runner.queueDialog([&](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("数据转换"));
        typeInto(dialog.findChild<QLineEdit*>(QStringLiteral("edtPath")), path);
        click(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")));
    });
    click(button(*m_form, "btnSuperExp"));

    // Success shows no message and leaves an exact copy of the side file.
    if (message.isEmpty()) {
        QVERIFY(m_runner.messages().isEmpty());
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), side);
        return;
    }
    QCOMPARE(m_runner.messages().size(), 1);
    // The fixed text, then (for a failed copy) the file and what the system said.
    const QString shown = m_runner.messages()[0].text;
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    if (readOnly)
        QVERIFY2(shown.endsWith(path + QStringLiteral("：文件为只读")), qPrintable(shown));
    QCOMPARE(m_runner.messages()[0].caption, QStringLiteral("转换失败"));
    // A failed copy leaves the old content untouched.
    if (readOnly) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
}

// --- without pages, and long reports -------------------------------------------------------------

void tst_Preview::noPages() {
    makeForm();
    TRMPreview& preview = *m_form->preview();
    // With no pages, the current page is 0 and the status reads 0 of 0.
    QCOMPARE(preview.currentPage(), 0);
    QCOMPARE(m_form->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
             QStringLiteral("页 0/0"));
    // The navigation, find, save and print buttons and their keys do nothing here: no page change,
    // no dialog and no print job.
    for (const char* name : {"btnNext", "btnLast", "btnFind", "btnSave", "btnPrint"})
        click(button(*m_form, name));
    QTest::keyClick(preview.surface(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(preview.surface(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(preview.currentPage(), 0);
    QVERIFY(m_runner.dialogs().isEmpty());
    QVERIFY(m_printers.jobs.empty());
}

void tst_Preview::farPagesLetGo() {
    addNumberedPages(*m_report, 300);
    makeForm();
    TRMPreview& preview = *m_form->preview();
    // At 100 %, only a few pages are in view at once.
    preview.setZoom({TRMZoomMode::Percent, 100});
    // Page by page through the first forty, then to the end: only the pages around the view
    // keep their views.
    for (int page = 1; page <= 40; ++page) {
        // repaint draws at once, so the pages in view are unpacked before the count is read.
        // Between one and six stay unpacked at every step.
        preview.surface()->repaint();
        QVERIFY(preview.unpackedPages() >= 1);
        QVERIFY2(preview.unpackedPages() <= 6, qPrintable(QString::number(page)));
        QTest::keyClick(preview.surface(), Qt::Key_PageDown, Qt::ControlModifier);
    }
    // Forty Ctrl+PageDown presses from page 1 reach page 41.
    QCOMPARE(preview.currentPage(), 41);
    QTest::keyClick(preview.surface(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(preview.currentPage(), 300);
    preview.surface()->repaint();
    QVERIFY(preview.unpackedPages() >= 1);
    QVERIFY(preview.unpackedPages() <= 6);
}

// --- pictures ----------------------------------------------------------------------------------

namespace {

// Pages that look like the receipt list: a title, a framed table and a page footer.
void addListPages(TRMReport& report, int count) {
    const QStringList heads = {QStringLiteral("单据号"), QStringLiteral("供应商名称"),
                               QStringLiteral("商品名称"), QStringLiteral("数量"),
                               QStringLiteral("金额")};
    // The column widths add up to 700, the width of the title and the footer.
    const int widths[] = {110, 200, 200, 80, 110};
    for (int n = 1; n <= count; ++n)
        addPreparedPage(report, [&](TRMPage& page) {
            TRMMemoView* title =
                preparedMemo(page, QStringLiteral("Title"), QStringLiteral("已勾兑验收单明细查询"),
                             QRect(40, 40, 700, 36));
            title->Font.Size = 16;
            title->Font.Style = 2;
            title->Alignment = 2;
            // 36 rows of 26 starting at 100 end at 1036, above the footer at 1060.
            for (int row = 0; row < 36; ++row) {
                int x = 40;
                for (int c = 0; c < 5; ++c) {
                    // Row 0 holds the heads; every other row derives its text from the row number.
                    // The supplier column reads "TOTAL 供应商" on rows 3, 6, 9 and so on, which the
                    // whole-word find in screenshots hits. Row 1's amount is 131 + 0.5, shown as
                    // "131.50".
                    QString text;
                    if (row == 0)
                        text = heads[c];
                    else if (c == 0)
                        text = QStringLiteral("YS%1%2")
                                   .arg(n, 3, 10, QChar(u'0'))
                                   .arg(row, 3, 10, QChar(u'0'));
                    else if (c == 1)
                        text = row % 3 ? QStringLiteral("华东食品有限公司")
                                       : QStringLiteral("TOTAL 供应商");
                    else if (c == 2)
                        text = QStringLiteral("商品 %1").arg(row * 7 % 23);
                    else if (c == 3)
                        text = QString::number(row * 3 % 17 + 1);
                    else
                        text = QString::number((row * 131 % 997) + 0.5, 'f', 2);
                    TRMMemoView* cell = preparedMemo(page, QStringLiteral("Cell"), text,
                                                     QRect(x, 100 + row * 26, widths[c], 26));
                    cell->Font.Size = 10;
                    cell->setFrameTyp(0xF);
                    cell->Alignment = c >= 3 ? 1 : 0;
                    x += widths[c];
                }
            }
            // The footer counts pages from 1, for example "第 1 页 共 6 页".
            TRMMemoView* footer = preparedMemo(
                page, QStringLiteral("Footer"),
                QStringLiteral("第 %1 页 共 %2 页").arg(n).arg(count), QRect(40, 1060, 700, 24));
            footer->Font.Size = 9;
            footer->Alignment = 2;
        });
}

} // namespace

// Pictures of the window at whole page, page width and 100 %, of a find hit, of the page
// set-up and of the print dialog opened from the window. The folder is
// $KESTRANE_SCREENSHOT_DIR, else <build>/screenshots/report.
void tst_Preview::screenshots() {
    QString folder = qEnvironmentVariable("KESTRANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = qEnvironmentVariable("KESTRANE_BUILD_DIR", QDir::tempPath()) +
                 QStringLiteral("/screenshots/report");
    QVERIFY(QDir().mkpath(folder));
    // Each picture is checked before it is saved. Sampling every third pixel, more than three
    // distinct colours must appear, so a blank or single-colour grab fails the test.
    const auto save = [&folder](QWidget& widget, const QString& name) {
        QCoreApplication::processEvents();
        const QImage image = widget.grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        QVERIFY(colours.size() > 3);
        QVERIFY(image.save(QDir(folder).filePath(name)));
    };

    addListPages(*m_report, 6);
    m_report->ReportInfo = QStringList{QStringLiteral("已勾兑验收单明细查询-明细")};
    m_report->ShowPrintDialog = true;
    // Built directly instead of through makeForm, so the window can be unmaximised and sized to
    // 1024 by 740 before it shows. This gives pictures of a fixed size.
    m_form = std::make_unique<TRMPreviewForm>(*m_host);
    m_form->setWindowState(Qt::WindowNoState);
    m_form->resize(1024, 740);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    TRMPreview& preview = *m_form->preview();
    const std::pair<TRMZoom, const char*> zooms[] = {
        {{TRMZoomMode::OnePage, 100}, "preview-whole-page.png"},
        {{TRMZoomMode::PageWidth, 100}, "preview-page-width.png"},
        {{TRMZoomMode::Percent, 100}, "preview-100.png"},
    };
    for (const auto& [zoom, name] : zooms) {
        preview.setZoom(zoom);
        save(*m_form, QString::fromLatin1(name));
    }

    // The hit is inverted: the picture of the line differs from the same line without it.
    preview.setZoom({TRMZoomMode::Percent, 100});
    preview.showPage(3);
    const QImage before = preview.surface()->grab().toImage();
    // Page 3 is shown and the whole-word search starts there, so the hit is on that page, index 2.
    runFind(QStringLiteral("total"), false, true, false);
    QCOMPARE(preview.hitPage(), 2);
    save(*m_form, QStringLiteral("preview-find.png"));
    const QImage after = preview.surface()->grab().toImage();
    const QRect page = preview.layout().pageRect(2);
    // The hit's centre in page units, scaled to content pixels, offset by the page's corner, then
    // mapped to the surface.
    const QPoint inLine = preview.contentToSurface(
        page.topLeft() + (preview.hitRect().center() * preview.zoomFactor()).toPoint());
    // The pixel 30 to the left of the centre lies within the line. XOR with 0x00FFFFFF flips the
    // red, green and blue bits and keeps alpha, so the pixel after the find must be the exact
    // inverse of the pixel before it.
    QCOMPARE(after.pixel(inLine.x() - 30, inLine.y()) ^ 0x00FFFFFF,
             before.pixel(inLine.x() - 30, inLine.y()));

    m_runner.queueDialog([&](QDialog& dialog) {
        // The dialog is sized to its contents before it is grabbed.
        dialog.adjustSize();
        save(dialog, QStringLiteral("page-setup.png"));
    });
    click(button(*m_form, "btnPageSetup"));
    m_runner.queueDialog(
        [&](QDialog& dialog) { save(dialog, QStringLiteral("preview-print-dialog.png")); });
    click(button(*m_form, "btnPrint"));
    // The runner recorded the three dialogs in the order they opened.
    QCOMPARE(m_runner.dialogs(),
             QStringList({"TRMFindDialog", "TRMPageSetupForm", "TRMPrintForm"}));
}

QTEST_MAIN(tst_Preview)
#include "tst_Preview.moc"
