// Printing prepared pages: the printer list and its selection, the pages, copies and order a
// job receives, the print dialog, and the cases in which nothing is printed.
#include "FakePrinters.h"
#include "PreparedPages.h"
#include "conditions/DialogDriver.h"

#include "data/MemTable.h"
#include "report/TRMReport.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/print/TRMPrintForm.h"
#include "report/print/TRMPrinterList.h"
#include "report/print/TRMReportPrinter.h"
#include "report/progress/TRMProgress.h"
#include "report/progress/TRMProgressForm.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;
using kestrane::testing::child;

using Pages = QList<int>;

namespace {
// Ticks or clears a check box the way the keyboard does.
void toggle(QCheckBox* box) {
    // The box takes focus before the key press, as it would for someone using the keyboard; a
    // space press then flips its check state.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}
} // namespace

// A design page of ten rows of 96 pixels each (no margins, ten inches high) over `rows`
// records of a table on the report's form: the preparation makes a page per ten rows, each
// row's memo reading "行 n".
void addRowsDesign(TRMReport& report, int rows) {
    // The report must sit on a form. The table and its adapter are made children of that form, and
    // the band reaches the adapter only by its object name "RowsAdapter".
    QObject* form = report.parent();
    auto* table = new MemTable(form);
    table->setObjectName(QStringLiteral("cdsRows"));
    // A single integer field, f_No, holds each record's number. The memo's "[f_No]" reads from it.
    table->setFieldDefs({{QStringLiteral("f_No"), QString(), FieldType::Integer}});
    table->createDataSet();
    // Records are numbered 1 to rows. With rows at 0 the table stays empty, and with PrintIfEmpty
    // off the preparation then makes no page.
    for (int i = 1; i <= rows; ++i)
        table->appendRecord({i});
    auto* adapter = new TRMDBDataSet(form);
    adapter->setObjectName(QStringLiteral("RowsAdapter"));
    adapter->setDataSet(table);
    TRMPage* page = report.addPage();
    // Paper sizes are in thousandths of a millimetre, so 254000 is 254 mm, or ten inches. With all
    // margins at 0, the whole ten inches are free for rows.
    page->PaperWidth = page->PaperHeight = 254000;
    page->LeftMargin = page->TopMargin = page->RightMargin = page->BottomMargin = 0;
    auto* band = new TRMBandView;
    band->setObjectName(QStringLiteral("MasterData1"));
    band->setBandType(btMasterData);
    // At 96 pixels a row and 960 pixels of page, ten rows fill one page. For example, 30 records
    // make pages 1 to 3, whose first rows are 1, 11 and 21.
    band->Height = 96;
    band->Width = 960;
    band->setDataSet(QStringLiteral("RowsAdapter"));
    page->addView(band);
    auto* memo = new TRMMemoView;
    memo->setObjectName(QStringLiteral("Row"));
    // The memo is as tall as the band, 96 pixels, so each printed row carries exactly one memo
    // line "行 n".
    memo->Width = 300;
    memo->Height = 96;
    memo->Memo = {QStringLiteral("行 [f_No]")};
    page->addView(memo);
}

// A report on a form, designed with addRowsDesign.
struct RowsReport {
    // The form is declared before the report pointer, so it exists when the report is made its
    // child. The form's destructor then deletes the report, so nothing deletes it by hand.
    QWidget form;
    TRMReport* report;
    explicit RowsReport(int rows) : report(new TRMReport(&form)) { addRowsDesign(*report, rows); }
};

// Each slot runs between init and cleanup. Printers go to a fake printer system, and dialogs and
// message boxes go to a scripted runner that records them instead of blocking.
class TestPrinting : public QObject {
    Q_OBJECT

