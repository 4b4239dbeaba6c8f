/*
 * Drives the query and filter condition dialog TFrmQuerySet through its widgets with Qt Test, with
 * an in-memory table that supplies the field catalogue. Each test builds a fresh form through the
 * open helper or a factory, enters field, operator and value through the combo boxes and the value
 * edit, then reads back the condition list, the composed SQL text and the form's result. Message
 * boxes and choice windows go through a scripted modal runner: a test queues its answer before the
 * action that raises the dialog, and the runner records which dialogs appeared. The runner, the
 * message list and the dialog colours are reset before every test, and the form is destroyed after
 * it.
 */
#include "DialogDriver.h"

#include "conditions/ConditionValue.h"
#include "conditions/DialogColors.h"
#include "conditions/TFrmQuerySet.h"
#include "data/MemTable.h"
#include "ui/modal/ModalRunner.h"

#include <QGroupBox>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::conditions;
using namespace kestrane::testing;

// Registers ConditionList with the meta-type system so it can serve as a QTest data column and be
// read back with QFETCH in deleting.
Q_DECLARE_METATYPE(kestrane::conditions::ConditionList)

namespace {

// Builds five fields with labels, and the last one is marked not visible. The construction rows
// expect query mode to offer only the four visible labels and filter mode to offer all five.
QList<FieldDef> catalogue() {
    // Builds a text field from a Latin-1 name and a UTF-16 label, visible unless told otherwise.
    auto field = [](const char* name, const char16_t* label, bool visible = true) {
        FieldDef f;
        f.name = QString::fromLatin1(name);
        f.displayLabel = QString::fromUtf16(label);
        f.visible = visible;
        return f;
    };
    // The one Integer field, which the value tests use to check number validation and the unquoted
    // numeric output.
    FieldDef number = field("a.f_Dnxh", u"单内序号");
    number.type = FieldType::Integer;
    return {field("a.f_Bmbm", u"部门编码"), field("d.f_Csmc", u"供应商名称"),
            field("a.f_Djh", u"单据号"), number, field("a.f_Hidden", u"隐藏字段", false)};
}

// Shorthand for a condition row with caption, operator and value, so that expected lists read like
// the dialog's own rows.
ConditionRow cond(const QString& caption, const QString& op, const QString& value) {
    return ConditionRow::condition(caption, op, value);
}

} // namespace

// Each private slot below is one test, with a _data slot supplying rows where the test is table
// driven. The form, the message list and the runner state persist between the helper calls inside
// a single test.
class TestFrmQuerySet : public QObject {
    Q_OBJECT

    ui::ScriptedModalRunner runner;
    // Installed once in initTestCase and kept for the whole run, so every dialog raised during the
    // tests goes to the scripted runner.
    std::unique_ptr<ui::ScopedModalRunner> scope;
    // Owns the field catalogue and is handed to each form with setDataSet before the form is
    // shown.
    MemTable table;
    // Replacing this pointer destroys the previous form, and cleanup resets it after each test.
    std::unique_ptr<TFrmQuerySet> form;
    // Collects the messages that answerMessage answers. Tests compare its size to confirm that
    // exactly one message, or none, appeared.
    QList<SeenMessage> seen;

    // Creates a query-mode form with the help text 帮助 and the given starting rows, attaches the
    // table and shows it. The rows are passed by address, so the factory reads them while the call
    // is still running.
    TFrmQuerySet* open(const ConditionList& rows = {}) {
        form = TFrmQuerySet::CreateForQuery(nullptr, QString(), QString(), QStringLiteral("帮助"),
                                            &rows, QString());
        form->setDataSet(&table);
        form->show();
        return form.get();
    }

    // The condition list has four columns, and its rows alternate between conditions and logic
    // words.
    QTreeWidget* list() { return child<QTreeWidget>(form.get(), "lvwLogic"); }
    QLineEdit* value() { return child<QLineEdit>(form.get(), "editValue"); }
    QMenu* menu() { return child<QMenu>(form.get(), "pmnuSetField"); }
    // Looks up menu actions by object name, which reaches submenu items as well as top-level
    // entries.
    QAction* action(const char* name) { return form->findChild<QAction*>(QString(name)); }

