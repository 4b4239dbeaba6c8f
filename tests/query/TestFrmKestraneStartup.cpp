// The query screen's start-up against a scripted host that fails one step at a time: each
// failure shows its own message (or none), ends the start-up where it should, and the screen
// opens all the same.
#include "FormParts.h"
#include "data/DataPacket.h"
#include "module/ScriptedHost.h"
#include "query/TFrmKestrane.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QComboBox>
#include <QDateEdit>
#include <QToolButton>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::query;
using testing::ScriptedHost;

namespace {

// Builds a host answer packet: one FieldDef per name, each row appended in order, then the table
// encoded. Each row is expected to hold one value per name. An empty row list still gives a packet
// with the fields, which is how the unknown operator is scripted below.
QByteArray packet(const QStringList& names, const QList<QVariantList>& rows) {
    QList<FieldDef> fields;
    for (const QString& n : names)
        fields << FieldDef(n);
    Table table(fields);
    for (const QVariantList& row : rows)
        table.appendRow(row);
    return encodePacket(table);
}

// The single start-up step the scripted host makes fail; None answers every call. script() reads
// it, and the data rows below pass it as a column.
enum Failure {
    None,
    ParamLoad,
    OperatorLookup,
    UnknownOperator,
    PrintDate,
    ServerDate,
    NoQyny,
    SysParamsAtEnd,
    Templates
};

// A host that answers every start-up call, except the one `failure` names.
void script(ScriptedHost& host, Failure failure) {
    // Counts calls per dispatch id. The lambdas share it through the shared_ptr, so one count
    // survives across the stored copies and a step can fail on its nth call only.
    auto calls = std::make_shared<QHash<int, int>>();
    // The kind is always SQLSERVER, so the screen picks its SQL Server statements.
    host.on(DispGetDatabaseType, [](QVariantList&) { return QVariant("SQLSERVER"); });
    host.on(DispGetCurrentYearMonth, [failure](QVariantList& a) {
        // On ParamLoad the by-reference slot gets a list of error texts and the call returns
        // false. The "parameter load" row expects the screen's own message, not this text.
        a[0] = failure == ParamLoad ? QVariant(QVariantList{"年月不可用"}) : QVariant("200503");
        return QVariant(failure != ParamLoad);
    });
    host.on(DispGetCurrentDate, [failure, calls](QVariantList& a) {
        // Pre-increment makes the first call n == 1. PrintDate fails only the second call and
        // ServerDate only the third.
        const int n = ++(*calls)[DispGetCurrentDate];
        // The loader asks first, then the print date, then the dates of the pickers.
        const bool fail = (failure == PrintDate && n == 2) || (failure == ServerDate && n == 3);
        a[0] = fail ? QVariant(QVariantList{"日期不可用"}) : QVariant("20050315");
        return QVariant(!fail);
    });
    host.answer(DispGetCurrentDateTime, 0, QString("20050315101112"));
    // The basic-data call answers in slot 1. For UnknownOperator the packet has its fields but no
    // row, so the code "0001" finds no name.
    host.answer(DispGetBasicData, 1,
                packet({"f_zybm", "f_zymc"}, failure == UnknownOperator
                                                 ? QList<QVariantList>{}
                                                 : QList<QVariantList>{{"0001", "张三"}}));
    host.on(DispGetSysParams, [failure, calls](QVariantList& a) {
        const int n = ++(*calls)[DispGetSysParams];
        // Only the second parameter read fails, so the first read during start-up still gets the
        // full table.
        if (failure == SysParamsAtEnd && n == 2) {
            a[0] = QVariantList{"参数表不可用"};
            return QVariant(false);
        }
        QList<QVariantList> rows{{"dwlx", "1"}, {"jsxtfs", "0"}, {"zbbm", "01"}};
        // With NoQyny the first read still carries qyny and only later reads lack it. The "no
        // qyny" row expects an empty start year-month and its message, so those come from a later
        // read.
        if (failure != NoQyny || n == 1)
            rows.prepend({"qyny", "200401"});
        a[0] = packet({"f_Csmc", "f_Csz"}, rows);
        return QVariant(true);
    });
    host.on(DispOpenQuery, [failure](QVariantList& a) {
        const QString sql = a[0].toString();
        // One dispatch id serves two statements, told apart by the table name: the template list
        // mentions tbReport, and anything else is taken as the operator-name lookup.
        if (sql.contains("tbReport")) {
            if (failure == Templates) {
                a[1] = QVariantList{"模板表不可用"};
                return QVariant(false);
            }
            // Two templates, which is why the rows below expect a count of 2 and index 0.
            a[1] = packet({"f_Reportname", "f_reportinfo"}, {{"明细", "00#"}, {"厂商汇总", "00#"}});
            return QVariant(true);
        }
        if (failure == OperatorLookup) {
            a[1] = QVariantList{"操作员表不可用"};
            return QVariant(false);
        }
        a[1] = packet({"f_zymc"}, {{"张三"}});
        return QVariant(true);
    });
}

} // namespace