    testing::FakePrinterSystem printers;
    // installed holds the fake system in place for as long as it lives. It is dropped in cleanup,
    // after modal, in the reverse order of init.
    std::unique_ptr<ScopedPrinterSystem> installed;
    ui::ScriptedModalRunner runner;
    // While modal lives, every dialog and message box goes to runner. runner either plays a queued
    // script or only records the call.
    std::unique_ptr<ui::ScopedModalRunner> modal;

private Q_SLOTS:
    void init() {
        // Resetting clears the previous test's jobs, failAtPage, unavailable set and factory
        // before anything reads the fake again.
        printers = {};
        printers.printers = {QStringLiteral("HP LaserJet"), QStringLiteral("PDF")};
        printers.defaultName = QStringLiteral("PDF");
        installed = std::make_unique<ScopedPrinterSystem>(printers);
        runner.clear();
        modal = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    void cleanup() {
        modal.reset();
        installed.reset();
    }

    void printerList() {
        const TRMPrinterList& list = TRMPrinterList::instance();
        // The list holds the two fixed entries, default and virtual, ahead of the two installed
        // printers. That makes four entries for two printers.
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.displayName(0), QStringLiteral("默认打印机"));
        QCOMPARE(list.displayName(1), QStringLiteral("虚拟打印机"));
        QCOMPARE(list.displayName(2), QStringLiteral("HP LaserJet"));
        QCOMPARE(list.displayName(3), QStringLiteral("PDF"));
        // Entry 0 resolves to the system default, PDF. The virtual printer, entry 1, has no device
        // name at all.
        QCOMPARE(list.deviceName(0), QStringLiteral("PDF"));
        QCOMPARE(list.deviceName(1), QString());
        QCOMPARE(list.deviceName(2), QStringLiteral("HP LaserJet"));
    }

    // A system that names no default printer (or one that is not installed) prints entry 0 on
    // its first printer.
    void defaultWithoutSystemDefault() {
        printers.defaultName = QStringLiteral("Gone");
        // The singleton is refreshed so that it reads the changed default name. "Gone" matches no
        // installed printer, so entry 0 falls back to the first printer in the list.
        TRMPrinterList::instance().refresh();
        QCOMPARE(TRMPrinterList::instance().deviceName(0), QStringLiteral("HP LaserJet"));
    }

    void selectPrinter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("stored");
        // The stored name for entry 0 is "Default Printer", not its displayed Chinese name.
        QTest::newRow("default") << "Default Printer" << 0 << "Default Printer";
        // An empty name, an unknown name and a name that differs only in case all resolve to entry
        // 0. For example, "pdf" does not match "PDF".
        QTest::newRow("empty") << "" << 0 << "Default Printer";
        QTest::newRow("virtual") << "Virtual Printer" << 1 << "Virtual Printer";
        QTest::newRow("installed") << "HP LaserJet" << 2 << "HP LaserJet";
        QTest::newRow("unknown") << "Canon 3000" << 0 << "Default Printer";
        QTest::newRow("case matters") << "pdf" << 0 << "Default Printer";
    }
    void selectPrinter() {
        QFETCH(QString, name);
        QFETCH(int, entry);
        QFETCH(QString, stored);
        QCOMPARE(TRMPrinterList::instance().indexOf(name), entry);
        TRMReport report;
        report.PrinterName = QStringLiteral("PDF");
        // An unmatched name is not an error. SelectPrinter still succeeds, stores "Default
        // Printer" over the previous "PDF", and shows no message.
        QVERIFY(report.SelectPrinter(name));
        QCOMPARE(report.PrinterName, stored);
        QVERIFY(runner.messages().isEmpty());
    }

    // A listed printer that has gone away since: the error, and the previous printer stays.
    void selectUnavailablePrinter() {
        TRMReport report;
        report.PrinterName = QStringLiteral("PDF");
        // The printer stays in the list but cannot be used. SelectPrinter must then fail before it
        // overwrites PrinterName.
        printers.unavailable.insert(QStringLiteral("HP LaserJet"));
        QVERIFY(!report.SelectPrinter(QStringLiteral("HP LaserJet")));
        QCOMPARE(report.PrinterName, QStringLiteral("PDF"));
        QCOMPARE(runner.messages().size(), 1);
        QCOMPARE(runner.messages()[0].text, QStringLiteral("所选打印机错误"));
        QCOMPARE(runner.messages()[0].caption, QStringLiteral("错误"));
    }

