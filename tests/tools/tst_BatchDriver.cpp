// The kestrane batch driver run on the demo database in both dialects: SQL Server text on
// SQLite, and DB2 text on PostgreSQL when KESTRANE_PG names a server (host/scripts/
// pg-test-server.sh starts one). Whatever the user types into the condition dialog, the rows
// stay within the accounting units the operator may see.
#include "common/Error.h"
#include "common/Gbk.h"
#include "export/metafile/MetafileRecords.h"
#include "host/HostDatabase.h"
#include "report/richtext/TRMRtfReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace kestrane;

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;

    // The "rows:" count the driver prints, or -1 when it printed no result.
    int rows() const {
        static const QRegularExpression line(QStringLiteral("^rows: (\\d+)$"),
                                             QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The lines of page 1's texts printed by --preview-pages, without their indent.
    QStringList pageOne() const {
        QStringList lines = out.section(u"page 1:\n"_qs, 1).split(u'\n');
        for (QString& line : lines)
            line = line.mid(2);
        return lines;
    }
    // The result as printed (counts, footer sums, every row), in an order that does not
    // depend on the order the database returned the rows in.
    QStringList result() const {
        QStringList lines = out.split(u'\n');
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

const QString kSqlite = QStringLiteral("SQLite");
const QString kPostgres = QStringLiteral("PostgreSQL");
const QString kToday = QStringLiteral("20250320");
// Operator 0002 of the demo may see accounting unit 01 only.
const QString kRestricted = QStringLiteral("0002");
// An operator whose code is Chinese, limited to accounting unit 02.
const QString kChineseOperator = QStringLiteral("王五");

const QStringList kViews = {QStringLiteral("单据汇总"),   QStringLiteral("厂商汇总"),
                            QStringLiteral("部门汇总"),   QStringLiteral("商品汇总"),
                            QStringLiteral("提交单汇总"), QStringLiteral("明细")};

// Departments 0101 and 0102 with conditions joined by AND only: the reference the other
// forms of the same choice must give exactly.
const QStringList kBothDepartments = {
    QStringLiteral("-c"), QStringLiteral("部门编码,大于等于,0101,并且"), QStringLiteral("-c"),
    QStringLiteral("部门编码,小于等于,0102")};

} // namespace

class tst_BatchDriver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void conditionsKeepToTheirRows_data();
    void conditionsKeepToTheirRows();
    void numericFieldTakesOnlyNumbers_data();
    void numericFieldTakesOnlyNumbers();
    void chineseOperatorCode_data();
    void chineseOperatorCode();
    void printsAndExports_data();
    void printsAndExports();
    void refusedArguments_data();
    void refusedArguments();
    void helpNamesStatusesAndSharedOptions();

private:
    void addBackendRows(const std::function<void(const QString& backend)>& add);
    // Skips the current test row when its backend is not available.
    bool available(const QString& backend) const;
    QStringList databaseArgs(const QString& backend) const;
    Run kestrane(const QString& backend, const QStringList& args);
    void addChineseOperator(const QString& backend);
    static QString tool(const QString& name, const QStringList& args);

    QString m_exe;
    QString m_pg;
    QTemporaryDir m_dir;
    QMap<QString, Run> m_references;
};

void tst_BatchDriver::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_exe = qEnvironmentVariable("KESTRANE_BUILD_DIR") + u"/bin/kestrane"_qs;
    QVERIFY2(QFile::exists(m_exe), qPrintable(m_exe));
    QVERIFY2(QFile::exists(QFileInfo(m_exe).dir().filePath(u"DllKestrane.so"_qs)),
             "DllKestrane.so has not been built into the bin directory");
    m_pg = qEnvironmentVariable("KESTRANE_PG");
    addChineseOperator(kSqlite);
    if (!m_pg.isEmpty())
        addChineseOperator(kPostgres);
}

