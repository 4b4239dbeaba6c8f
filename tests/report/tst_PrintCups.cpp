// Printing through a real print spooler: the test starts its own CUPS server (its own folder,
// its own socket) with a queue whose device writes each job into a file, points the process
// at it, and prints through Qt's printer support as the product does. The queue passes the
// PDF that Qt sends unchanged, so the file is checked with pdfinfo and pdftotext.
//
// The test skips, saying why, where no server can be started (CUPS not installed, or the
// server refuses to run here).
#include "FakePrinters.h"
#include "PreparedPages.h"

#include "report/TRMReport.h"
#include "report/print/TRMPrinterList.h"
#include "report/print/TRMPrinterSystem.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;

namespace {

// The device of the test queue: the job goes to the file after "kestrane-file:", its title
// to the same name with ".title", and a ".done" file says the job is complete.
const char* kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'file kestrane-file "Unknown" "Job to file"'
  exit 0
fi
out="${DEVICE_URI#kestrane-file:}"
if [ -n "$6" ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
printf '%s' "$3" > "$out.title"
mv "$out.part" "$out"
touch "$out.done"
)";

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool waitFor(const QString& path, int seconds) {
    const QDeadlineTimer deadline(seconds * 1000);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

} // namespace

class TestPrintCups : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QProcess cupsd;
    QString socket;
    ui::ScriptedModalRunner runner;
    std::unique_ptr<ui::ScopedModalRunner> modal;

    QString path(const QString& name) const { return dir.filePath(name); }

    bool writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    QString lpadmin(const QStringList& args) {
        int code = 0;
        const QString out = run(QStringLiteral("lpadmin"), args, &code);
        return code == 0 ? QString() : out + QStringLiteral(" (exit %1)").arg(code);
    }

    // The server's configuration in the test's folder: everything it keeps stays there.
    bool configure() {
        for (const char* sub : {"spool", "cache", "state", "tmp", "out", "ppd", "bin/backend"})
            if (!QDir().mkpath(path(QString::fromLatin1(sub))))
                return false;
        // Its helper programs are the system's; the backend is the test's.
        for (const char* helper : {"daemon", "filter", "notifier", "monitor", "cgi-bin"}) {
            const QString system = QStringLiteral("/usr/lib/cups/") + QLatin1String(helper);
            if (QFileInfo::exists(system))
                QFile::link(system, path(QStringLiteral("bin/") + QLatin1String(helper)));
        }
        const QString backend = path(QStringLiteral("bin/backend/kestrane-file"));
        if (!writeFile(QStringLiteral("bin/backend/kestrane-file"), kBackend))
            return false;
        // Readable only by its owner: the server runs it with its own rights.
        QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path(QStringLiteral("out")), QFileDevice::Permissions(0x7777));
        socket = path(QStringLiteral("cups.sock"));
        const QString root = dir.path();
        const QByteArray conf =
            QStringLiteral("Listen %1\nLogLevel info\nBrowsing Off\n"
                           "DefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                           "    Allow all\n  </Limit>\n</Policy>\n")
                .arg(socket)
                .toUtf8();
        const QByteArray files =
            QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                           "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/error_log\n"
                           "AccessLog %1/access_log\nPageLog %1/page_log\n"
                           "ServerBin %1/bin\n")
                .arg(root)
                .toUtf8();
        return writeFile(QStringLiteral("cupsd.conf"), conf) &&
               writeFile(QStringLiteral("cups-files.conf"), files);
    }

    QString errorLogTail() const {
        const QStringList lines =
            QString::fromUtf8(readFile(path(QStringLiteral("error_log")))).split(u'\n');
        return lines.mid(std::max<qsizetype>(0, lines.size() - 6)).join(u'\n') +
               QString::fromUtf8(const_cast<QProcess&>(cupsd).readAll());
    }

    // A queue writing its jobs to out/<name>.pdf.
    QString addQueue(const QString& name, const QString& location) {
        return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                        QStringLiteral("kestrane-file:") +
                            path(QStringLiteral("out/") + name + QStringLiteral(".pdf")),
                        QStringLiteral("-m"), QStringLiteral("raw"), QStringLiteral("-L"),
                        location});
    }

