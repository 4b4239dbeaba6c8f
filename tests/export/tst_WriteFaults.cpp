// Every writer of a file the user keeps, on a full disk and in a read-only folder, each time
// over an earlier file of the same name: the writer says it failed (never a success), the
// message names the file and what the system said, the earlier file keeps every byte, and no
// partial or temporary file is left beside it.
//
// The faults are real: the folder is a small memory file system of its own, filled to the last
// byte or remounted read-only (which stops even the administrator). Making one needs the right
// to mount file systems; without it the test is skipped.
#include "../report/PreparedPages.h"

#include "common/Error.h"
#include "common/IniProfile.h"
#include "export/csv/TRMCSVExport.h"
#include "export/csv/TRMTextExport.h"
#include "export/graphic/TRMBMPExport.h"
#include "export/graphic/TRMEMFExport.h"
#include "export/graphic/TRMJPEGExport.h"
#include "export/graphic/TRMWMFExport.h"
#include "export/html/TRMHTMExport.h"
#include "export/pdf/TRMPDFExport.h"
#include "export/rtf/TRMRTFExport.h"
#include "export/xls/TqelExcelWriter.h"
#include "export/xls/TqelXLSWorkbook.h"
#include "export/xls/TqelXLSWorksheet.h"
#include "export/xlsfilter/TRMXLSExport.h"
#include "export/xlsx/TRMXLSXExport.h"
#include "report/TRMReport.h"
#include "report/preview/TRMDataConversionForm.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace kestrane;
using namespace kestrane::report;
using namespace kestrane::xls;

namespace {

enum class Fault { FullDisk, ReadOnly };

// A folder mounted as a memory file system of 256 KiB, holding one earlier file.
class FaultyFolder {
public:
    explicit FaultyFolder(const QString& path) : m_path(path) {}
    ~FaultyFolder() {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
    }
    FaultyFolder(const FaultyFolder&) = delete;
    FaultyFolder& operator=(const FaultyFolder&) = delete;

    // False when this process may not mount.
    bool make(Fault fault, const QString& earlierName, const QByteArray& earlier) {
        if (!QDir().mkpath(m_path) ||
            !mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                    QStringLiteral("size=256k"), QStringLiteral("tmpfs"), m_path}))
            return false;
        m_mounted = true;
        QFile file(QDir(m_path).filePath(earlierName));
        if (!file.open(QIODevice::WriteOnly) || file.write(earlier) != earlier.size())
            return false;
        file.close();
        if (fault == Fault::ReadOnly)
            return mount({QStringLiteral("-o"), QStringLiteral("remount,ro"), m_path});
        // Fill every byte that is left.
        QFile filler(QDir(m_path).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0) {
        }
        return true;
    }

    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }
    QStringList entries() const {
        return QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

private:
    static bool mount(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("mount"), arguments);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QString m_path;
    bool m_mounted = false;
};

// What a writer said: whether it claimed success, and the message the user saw (a message box
// or the text of the error it raised).
struct Outcome {
    bool succeeded = false;
    QString message;
};

using Writer = std::function<Outcome(const QString& target, ui::ScriptedModalRunner& runner)>;

Outcome shown(bool succeeded, const ui::ScriptedModalRunner& runner) {
    return {succeeded, runner.messages().isEmpty() ? QString() : runner.messages().last().text};
}

void twoPages(TRMReport& report) {
    report.ShowProgress = false;
    testing::addNumberedPages(report, 2);
}

template <typename Filter>
Writer exportThrough(const std::function<void(Filter&)>& configure = {}) {
    return [configure](const QString& target, ui::ScriptedModalRunner& runner) {
        TRMReport report;
        twoPages(report);
        Filter filter;
        filter.ShowDialog = false;
        if (configure)
            configure(filter);
        return shown(report.ExportTo(&filter, target), runner);
    };
}

Outcome writeSetting(const QString& target, ui::ScriptedModalRunner&) {
    try {
        WriteIniValue(QFileInfo(target).fileName(), QStringLiteral("ColorOption"),
                      QStringLiteral("backcolor"), QStringLiteral("16777215"),
                      QFileInfo(target).path() + u'/');
    } catch (const Error& e) {
        return {false, e.message()};
    }
    return {true, QString()};
}

Outcome writeReportSettings(const QString& target, ui::ScriptedModalRunner& runner) {
    // The report settings live in the user's configuration folder, under kestrane/.
    const QDir configHome = QFileInfo(QFileInfo(target).path()).dir();
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    TRMReport report;
    report.SaveReportOptions.AutoLoadSaveSetting = true;
    report.SaveReportOptions.UseRegistry = true;
    report.SaveReportOptions.RegistryPath = QStringLiteral("Kestrane\\Reports");
    report.DoublePass = true;
    const bool saved = report.SaveReportSettings();
    qunsetenv("XDG_CONFIG_HOME");
    return shown(saved, runner);
}

Outcome savePrepared(const QString& target, ui::ScriptedModalRunner& runner) {
    TRMReport report;
    twoPages(report);
    return shown(report.SavePreparedReportToFile(target), runner);
}