// Opens the backend's demo as the driver will (generating it when it is not there) and gives
// it an operator with a Chinese code.
void tst_BatchDriver::addChineseOperator(const QString& backend) {
    host::HostOptions options;
    if (backend == kSqlite)
        options.sqlitePath = m_dir.filePath(u"demo.sqlite"_qs);
    else
        options.pgConnection = m_pg;
    options.today = QDate::fromString(kToday, u"yyyyMMdd"_qs);
    options.lines = 6000;
    QString log;
    QTextStream logStream(&log);
    try {
        auto db = host::HostDatabase::open(options, logStream);
        db->execute(u"delete from tbzyfghsdw where f_zybm = '"_qs + kChineseOperator + u"'"_qs);
        db->execute(u"delete from tbzyda where f_zybm = '"_qs + kChineseOperator + u"'"_qs);
        db->execute(u"insert into tbzyda (f_zybm, f_zymc, f_Bmbm) values ('"_qs + kChineseOperator +
                    u"', '王五', '0201')"_qs);
        db->execute(u"insert into tbzyfghsdw (f_zybm, f_hsdwh) values ('"_qs + kChineseOperator +
                    u"', '02')"_qs);
    } catch (const kestrane::Error& e) {
        QFAIL(qPrintable(backend + u": "_qs + e.message()));
    }
}

void tst_BatchDriver::cleanupTestCase() {
    // The shared server's demo is left as the other tests expect it.
    if (m_pg.isEmpty())
        return;
    host::HostOptions options;
    options.pgConnection = m_pg;
    options.today = QDate::fromString(kToday, u"yyyyMMdd"_qs);
    QString log;
    QTextStream logStream(&log);
    try {
        auto db = host::HostDatabase::open(options, logStream);
        db->execute(u"delete from tbzyfghsdw where f_zybm = '"_qs + kChineseOperator + u"'"_qs);
        db->execute(u"delete from tbzyda where f_zybm = '"_qs + kChineseOperator + u"'"_qs);
    } catch (const kestrane::Error&) {
    }
}

void tst_BatchDriver::addBackendRows(const std::function<void(const QString&)>& add) {
    for (const QString& backend : {kSqlite, kPostgres})
        add(backend);
}

bool tst_BatchDriver::available(const QString& backend) const {
    return backend == kSqlite || !m_pg.isEmpty();
}

QStringList tst_BatchDriver::databaseArgs(const QString& backend) const {
    if (backend == kSqlite)
        return {u"--db"_qs, m_dir.filePath(u"demo.sqlite"_qs), u"--kind"_qs, u"SQLSERVER"_qs};
    return {u"--pg"_qs, m_pg, u"--kind"_qs, u"DB2"_qs};
}