    // Pages 1, 3 and 5 to 7 of a ten-page report, copies and collate as the user chose.
    void printPagesOrder_data() {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<int>("oddEven");
        QTest::addColumn<Pages>("printed");
        // Ranges expand in order: "1,3,5-7" gives 1, 3, 5, 6, 7.
        QTest::newRow("one copy") << "1,3,5-7" << 1 << false << int(oeAll) << Pages{1, 3, 5, 6, 7};
        // With collate on, the whole selection repeats once per copy.
        QTest::newRow("two copies collated")
            << "1,3,5-7" << 2 << true << int(oeAll) << Pages{1, 3, 5, 6, 7, 1, 3, 5, 6, 7};
        // With collate off, each page is repeated copies times before the next page follows.
        QTest::newRow("two copies uncollated")
            << "1,3,5-7" << 2 << false << int(oeAll) << Pages{1, 1, 3, 3, 5, 5, 6, 6, 7, 7};
        QTest::newRow("odd") << "1,3,5-7" << 1 << true << int(oeOdd) << Pages{1, 3, 5, 7};
        // The odd/even filter works on page numbers after the selection. From 1, 3, 5, 6, 7 only 6
        // is even, so two uncollated copies give 6, 6.
        QTest::newRow("even, two copies") << "1,3,5-7" << 2 << false << int(oeEven) << Pages{6, 6};
        // An empty page list means every prepared page, here 1 to 10.
        QTest::newRow("all pages")
            << "" << 1 << true << int(oeAll) << Pages{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("all even pages") << "" << 1 << true << int(oeEven) << Pages{2, 4, 6, 8, 10};
    }
    void printPagesOrder() {
        QFETCH(QString, pages);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(int, oddEven);
        QFETCH(Pages, printed);
        TRMReport report;
        testing::addNumberedPages(report, 10);
        // The odd/even choice is kept as an int in the data table and cast back to TRMOddEven
        // here.
        QVERIFY(report.PrintPages(pages, copies, collate, TRMOddEven(oddEven)));
        // Copies and repeats all go into a single job, never one job per copy.
        QCOMPARE(printers.jobs.size(), size_t(1));
        const testing::RecordedJob& job = printers.jobs.front();
        QCOMPARE(job.printer, QStringLiteral("PDF"));
        QCOMPARE(job.pages, printed);
        // Each page handed over is the page named.
        for (qsizetype i = 0; i < printed.size(); ++i)
            QVERIFY(job.firstTexts[i].startsWith(QStringLiteral("Page %1 ").arg(printed[i])));
        QVERIFY(job.ended);
        QVERIFY(!job.aborted);
    }

    void jobName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("jobName");
        // The job name comes from ReportInfo[0] when that is set, else from the file name without
        // its folder, else from "Untitled".
        QTest::newRow("title") << "月报"
                               << "/data/rep/month.rmp"
                               << "月报";
        QTest::newRow("file name") << ""
                                   << "/data/rep/month.rmp"
                                   << "month.rmp";
        QTest::newRow("untitled") << ""
                                  << ""
                                  << "Untitled";
    }
    void jobName() {
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        QFETCH(QString, jobName);
        TRMReport report;
        // Five entries are given so that index 0 exists even when the title is empty.
        report.ReportInfo = QStringList{title, {}, {}, {}, {}};
        report.FileName = fileName;
        report.PrintToForm = true;
        // Offsets are in thousandths of a millimetre. The job receives them in millimetres, so
        // 2500 becomes 2.5 and -1000 becomes -1.0.
        report.PrintOffsetLeft = 2500;
        report.PrintOffsetTop = -1000;
        testing::addNumberedPages(report, 1);
        QVERIFY(report.PrintPages(QString(), 1, true));
        QCOMPARE(printers.jobs.front().job.name, jobName);
        QVERIFY(printers.jobs.front().job.printToForm);
        QCOMPARE(printers.jobs.front().job.offsetMm, QPointF(2.5, -1.0));
    }