Outcome writeWorkbook(const QString& target, ui::ScriptedModalRunner&) {
    TqelXLSWorkbook workbook;
    TqelXLSWorksheet& sheet = workbook.AddSheet();
    for (int row = 0; row < 400; ++row)
        sheet.AddRange(0, row, 0, row)
            .SetText(QStringLiteral("第%1行 单据号 %2").arg(row).arg(row * 7));
    try {
        TqelExcelWriter().Save(workbook, target);
    } catch (const Error& e) {
        return {false, e.message()};
    }
    return {true, QString()};
}

Outcome convertData(const QString& target, ui::ScriptedModalRunner&) {
    static QTemporaryDir sourceDir;
    const QString source = sourceDir.filePath(QStringLiteral("side.csv"));
    QFile side(source);
    if (side.open(QIODevice::WriteOnly))
        side.write(QByteArray("名称,金额\r\n").repeated(20000));
    side.close();
    QString cause;
    const bool copied = TRMDataConversionForm::copySideFile(source, target, &cause);
    return {copied, cause};
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class tst_WriteFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_scope = std::make_unique<ui::ScopedModalRunner>(m_runner); }
    void init() { m_runner.clear(); }
    void cleanupTestCase() { m_scope.reset(); }

    void refusedWrite_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<Writer>("writer");

        const struct {
            const char* name;
            QString fileName;
            Writer writer;
        } writers[] = {
            {"settings file", QStringLiteral("Zanvexpos.ini"), writeSetting},
            {"report settings", QStringLiteral("report-settings.ini"), writeReportSettings},
            {"prepared report", QStringLiteral("report.rmp"), savePrepared},
            {"workbook export", QStringLiteral("report.xls"), exportThrough<TRMXLSExport>()},
            {"Excel 2007+ workbook export", QStringLiteral("report.xlsx"),
             exportThrough<TRMXLSXExport>()},
            {"delimited text export", QStringLiteral("report.csv"), exportThrough<TRMCSVExport>()},
            {"plain text export", QStringLiteral("report.txt"), exportThrough<TRMTextExport>()},
            {"PDF export", QStringLiteral("report.pdf"), exportThrough<exporting::TRMPDFExport>()},
            {"searchable PDF export", QStringLiteral("report.pdf"),
             exportThrough<exporting::TRMPDFExport>(
                 [](exporting::TRMPDFExport& pdf) { pdf.SearchableText = true; })},
            {"HTML export", QStringLiteral("report.htm"), exportThrough<exporting::TRMHTMExport>()},
            {"Rich Text export", QStringLiteral("report.rtf"),
             exportThrough<exporting::TRMRTFExport>()},
            {"JPEG export", QStringLiteral("report.jpg"),
             exportThrough<exporting::TRMJPEGExport>()},
            {"bitmap export", QStringLiteral("report.bmp"),
             exportThrough<exporting::TRMBMPExport>()},
            {"enhanced metafile export", QStringLiteral("report.emf"),
             exportThrough<exporting::TRMEMFExport>()},
            {"classic metafile export", QStringLiteral("report.wmf"),
             exportThrough<exporting::TRMWMFExport>()},
            {"workbook writer", QStringLiteral("book.xls"), writeWorkbook},
            {"data conversion", QStringLiteral("grid.csv"), convertData},
        };
        for (const auto& w : writers) {
            QTest::addRow("%s, disk full", w.name)
                << int(Fault::FullDisk) << w.fileName << w.writer;
            QTest::addRow("%s, read-only", w.name)
                << int(Fault::ReadOnly) << w.fileName << w.writer;
        }
    }

    void refusedWrite() {
        QFETCH(int, fault);
        QFETCH(QString, fileName);
        QFETCH(Writer, writer);

        QTemporaryDir home;
        // The report settings expect their folder to be kestrane/ in the configuration folder.
        FaultyFolder folder(home.filePath(QStringLiteral("kestrane")));
        const QByteArray earlier = "[Kestrane]\r\nearlier=内容不可丢\r\n";
        if (!folder.make(Fault(fault), fileName, earlier))
            QSKIP("this process may not mount a memory file system");
        const QStringList before = folder.entries();

        const QString target = folder.filePath(fileName);
        const Outcome outcome = writer(target, m_runner);
        qInfo().noquote() << "message:" << outcome.message;

        QVERIFY2(!outcome.succeeded, "the writer reported success");
        // The message names the file and gives the system's cause after it.
        const qsizetype named = outcome.message.indexOf(fileName);
        QVERIFY2(named >= 0, qPrintable(outcome.message));
        const QString cause = outcome.message.mid(named + fileName.size()).trimmed();
        QVERIFY2(cause.size() > 1, qPrintable(outcome.message));
        // The system's own words reach the user.
        if (Fault(fault) == Fault::FullDisk)
            QVERIFY2(outcome.message.contains(qt_error_string(ENOSPC)),
                     qPrintable(outcome.message));
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), earlier);
        QCOMPARE(folder.entries(), before);
    }

private:
    ui::ScriptedModalRunner m_runner;
    std::unique_ptr<ui::ScopedModalRunner> m_scope;
};

QTEST_MAIN(tst_WriteFaults)
#include "tst_WriteFaults.moc"