Run tst_BatchDriver::kestrane(const QString& backend, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    env.insert(u"HOME"_qs, m_dir.path());
    p.setProcessEnvironment(env);
    p.start(m_exe, databaseArgs(backend) +
                       QStringList{u"--today"_qs, kToday, u"--from"_qs, u"20250101"_qs, u"--to"_qs,
                                   kToday, u"--rows"_qs, u"100000"_qs} +
                       args);
    Run r;
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A condition with "或者", and lists of plain values and ranges, select exactly what the same
// choice written with AND selects: never a row of another unit, never every row.
void tst_BatchDriver::conditionsKeepToTheirRows_data() {
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("conditions");
    const QList<std::pair<const char*, QStringList>> forms = {
        {"或者", {u"-c"_qs, u"部门编码,等于,0101,或者"_qs, u"-c"_qs, u"部门编码,等于,0102"_qs}},
        {"list with ;", {u"-c"_qs, u"部门编码,等于,0101;0102"_qs}},
        {"list with , and ;", {u"-c"_qs, u"部门编码,等于,0102,0101;"_qs}},
        {"range", {u"-c"_qs, u"部门编码,等于,0101|0102"_qs}},
        {"range or value", {u"-c"_qs, u"部门编码,等于,0101|0101,0102"_qs}},
        {"ranges with ;", {u"-c"_qs, u"部门编码,等于,0101|0101;0102|0102"_qs}},
        {"not equal to a list",
         {u"-c"_qs, u"部门编码,部分等于,01,并且"_qs, u"-c"_qs,
          u"部门编码,不等于,0103;0104;02|99"_qs}},
    };
    addBackendRows([&](const QString& backend) {
        for (const QString& view : kViews)
            for (const auto& [name, conditions] : forms)
                QTest::addRow("%s %s %s", qPrintable(backend), qPrintable(view), name)
                    << backend << view << conditions;
    });
}

void tst_BatchDriver::conditionsKeepToTheirRows() {
    QFETCH(QString, backend);
    QFETCH(QString, view);
    QFETCH(QStringList, conditions);
    if (!available(backend))
        QSKIP("KESTRANE_PG is not set: start a server with host/scripts/pg-test-server.sh and "
              "export its connection string as KESTRANE_PG to run the PostgreSQL rows");
    const QStringList common = {u"--view"_qs, view, u"--operator"_qs, kRestricted};
    const QString key = backend + u' ' + view;
    if (!m_references.contains(key)) {
        const Run reference = kestrane(backend, common + kBothDepartments);
        QVERIFY2(reference.exitCode == 0, qPrintable(reference.err));
        QVERIFY2(reference.rows() > 0, qPrintable(reference.out));
        // The departments have rows in other units too, which the operator must not see.
        const Run everyUnit =
            kestrane(backend, QStringList{u"--view"_qs, view, u"--operator"_qs, u"0001"_qs} +
                                  kBothDepartments);
        QVERIFY2(everyUnit.result() != reference.result(), qPrintable(everyUnit.out));
        m_references.insert(key, reference);
    }
    const Run run = kestrane(backend, common + conditions);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.rows(), m_references[key].rows());
    QCOMPARE(run.result(), m_references[key].result());
}

// A value for a numeric field is a number or it is refused, naming the field, before any
// statement or filter uses it.
void tst_BatchDriver::numericFieldTakesOnlyNumbers_data() {
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("refused");
    addBackendRows([](const QString& backend) {
        auto row = [&](const char* name, const char* option, const QString& value, bool refused) {
            QTest::addRow("%s %s", qPrintable(backend), name)
                << backend << QString::fromLatin1(option) << value << refused;
        };
        row("comment", "-c", u"0 ) ) --"_qs, true);
        row("or true", "-c", u"0 ) OR ( 1=1"_qs, true);
        row("subquery", "-c", u"(select max(f_Dnxh) from tbzyda)"_qs, true);
        row("exponent", "-c", u"1e9"_qs, true);
        row("filter or", "-f", u"1e9 or 1=1"_qs, true);
        row("number", "-c", u"3"_qs, false);
        row("signed decimal", "-c", u"+3.0"_qs, false);
        row("filter number", "-f", u"3"_qs, false);
        // No more digits than a number holds exactly, in the dialog as in the filter.
        row("64 digits", "-c", QString(64, u'9'), true);
        row("filter 64 digits", "-f", QString(64, u'9'), true);
        row("filter 16 significant digits", "-f", u"1234567890.123456"_qs, true);
        row("15 significant digits", "-c", u"12345678901234.5"_qs, false);
    });
}

void tst_BatchDriver::numericFieldTakesOnlyNumbers() {
    QFETCH(QString, backend);
    QFETCH(QString, option);
    QFETCH(QString, value);
    QFETCH(bool, refused);
    if (!available(backend))
        QSKIP("KESTRANE_PG is not set");
    const Run run = kestrane(backend, {u"--view"_qs, u"明细"_qs, u"--operator"_qs, kRestricted,
                                       option, u"单内序号,小于等于,"_qs + value});
    if (refused) {
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(u"字段“单内序号”的值必须是数字：可带正负号，最多一个小数点，"
                                  "最多15位有效数字。"_qs),
                 qPrintable(run.err));
        QCOMPARE(run.rows(), -1);
    } else {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.rows() > 0, qPrintable(run.out));
    }
}