    void printsOnSelectedPrinter() {
        TRMReport report;
        testing::addNumberedPages(report, 2);
        // Selecting a printer changes where the job goes, and "2" hands over page 2 alone.
        QVERIFY(report.SelectPrinter(QStringLiteral("HP LaserJet")));
        QVERIFY(report.PrintPages(QStringLiteral("2"), 1, true));
        QCOMPARE(printers.jobs.front().printer, QStringLiteral("HP LaserJet"));
        QCOMPARE(printers.jobs.front().pages, Pages{2});
    }

    // No job is opened and no message shown.
    void nothingPrinted_data() {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<bool>("withPrinters");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("pages");
        // Each row must end with no job, no dialog and no message box, so these silent cases
        // differ from the failures tested below.
        QTest::newRow("no prepared pages") << 0 << true << "Default Printer"
                                           << "";
        QTest::newRow("no installed printer") << 3 << false << "Default Printer"
                                              << "";
        QTest::newRow("virtual printer") << 3 << true << "Virtual Printer"
                                         << "";
        // "7-9" names only pages beyond the three prepared ones, and "x" parses to no page at all.
        QTest::newRow("list names no page") << 3 << true << "Default Printer"
                                            << "7-9";
        QTest::newRow("list names nothing") << 3 << true << "Default Printer"
                                            << "x";
    }
    void nothingPrinted() {
        QFETCH(int, pageCount);
        QFETCH(bool, withPrinters);
        QFETCH(QString, printer);
        QFETCH(QString, pages);
        if (!withPrinters) {
            // With no installed printers, the list is rebuilt so that the default entry has no
            // printer left to resolve to.
            printers.printers.clear();
            TRMPrinterList::instance().refresh();
        }
        // Ten rows make one page, so pageCount * 10 records prepare exactly pageCount pages. Zero
        // records prepare none.
        RowsReport rows(pageCount * 10);
        TRMReport& report = *rows.report;
        report.PrinterName = printer;
        report.ShowPrintDialog = false;
        report.PrintIfEmpty = false; // no records: no page
        // PreparePages reports false when it made no page.
        QCOMPARE(report.PreparePages(), pageCount > 0);
        QCOMPARE(report.EMFPages()->Count(), pageCount);
        QVERIFY(!report.PrintPages(pages, 1, true));
        // RunPrint prepares again and prints every page, so it is only checked on the rows whose
        // list selects all pages.
        if (pages.isEmpty()) // RunPrint prints all pages
            QVERIFY(!report.RunPrint());
        QVERIFY(printers.jobs.empty());
        QVERIFY(runner.dialogs().isEmpty());
        QVERIFY(runner.messages().isEmpty());
    }

    // A printer that fails on a page: the job is dropped and the error names the printer.
    void printerFails() {
        TRMReport report;
        testing::addNumberedPages(report, 5);
        // The fake fails on page 2 after that page has been handed over. The job therefore lists
        // pages 1 and 2, is aborted, and never reaches its end.
        printers.failAtPage = 2;
        QVERIFY(!report.PrintPages(QString(), 1, true));
        QCOMPARE(printers.jobs.front().pages, (Pages{1, 2}));
        QVERIFY(printers.jobs.front().aborted);
        QVERIFY(!printers.jobs.front().ended);
        QCOMPARE(runner.messages().size(), 1);
        QCOMPARE(runner.messages()[0].caption, QStringLiteral("错误"));
        // The message joins the printer's name with the printer's own reason: "无法在打印机 <name>
        // 上打印：<reason>".
        QCOMPARE(runner.messages()[0].text, QStringLiteral("无法在打印机 PDF 上打印：卡纸"));
    }

    // A printer that went away between listing and printing.
    void printerGone() {
        TRMReport report;
        testing::addNumberedPages(report, 2);
        // PDF is the default, so entry 0 resolves to a printer that cannot be used. No job is
        // opened, and the reason is the same text that SelectPrinter shows.
        printers.unavailable.insert(QStringLiteral("PDF"));
        QVERIFY(!report.PrintPages(QString(), 1, true));
        QVERIFY(printers.jobs.empty());
        QCOMPARE(runner.messages().size(), 1);
        QCOMPARE(runner.messages()[0].text,
                 QStringLiteral("无法在打印机 PDF 上打印：所选打印机错误"));
    }