// Lets Failure be a QTest data column.
Q_DECLARE_METATYPE(Failure)

class TestFrmKestraneStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row is one failure and the state the form must be in once its constructor returns.
    void failures_data() {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("message"); // the error boxes one per line, empty for none
        QTest::addColumn<bool>("datesSet");   // the pickers took the server's month
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("startYearMonth");
        QTest::addColumn<QString>("printDate");
        QTest::addColumn<int>("templates");
        // With nothing failing, startYearMonth comes from the qyny parameter (200401), the print
        // date from the second current-date call, and both templates load.
        QTest::newRow("all well") << None << "" << true << "张三"
                                  << "200401"
                                  << "20050315" << 2;
        // Failing the year-month read leaves the pickers, the operator, the dates and the
        // templates all unset in the expected state.
        QTest::newRow("parameter load") << ParamLoad << "取得当前年月时出错！" << false << ""
                                        << ""
                                        << "" << 0;
        // Two boxes in this order, joined by '\n' here and split again in failures().
        QTest::newRow("unknown operator")
            << UnknownOperator
            << "无法将空值（Null）转换为文本\n" + TFrmKestrane::textUnknownOperator("0001") << false
            << ""
            << ""
            << "" << 0;
        // A failed operator lookup shows the host's own error text and leaves the name empty,
        // while every later step still completes.
        QTest::newRow("operator lookup") << OperatorLookup << "操作员表不可用" << true << ""
                                         << "200401"
                                         << "20050315" << 2;
        QTest::newRow("print date") << PrintDate << "" << true << "张三"
                                    << "200401"
                                    << "" << 2;
        // The third current-date call belongs to the pickers, so they keep their defaults and the
        // start year-month stays empty, but the print date from the second call is set.
        QTest::newRow("server date") << ServerDate << "取系统当前日期时出错!" << false << "张三"
                                     << ""
                                     << "20050315" << 2;
        QTest::newRow("no qyny") << NoQyny << "取系统启用日期时出错!" << true << "张三"
                                 << ""
                                 << "20050315" << 2;
        // Failing the second parameter read shows no box but still leaves the start year-month
        // empty.
        QTest::newRow("parameters at the end") << SysParamsAtEnd << "" << true << "张三"
                                               << ""
                                               << "20050315" << 2;
        QTest::newRow("templates") << Templates << "" << true << "张三"
                                   << "200401"
                                   << "20050315" << 0;
    }
    void failures() {
        QFETCH(Failure, failure);
        QFETCH(QString, message);
        QFETCH(bool, datesSet);
        QFETCH(QString, operatorName);
        QFETCH(QString, startYearMonth);
        QFETCH(QString, printDate);
        QFETCH(int, templates);
        // The scoped runner records message boxes and dialogs instead of showing them, so
        // construction never blocks.
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner scope(runner);
        ScriptedHost host;
        script(host, failure);
        QWidget panel;
        {
            // The form lives in an inner block so that it is destroyed before its parent panel.
            TFrmKestrane form(&panel, module::HostContext(&host, "0001"));
            QStringList errors;
            for (const ui::MessageRequest& m : runner.messages())
                errors << m.text;
            // Box texts are compared in order. An empty message means no box at all, not one empty
            // box.
            QCOMPARE(errors, message.isEmpty() ? QStringList() : message.split(u'\n'));
            // The scripted server month is 200503, so a picker set from it starts on 2005-03-01.
            // Any other date means the pickers were not set.
            QCOMPARE(testing::part<QDateEdit>(form, "FDTPStart")->date() == QDate(2005, 3, 1),
                     datesSet);
            QCOMPARE(form.values().operatorName, operatorName);
            QCOMPARE(form.values().startYearMonth.toString(), startYearMonth);
            QCOMPARE(form.values().printDate, printDate);
            QCOMPARE(testing::part<QComboBox>(form, "ChkTemplate")->count(), templates);
            // An empty combo reports index -1.
            QCOMPARE(testing::part<QComboBox>(form, "ChkTemplate")->currentIndex(),
                     templates ? 0 : -1);
            // Whatever failed, the form ends on view 1 with its commands enabled.
            QCOMPARE(form.currentView(), 1);
            QVERIFY(testing::part<QComboBox>(form, "FCB")
                        ->isEnabled()); // the screen still opens and takes commands
        }
    }

    // An operator code the archive does not know gets no rows by any way in: the buttons,
    // their keys and the commands the batch driver calls by name each say why and do nothing.
    // A known operator whose start-up failed elsewhere still reaches the condition dialog.
    void commandsOfAnUnknownOperator_data() {
        // refused says whether every command must answer with the unknown-operator text alone.
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<bool>("refused");
        QTest::newRow("unknown operator") << UnknownOperator << true;
        QTest::newRow("known operator, parameter load failed") << ParamLoad << false;
        QTest::newRow("known operator") << None << false;
    }
    void commandsOfAnUnknownOperator() {
        QFETCH(Failure, failure);
        QFETCH(bool, refused);
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner scope(runner);
        ScriptedHost host;
        script(host, failure);
        // Any query that did run would fail with this text, and it is also counted below.
        host.failWith(DispQueryData, 1, QVariantList{"不应查询"});
        QWidget panel;
        TFrmKestrane form(&panel, module::HostContext(&host, "0001"));
        // Showing the panel and waiting for exposure lets the mouse clicks and key presses reach
        // the widgets.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QString refusal = TFrmKestrane::textUnknownOperator("0001");
        auto* search = testing::part<QToolButton>(form, "btnSearch");

        // Each way in, with what the screen must answer when the operator is unknown.
        const QList<std::pair<const char*, std::function<void()>>> commands{
            {"查询 clicked", [&] { QTest::mouseClick(search, Qt::LeftButton); }},
            {"F2", [&] { QTest::keyClick(&form, Qt::Key_F2); }},
            {"F5 (filter)", [&] { QTest::keyClick(&form, Qt::Key_F5); }},
            {"Ctrl+V (preview)", [&] { QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier); }},
            {"Ctrl+P (print)", [&] { QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier); }},
            {"export by name", [&] { QCOMPARE(form.ExportPrint("/nonexistent/x.csv"), false); }},
            {"prepare by name", [&] { QCOMPARE(form.PreparePrint(), -1); }},
        };
        // Each command runs against the same form in list order.
        for (const auto& [what, give] : commands) {
            // For a known operator only F2 and the 查询 button are tried, since both lead to the
            // condition dialog.
            if (!refused && QByteArray(what) != "F2" && QByteArray(what) != "查询 clicked")
                continue; // a known operator's print and filter are tested elsewhere
            // Clearing the runner makes only this command's boxes and dialogs count.
            runner.clear();
            give();
            QStringList texts;
            for (const ui::MessageRequest& m : runner.messages())
                texts << m.text;
            if (refused) {
                // Exactly one box, the refusal, and no dialog, for each of the seven ways in.
                QVERIFY2(texts == QStringList{refusal}, what);
                QVERIFY2(runner.dialogs().isEmpty(), what);
            } else {
                QVERIFY2(!texts.contains(refusal), what);
                QVERIFY2(!runner.dialogs().isEmpty(), what); // the condition dialog opened
            }
        }
        // Counts the recorded host calls that were DispQueryData.
        int queries = 0;
        for (const ScriptedHost::Call& call : host.calls)
            queries += call.dispId == DispQueryData;
        QCOMPARE(queries, 0); // no condition dialog was answered, so nothing ran either way
    }
};

// QTEST_MAIN creates the application object the widgets need.
QTEST_MAIN(TestFrmKestraneStartup)
#include "TestFrmKestraneStartup.moc"
