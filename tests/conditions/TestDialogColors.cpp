/*
 * Tests the colours, layout and answers of the condition dialog and its message, choice and input
 * windows. Each case writes a colour settings file through the ColorIni fixture before building a
 * window, then reads colours back from named children. Modal windows run through one
 * ScriptedModalRunner: a case queues a handler before the call that opens a window, and the
 * handler drives it with DialogDriver's key and mouse events. init and cleanup bracket every case
 * so that no settings file, queued handler, recorded message or report of a refused setting
 * carries into the next case. Geometry is checked in dialog units converted from the window's own
 * font.
 */
#include "DialogDriver.h"
#include "ui/IniFixture.h"

#include "common/Error.h"
#include "conditions/ChoiceWindow.h"
#include "conditions/DialogColors.h"
#include "conditions/InputWindow.h"
#include "conditions/MessageWindow.h"
#include "conditions/TFrmQuerySet.h"
#include "ui/ColorScheme.h"
#include "ui/TColor.h"
#include "ui/modal/ModalRunner.h"
#include "ui/widgets/TFlatButton.h"

#include <QtTest>

using namespace kestrane;
using namespace kestrane::conditions;
using namespace kestrane::testing;
using kestrane::ui::TColor;

namespace {

// Looks the name up among all descendants and reads the property as an int. It gives -1 when no
// child has that name, so a renamed widget fails the comparison instead of dereferencing null.
int colorOf(const QObject* form, const char* name, const char* property = "color") {
    const QObject* o = form->findChild<QObject*>(QString::fromLatin1(name));
    return o ? o->property(property).toInt() : -1;
}

// Converts dialog units to pixels with the widget's own font, so the layout checks hold for
// whatever font the window ends up with; h(w, 50) is, for example, the least width a message
// button may have.
int h(const QWidget* w, int units) {
    return horizontalDialogUnits(w->font(), units);
}
int v(const QWidget* w, int units) {
    return verticalDialogUnits(w->font(), units);
}

} // namespace

class TestDialogColors : public QObject {
    Q_OBJECT
    ColorIni ini;
    // Shared by every case. Only cases that hold a ScopedModalRunner send their modal windows
    // through it, and init empties it before each case.
    ui::ScriptedModalRunner runner;

private Q_SLOTS:
    // Starts each case from DialogColors' start values rather than from whatever an earlier case
    // left there.
    void init() {
        runner.clear();
        DialogColors::reset();
    }
    // Removes the file and forgets the settings already reported, so a later case with the same
    // bad value is warned again.
    void cleanup() {
        ColorIni::remove();
        ui::ForgetReportedColorSettings();
    }

