// The export driver and the filter registry, seen from a filter that records what it is told.
#include "PreparedPages.h"

#include "common/Error.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportDriver.h"
#include "report/export/TRMExportFilter.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/progress/TRMProgress.h"
#include "report/render/TRMTextLine.h"
#include "ui/modal/ModalRunner.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace kestrane;
using namespace kestrane::report;

namespace {

// Records every hook the driver calls as one line in calls, so a test can compare the whole
// sequence at once; the public fields set before an export choose where it fails, what extra file
// or bytes it writes and how the options dialog answers.
class RecordingFilter : public TRMExportFilter {
    Q_OBJECT
public:
    // Registering in the constructor puts this instance in the filter registry; the registry test
    // shows that a second instance of the same class adds no entry.
    explicit RecordingFilter(QObject* parent = nullptr) : TRMExportFilter(parent) {
        registerFilter(QStringLiteral("Recording (*.rec)"), QStringLiteral("*.rec"));
    }

    // Filled in call order and never cleared by the filter itself, so a test that exports twice
    // with one filter clears it in between.
    QStringList calls;
    // Stays -1 unless report is set; orderOfCalls expects 2 here, so the report's page total is
    // already known when the document begins.
    int totalPagesAtBegin = -1;
    TRMReportDesign* report = nullptr;
    int failOnPage = -1; // OnEndPage of this page (from 0) throws
    QString sidePath;    // written as a further file on the last page
    QByteArray payload;  // written at the end of the document
    // Returned directly by runOptionsDialog unless dialogThroughSeam is set, in which case a real
    // QDialog is run through ui::execDialog and the scripted runner answers it and counts it.
    bool dialogAnswer = true;
    bool dialogThroughSeam = false;

    void OnBeginDoc() override {
        calls << QStringLiteral("BeginDoc");
        if (report)
            totalPagesAtBegin = report->evaluator().state.totalPages;
    }
    // index counts from 0 and pageCount() comes from the base class, so the second of two pages
    // logs as "BeginPage 1 of 2" followed by its paper width and height.
    void OnBeginPage(int index, const TRMEMFPage& record) override {
        calls << QStringLiteral("BeginPage %1 of %2, %3x%4")
                     .arg(index)
                     .arg(pageCount())
                     .arg(record.PaperWidth)
                     .arg(record.PaperHeight);
    }
    // position is where the driver places the view; for the memo made at QRect(40, 50, ...) the
    // trace expects "Object Title at 40,50".
    void OnExportObject(const TRMView& view, QPoint position) override {
        calls << QStringLiteral("Object %1 at %2,%3")
                     .arg(view.objectName())
                     .arg(position.x())
                     .arg(position.y());
    }
    // A line is logged plainly only when it lies inside its view and the view belongs to the
    // current page(); otherwise " (misplaced)" is appended, and the expected trace in orderOfCalls
    // no longer matches.
    void OnText(const TRMTextLine& line) override {
        // The line lies within its view, on the page being exported.
        const QRectF viewRect(line.view->Left, line.view->Top, line.view->Width, line.view->Height);
        // The view rectangle is grown by one unit on each side, so a text rectangle that reaches
        // exactly to the view's edge still counts as inside.
        const bool inside = viewRect.adjusted(-1, -1, 1, 1).contains(line.rect);
        // const_cast only lets the const view pointer be looked up in the page's list of non-const
        // view pointers.
        const bool ofPage = page().views().contains(const_cast<TRMView*>(line.view));
        calls << QStringLiteral("Text %1 of %2%3")
                     .arg(line.text, line.view->objectName(),
                          inside && ofPage ? QString() : QStringLiteral(" (misplaced)"));
    }
    // The page line is written before the failure check, so a failing page has already put bytes
    // into the stream; filterFails then shows that those bytes never reach the target name.
    void OnEndPage() override {
        calls << QStringLiteral("EndPage");
        // pageIndex() counts from 0, so the first page writes "page 1", matching the file contents
        // orderOfCalls expects.
        stream().write(QStringLiteral("page %1\n").arg(pageIndex() + 1).toUtf8());
        if (pageIndex() == failOnPage)
            throw Error(QStringLiteral("第 %1 页无法转换").arg(pageIndex() + 1));
        // The side file is written only on the last page and only after the failure check, so with
        // failOnPage set to the last page it is never created.
        if (!sidePath.isEmpty() && pageIndex() == pageCount() - 1)
            createSideFile(sidePath).write("side");
    }
    // payload is empty unless a test sets it; refusedFile puts 64 KiB here so that the write at
    // the end of the document passes a 4096-byte size limit.
    void OnEndDoc() override {
        calls << QStringLiteral("EndDoc");
        stream().write(payload);
    }
    // Checks the target before passing on to the base class; orderOfCalls expects "present", so
    // the finished file is already in place by the time AfterExport runs.
    void AfterExport(const QString& fileName) override {
        calls << QStringLiteral("After, file %1")
                     .arg(QFile::exists(fileName) ? "present" : "missing");
        TRMExportFilter::AfterExport(fileName);
    }

protected:
    // Logs "Dialog" whenever the driver asks for options, so a run that skips the dialog shows no
    // such line and the scripted runner counts no dialog.
    bool runOptionsDialog() override {
        calls << QStringLiteral("Dialog");
        if (!dialogThroughSeam)
            return dialogAnswer;
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("RecordingOptions"));
        return ui::execDialog(dialog) == QDialog::Accepted;
    }
};