    // Field, operator and value entered with keys, then Enter in the value edit.
    void enter(const QString& field, const QString& op, const QString& text) {
        // Choosing through the combo boxes fires the same change handlers a user would fire, and a
        // field change empties the value edit. For this reason the value is typed only after both
        // choices have been made.
        chooseItem(child<QComboBox>(form.get(), "cbxField"), field);
        chooseItem(child<QComboBox>(form.get(), "cbxFactor"), op);
        typeInto(value(), text);
        QTest::keyClick(value(), Qt::Key_Return);
    }

private Q_SLOTS:
    // Loads the catalogue once, because every form reads its fields from this table.
    void initTestCase() {
        table.setFieldDefs(catalogue());
        scope = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    // Clears the queued answers and recorded dialog names, the collected messages, and the shared
    // DialogColors state, so that no test sees leftovers from another.
    void init() {
        runner.clear();
        seen.clear();
        DialogColors::reset();
    }
    void cleanup() { form.reset(); }

    // The rows vary the factory and the title. In query mode hidden fields are left out and the
    // field map is parsed. In filter mode the OK caption changes, every field is offered and the
    // map stays empty. A title of only blanks falls back to the default group caption.
    void construction_data() {
        QTest::addColumn<bool>("filter");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("okCaption");
        QTest::addColumn<QString>("groupTitle");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("query") << false << ""
                               << "查  询(&O)"
                               << "查询过滤条件设置："
                               << QStringList{"部门编码", "供应商名称", "单据号", "单内序号"};
        QTest::newRow("filter with title")
            << true << "过滤"
            << "过  滤(&O)"
            << "过滤" << QStringList{"部门编码", "供应商名称", "单据号", "单内序号", "隐藏字段"};
        QTest::newRow("blank title")
            << true << "   "
            << "过  滤(&O)"
            << "查询过滤条件设置："
            << QStringList{"部门编码", "供应商名称", "单据号", "单内序号", "隐藏字段"};
    }
    // Both factories receive the same single row and alias string, so any difference seen here
    // comes from the mode and the title.
    void construction() {
        QFETCH(bool, filter);
        QFETCH(QString, title);
        QFETCH(QString, okCaption);
        QFETCH(QString, groupTitle);
        QFETCH(QStringList, offered);
        const ConditionList rows{cond("部门编码", "等于", "01")};
        form = filter ? TFrmQuerySet::CreateForFilter(nullptr, title, "x,y", "说明", &rows, false)
                      : TFrmQuerySet::CreateForQuery(nullptr, title, "x,y", "说明", &rows,
                                                     " f_a=b ; f_c=d");
        form->setDataSet(&table);
        form->show();
        QCOMPARE(child<QAbstractButton>(form.get(), "btnOK")->text(), okCaption);
        QCOMPARE(child<QGroupBox>(form.get(), "gbxGoodsInfo")->title(), groupTitle);
        QCOMPARE(form->AliasList(), QString("x,y"));
        // The help text gets a fixed prefix and a CR LF in front of the text that was passed in.
        QCOMPARE(form->HelpText(), QString("字段名称值的要求:\r\n说明"));
        QCOMPARE(form->FieldMap(), filter ? QStringList() : QStringList({"f_a=b", "f_c=d"}));
        QCOMPARE(form->FilterMode(), filter);
        // Query mode shows only visible fields; filter mode shows all of them.
        QCOMPARE(form->VisibleOnly(), !filter);
        QCOMPARE(form->Conditions(), rows);
        // A new form starts with relation 0, the index of 并且. This is why the first relation
        // question offers 并且 first.
        QCOMPARE(form->LastRelation(), 0);
        auto* field = child<QComboBox>(form.get(), "cbxField");
        QStringList items;
        for (int i = 0; i < field->count(); ++i)
            items << field->itemText(i);
        QCOMPARE(items, offered);
        // Neither combo box has a selection at first, so the user must choose both before a row
        // can be added.
        QCOMPARE(field->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(form.get(), "cbxFactor")->currentIndex(), -1);
        // The caption bar is gone; the group box caption is the title.
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        // The fixed form size matches the group box geometry in the layout rows, because the group
        // box fills the form.
        QCOMPARE(form->size(), QSize(629, 264));
    }

    // Without a starting list the conditions are empty. An empty map string still splits into one
    // empty entry rather than an empty list.
    void queryFieldMapEmpty() {
        form = TFrmQuerySet::CreateForQuery(nullptr, "", "", "", nullptr, "");
        QCOMPARE(form->FieldMap(), QStringList({""}));
        QVERIFY(form->Conditions().isEmpty());
    }

    // Each row names a child widget, where it should sit and whether it is shown. btnRunLogic has
    // a null rectangle, and only its hidden state is checked.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // zero width/height: not fixed
        QTest::addColumn<bool>("visible");
        QTest::newRow("cbxField") << "cbxField" << QRect(8, 42, 194, 0) << true;
        QTest::newRow("cbxFactor") << "cbxFactor" << QRect(211, 42, 148, 0) << true;
        QTest::newRow("editValue") << "editValue" << QRect(372, 44, 237, 0) << true;
        QTest::newRow("lvwLogic") << "lvwLogic" << QRect(9, 83, 502, 167) << true;
        QTest::newRow("btnAddLogic") << "btnAddLogic" << QRect(519, 81, 0, 0) << true;
        QTest::newRow("btnModifyOK") << "btnModifyOK" << QRect(520, 81, 0, 0) << false;
        QTest::newRow("btnModifyCancel") << "btnModifyCancel" << QRect(587, 81, 0, 0) << false;
        QTest::newRow("btnRunLogic") << "btnRunLogic" << QRect() << false;
        QTest::newRow("btnClearLogic") << "btnClearLogic" << QRect(520, 117, 0, 0) << true;
        QTest::newRow("btnOK") << "btnOK" << QRect(520, 152, 0, 0) << true;
        QTest::newRow("btnHelp") << "btnHelp" << QRect(520, 190, 0, 0) << true;
        QTest::newRow("btnExit") << "btnExit" << QRect(520, 226, 0, 0) << true;
        QTest::newRow("memSQL") << "memSQL" << QRect(8, 191, 613, 65) << true;
        QTest::newRow("gbxGoodsInfo") << "gbxGoodsInfo" << QRect(0, 0, 629, 264) << true;
    }
    // Uses the default query form with no rows, so the modify buttons stay hidden.
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        open();
        auto* widget = form->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->isVisible(), visible);
        // QRect::isNull is true when both width and height are zero, and such a row stops here
        // after the visibility check.
        if (geometry.isNull())
            return;
        QCOMPARE(widget->pos(), geometry.topLeft());
        // A zero width or height means that extent is not fixed and is not compared.
        if (geometry.width() > 0)
            QCOMPARE(widget->width(), geometry.width());
        if (geometry.height() > 0)
            QCOMPARE(widget->height(), geometry.height());
    }

    // Checks the list's headers and column widths, how the memo sits under the group box, the
    // order of the popup menu entries and the starting state of the logic submenu.
    void listAndMenu() {
        open();
        QTreeWidget* lvw = list();
        QCOMPARE(lvw->headerItem()->text(0), QString("字段名称"));
        QCOMPARE(lvw->headerItem()->text(3), QString("逻辑关系"));
        QCOMPARE((QList<int>{lvw->columnWidth(0), lvw->columnWidth(1), lvw->columnWidth(2),
                             lvw->columnWidth(3)}),
                 (QList<int>{198, 100, 79, 69}));
        // The memo lies under the group box.
        auto* memo = child<QWidget>(form.get(), "memSQL");
        // childAt returns the topmost widget at that point. Any widget other than the memo there
        // shows that the memo is covered.
        QVERIFY(form->childAt(memo->geometry().center()) != memo);
        QStringList entries;
        for (QAction* a : menu()->actions())
            entries << a->text();
        QCOMPARE(entries, QStringList({"加入字段表达式", "修改字段表达式", "修改逻辑表达式",
                                       "删除字段表达式"}));
        // With no logic row selected yet, the submenu for changing a relation starts disabled.
        QVERIFY(!child<QMenu>(form.get(), "mnuModifyLogic")->menuAction()->isEnabled());
    }

    // The first condition is added with no question. Every later addition opens a choice window
    // that asks for the relation, and the option last chosen is offered first.
    void addingAndRelations() {
        open();
        enter("部门编码", "等于", "01");
        QCOMPARE(form->Conditions(), ConditionList{cond("部门编码", "等于", "01")});
        QVERIFY(runner.dialogs().isEmpty()); // the first row asks no relation

        QStringList offered;
        // answerChoice is queued before the Enter that raises the window, and the options shown
        // are stored in offered.
        answerChoice(runner, offered, "或者");
        enter("供应商名称", "部分等于", "食品");
        // Relation 0 was the last one, so 并且 is listed first. After 或者 is chosen the relation
        // becomes 1 and the next window lists 或者 first.
        QCOMPARE(offered, QStringList({"并且", "或者"}));
        QCOMPARE(form->LastRelation(), 1);

        answerChoice(runner, offered, "并且");
        enter("单据号", "左等于", "PO");
        QCOMPARE(offered, QStringList({"或者", "并且"}));
        QCOMPARE(form->LastRelation(), 0);

        // Leaving the question adds nothing.
        answerChoice(runner, offered, "");
        enter("单据号", "等于", "X");
        QCOMPARE(form->Conditions(),
                 (ConditionList{cond("部门编码", "等于", "01"), ConditionRow::logic("或者"),
                                cond("供应商名称", "部分等于", "食品"), ConditionRow::logic("并且"),
                                cond("单据号", "左等于", "PO")}));
        // Three choice windows were counted, one for each addition after the first, including the
        // one that was cancelled.
        QCOMPARE(runner.dialogs(), QStringList({"ChoiceWindow", "ChoiceWindow", "ChoiceWindow"}));

        // The add button does what Enter does.
        answerChoice(runner, offered, "并且");
        // The field and operator are still selected from the cancelled entry, so typing only a
        // value is enough here.
        typeInto(value(), "Y");
        clickButton(form.get(), "btnAddLogic");
        // The five earlier rows plus one logic row and one condition make seven.
        QCOMPARE(form->Conditions().size(), 7);
        QCOMPARE(form->Conditions().last(), cond("单据号", "等于", "Y"));
    }

    // Only a field is chosen and the value is left empty. The empty-value warning comes first even
    // though no operator was chosen, and focus goes back to the value edit.
    void emptyValueWarns() {
        open();
        chooseItem(child<QComboBox>(form.get(), "cbxField"), "部门编码");
        answerMessage(runner, seen, "OK");
        clickButton(form.get(), "btnAddLogic");
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].caption, QString("警告"));
        QCOMPARE(seen[0].text, QString("请输入一个值。"));
        QCOMPARE(seen[0].buttons, QStringList({"OK"}));
        QVERIFY(form->Conditions().isEmpty());
        QCOMPARE(form->focusWidget(), value());
    }

    // A row without its field or its operator is refused with a warning that names what is
    // missing, and the focus goes there; nothing reaches the list.
    void rowWithoutFieldOrOperatorRefused_data() {
        // The focus column holds the object name of the combo box that should take focus after the
        // warning.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // With neither chosen, the field is reported first, so the field check comes before the
        // operator check.
        QTest::newRow("neither") << ""
                                 << "" << TFrmQuerySet::textChooseField() << "cbxField";
        QTest::newRow("operator only") << ""
                                       << "等于" << TFrmQuerySet::textChooseField() << "cbxField";
        QTest::newRow("field only") << "部门编码"
                                    << "" << TFrmQuerySet::textChooseOperator() << "cbxFactor";
    }
    // A value is always typed, so only the missing choice can cause the refusal.
    void rowWithoutFieldOrOperatorRefused() {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        open();
        if (!field.isEmpty())
            chooseItem(child<QComboBox>(form.get(), "cbxField"), field);
        if (!op.isEmpty())
            chooseItem(child<QComboBox>(form.get(), "cbxFactor"), op);
        typeInto(value(), "01");
        answerMessage(runner, seen, "OK");
        QTest::keyClick(value(), Qt::Key_Return);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].caption, QString("警告"));
        QCOMPARE(seen[0].text, message);
        QVERIFY(form->Conditions().isEmpty());
        QCOMPARE(form->focusWidget(), child<QWidget>(form.get(), qPrintable(focus)));
        QVERIFY(form->isVisible()); // the dialog stays open for the clerk to choose
    }

    // Values that cannot go with their field or operator are refused with a warning, whether
    // added or written back by a modification; nothing reaches the list.
    void valuesRefused_data() {
        // The refused rows cover non-numeric text under the Integer field, a value one character
        // over kMaxValueLength, and several values under an operator that allows only one.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        const QString notNumber =
            QStringLiteral("字段“单内序号”的值必须是数字：可带正负号，最多一个"
                           "小数点，最多15位有效数字。");
        const QString tooLong = QStringLiteral("值的长度不能超过32767个字符。");
        auto noList = [](const char* op) {
            return QStringLiteral("条件“%1”不能输入多个值：只有等于、不等于、部分等于、部分不等于、"
                                  "左等于可以输入多个值（用“,”或“;”分隔）。")
                .arg(QString::fromUtf8(op));
        };
        // Parentheses, comment marks, words, exponents, a second decimal point, surrounding blanks
        // and an open range all fail the number check for 单内序号.
        QTest::newRow("comment") << "单内序号"
                                 << "等于"
                                 << "0 ) ) --" << notNumber;
        QTest::newRow("or true") << "单内序号"
                                 << "等于"
                                 << "0 ) OR ( 1=1" << notNumber;
        QTest::newRow("exponent") << "单内序号"
                                  << "等于"
                                  << "1e9" << notNumber;
        QTest::newRow("two points") << "单内序号"
                                    << "等于"
                                    << "1.2.3" << notNumber;
        QTest::newRow("blank around") << "单内序号"
                                      << "等于"
                                      << " 5" << notNumber;
        QTest::newRow("word in a list") << "单内序号"
                                        << "等于"
                                        << "1;x" << notNumber;
        QTest::newRow("open range") << "单内序号"
                                    << "等于"
                                    << "1|" << notNumber;
        // More digits than a number holds exactly would compare as another number.
        QTest::newRow("16 significant digits") << "单内序号"
                                               << "大于"
                                               << "1234567890.123456" << notNumber;
        QTest::newRow("64 digits") << "单内序号"
                                   << "等于" << QString(64, u'9') << notNumber;
        // Each bound of a range is checked on its own, so a 16-digit upper bound refuses the whole
        // value.
        QTest::newRow("16 digits in a range") << "单内序号"
                                              << "等于"
                                              << "1|9999999999999999" << notNumber;
        // The length limit applies to text fields as well as numbers, and the warning is the
        // length one even where the text would also be a valid number.
        QTest::newRow("too long on text")
            << "单据号"
            << "等于" << QString(kMaxValueLength + 1, u'9') << tooLong;
        QTest::newRow("too long number") << "单内序号"
                                         << "等于" << QString(kMaxValueLength + 1, u'9') << tooLong;
        // An ordering has no meaning for several values at once.
        QTest::newRow("list under 大于") << "部门编码"
                                         << "大于"
                                         << "0101;0502" << noList("大于");
        QTest::newRow("ranges under 小于等于") << "部门编码"
                                               << "小于等于"
                                               << "0101|0301,0502" << noList("小于等于");
        QTest::newRow("list of numbers under 大于等于") << "单内序号"
                                                        << "大于等于"
                                                        << "1;2" << noList("大于等于");
        // The trailing ';' still makes "a;" a list, so the empty second piece does not turn it
        // back into a single value.
        QTest::newRow("list with an empty piece under 小于") << "单据号"
                                                             << "小于"
                                                             << "a;" << noList("小于");
    }
    // Runs every refused value twice, first as a new row and then as a change to row 0. Both paths
    // must leave the list untouched.
    void valuesRefused() {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        // Starts with one row so that the modify path below has a row to select.
        open({cond("部门编码", "等于", "01")});
        chooseItem(child<QComboBox>(form.get(), "cbxField"), field);
        chooseItem(child<QComboBox>(form.get(), "cbxFactor"), op);
        // setText avoids typing tens of thousands of keys for the long rows.
        value()->setText(text);
        // Shows that the edit does not cut text at kMaxValueLength, so the length check has to
        // come from the dialog's own validation.
        QCOMPARE(value()->text(), text); // the edit holds it whole
        answerMessage(runner, seen, "OK");
        clickButton(form.get(), "btnAddLogic");
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].caption, QString("警告"));
        QCOMPARE(seen[0].text, warning);
        QCOMPARE(form->Conditions().size(), 1);
        QCOMPARE(form->focusWidget(), value());

        // A modification of the existing row is refused alike and stays open for correction.
        clickRow(list(), 0);
        clickMenuItem(openPopup(list(), menu()), action("mnuModifyField"));
        chooseItem(child<QComboBox>(form.get(), "cbxField"), field);
        chooseItem(child<QComboBox>(form.get(), "cbxFactor"), op);
        value()->setText(text);
        answerMessage(runner, seen, "OK");
        clickButton(form.get(), "btnModifyOK");
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[1].text, warning);
        QCOMPARE(form->Conditions(), ConditionList{cond("部门编码", "等于", "01")});
        // The modify buttons stay visible after the refusal, so the form is still in modify mode.
        QVERIFY(child<QWidget>(form.get(), "btnModifyOK")->isVisible());
    }

    // Values the dialog takes, and the expression they compose to.
    void valuesAccepted_data() {
        // Each accepted value is added, the dialog is confirmed, and the composed SqlText is
        // compared with the expected expression.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expression");
        // A single number is written without quotes. A range and a list quote each piece.
        QTest::newRow("whole") << "单内序号"
                               << "等于"
                               << "5"
                               << "( a.f_Dnxh = 5 )";
        QTest::newRow("signed decimal") << "单内序号"
                                        << "等于"
                                        << "-2.50"
                                        << "( a.f_Dnxh = -2.50 )";
        QTest::newRow("15 significant digits") << "单内序号"
                                               << "大于"
                                               << "-123456789012.345"
                                               << "( a.f_Dnxh > -123456789012.345 )";
        QTest::newRow("leading zeros are not significant")
            << "单内序号"
            << "等于"
            << "0.0000000000000000012"
            << "( a.f_Dnxh = 0.0000000000000000012 )";
        // A range becomes Between with both bounds quoted, and the expression starts with 1=1 And.
        QTest::newRow("range") << "单内序号"
                               << "等于"
                               << "1|3"
                               << "( 1=1  And a.f_Dnxh Between '1' And '3' )";
        // A single range is accepted under an ordering operator and composes exactly as it does
        // under 等于.
        QTest::newRow("lone range under an ordering")
            << "单内序号"
            << "大于"
            << "1|3"
            << "( 1=1  And a.f_Dnxh Between '1' And '3' )";
        QTest::newRow("list") << "单内序号"
                              << "等于"
                              << "1;+2,.5"
                              << "( a.f_Dnxh = '1' Or a.f_Dnxh = '+2' Or a.f_Dnxh = '.5' )";
        // Under 不等于 the pieces are joined with Or and the whole group is wrapped in Not. Here
        // 1|3;7 gives a Between and an equality.
        QTest::newRow("list under 不等于") << "单内序号"
                                           << "不等于"
                                           << "1|3;7"
                                           << "Not ( a.f_Dnxh Between '1' And '3' Or "
                                              "a.f_Dnxh = '7' )";
        // Under an ordering operator a comma does not split the value, so "a,b" stays one quoted
        // string.
        QTest::newRow("commas alone are one value under an ordering") << "单据号"
                                                                      << "大于"
                                                                      << "a,b"
                                                                      << "( a.f_Djh > 'a,b' )";
        QTest::newRow("longest value") << "单据号"
                                       << "等于" << QString(kMaxValueLength, u'7')
                                       << "( a.f_Djh = '" + QString(kMaxValueLength, u'7') + "' )";
    }
    // No dialog may appear on the accepted path, which the final check on the runner confirms.
    void valuesAccepted() {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(QString, expression);
        open();
        chooseItem(child<QComboBox>(form.get(), "cbxField"), field);
        chooseItem(child<QComboBox>(form.get(), "cbxFactor"), op);
        value()->setText(text);
        clickButton(form.get(), "btnAddLogic");
        QCOMPARE(form->Conditions(), ConditionList{cond(field, op, text)});
        clickButton(form.get(), "btnOK");
        QCOMPARE(form->SqlText(), expression);
        QVERIFY(runner.dialogs().isEmpty());
    }

    // A repeat of an earlier condition is refused with information, but a repeat of the last row
    // acts as confirmation and closes the dialog.
    void duplicates() {
        open({cond("部门编码", "等于", "01"), ConditionRow::logic("并且"),
              cond("单据号", "等于", "9")});
        // The same condition as an earlier row: information, nothing added.
        answerMessage(runner, seen, "OK");
        enter("部门编码", "等于", "01");
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].caption, QString("信息"));
        QCOMPARE(seen[0].text, QString("该逻辑表达式已经存在。"));
        QCOMPARE(form->Conditions().size(), 3);
        QVERIFY(form->isVisible());

        // The same condition as the last row: Enter again confirms the dialog.
        enter("单据号", "等于", "9");
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QVERIFY(!form->isVisible());
        QCOMPARE(form->SqlText(), QString("( a.f_Bmbm = '01' ) And ( a.f_Djh = '9' )"));
        QCOMPARE(seen.size(), 1);
    }

    // In modify mode Enter goes through the same duplicate check. Writing row 0's own value back
    // counts as an existing expression and the form stays open.
    void duplicateWhileModifying() {
        open({cond("部门编码", "等于", "01")});
        clickRow(list(), 0);
        clickMenuItem(openPopup(list(), menu()), action("mnuModifyField"));
        QVERIFY(child<QWidget>(form.get(), "btnAddLogic")->isHidden());
        answerMessage(runner, seen, "OK");
        typeInto(value(), "01");
        QTest::keyClick(value(), Qt::Key_Return);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, QString("该逻辑表达式已经存在。"));
        QVERIFY(form->isVisible());
    }

    // Modify mode loads the selected row into the editors and swaps the add button for the modify
    // OK and cancel buttons. Confirming writes the edited row back and restores add mode, while
    // cancelling writes nothing.
    void modify() {
        open({cond("部门编码", "等于", "01"), ConditionRow::logic("并且"),
              cond("单据号", "左等于", "PO")});
        // Without a condition row selected the information asks for one.
        answerMessage(runner, seen, "OK");
        // No row is selected yet, so the menu entry only raises the selection request.
        clickMenuItem(openPopup(list(), menu()), action("mnuModifyField"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, QString("请选择一个逻辑表达式。"));

        clickRow(list(), 2);
        clickMenuItem(openPopup(list(), menu()), action("mnuModifyField"));
        QVERIFY(child<QWidget>(form.get(), "btnModifyOK")->isVisible());
        QVERIFY(child<QWidget>(form.get(), "btnModifyCancel")->isVisible());
        QVERIFY(!child<QWidget>(form.get(), "btnAddLogic")->isVisible());
        QCOMPARE(child<QComboBox>(form.get(), "cbxField")->currentText(), QString("单据号"));
        QCOMPARE(child<QComboBox>(form.get(), "cbxFactor")->currentText(), QString("左等于"));
        QCOMPARE(value()->text(), QString("PO"));

        // A modification may leave an empty value; no message.
        chooseItem(child<QComboBox>(form.get(), "cbxFactor"), "大于");
        typeInto(value(), "");
        clickButton(form.get(), "btnModifyOK");
        // Unlike adding, writing back an empty value is accepted with no message, as the unchanged
        // count below shows.
        QCOMPARE(form->Conditions().at(2), cond("单据号", "大于", ""));
        QVERIFY(child<QWidget>(form.get(), "btnAddLogic")->isVisible());
        QVERIFY(!child<QWidget>(form.get(), "btnModifyOK")->isVisible());
        QCOMPARE(seen.size(), 1);

        // Cancelling writes nothing.
        clickRow(list(), 0);
        clickMenuItem(openPopup(list(), menu()), action("mnuModifyField"));
        typeInto(value(), "99");
        clickButton(form.get(), "btnModifyCancel");
        QCOMPARE(form->Conditions().at(0), cond("部门编码", "等于", "01"));
        QVERIFY(child<QWidget>(form.get(), "btnAddLogic")->isVisible());
    }

    // The popup enables the submenu for changing a relation only when a logic row is selected, and
    // enables modifying a condition only when a condition row is selected.
    void popupStateAndLogicWords() {
        open({cond("部门编码", "等于", "01"), ConditionRow::logic("并且"),
              cond("单据号", "等于", "2")});
        auto* modifyLogic = child<QMenu>(form.get(), "mnuModifyLogic")->menuAction();
        clickRow(list(), 1);
        openPopup(list(), menu());
        QVERIFY(modifyLogic->isEnabled());
        QVERIFY(!action("mnuModifyField")->isEnabled());
        menu()->hide();
        // The submenu's items, as the user reaches them with the keyboard.
        action("mnuLogicOr")->trigger();
        QCOMPARE(form->Conditions().at(1).Logic, QString("或者"));

        clickRow(list(), 0);
        openPopup(list(), menu());
        QVERIFY(!modifyLogic->isEnabled());
        QVERIFY(action("mnuModifyField")->isEnabled());
        menu()->hide();

        // With nothing selected the items keep their last state.
        list()->clearSelection();
        openPopup(list(), menu());
        QVERIFY(!modifyLogic->isEnabled());
        clickMenuItem(menu(), action("mnuAddField"));
        // The add entry moves focus to the field combo box so that a new row can be entered.
        QCOMPARE(form->focusWidget(), child<QWidget>(form.get(), "cbxField"));
    }

    // Deleting a condition also removes the logic word next to it. Deleting a logic word also
    // removes the condition after it. For example, in {A, AND, B, OR, C} deleting row 1 removes
    // AND and B and leaves {A, OR, C}.
    void deleting_data() {
        QTest::addColumn<ConditionList>("rows");
        QTest::addColumn<int>("selected");   // -1: none
        QTest::addColumn<QString>("answer"); // button to press, empty: none
        QTest::addColumn<QString>("question");
        QTest::addColumn<ConditionList>("remaining");
        const ConditionRow A = cond("部门编码", "等于", "A");
        const ConditionRow B = cond("部门编码", "等于", "B");
        const ConditionRow C = cond("部门编码", "等于", "C");
        const ConditionRow AND = ConditionRow::logic("并且");
        const ConditionRow OR = ConditionRow::logic("或者");
        const QString askCondition = "您确认删除该逻辑表达式吗？";
        const QString askLogic =
            "删除该逻辑关系，将同时删除与之关联的逻辑表达式。\r\n您确认继续吗？";
        // A first condition has no logic word before it, so the AND after it goes as well and {A,
        // AND, B} becomes {B}.
        QTest::newRow("first condition")
            << ConditionList{A, AND, B} << 0 << "Yes" << askCondition << ConditionList{B};
        // A last condition takes the AND before it, so {A, AND, B} becomes {A}.
        QTest::newRow("last condition")
            << ConditionList{A, AND, B} << 2 << "Yes" << askCondition << ConditionList{A};
        QTest::newRow("logic row")
            << ConditionList{A, AND, B, OR, C} << 1 << "Yes" << askLogic << ConditionList{A, OR, C};
        QTest::newRow("only row") << ConditionList{A} << 0 << "Yes" << askCondition
                                  << ConditionList{};
        QTest::newRow("answer no")
            << ConditionList{A, AND, B} << 2 << "No" << askCondition << ConditionList{A, AND, B};
        // An empty answer means the question is closed unanswered, and the rows stay.
        QTest::newRow("closed without answer")
            << ConditionList{A, AND, B} << 1 << "" << askLogic << ConditionList{A, AND, B};
        // With no row selected there is no confirmation question, only the selection request with
        // the 信息 caption.
        QTest::newRow("nothing selected") << ConditionList{A, AND, B} << -1 << "OK"
                                          << "请选择一个逻辑表达式。" << ConditionList{A, AND, B};
    }
    void deleting() {
        QFETCH(ConditionList, rows);
        QFETCH(int, selected);
        QFETCH(QString, answer);
        // The byte array lives until the end of the test, so the pointer taken from it below stays
        // valid.
        const QByteArray button = answer.toLatin1();
        QFETCH(QString, question);
        QFETCH(ConditionList, remaining);
        open(rows);
        if (selected >= 0)
            clickRow(list(), selected);
        // A null button name is passed when the answer column is empty, which the "closed without
        // answer" row relies on.
        answerMessage(runner, seen, answer.isEmpty() ? nullptr : button.constData());
        clickMenuItem(openPopup(list(), menu()), action("mnuDeleteField"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, question);
        // A question about a selected row carries the 询问 caption, and the selection request
        // carries 信息.
        QCOMPARE(seen[0].caption, QString(selected >= 0 ? "询问" : "信息"));
        QCOMPARE(form->Conditions(), remaining);
    }

    // SqlText stays empty until the hidden run button composes it. Help shows the prefixed help
    // text. Clear empties the list without asking. Exit rejects the dialog.
    void clearHelpRunAndExit() {
        open({cond("部门编码", "等于", "01")});
        QCOMPARE(form->SqlText(), QString());
        child<QAbstractButton>(form.get(), "btnRunLogic")->click(); // hidden: the program's
        QCOMPARE(form->SqlText(), QString("( a.f_Bmbm = '01' )"));

        answerMessage(runner, seen, "OK");
        clickButton(form.get(), "btnHelp");
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, QString("字段名称值的要求:\r\n帮助"));

        clickButton(form.get(), "btnClearLogic");
        QVERIFY(form->Conditions().isEmpty());
        // Clearing raises no question, so the only message is still the help message.
        QVERIFY(seen.size() == 1);

        clickButton(form.get(), "btnExit");
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QVERIFY(!form->isVisible());
    }

    // Covers Alt+F2 in the list, Up in the value edit, a field change and Escape.
    void keys() {
        open({cond("部门编码", "等于", "01"), ConditionRow::logic("或者"),
              cond("单据号", "等于", "x'y")});
        // Alt+F2 shows the composed text in the input window; what happens there is ignored.
        QString shownTitle, shownText;
        // The queued callback reads the input window before typing into it. The checks after it
        // show that the typed text changes neither the form nor its rows.
        runner.queueDialog([&](QDialog& dialog) {
            shownTitle = dialog.windowTitle();
            shownText = child<QLineEdit>(&dialog, "editText")->text();
            QCOMPARE(child<QLabel>(&dialog, "lblPrompt")->text(), QString("查询语句"));
            typeInto(child<QLineEdit>(&dialog, "editText"), "changed");
            QTest::keyClick(child<QLineEdit>(&dialog, "editText"), Qt::Key_Return);
        });
        QTest::keyClick(list(), Qt::Key_F2, Qt::AltModifier);
        QCOMPARE(shownTitle, QString("测试信息"));
        // In this text the single quote inside x'y is doubled, and the 或者 relation appears as OR.
        QCOMPARE(shownText, QString("( a.f_Bmbm = '01' ) OR ( a.f_Djh = 'x''y' )"));
        QVERIFY(form->isVisible());
        QCOMPARE(form->Conditions().size(), 3);

        // Releasing Up in the value edit selects the whole value.
        typeInto(value(), "abc");
        value()->deselect();
        // The test expects the whole value to be selected after an Up key press in the edit.
        QTest::keyClick(value(), Qt::Key_Up);
        QCOMPARE(value()->selectedText(), QString("abc"));

        // Another field empties the value.
        chooseItem(child<QComboBox>(form.get(), "cbxField"), "单据号");
        // The field change clears the value typed above.
        QCOMPARE(value()->text(), QString());

        // Escape anywhere cancels.
        QTest::keyClick(child<QWidget>(form.get(), "cbxFactor"), Qt::Key_Escape);
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QVERIFY(!form->isVisible());
    }

    // The form is hidden first and then run through ui::execDialog. The queued callback fills in a
    // row and presses OK, and the call returns the form's result.
    void throughTheModalSeam() {
        // The grid's way: show through the seam, let the user work, read the result.
        open();
        form->hide();
        runner.queueDialog([this](QDialog&) {
            enter("供应商名称", "部分不等于", "食品");
            clickButton(form.get(), "btnOK");
        });
        QCOMPARE(ui::execDialog(*form), int(QDialog::Accepted));
        // Under 部分不等于 a text value becomes NOT LIKE with % on both sides.
        QCOMPARE(form->SqlText(), QString("( d.f_Csmc NOT LIKE '%食品%' )"));
        // The runner records the form under the name FrmQuerySet as the first dialog shown.
        QCOMPARE(runner.dialogs().first(), QString("FrmQuerySet"));
    }

    // A filter-mode form created with true as the last argument and given a 部分不等于 row. In SqlText
    // the test expects the field compared against a fixed text, with the pattern held apart as a
    // LIKE filter in NotLikeFilter and the field name in NotLikeField.
    void filterModeOutputs() {
        const ConditionList rows{cond("部门编码", "部分不等于", "01")};
        form = TFrmQuerySet::CreateForFilter(nullptr, "", "", "", &rows, true);
        form->setDataSet(&table);
        form->show();
        clickButton(form.get(), "btnOK");
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(form->SqlText(), QString("( a.f_Bmbm<>'temp@temp@temp' )"));
        QCOMPARE(form->NotLikeFilter(), QString("a.f_Bmbm LIKE '%01%'"));
        QCOMPARE(form->NotLikeField(), QString("a.f_Bmbm"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot of the class. The moc file
// must be included because the class is declared in this source file.
QTEST_MAIN(TestFrmQuerySet)
#include "TestFrmQuerySet.moc"