    // What the colour scheme gives on the condition dialog.
    void conditionDialog_data() {
        QTest::addColumn<QStringList>("ini");
        // Designed colours are the ones the dialog has before the scheme is applied: kDesignYellow
        // for the back and clGreen for the lines.
        QTest::addColumn<int>("back"); // expected back colour, or -1: as designed
        QTest::addColumn<int>("line");
        // With no file the scheme's own defaults apply, and these two numbers are what the later
        // bad-setting cases fall back to.
        QTest::newRow("no file: defaults") << QStringList() << 15528176 << 12349763;
        QTest::newRow("own colours")
            << QStringList{"backcolor=255", "linecolor=65280"} << 255 << 65280;
        // colorstyle=0 turns the scheme off, so backcolor=255 is ignored and both columns read as
        // designed.
        QTest::newRow("style 0: as designed")
            << QStringList{"colorstyle=0", "backcolor=255"} << -1 << -1;
    }
    void conditionDialog() {
        QFETCH(QStringList, ini);
        QFETCH(int, back);
        QFETCH(int, line);
        this->ini.write(ini);
        // B and L are the colours every recoloured part must show; "own colours" gives B=255 and
        // L=65280, and "style 0" gives kDesignYellow and clGreen.
        const bool designed = back < 0;
        const int B = designed ? ui::kDesignYellow : back;
        const int L = designed ? ui::clGreen : line;
        // Nothing is called on the form before the checks, so every colour checked must already be
        // in place once construction returns.
        auto form = TFrmQuerySet::CreateForFilter(nullptr, "", "", "", nullptr, false);
        QCOMPARE(form->property("color").toInt(), B);
        // The goods info group box keeps the design yellow in every row, whatever the file says.
        QCOMPARE(colorOf(form.get(), "gbxGoodsInfo"), ui::kDesignYellow); // kind not recoloured
        for (const char* label : {"lblField", "lblFactor", "lblValue"})
            QCOMPARE(colorOf(form.get(), label), B);
        for (const char* shape : {"zvxShapeList", "zvxShapevalue", "zvxShapeLine"})
            QCOMPARE(colorOf(form.get(), shape, "penColor"), L);
        for (const char* combo : {"cbxField", "cbxFactor"}) {
            // Combo boxes keep a white face in every row; only their border follows the line
            // colour.
            QCOMPARE(colorOf(form.get(), combo), int(ui::clWhite));
            QCOMPARE(colorOf(form.get(), combo, "colorBorder"), L);
        }
        // The logic list and the SQL memo show clWindow as designed but take the back colour once
        // the scheme applies, whereas editValue keeps clWindow in every row.
        QCOMPARE(colorOf(form.get(), "lvwLogic"), designed ? int(ui::clWindow) : B);
        QCOMPARE(colorOf(form.get(), "memSQL"), designed ? int(ui::clWindow) : B);
        QCOMPARE(colorOf(form.get(), "editValue"), int(ui::clWindow));
        for (const char* button : {"btnAddLogic", "btnModifyOK", "btnClearLogic", "btnOK",
                                   "btnHelp", "btnExit", "btnRunLogic"}) {
            QCOMPARE(colorOf(form.get(), button), B);
            QCOMPARE(colorOf(form.get(), button, "colorBorder"), L);
            // Focus and highlight colours are checked only when the scheme is applied; the
            // designed values are not pinned here.
            if (!designed) {
                QCOMPARE(colorOf(form.get(), button, "colorFocused"), int(ui::clWhite));
                QCOMPARE(colorOf(form.get(), button, "colorHighLight"), L);
            }
        }
        // The glyph button has no green border and keeps its border and focus colours.
        QCOMPARE(colorOf(form.get(), "btnModifyCancel"), B);
        // btnModifyCancel takes the back colour like every other button but keeps clBtnShadow as
        // its border in every row.
        QCOMPARE(colorOf(form.get(), "btnModifyCancel", "colorBorder"), int(ui::clBtnShadow));
    }

    // A mistyped colour does not stop the dialog: it opens with the default line colour and
    // the clerk is told once which setting was refused, also when a message window reads it
    // again.
    void badSettingOpensTheDialogWithItsDefault() {
        // Routes this case's modal windows through runner, which records every message window in
        // messages().
        ui::ScopedModalRunner scope(runner);
        // "blue" is not a number, so linecolor is refused and the form must still open, with the
        // default line colour 12349763.
        ini.write({"linecolor=blue", "style=1"});
        const std::unique_ptr<TFrmQuerySet> form =
            TFrmQuerySet::CreateForQuery(nullptr, "", "", "", nullptr, "");
        QCOMPARE(colorOf(form.get(), "zvxShapeList", "penColor"), 12349763);
        QString answer;
        // The choice window reads the same bad file a second time; the single recorded message
        // shows the refusal is reported once across both reads.
        runner.queueDialog([](QDialog& d) { d.reject(); });
        ChoiceWindow::ask(nullptr, "选择框", "请选择一个逻辑关系：", {"并且", "或者"}, answer);
        QCOMPARE(DialogColors::line, ui::TColor(12349763));
        QCOMPARE(runner.messages().size(), 1);
        QVERIFY2(runner.messages()[0].text.contains("linecolor"),
                 qPrintable(runner.messages()[0].text));
    }