    // Stopping the run from the report's progress handler drops the job.
    void cancelWhilePrinting() {
        TRMReport report;
        testing::addNumberedPages(report, 6);
        // The handler runs before each page is handed over. Stopping at page 3 leaves pages 1 and
        // 2 in the job, which is then aborted without any message, unlike a printer failure.
        report.OnProgress = [](int page) {
            if (page == 3)
                TRMProgress::active()->requestStop();
        };
        QVERIFY(!report.PrintPages(QString(), 1, true));
        QCOMPARE(printers.jobs.front().pages, (Pages{1, 2}));
        QVERIFY(printers.jobs.front().aborted);
        QVERIFY(runner.messages().isEmpty());
    }

    // Without the print dialog every page prints once, whatever DefaultCopies says.
    void runPrintWithoutDialog() {
        // Thirty records prepare three pages, and each of them prints once.
        RowsReport rows(30);
        TRMReport& report = *rows.report;
        report.ShowPrintDialog = false;
        report.DefaultCopies = 3;
        QVERIFY(report.RunPrint());
        QVERIFY(runner.dialogs().isEmpty());
        QCOMPARE(printers.jobs.front().pages, (Pages{1, 2, 3}));
    }

    // The dialog starts from the report's defaults and hands the user's choices to printing.
    void runPrintThroughDialog() {
        // A hundred records prepare ten pages.
        RowsReport rows(100);
        TRMReport& report = *rows.report;
        report.DefaultCopies = 2;
        report.DefaultCollate = false;
        report.PrintToForm = false;
        // 5000 thousandths of a millimetre, or 5 mm, is shown in the dialog as "0.5", so the
        // offset fields hold centimetres.
        report.PrintOffsetTop = 5000;
        int settingsSaved = 0;
        // The setting handler must run exactly once, after OK.
        report.OnSaveReportSetting = [&settingsSaved] { ++settingsSaved; };

        // The queued script plays the user's part on the next modal dialog, in place of a real
        // exec.
        runner.queueDialog([](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("打印"));
            auto* printersBox = child<QComboBox>(&dialog, "cmbPrinters");
            QCOMPARE(printersBox->count(), 4);
            // PrinterName is still the default, so the combo starts on entry 0.
            QCOMPARE(printersBox->currentIndex(), 0);
            QCOMPARE(child<QLabel>(&dialog, "lblType")->text(), QStringLiteral("PDF 型号"));
            QCOMPARE(child<QLabel>(&dialog, "lblStatus")->text(), QStringLiteral("就绪"));
            QVERIFY(child<QRadioButton>(&dialog, "rdbAll")->isChecked());
            // Without a current page, as in printing outside a preview, the current-page choice
            // stays disabled.
            QVERIFY(!child<QRadioButton>(&dialog, "rdbCurPage")->isEnabled());
            QCOMPARE(child<QSpinBox>(&dialog, "edtCopies")->value(), 2);
            QVERIFY(!child<QCheckBox>(&dialog, "chkCollate")->isChecked());
            QCOMPARE(child<QLineEdit>(&dialog, "edtOffsetTop")->text(), QStringLiteral("0.5"));
            QCOMPARE(child<QLabel>(&dialog, "lblPagesHint")->text(),
                     QStringLiteral("输入页号或页范围,逗号分隔.例如: 1,3,5-12"));

            testing::chooseItem(printersBox, QStringLiteral("HP LaserJet"));
            QCOMPARE(child<QLabel>(&dialog, "lblLocation")->text(),
                     QStringLiteral("二楼 HP LaserJet"));
            // Typing page numbers chooses "页".
            testing::typeInto(child<QLineEdit>(&dialog, "edtPages"), QStringLiteral("2-5, 9"));
            QVERIFY(child<QRadioButton>(&dialog, "rdbPages")->isChecked());
            auto* copies = child<QSpinBox>(&dialog, "edtCopies");
            copies->setFocus();
            // Up raises the copies from 2 to 3.
            QTest::keyClick(copies, Qt::Key_Up);
            // The toggle turns collate on, since it started off.
            toggle(child<QCheckBox>(&dialog, "chkCollate"));
            testing::chooseItem(child<QComboBox>(&dialog, "cmbPrintPages"),
                                QStringLiteral("奇数页"));
            // Ticking this box sets PrintToForm, as the check after RunPrint shows.
            toggle(child<QCheckBox>(&dialog, "chkTaoda"));
            // "-0.25" cm comes back as -2500 thousandths of a millimetre.
            testing::typeInto(child<QLineEdit>(&dialog, "edtOffsetLeft"), QStringLiteral("-0.25"));
            testing::clickButton(&dialog, "btnOK");
        });
        QVERIFY(report.RunPrint());
        // The runner records each dialog by its class name.
        QCOMPARE(runner.dialogs(), QStringList{QStringLiteral("TRMPrintForm")});
        QCOMPARE(report.PrinterName, QStringLiteral("HP LaserJet"));
        QVERIFY(report.PrintToForm);
        QCOMPARE(report.PrintOffsetLeft, -2500);
        // The top offset was left untouched in the dialog, so it stays at 5000.
        QCOMPARE(report.PrintOffsetTop, 5000);
        QCOMPARE(settingsSaved, 1);
        const testing::RecordedJob& job = printers.jobs.front();
        QCOMPARE(job.printer, QStringLiteral("HP LaserJet"));
        // "2-5, 9" selects 2, 3, 4, 5, 9, and the odd filter leaves 3, 5, 9. Three collated copies
        // repeat that set three times.
        QCOMPARE(job.pages, (Pages{3, 5, 9, 3, 5, 9, 3, 5, 9}));
        QVERIFY(job.job.printToForm);
        QCOMPARE(job.job.offsetMm, QPointF(-2.5, 5.0));
    }

    // RunPrint prepares the design afresh and prints what it makes.
    void runPrintPreparesTheDesign() {
        RowsReport rows(30);
        TRMReport& report = *rows.report;
        report.ShowPrintDialog = false;
        // This page is thrown away. The preparation builds its own pages from the rows.
        testing::addNumberedPages(report, 1); // replaced by the preparation
        QVERIFY(report.RunPrint());
        const testing::RecordedJob& job = printers.jobs.front();
        QCOMPARE(job.pages, (Pages{1, 2, 3}));
        // Each page's first text is its first row: rows 1, 11 and 21.
        QCOMPARE(job.firstTexts, (QStringList{"行 1", "行 11", "行 21"}));
    }

    // An OnProgress handler that stops the preparation: no pages, nothing printed.
    void runPrintCancelledInPreparation() {
        RowsReport rows(30);
        TRMReport& report = *rows.report;
        report.ShowPrintDialog = false;
        QList<int> seen;
        // Stopping at page 2 keeps none of the partly prepared pages, so the count drops to 0 and
        // nothing reaches a printer.
        report.OnProgress = [&seen](int page) {
            seen.append(page);
            if (page == 2)
                TRMProgress::active()->requestStop();
        };
        QVERIFY(!report.RunPrint());
        QCOMPARE(seen, (Pages{1, 2}));
        QCOMPARE(report.EMFPages()->Count(), 0);
        QVERIFY(printers.jobs.empty());
        QVERIFY(runner.messages().isEmpty());
    }

    // Cancel prints nothing and changes nothing.
    void printDialogCancel() {
        RowsReport rows(20);
        TRMReport& report = *rows.report;
        // A printer chosen before Cancel must not reach the report.
        runner.queueDialog([](QDialog& dialog) {
            testing::chooseItem(child<QComboBox>(&dialog, "cmbPrinters"),
                                QStringLiteral("HP LaserJet"));
            testing::clickButton(&dialog, "btnCancel");
        });
        QVERIFY(!report.RunPrint());
        QCOMPARE(runner.dialogs(), QStringList{QStringLiteral("TRMPrintForm")});
        QVERIFY(printers.jobs.empty());
        // "Default Printer" is the name a new report starts with.
        QCOMPARE(report.PrinterName, QStringLiteral("Default Printer"));
    }

    // A printer chosen in the dialog that cannot be used: the error, the old printer, no job.
    void printDialogUnavailablePrinter() {
        RowsReport rows(20);
        TRMReport& report = *rows.report;
        // The dialog's OK goes through the same check as SelectPrinter, so the old name stays and
        // no job opens.
        printers.unavailable.insert(QStringLiteral("HP LaserJet"));
        runner.queueDialog([](QDialog& dialog) {
            testing::chooseItem(child<QComboBox>(&dialog, "cmbPrinters"),
                                QStringLiteral("HP LaserJet"));
            testing::clickButton(&dialog, "btnOK");
        });
        QVERIFY(!report.RunPrint());
        QVERIFY(printers.jobs.empty());
        QCOMPARE(report.PrinterName, QStringLiteral("Default Printer"));
        QCOMPARE(runner.messages().size(), 1);
        QCOMPARE(runner.messages()[0].text, QStringLiteral("所选打印机错误"));
    }

    // A preview's current page can be chosen; the virtual printer has no properties.
    void printDialogCurrentPage() {
        TRMReport report;
        testing::addNumberedPages(report, 5);
        // The second argument names the current page. It enables the current-page choice, which
        // then yields the page text "4".
        TRMPrintForm form(report, 4);
        auto* current = child<QRadioButton>(&form, "rdbCurPage");
        QVERIFY(current->isEnabled());
        current->setChecked(true);
        QCOMPARE(form.pageText(), QStringLiteral("4"));
        testing::chooseItem(child<QComboBox>(&form, "cmbPrinters"), QStringLiteral("虚拟打印机"));
        QVERIFY(!child<QPushButton>(&form, "btnProperties")->isEnabled());
        // The virtual printer has no status text and no properties to show.
        QCOMPARE(child<QLabel>(&form, "lblStatus")->text(), QString());
    }

    void printDialogProperties() {
        TRMReport report;
        TRMPrintForm form(report);
        form.show();
        testing::clickButton(&form, "btnProperties");
        QCOMPARE(runner.messages().size(), 1);
        QCOMPARE(runner.messages()[0].caption, QStringLiteral("属性"));
        // The properties message names the printer that entry 0 resolves to.
        QCOMPARE(runner.messages()[0].text, QStringLiteral("名称: PDF"));
    }

    // Pictures of the print dialog and the progress window, for looking at them. The folder
    // is $KESTRANE_SCREENSHOT_DIR, else <build>/screenshots/report.
    void screenshots() {
        // $KESTRANE_SCREENSHOT_DIR wins when it is set. Otherwise the build folder from
        // $KESTRANE_BUILD_DIR is used, else the system temp folder.
        QString folder = qEnvironmentVariable("KESTRANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            folder = qEnvironmentVariable("KESTRANE_BUILD_DIR", QDir::tempPath()) +
                     QStringLiteral("/screenshots/report");
        QVERIFY(QDir().mkpath(folder));
        // The widget is shown and pending events are processed before the grab. Every third pixel
        // in each direction is then sampled, and more than three distinct colours are required, so
        // a blank or flat picture fails before it is saved.
        const auto save = [&folder](QWidget& widget, const QString& name) {
            widget.show();
            QCoreApplication::processEvents();
            const QImage image = widget.grab().toImage();
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); y += 3)
                for (int x = 0; x < image.width(); x += 3)
                    colours.insert(image.pixel(x, y));
            QVERIFY(colours.size() > 3);
            QVERIFY(image.save(QDir(folder).filePath(name)));
        };
        TRMReport report;
        report.DefaultCopies = 2;
        report.PrintOffsetTop = 5000;
        TRMPrintForm form(report, 3);
        testing::typeInto(child<QLineEdit>(&form, "edtPages"), QStringLiteral("1,3,5-12"));
        save(form, QStringLiteral("print-dialog.png"));
        // The progress window's page is set to 12 so that the picture shows a page count.
        TRMProgress progress(QStringLiteral("已勾兑验收单明细查询-明细"), {}, true);
        progress.page(12);
        save(*progress.window(), QStringLiteral("progress-window.png"));
    }
};

// QTEST_MAIN builds the application object that the widget tests need, then runs each slot between
// init and cleanup.
QTEST_MAIN(TestPrinting)
#include "tst_Printing.moc"