private Q_SLOTS:
    void initTestCase() {
        const QString cupsdProgram = QStandardPaths::findExecutable(
            QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsdProgram.isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty())
            QSKIP("CUPS is not installed (packages cups-daemon and cups-client)");
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        QVERIFY(dir.isValid());
        // The server reaches the test's folder through it.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755));
        QVERIFY(configure());
        cupsd.setProcessChannelMode(QProcess::MergedChannels);
        cupsd.start(cupsdProgram,
                    {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")),
                     QStringLiteral("-s"), path(QStringLiteral("cups-files.conf"))});
        if (!cupsd.waitForStarted(5000))
            QSKIP("the CUPS server could not be started");
        if (!waitFor(socket, 10) || cupsd.state() != QProcess::Running)
            QSKIP(qPrintable(QStringLiteral("the CUPS server did not come up here: ") +
                             errorLogTail()));
        // This process and the tools it runs talk to the test's server only.
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        const QString added = addQueue(QStringLiteral("KestranePDF"), QStringLiteral("测试机房"));
        if (!added.isEmpty())
            QSKIP(qPrintable(QStringLiteral("the test queue could not be made: ") + added));
        QCOMPARE(lpadmin({QStringLiteral("-d"), QStringLiteral("KestranePDF")}), QString());
        QCOMPARE(addQueue(QStringLiteral("Spare"), QStringLiteral("库房")), QString());
        TRMPrinterList::instance().refresh();
    }

    void cleanupTestCase() {
        if (cupsd.state() != QProcess::NotRunning) {
            cupsd.terminate();
            if (!cupsd.waitForFinished(10000))
                cupsd.kill();
        }
    }

    void init() {
        runner.clear();
        modal = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    void cleanup() { modal.reset(); }

    void queuesListed() {
        const TRMPrinterList& list = TRMPrinterList::instance();
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.deviceName(0), QStringLiteral("KestranePDF"));
        QVERIFY(list.indexOf(QStringLiteral("Spare")) >= 2);
        const TRMPrinterDetails details = printerSystem().details(QStringLiteral("KestranePDF"));
        QCOMPARE(details.location, QStringLiteral("测试机房"));
        QCOMPARE(details.status, QStringLiteral("就绪"));
    }

    // The report's pages go through the spooler to the queue's file.
    void printThroughQueue() {
        TRMReport report;
        report.ReportInfo[0] = QStringLiteral("月报");
        testing::addNumberedPages(report, 3);
        testing::addPreparedPage(
            report,
            [](TRMPage& page) {
                testing::preparedMemo(page, QStringLiteral("Memo1"), QStringLiteral("Page 4 横向"),
                                      QRect(96, 96, 300, 30));
            },
            297000, 210000);
        QVERIFY(report.PrintPages(QStringLiteral("1,3-4"), 2, true));
        QVERIFY(runner.messages().isEmpty());
        const QString pdf = path(QStringLiteral("out/KestranePDF.pdf"));
        QVERIFY2(waitFor(pdf + QStringLiteral(".done"), 60), qPrintable(errorLogTail()));
        QCOMPARE(QString::fromUtf8(readFile(pdf + QStringLiteral(".title"))),
                 QStringLiteral("月报"));
        const QString info =
            run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("6"), pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(
                     QStringLiteral("Page\\s+3 size:\\s+84[12][.\\d]* x 595[.\\d]* pts"))),
                 qPrintable(info));
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QCOMPARE(text.count(QStringLiteral("Page 1 第1页")), 2);
        QCOMPARE(text.count(QStringLiteral("Page 3 第3页")), 2);
        QCOMPARE(text.count(QStringLiteral("Page 4 横向")), 2);
        QVERIFY(!text.contains(QStringLiteral("Page 2")));
    }

    // A queue removed after the list was read: the error, and the printer stays as it was.
    void selectRemovedQueue() {
        TRMReport report;
        QVERIFY(report.SelectPrinter(QStringLiteral("KestranePDF")));
        QCOMPARE(lpadmin({QStringLiteral("-x"), QStringLiteral("Spare")}), QString());
        QVERIFY(!report.SelectPrinter(QStringLiteral("Spare")));
        QCOMPARE(report.PrinterName, QStringLiteral("KestranePDF"));
        QCOMPARE(runner.messages().size(), 1);
        QCOMPARE(runner.messages()[0].text, QStringLiteral("所选打印机错误"));
    }
};

QTEST_MAIN(TestPrintCups)
#include "tst_PrintCups.moc"