    // Each row gives the button flags, then the object names and captions that must appear from
    // left to right.
    void messageWindowLayout_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("text");
        QTest::newRow("yes no cancel")
            << (MessageWindow::Yes | MessageWindow::No | MessageWindow::Cancel)
            << QStringList{"Yes", "No", "Cancel"} << QStringList{"是(&Y)", "不(&N)", "放弃(&C)"}
            << "短";
        // 0x7FF sets the eleven lowest bits, one for each of the eleven names listed, so every
        // button kind appears in the order they take on screen.
        QTest::newRow("all kinds in order")
            << 0x7FF << QStringList{"Yes",    "No",  "OK",      "Cancel",   "Abort", "Retry",
                                    "Ignore", "All", "NoToAll", "YesToAll", "Help"}
            << QStringList{"是(&Y)",  "不(&N)", "确认(&O)",   "放弃(&C)",    "&Abort", "&Retry",
                           "&Ignore", "&All",   "N&o to All", "Yes to &All", "&Help"}
            << "text";
        // Ten characters repeated sixty times give 600 characters, more than fits in half the
        // screen width, so the label has to wrap.
        QTest::newRow("long text wraps")
            << int(MessageWindow::OK) << QStringList{"OK"} << QStringList{"确认(&O)"}
            << QString("很长的一段说明文字。").repeated(60);
    }
    void messageWindowLayout() {
        QFETCH(int, buttons);
        QFETCH(QStringList, names);
        QFETCH(QStringList, captions);
        QFETCH(QString, text);
        // Warning decides the caption, 警告, in every row.
        MessageWindow window(text, MessageWindow::Warning, buttons);
        QCOMPARE(window.windowTitle(), QString("警告"));
        QList<QAbstractButton*> shown = window.findChildren<QAbstractButton*>();
        // findChildren does not return the buttons in screen order, so they are sorted by x before
        // names and captions are compared.
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        QStringList shownNames, shownCaptions;
        for (auto* b : shown) {
            shownNames << b->objectName();
            shownCaptions << b->text();
            // All buttons share one width: at least 50 horizontal units, and at least the
            // caption's width with its mnemonic plus 8 pixels, so the widest caption sets it.
            QCOMPARE(b->width(), shown.first()->width());
            QVERIFY(b->width() >= h(&window, 50));
            QVERIFY(b->width() >=
                    b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() + 8);
            QCOMPARE(b->height(), v(&window, 14));
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(shownNames, names);
        QCOMPARE(shownCaptions, captions);
        // The button row is centred; the text stays within half the screen width.
        const int left = shown.first()->x();
        // geometry().right() is the last pixel inside the button, hence the -1; the gaps on both
        // sides may differ by one pixel when the spare width is odd.
        const int right = window.width() - shown.last()->geometry().right() - 1;
        QVERIFY(qAbs(left - right) <= 1);
        auto* label = window.findChild<QLabel*>("Message");
        QVERIFY(label->width() <= QApplication::primaryScreen()->geometry().width() / 2);
        // The text starts after an 8-unit margin, a 32-pixel column and a 10-unit gap.
        QCOMPARE(label->x(), h(&window, 8) + 32 + h(&window, 10));
        // The buttons sit below the taller of the 32-pixel column and the label, plus 8 and 10
        // vertical units.
        QCOMPARE(shown.first()->y(), qMax(32, label->height()) + v(&window, 8) + v(&window, 10));
    }

    // The value ask returns for each button; an empty name stands for Escape, which must give 2,
    // the same as Cancel.
    void messageResults_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("yes") << "Yes" << 6;
        QTest::newRow("no") << "No" << 7;
        QTest::newRow("ok") << "OK" << 1;
        QTest::newRow("cancel") << "Cancel" << 2;
        QTest::newRow("escape") << "" << 2;
    }
    void messageResults() {
        QFETCH(QString, button);
        QFETCH(int, result);
        ui::ScopedModalRunner scope(runner);
        // button is captured by value because the handler runs later, inside ask's modal loop.
        runner.queueDialog([button](QDialog& d) {
            if (button.isEmpty())
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                clickButton(&d, button.toLatin1().constData());
        });
        // All four buttons are offered, so each row's button exists in the window.
        QCOMPARE(MessageWindow::ask(nullptr, "?", MessageWindow::Confirmation,
                                    MessageWindow::Yes | MessageWindow::No | MessageWindow::OK |
                                        MessageWindow::Cancel),
                 result);
    }

    void smallWindowColours_data() {
        QTest::addColumn<QStringList>("ini");
        QTest::addColumn<int>("messageBack");
        QTest::addColumn<int>("choiceLine");
        QTest::addColumn<int>("choiceBack");
        QTest::addColumn<int>("inputLine");
        // Without a file: a message window takes the default back colour; the choice and
        // input windows stay with the start values (their switches default to "0").
        QTest::newRow("no file") << QStringList() << 15528176 << int(ui::clGreen)
                                 << int(ui::kDesignYellow) << int(ui::clGreen);
        // style=1 switches the choice window to the file's colours, whereas the input window keeps
        // green lines; the message window takes the back colour 65280 in both rows that have a
        // file.
        QTest::newRow("choice switch") << QStringList{"style=1", "linecolor=255", "backcolor=65280"}
                                       << 65280 << 255 << 65280 << int(ui::clGreen);
        // colorstyle=1 switches the input window but not the choice window, which keeps its design
        // colours.
        QTest::newRow("input switch")
            << QStringList{"colorstyle=1", "linecolor=255", "backcolor=65280"} << 65280
            << int(ui::clGreen) << int(ui::kDesignYellow) << 255;
    }
    void smallWindowColours() {
        QFETCH(QStringList, ini);
        QFETCH(int, messageBack);
        QFETCH(int, choiceLine);
        QFETCH(int, choiceBack);
        QFETCH(int, inputLine);
        this->ini.write(ini);
        {
            // Each window lives in its own block, so it is destroyed before the reset that comes
            // after it.
            MessageWindow message("m", MessageWindow::Information, MessageWindow::OK);
            QCOMPARE(message.palette().color(QPalette::Window), ui::toQColor(messageBack));
            // The message window's OK border stays clGreen in every row, even where linecolor=255.
            QCOMPARE(child<ui::TFlatButton>(&message, "OK")->colorBorder(), int(ui::clGreen));
        }
        // Without this reset the choice window could show colours the message window left in
        // DialogColors instead of reading its own switch.
        DialogColors::reset();
        {
            ChoiceWindow choice("t", "p", {"a", "b"});
            QCOMPARE(choice.palette().color(QPalette::Window), ui::toQColor(choiceBack));
            QCOMPARE(child<ui::TFlatButton>(&choice, "btnOK")->colorBorder(), choiceLine);
            QCOMPARE(child<QComboBox>(&choice, "cbxItems")->property("colorBorder").toInt(),
                     choiceLine);
        }
        DialogColors::reset();
        {
            InputWindow input("t", "p", "x");
            QCOMPARE(child<ui::TFlatButton>(&input, "btnCancel")->colorBorder(), inputLine);
        }
    }

    void promptLayout() {
        ChoiceWindow choice("选择框", "请选择一个逻辑关系：", {"并且", "或者"});
        QCOMPARE(choice.font().family(), QString("宋体"));
        // Every size and position is given in dialog units of the window's font, so the checks
        // follow the font rather than fixed pixels.
        QCOMPARE(choice.size(), QSize(h(&choice, 180), v(&choice, 63)));
        QCOMPARE(child<QWidget>(&choice, "lblPrompt")->pos(), QPoint(h(&choice, 8), v(&choice, 8)));
        auto* list = child<QComboBox>(&choice, "cbxItems");
        QCOMPARE(list->pos(), QPoint(h(&choice, 8), v(&choice, 19)));
        QCOMPARE(list->width(), h(&choice, 164));
        QCOMPARE(list->currentText(), QString("并且"));
        QCOMPARE(child<QWidget>(&choice, "btnOK")->geometry(),
                 QRect(h(&choice, 38), v(&choice, 41), h(&choice, 50), v(&choice, 14)));
        QCOMPARE(child<QWidget>(&choice, "btnCancel")->geometry(),
                 QRect(h(&choice, 92), v(&choice, 41), h(&choice, 50), v(&choice, 14)));

        // 300 characters are offered but the edit holds at most 255; the whole text is selected,
        // so typing replaces it.
        InputWindow input("测试信息", "查询语句", QString(300, u'x'));
        auto* edit = child<QLineEdit>(&input, "editText");
        QCOMPARE(edit->maxLength(), 255);
        QCOMPARE(edit->text().size(), 255);
        QCOMPARE(edit->selectedText(), edit->text());
    }

    void choiceAndInputAnswers() {
        ui::ScopedModalRunner scope(runner);
        QString answer = "old";
        // Cancel must empty answer, even though it held "old" before the call.
        runner.queueDialog([](QDialog& d) { clickButton(&d, "btnCancel"); });
        QVERIFY(!ChoiceWindow::ask(nullptr, "t", "p", {"a", "b"}, answer));
        QCOMPARE(answer, QString());
        runner.queueDialog([](QDialog& d) {
            chooseItem(child<QComboBox>(&d, "cbxItems"), "b");
            clickButton(&d, "btnOK");
        });
        QVERIFY(ChoiceWindow::ask(nullptr, "t", "p", {"a", "b"}, answer));
        QCOMPARE(answer, QString("b"));

        // Escape after typing discards the edit and leaves "abc"; Return keeps it, giving "abc" +
        // "d" = "abcd".
        QString text = "abc";
        runner.queueDialog([](QDialog& d) {
            auto* edit = child<QLineEdit>(&d, "editText");
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClicks(edit, "d");
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        QVERIFY(!InputWindow::ask(nullptr, "t", "p", text));
        QCOMPARE(text, QString("abc"));
        runner.queueDialog([](QDialog& d) {
            auto* edit = child<QLineEdit>(&d, "editText");
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClicks(edit, "d");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QVERIFY(InputWindow::ask(nullptr, "t", "p", text));
        QCOMPARE(text, QString("abcd"));
    }

    void badSettingInsideTheDialogIsShown() {
        // The dialog is built with good settings; the file goes bad before a message window,
        // which still opens, in the default colour, after the warning about the setting.
        ui::ScopedModalRunner scope(runner);
        // Built while the file is still good, so the colours have to be read again when the
        // message window opens.
        auto form = TFrmQuerySet::CreateForQuery(nullptr, "", "", "", nullptr, "");
        form->show();
        ini.write({"backcolor=oops"});
        // With an empty value, btnAddLogic opens the warning; the bad backcolor has to be reported
        // without stopping that window.
        clickButton(form.get(), "btnAddLogic"); // empty value: the warning window
        QCOMPARE(runner.messages().size(), 1);
        QCOMPARE(runner.messages().first().caption, QString("警告"));
        QVERIFY(runner.messages().first().text.contains("“oops”"));
        // Only one modal window, the MessageWindow, is opened by the runner; the settings warning
        // shows up among the recorded messages but not as a dialog of its own.
        QCOMPARE(runner.dialogs(), QStringList{"MessageWindow"});
        // The refused back colour falls back to the default 15528176.
        QCOMPARE(DialogColors::back, ui::TColor(15528176));
        QVERIFY(form->isVisible());
    }
};

// A full application is needed here, since the cases build real windows and send them mouse and
// key events.
QTEST_MAIN(TestDialogColors)
#include "TestDialogColors.moc"