// A second filter class with its own description and mask and no hooks, so the registry holds more
// than one class.
class OtherFilter : public TRMExportFilter {
    Q_OBJECT
public:
    explicit OtherFilter(QObject* parent = nullptr) : TRMExportFilter(parent) {
        registerFilter(QStringLiteral("Other"), QStringLiteral("*.oth"));
    }
};

// A filter built on another, as the delimited-text filter is built on the plain-text one.
class DerivedFilter : public RecordingFilter {
    Q_OBJECT
public:
    // The base constructor has already registered "Recording (*.rec)"; the registry test expects
    // this class to appear as its own "Derived|*.der" entry and not to replace the base entry.
    explicit DerivedFilter(QObject* parent = nullptr) : RecordingFilter(parent) {
        registerFilter(QStringLiteral("Derived"), QStringLiteral("*.der"));
    }
};

// Two pages of two memos each; the second page is landscape.
void twoPages(TRMReportDesign& report) {
    // Called without paper sizes, so the page gets the default size, which the trace records as
    // 210000x297000.
    testing::addPreparedPage(report, [](TRMPage& page) {
        testing::preparedMemo(page, QStringLiteral("Title"), QStringLiteral("Alpha"),
                              QRect(40, 50, 200, 30));
        testing::preparedMemo(page, QStringLiteral("Cell"), QStringLiteral("Beta"),
                              QRect(40, 90, 200, 30));
    });
    // The paper width and height are passed swapped, so this page logs as 297000x210000.
    testing::addPreparedPage(
        report,
        [](TRMPage& page) {
            testing::preparedMemo(page, QStringLiteral("Total"), QStringLiteral("Gamma"),
                                  QRect(300, 60, 150, 25));
        },
        297000, 210000);
}