// A Chinese operator code reaches the module intact, so that its permission rows apply.
void tst_BatchDriver::chineseOperatorCode_data() {
    QTest::addColumn<QString>("backend");
    addBackendRows(
        [](const QString& backend) { QTest::addRow("%s", qPrintable(backend)) << backend; });
}

void tst_BatchDriver::chineseOperatorCode() {
    QFETCH(QString, backend);
    if (!available(backend))
        QSKIP("KESTRANE_PG is not set");
    const QString trace = m_dir.filePath(backend + u"-trace.sql"_qs);
    const QStringList common = {u"--view"_qs, u"明细"_qs, u"--operator"_qs, kChineseOperator};
    const Run all = kestrane(backend, common + QStringList{u"--trace-sql"_qs, trace});
    QVERIFY2(all.exitCode == 0, qPrintable(all.err));
    QVERIFY2(all.rows() > 0, qPrintable(all.out));
    QFile f(trace);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(f.readAll()).contains(u"f_zybm ='王五' and f_hsdwh = a.f_hsdwh"_qs));
    // Filtered on the client side: no row of another unit came back.
    const Run others =
        kestrane(backend, common + QStringList{u"-f"_qs, u"核算单位号,不等于,02"_qs});
    QVERIFY2(others.exitCode == 0, qPrintable(others.err));
    QCOMPARE(others.rows(), 0);
}