// Returns an empty array when the file cannot be opened, so a file that is missing compares as
// empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test gets a cleared ScriptedModalRunner installed in init, so message boxes and dialogs are
// recorded instead of shown, and a test can assert how many appeared and what they said.
class TestExportDriver : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    ui::ScriptedModalRunner runner;
    // Held by pointer so that init can install a fresh scope for each test and cleanup can remove
    // it, which keeps modal calls going to runner only while a test runs.
    std::unique_ptr<ui::ScopedModalRunner> modal;

    // The temporary folder is shared by every test and every data row in one run, so a file left
    // by one row could still exist in the next.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void init() {
        runner.clear();
        modal = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    void cleanup() { modal.reset(); }

    // ShowDialog is not set and dialogAnswer stays true, so the run starts with "Dialog"; on each
    // page all objects are logged before any text, then EndPage.
    void orderOfCalls() {
        TRMReport report;
        twoPages(report);
        RecordingFilter filter;
        filter.report = &report;
        QString before, after;
        // The before-export callback gets the target name and a bool by reference that it leaves
        // alone here, so the export goes ahead.
        filter.OnBeforeExport = [&before](const QString& name, bool&) { before = name; };
        filter.OnAfterExport = [&after](const QString& name) { after = name; };
        const QString file = path("order.rec");
        QVERIFY(report.ExportTo(&filter, file));
        const QStringList expected{
            "Dialog",
            "BeginDoc",
            "BeginPage 0 of 2, 210000x297000",
            "Object Title at 40,50",
            "Object Cell at 40,90",
            "Text Alpha of Title",
            "Text Beta of Cell",
            "EndPage",
            "BeginPage 1 of 2, 297000x210000",
            "Object Total at 300,60",
            "Text Gamma of Total",
            "EndPage",
            "EndDoc",
            "After, file present",
        };
        QCOMPARE(filter.calls, expected);
        QCOMPARE(before, file);
        QCOMPARE(after, file);
        QCOMPARE(filter.totalPagesAtBegin, 2);
        // The file holds only what the filter wrote to stream(): one line per page and the empty
        // payload.
        QCOMPARE(contents(file), QByteArray("page 1\npage 2\n"));
        QVERIFY(!filter.exporting());
        QVERIFY(runner.messages().isEmpty());
    }

    // Clearing doExport stops everything before the options dialog: ExportTo returns false, no
    // hook or after-callback runs, no file is made and no message is shown.
    void beforeExportCancels() {
        TRMReport report;
        twoPages(report);
        RecordingFilter filter;
        filter.OnBeforeExport = [](const QString&, bool& doExport) { doExport = false; };
        bool afterCalled = false;
        filter.OnAfterExport = [&afterCalled](const QString&) { afterCalled = true; };
        QVERIFY(!report.ExportTo(&filter, path("cancelled.rec")));
        QVERIFY(filter.calls.isEmpty());
        QVERIFY(!afterCalled);
        QVERIFY(!QFile::exists(path("cancelled.rec")));
        QVERIFY(runner.messages().isEmpty());
    }

    // The options dialog: shown only with ShowDialog; cancelling it makes no file; the
    // workbook button's run, which showed the dialog itself, skips it.
    void optionsDialog_data() {
        // showDialog sets the filter's ShowDialog, driverShowsDialog sets the driver's
        // showOptionsDialog, accept is how the queued dialog answers, and the last two columns
        // give the expected result and dialog count.
        QTest::addColumn<bool>("showDialog");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("driverShowsDialog");
        QTest::addColumn<bool>("exported");
        QTest::addColumn<int>("dialogsShown");
        QTest::newRow("accepted") << true << true << true << true << 1;
        QTest::newRow("cancelled") << true << false << true << false << 1;
        QTest::newRow("ShowDialog off") << false << false << true << true << 0;
        // The caller's run turns off the driver's dialog, so the reject queued for this row is
        // never used and the export still succeeds.
        QTest::newRow("shown by the caller") << true << false << false << true << 0;
    }
    void optionsDialog() {
        QFETCH(bool, showDialog);
        QFETCH(bool, accept);
        QFETCH(bool, driverShowsDialog);
        QFETCH(bool, exported);
        QFETCH(int, dialogsShown);
        TRMReport report;
        twoPages(report);
        RecordingFilter filter;
        filter.ShowDialog = showDialog;
        filter.dialogThroughSeam = true;
        // A handler is queued for every row, even rows that show no dialog; init clears any
        // handler left unused before the next test.
        runner.queueDialog([accept](QDialog& dialog) {
            if (accept)
                dialog.accept();
            else
                dialog.reject();
        });
        const QString file = path("dialog.rec");
        // The shared folder may still hold this name from an earlier row, so it is removed first
        // and QFile::exists then shows only this row's result.
        QFile::remove(file);
        TRMExportDriver::Options options;
        options.showOptionsDialog = driverShowsDialog;
        // Calls the driver directly, which is the only way to pass Options; report.ExportTo takes
        // no options.
        QCOMPARE(TRMExportDriver::exportTo(report, filter, file, options), exported);
        QCOMPARE(runner.dialogs().size(), dialogsShown);
        QCOMPARE(QFile::exists(file), exported);
        // BeginDoc only in exported rows shows that a rejected dialog stops the export before the
        // document is begun.
        QCOMPARE(filter.calls.contains(QStringLiteral("BeginDoc")), exported);
    }

    // A file that cannot be written: the error names it and the system's cause, the export
    // answers false, OnAfterExport is not called, and no file (or half file) is left.
    void refusedFile_data() {
        QTest::addColumn<QString>("target");
        // Each row either points at a path that cannot be created or sets a write-size limit for
        // the process.
        QTest::addColumn<int>("sizeLimit"); // bytes a process may write to a file; 0: no limit
        QTest::newRow("read-only folder") << "readonly/out.rec" << 0;
        QTest::newRow("folder is a file") << "plain.txt/out.rec" << 0;
        QTest::newRow("folder missing") << "missing/deeper/out.rec" << 0;
        // Writing stops part-way, as on a full disk.
        QTest::newRow("disk full") << "full.rec" << 4096;
    }
    void refusedFile() {
        QFETCH(QString, target);
        QFETCH(int, sizeLimit);
        const QString readOnly = path("readonly");
        // The folder is made on every row, and its permissions leave the owner read and search
        // access but no write access, so a file cannot be created inside it.
        QVERIFY(QDir().mkpath(readOnly));
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        // Write access is given back when the test ends, including an early return from a failed
        // check, so QTemporaryDir can delete the folder.
        const auto restore = qScopeGuard([&readOnly] {
            QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        {
            // Created empty so that "plain.txt/out.rec" asks for a folder where a file already
            // stands.
            QFile plain(path("plain.txt"));
            QVERIFY(plain.open(QIODevice::WriteOnly));
        }
        // Root can write into a folder without write permission, so that row could not fail as
        // expected.
        if (target.startsWith(QStringLiteral("readonly")) && ::geteuid() == 0)
            QSKIP("running as root, which a read-only folder does not stop");
        TRMReport report;
        twoPages(report);
        RecordingFilter filter;
        // 64 KiB is more than the 4096-byte limit of the "disk full" row, so the write at the end
        // of the document fails part-way.
        filter.payload = QByteArray(64 * 1024, 'x');
        bool afterCalled = false;
        filter.OnAfterExport = [&afterCalled](const QString&) { afterCalled = true; };
        const QString file = dir.filePath(target);

        // The current limits are saved before any change and put back straight after the export,
        // before any check that could end the test early.
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        if (sizeLimit) {
            // By default going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process; ignoring
            // it makes the write fail with an error instead.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = saved;
            // Only the soft limit is lowered; the hard limit stays as saved, which lets setrlimit
            // restore it afterwards.
            limited.rlim_cur = rlim_t(sizeLimit);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        const bool exported = report.ExportTo(&filter, file);
        ::setrlimit(RLIMIT_FSIZE, &saved);

        QVERIFY(!exported);
        QVERIFY(!afterCalled);
        // No file at all may be left at the target, so a part-written file is not allowed either.
        QVERIFY(!QFile::exists(file));
        // Exactly one message box, with the fixed error caption.
        QCOMPARE(runner.messages().size(), 1);
        QCOMPARE(runner.messages()[0].caption, QStringLiteral("错误"));
        const QString text = runner.messages()[0].text;
        // The text must start with the fixed prefix, the full target path and a full-width colon;
        // the length check after it requires the system's reason to follow.
        const QString named = QStringLiteral("无法写入文件 ") + file + QStringLiteral("：");
        QVERIFY2(text.startsWith(named), qPrintable(text));
        // The system's cause follows the name.
        QVERIFY2(text.size() > named.size(), qPrintable(text));
    }

    // A filter that fails half-way: the error, and an older file of the name is left as it was.
    void filterFails() {
        const QString file = path("failing.rec");
        {
            // A file already at the target name, whose bytes must survive the failed export.
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("yesterday's export");
        }
        TRMReport report;
        twoPages(report);
        RecordingFilter filter;
        // Pages count from 0, so this throws on the second and last page; the message shows "2"
        // because the filter adds 1.
        filter.failOnPage = 1;
        // The side file would be written on the last page after the failure check, so the throw
        // stops it and the test expects no side file.
        filter.sidePath = path("failing-side.rec");
        QVERIFY(!report.ExportTo(&filter, file));
        // The earlier contents are still there byte for byte, so the page written to the stream
        // before the throw never reached the target.
        QCOMPARE(contents(file), QByteArray("yesterday's export"));
        QVERIFY(!QFile::exists(filter.sidePath));
        QVERIFY(!filter.calls.contains(QStringLiteral("EndDoc")));
        QCOMPARE(runner.messages().size(), 1);
        // The message is the fixed prefix, the path, the full-width colon and the text of the
        // thrown Error unchanged.
        QCOMPARE(runner.messages()[0].text,
                 QStringLiteral("无法写入文件 ") + file + QStringLiteral("：第 2 页无法转换"));
    }

    // Further files a filter writes go in place with the main one.
    void sideFiles() {
        TRMReport report;
        twoPages(report);
        RecordingFilter filter;
        // The side file is named in the same folder as the main file; after a successful export it
        // holds the bytes the filter wrote on the last page.
        filter.sidePath = path("with-side0002.rec");
        QVERIFY(report.ExportTo(&filter, path("with-side.rec")));
        QCOMPARE(contents(filter.sidePath), QByteArray("side"));
    }

    // The report's progress handler sees every page and may stop the export: no file then.
    void progress() {
        TRMReport report;
        twoPages(report);
        // Adding the two pages twice gives four pages, so progress is reported four times.
        twoPages(report);
        QList<int> seen;
        int stopAt = 0;
        // The handler gets 1-based page numbers, so stopAt 0 never matches and the first export
        // runs to the end.
        report.OnProgress = [&](int page) {
            seen.append(page);
            if (page == stopAt)
                TRMProgress::active()->requestStop();
        };
        RecordingFilter filter;
        QVERIFY(report.ExportTo(&filter, path("progress.rec")));
        QCOMPARE(seen, (QList<int>{1, 2, 3, 4}));

        seen.clear();
        // With the stop requested while page 3 is reported, page 3 gets no EndPage and the
        // document gets no EndDoc, so page 3 is reported before its EndPage and the stop takes
        // effect before it.
        stopAt = 3;
        // The same filter is used again, so its log is cleared to count only this run's EndPage
        // lines.
        filter.calls.clear();
        // A stopped export returns false and leaves no file, but it shows no message box either.
        QVERIFY(!report.ExportTo(&filter, path("stopped.rec")));
        QCOMPARE(seen, (QList<int>{1, 2, 3}));
        QVERIFY(!QFile::exists(path("stopped.rec")));
        QCOMPARE(filter.calls.count(QStringLiteral("EndPage")), 2);
        QVERIFY(!filter.calls.contains(QStringLiteral("EndDoc")));
        QVERIFY(runner.messages().isEmpty());
    }

    // One entry per filter class, in creation order, the first filter of a class winning;
    // a filter leaves the list when destroyed.
    void registry() {
        // Joins each entry's description and mask with "|", so one string compare checks both
        // values and the order of entries.
        const auto names = [] {
            QStringList out;
            for (const TRMExportFilterEntry& e : TRMExportFilterRegistry::entries())
                out << e.description + u'|' + e.mask;
            return out;
        };
        // Every filter made by earlier tests was a local that has been destroyed, so the registry
        // must start empty here.
        QVERIFY(TRMExportFilterRegistry::entries().isEmpty());
        auto first = std::make_unique<RecordingFilter>();
        auto other = std::make_unique<OtherFilter>();
        // A second instance of a class that is already listed adds no entry; entries()[0] still
        // points at first.
        auto second = std::make_unique<RecordingFilter>();
        auto derived = std::make_unique<DerivedFilter>();
        QCOMPARE(names(), (QStringList{"Recording (*.rec)|*.rec", "Other|*.oth", "Derived|*.der"}));
        QCOMPARE(TRMExportFilterRegistry::entries()[0].filter, first.get());
        // find takes the class name from the meta-object and returns the instance that registered
        // under it.
        QCOMPARE(TRMExportFilterRegistry::find(
                     QString::fromLatin1(DerivedFilter::staticMetaObject.className())),
                 derived.get());
        // The unlisted second instance still keeps its own description.
        QCOMPARE(second->description(), QStringLiteral("Recording (*.rec)"));

        // Destroying first removes the Recording entry, even though second, of the same class, is
        // still alive.
        first.reset();
        QCOMPARE(names(), (QStringList{"Other|*.oth", "Derived|*.der"}));
        // A derived filter made while its base class is listed is listed under its own class.
        auto derivedTwo = std::make_unique<DerivedFilter>();
        // derivedTwo adds nothing because derived still holds the Derived entry.
        QCOMPARE(names(), (QStringList{"Other|*.oth", "Derived|*.der"}));
        derived.reset();
        other.reset();
        // The list is empty although second and derivedTwo still exist, so an instance that was
        // not listed does not take over when the listed one goes.
        QCOMPARE(names(), QStringList{});
        auto base = std::make_unique<RecordingFilter>();
        auto derivedThree = std::make_unique<DerivedFilter>();
        // A newly made base and derived pair are listed again, in the order they were made.
        QCOMPARE(names(), (QStringList{"Recording (*.rec)|*.rec", "Derived|*.der"}));
    }
};

QTEST_MAIN(TestExportDriver)
#include "tst_ExportDriver.moc"