// Output of a command-line tool, empty when it is not installed or fails.
QString tst_BatchDriver::tool(const QString& name, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(name);
    if (exe.isEmpty())
        return QString();
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The print options on 明细 in both modes: the page texts, the prepared report file, a PDF
// printed through the file printer (as many pages as were prepared, the same title and
// condition line), and the refusals that leave no file behind.
void tst_BatchDriver::printsAndExports_data() {
    QTest::addColumn<QStringList>("args"); // "%file" stands for the output file
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("pageOneLines");
    QTest::addColumn<QString>("error");
    const QString dateLine = u"勾兑日期:从20250101 到 "_qs + kToday;
    const QStringList plain = {u"--mode"_qs, u"plain"_qs, u"--show-conditions"_qs};
    const QStringList preview = {u"--preview-pages"_qs};
    const QStringList plainPage = {u"已勾兑验收单明细查询"_qs, dateLine, u"核算单位号"_qs};
    const QStringList templatePage = {u"已勾兑验收单明细查询(明细)"_qs,
                                      u"查询条件：  "_qs + dateLine, u"查询日期:"_qs + kToday};
    QTest::newRow("plain pages") << plain + preview << QString() << 0 << plainPage << QString();
    QTest::newRow("template pages") << preview << QString() << 0 << templatePage << QString();
    QTest::newRow("plain into a prepared report file")
        << plain + preview + QStringList{u"--export"_qs, u"%file"_qs} << u"plain.rmp"_qs << 0
        << plainPage << QString();
    QTest::newRow("template printed into a PDF")
        << preview + QStringList{u"--print"_qs, u"pdf:%file"_qs} << u"template.pdf"_qs << 0
        << templatePage << QString();
    QTest::newRow("plain printed into a PDF")
        << plain + preview + QStringList{u"--print"_qs, u"pdf:%file"_qs} << u"plain.pdf"_qs << 0
        << plainPage << QString();
    QTest::newRow("template exported to a workbook")
        << preview + QStringList{u"--export"_qs, u"%file"_qs} << u"template.xls"_qs << 0
        << templatePage << QString();
    QTest::newRow("plain exported to delimited text")
        << plain + preview + QStringList{u"--export"_qs, u"%file"_qs} << u"plain.csv"_qs << 0
        << plainPage << QString();
    QTest::newRow("template exported to an Excel 2007+ workbook")
        << preview + QStringList{u"--export"_qs, u"%file"_qs} << u"template.xlsx"_qs << 0
        << templatePage << QString();
    QTest::newRow("plain exported to plain text")
        << plain + preview + QStringList{u"--export"_qs, u"%file"_qs} << u"plain.txt"_qs << 0
        << plainPage << QString();
    QTest::newRow("template exported to PDF page pictures")
        << preview + QStringList{u"--export"_qs, u"%file"_qs} << u"template-pictures.pdf"_qs << 0
        << QStringList{} << QString();
    QTest::newRow("template exported to enhanced metafiles")
        << preview + QStringList{u"--export"_qs, u"%file"_qs} << u"template.emf"_qs << 0
        << templatePage << QString();
    QTest::newRow("plain exported to classic metafiles")
        << plain + preview + QStringList{u"--export"_qs, u"%file"_qs} << u"plain.wmf"_qs << 0
        << plainPage << QString();
    QTest::newRow("template exported to HTML pages")
        << preview + QStringList{u"--export"_qs, u"%file"_qs} << u"template.htm"_qs << 0
        << templatePage << QString();
    QTest::newRow("plain exported to Rich Text")
        << plain + preview + QStringList{u"--export"_qs, u"%file"_qs} << u"plain.rtf"_qs << 0
        << plainPage << QString();
    QTest::newRow("no filter for the extension")
        << plain + QStringList{u"--export"_qs, u"%file"_qs} << u"plain.xyz"_qs << 2 << QStringList()
        << u"没有能导出“.xyz”文件的导出过滤器。"_qs;
    QTest::newRow("unknown printer")
        << QStringList{u"--print"_qs, u"打印机-不存在"_qs} << QString() << 1 << QStringList()
        << u"nothing was printed on \"打印机-不存在\""_qs;
    QTest::newRow("unknown template")
        << QStringList{u"--template"_qs, u"无此模板"_qs, u"--export"_qs, u"%file"_qs}
        << u"unknown.rmp"_qs << 2 << QStringList() << u"无此模板报表模板不存在!"_qs;
}

void tst_BatchDriver::printsAndExports() {
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(int, exitCode);
    QFETCH(QStringList, pageOneLines);
    QFETCH(QString, error);
    const QString path = file.isEmpty() ? QString() : m_dir.filePath(file);
    if (!path.isEmpty())
        QFile::remove(path);
    args.replaceInStrings(u"%file"_qs, path);
    const Run run = kestrane(kSqlite, QStringList{u"--view"_qs, u"明细"_qs} + args);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    if (exitCode != 0) {
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QVERIFY(!QFile::exists(path));
        return;
    }
    static const QRegularExpression pagesLine(u"^pages: (\\d+)$"_qs,
                                              QRegularExpression::MultilineOption);
    const int pages = pagesLine.match(run.out).captured(1).toInt();
    QVERIFY2(pages > 1, qPrintable(run.out));
    for (const QString& line : pageOneLines)
        QVERIFY2(run.pageOne().contains(line), qPrintable(line));
    if (path.isEmpty())
        return;
    QFile out(path);
    QVERIFY2(out.open(QIODevice::ReadOnly) && out.size() > 0, qPrintable(path));
    if (file.endsWith(u".rmp"_qs)) {
        QVERIFY(out.read(64).contains("Prepared Report File"));
        return;
    }
    if (file.endsWith(u".csv"_qs)) {
        // The texts of the pages, in the product's code page.
        const QString csv = gbk::decode(out.readAll());
        QVERIFY(csv.contains(u"\r\n"_qs));
        for (const QString& line : pageOneLines)
            QVERIFY2(csv.contains(line.section(u"  "_qs, -1)), qPrintable(line));
        return;
    }
    if (file.endsWith(u".txt"_qs)) {
        // A page of characters per page, in UTF-8, between form feeds.
        const QString text = QString::fromUtf8(out.readAll());
        QCOMPARE(text.count(u'\f'), pages - 1);
        const QString pageOne = text.section(u'\f', 0, 0);
        for (const QString& line : pageOneLines)
            QVERIFY2(pageOne.contains(line.section(u"  "_qs, -1)), qPrintable(line));
        return;
    }
    if (file.endsWith(u".xlsx"_qs)) {
        QVERIFY(out.read(2) == "PK");
        const QString cells =
            tool(u"/usr/bin/python3"_qs, // the system Python, which has python3-openpyxl
                 {u"-c"_qs,
                  u"import sys, openpyxl\n"
                  "for s in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                  "  for row in s.iter_rows(values_only=True):\n"
                  "    print('\\n'.join(str(v) for v in row if v is not None))"_qs,
                  path});
        if (cells.isEmpty())
            QSKIP("python3-openpyxl is not installed: the workbook's cells are not checked");
        for (const QString& line : pageOneLines)
            QVERIFY2(cells.contains(line.section(u"  "_qs, -1)), qPrintable(line));
        return;
    }
    if (file.endsWith(u".htm"_qs)) {
        // A page a file, the texts as UTF-8 text; the last page beside the first.
        const QString html = QString::fromUtf8(out.readAll());
        for (const QString& line : pageOneLines)
            QVERIFY2(html.contains(line.section(u"  "_qs, -1)), qPrintable(line));
        const QString last = path.chopped(4) + u"%1.htm"_qs.arg(pages, 4, 10, QLatin1Char('0'));
        QVERIFY2(QFile::exists(last), qPrintable(last));
        return;
    }
    if (file.endsWith(u".rtf"_qs)) {
        // The project's own reader finds the page's texts.
        const QString text = report::TRMRtfReader::read(out.readAll()).plainText();
        for (const QString& line : pageOneLines)
            QVERIFY2(text.contains(line.section(u"  "_qs, -1)), qPrintable(line));
        return;
    }
    if (file.endsWith(u".xls"_qs)) {
        QVERIFY(out.read(8) == QByteArray::fromHex("d0cf11e0a1b11ae1"));
        const QString cells =
            tool(u"/usr/bin/python3"_qs, // the system Python, which has python3-xlrd
                 {u"-c"_qs,
                  u"import sys, xlrd\n"
                  "for s in xlrd.open_workbook(sys.argv[1]).sheets():\n"
                  "  for r in range(s.nrows):\n"
                  "    print('\\n'.join(str(v) for v in s.row_values(r)))"_qs,
                  path});
        if (cells.isEmpty())
            QSKIP("python3-xlrd is not installed: the workbook's cells are not checked");
        for (const QString& line : pageOneLines)
            QVERIFY2(cells.contains(line.section(u"  "_qs, -1)), qPrintable(line));
        return;
    }
    if (file.endsWith(u".emf"_qs) || file.endsWith(u".wmf"_qs)) {
        // A metafile a page, the first page's texts kept as text records.
        using namespace metafiletest;
        const MetafileFormat format =
            file.endsWith(u".emf"_qs) ? MetafileFormat::Enhanced : MetafileFormat::Classic;
        const Records recs = records(format, out.readAll());
        QVERIFY(recs.complete);
        const QString text = allText(format, recs);
        for (const QString& line : pageOneLines)
            QVERIFY2(text.contains(line.section(u"  "_qs, -1)), qPrintable(line));
        const QString last =
            path.chopped(4) + u"%1."_qs.arg(pages, 4, 10, QLatin1Char('0')) + file.right(3);
        QVERIFY2(QFile::exists(last), qPrintable(last));
        return;
    }
    QVERIFY(out.read(5) == "%PDF-");
    const QString info = tool(u"pdfinfo"_qs, {path});
    if (info.isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed: the PDF's pages are not checked");
    QVERIFY2(info.contains(QRegularExpression(u"Pages: +%1\\n"_qs.arg(pages))), qPrintable(info));
    const QString text =
        tool(u"pdftotext"_qs, {u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, path, u"-"_qs});
    for (const QString& line : pageOneLines)
        QVERIFY2(text.contains(line.section(u"  "_qs, -1)), qPrintable(line));
}

// What the arguments ask that cannot be done is an error, never a warning followed by some
// other query: status 1 for arguments the driver or the screen does not know, status 2 with
// the screen's own message when the screen refused; no result is printed in either case.
void tst_BatchDriver::refusedArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown view") << QStringList{u"--view"_qs, u"foo"_qs} << 1
                                  << u"there is no view foo"_qs;
    QTest::newRow("unknown field") << QStringList{u"-c"_qs, u"无此字段,等于,01"_qs} << 1
                                   << u"the condition dialog offers no field 无此字段"_qs;
    QTest::newRow("unknown operator") << QStringList{u"-c"_qs, u"部门编码,像,01"_qs} << 1
                                      << u"the condition dialog has no operator 像"_qs;
    QTest::newRow("unknown filter field") << QStringList{u"-f"_qs, u"无此字段,等于,01"_qs} << 1
                                          << u"the condition dialog offers no field 无此字段"_qs;
    QTest::newRow("relation in other words")
        << QStringList{u"-c"_qs, u"部门编码,等于,01,AND"_qs, u"-c"_qs, u"部门编码,等于,02"_qs} << 1
        << u"not AND"_qs;
    QTest::newRow("empty value") << QStringList{u"-c"_qs, u"部门编码,等于,"_qs} << 2
                                 << u"请输入一个值。"_qs;
    QTest::newRow("empty second value")
        << QStringList{u"-c"_qs, u"部门编码,等于,01,并且"_qs, u"-c"_qs, u"部门名称,等于,"_qs} << 2
        << u"请输入一个值。"_qs;
    QTest::newRow("empty filter value")
        << QStringList{u"-f"_qs, u"部门编码,等于,"_qs} << 2 << u"请输入一个值。"_qs;
    QTest::newRow("rows not a number")
        << QStringList{u"--rows"_qs, u"abc"_qs} << 1 << u"--rows needs a whole number"_qs;
    QTest::newRow("rows below zero")
        << QStringList{u"--rows"_qs, u"-1"_qs} << 1 << u"--rows needs a whole number"_qs;
    QTest::newRow("lines not a number")
        << QStringList{u"--lines"_qs, u"many"_qs} << 1 << u"--lines needs a whole number"_qs;
    QTest::newRow("dpi out of range")
        << QStringList{u"--page-image-dpi"_qs, u"5000"_qs} << 1 << u"--page-image-dpi needs"_qs;
    QTest::newRow("stray argument") << QStringList{u"明细"_qs} << 1 << u"unexpected argument"_qs;
}

void tst_BatchDriver::refusedArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = kestrane(kSqlite, args);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.rows(), -1);
}

// --help says what the exit statuses mean, and the database options carry the same names in
// the batch driver and in the substitute host.
void tst_BatchDriver::helpNamesStatusesAndSharedOptions() {
    auto help = [](const QString& exe) {
        QProcess p;
        p.start(exe, {u"--help"_qs});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString batchHelp = help(m_exe);
    const QString hostHelp = help(QFileInfo(m_exe).dir().filePath(u"kestrane-host"_qs));
    for (const char* status : {"  0  done", "  1  bad arguments", "  2  the screen refused"})
        QVERIFY2(batchHelp.contains(QLatin1String(status)), status);
    for (const char* option : {"--db <file>", "--pg <conninfo>", "--kind <kind>",
                               "--operator <code>", "--today <YYYYMMDD>", "--seed <n>",
                               "--lines, --size <n>", "--regenerate", "--trace-sql <file>"}) {
        QVERIFY2(batchHelp.contains(QLatin1String(option)), option);
        QVERIFY2(hostHelp.contains(QLatin1String(option)), option);
    }
}

QTEST_GUILESS_MAIN(tst_BatchDriver)
#include "tst_BatchDriver.moc"
