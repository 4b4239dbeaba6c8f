#include "IniFixture.h"

#include "common/Error.h"
#include "kestrane/WindowMessage.h"
#include "ui/ColorScheme.h"
#include "ui/ComponentKind.h"
#include "ui/RemoveCaptionBar.h"
#include "ui/TColor.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ScriptedModalRunner.h"
#include "ui/widgets/TFlatButton.h"
#include "ui/widgets/TLabel.h"

#include <QDialog>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::ui;
using kestrane::testing::ColorIni;

namespace {

// Scheme colours that no design uses, so every assignment is visible.
const QStringList kScheme{"colorstyle=1", "backcolor=1001", "linecolor=2002", "titlecolor=3003",
                          "menucolor=4004"};
// Same numbers as kScheme, so each expected value names the setting that was assigned: B back, L
// line, T title, M menu.
constexpr int B = 1001, L = 2002, T = 3003, M = 4004;
// Design colours used as starting values; several rules choose their branch by them, so a row's
// "before" decides which case runs.
constexpr int Y = kDesignYellow, G = clGreen, W = clWhite;

// "name=value" pairs as dynamic colour properties.
void setProperties(QObject* o, const QStringList& props) {
    for (const QString& p : props) {
        const qsizetype eq = p.indexOf(u'=');
        o->setProperty(p.left(eq).toLatin1().constData(), p.mid(eq + 1).toInt());
    }
}

// Builds "name=value" strings, e.g. {{"color", B}} gives "color=1001", so expected lists read like
// the ini entries and failures print the property name.
QStringList numbers(std::initializer_list<std::pair<const char*, int>> pairs) {
    QStringList list;
    for (const auto& [name, value] : pairs)
        list << QStringLiteral("%1=%2").arg(name).arg(value);
    return list;
}

// A form that records the window messages it receives.
class RecordingForm : public QWidget {
public:
    // Message id and wParam of each WindowMessage, in arrival order.
    QList<QPair<int, int>> messages;
    bool event(QEvent* e) override {
        if (e->type() == WindowMessage::kType) {
            auto* m = static_cast<WindowMessage*>(e);
            messages.append({m->message(), m->wParam()});
            // Accepting the event keeps it from reaching QWidget's default handling; every other
            // event type does.
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace

// Member order matters: runner is built before scope and outlives it, so every message box raised
// in any test goes to runner while the object exists.
class TestColorScheme : public QObject {
    Q_OBJECT
    ColorIni ini;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};

private Q_SLOTS:
    // Runs after every test function and every data row. Forgetting the reported settings lets the
    // next row see its own warning again rather than inheriting the earlier report.
    void cleanup() {
        ColorIni::remove();
        ForgetReportedColorSettings();
        runner.clear();
    }

    // No ini file is written here, so every field comes from the built-in defaults.
    void defaultsWithoutFile() {
        const ColorSettings s = ReadColorSettings();
        QCOMPARE(s.style, 1);
        QCOMPARE(s.back, 15528176);
        QCOMPARE(s.line, 12349763);
        QCOMPARE(s.title, 12349763);
        QCOMPARE(s.menu, 65535);
    }

    // A value that is not a whole number counts as its default, and the scheme still applies
    // the other settings; one warning names the file, the section, the key and the value,
    // however often the value is read.
    void notANumberFallsBackToItsDefault_data() {
        // Each row adds one bad entry after a valid "backcolor=1001", then gives the back and
        // style it expects once the bad entry falls back.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("back");
        QTest::addColumn<int>("style");
        QTest::newRow("back") << "backcolor=blue" << 15528176 << 1;
        // An empty value also counts as not a number: style returns to 1, while back keeps the
        // 1001 read from the file.
        QTest::newRow("style") << "colorstyle=" << 1001 << 1;
        // A value too large for 32 bits is refused like text, and the other settings still apply.
        QTest::newRow("menu beyond 32 bits") << "menucolor=99999999999" << 1001 << 1;
    }
    void notANumberFallsBackToItsDefault() {
        QFETCH(QString, entry);
        QFETCH(int, back);
        QFETCH(int, style);
        QStringList entries{"backcolor=1001"};
        entries << entry;
        ini.write(entries);
        // The settings are read here and again inside ApplyColorScheme, which is how the
        // single-warning rule is exercised.
        const ColorSettings settings = ReadColorSettings();
        QCOMPARE(settings.back, back);
        QCOMPARE(settings.style, style);
        QWidget form;
        auto* label = new TLabel("x", &form);
        // A yellow label is recoloured to the back colour, so the label shows which back value the
        // scheme actually used.
        label->setColor(Y);
        ApplyColorScheme(&form);
        QCOMPARE(label->color(), back); // recoloured with what could be read
        // Exactly one warning despite the two reads.
        QCOMPARE(runner.messages().size(), 1);
        const MessageRequest& warning = runner.messages()[0];
        // Masking with kMbIconMask isolates the icon bits from any button flags.
        QCOMPARE(warning.flags & kMbIconMask, int(MbIconWarning));
        // Text before the first '=': "backcolor=blue" gives key "backcolor" and the quoted part
        // "“blue”", while "colorstyle=" gives "“”".
        const QString key = entry.section(u'=', 0, 0);
        for (const QString& part : {IniFilePath(kUserIniFile, QString()), QString("[ColorOption]"),
                                    key, QString("“%1”").arg(entry.section(u'=', 1))})
            QVERIFY2(warning.text.contains(part), qPrintable(warning.text));
    }

    // With colorstyle 0 nothing is recoloured, even with a back colour set, and the form gets no
    // "color" property at all.
    void styleZeroLeavesDesign() {
        ini.write({"colorstyle=0", "backcolor=1001"});
        QWidget form;
        auto* button = new TFlatButton("b", &form);
        button->setColor(Y);
        button->setColorBorder(G);
        ApplyColorScheme(&form);
        QCOMPARE(button->color(), Y);
        QCOMPARE(button->colorBorder(), G);
        QVERIFY(!form.property("color").isValid());
    }

    // Each row gives a component kind, an object name, the properties set before applying, and the
    // values expected afterwards. Properties absent from "after" are not checked.
    void rules_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");

        // The same kind and colour give different results by object name: only the first name gets
        // the line colour.
        QTest::newRow("shape with prefix")
            << "TShape"
            << "zvxShapeList" << numbers({{"penColor", G}}) << numbers({{"penColor", L}});
        QTest::newRow("shape without prefix")
            << "TShape"
            << "shpOther" << numbers({{"penColor", G}}) << numbers({{"penColor", G}});
        // The fixed colour picks the branch: yellow recolours the whole grid, while green changes
        // only the fixed and footer colours.
        QTest::newRow("column grid fixed not green") << "TAdvColumnGrid"
                                                     << "g" << numbers({{"fixedColor", Y}})
                                                     << numbers({{"bigCellColor", L},
                                                                 {"gridLineColor", L},
                                                                 {"color", B},
                                                                 {"columnsColor", B},
                                                                 {"fixedColor", B},
                                                                 {"fixedFontColor", 0},
                                                                 {"floatingFooterColor", M}});
        QTest::newRow("column grid fixed green")
            << "TAdvColumnGrid"
            << "g" << numbers({{"fixedColor", G}})
            << numbers({{"fixedColor", L}, {"floatingFooterColor", M}});
        QTest::newRow("db grid eh") << "TAdvDBGridEh"
                                    << "g" << QStringList()
                                    << numbers({{"color", B},
                                                {"fixedColor", L},
                                                {"columnsColor", B},
                                                {"columnsTitleColor", L}});
        QTest::newRow("panel main")
            << "TPanel"
            << "PanelMain" << numbers({{"color", clBtnFace}}) << numbers({{"color", B}});
        QTest::newRow("panel button face")
            << "TPanel"
            << "p" << numbers({{"color", clBtnFace}}) << numbers({{"color", clBtnFace}});
        QTest::newRow("panel green") << "TPanel"
                                     << "p" << numbers({{"color", G}}) << numbers({{"color", L}});
        QTest::newRow("panel yellow") << "TPanel"
                                      << "p" << numbers({{"color", Y}}) << numbers({{"color", B}});
        QTest::newRow("panel info")
            << "TPanel"
            << "p" << numbers({{"color", clInfoBk}}) << numbers({{"color", B}});
        // An unlisted panel colour becomes 15528176, the default back value, not the scheme's B.
        QTest::newRow("panel other")
            << "TPanel"
            << "p" << numbers({{"color", 5}}) << numbers({{"color", 15528176}});
        QTest::newRow("flat panel face")
            << "TFlatPanel"
            << "p" << numbers({{"color", clBtnFace}}) << numbers({{"color", kSchemeGrey}});
        QTest::newRow("flat panel other")
            << "TFlatPanel"
            << "p" << numbers({{"color", 5}, {"indexedColor0", 5}})
            << numbers({{"color", B}, {"indexedColor0", L}, {"indexedColor1", L}});
        QTest::newRow("flat panel green")
            << "TFlatPanel"
            << "p" << numbers({{"color", G}, {"indexedColor0", G}, {"indexedColor1", 5}})
            << numbers({{"color", L}, {"indexedColor0", L}, {"indexedColor1", 5}});
        QTest::newRow("edit yellow") << "TEdit"
                                     << "e" << numbers({{"color", Y}}) << numbers({{"color", B}});
        QTest::newRow("edit white") << "TEdit"
                                    << "e" << numbers({{"color", W}}) << numbers({{"color", W}});
        QTest::newRow("flat edit yellow")
            << "TFlatEdit"
            << "e" << numbers({{"colorFlat", Y}, {"colorFocused", Y}, {"colorBorder", clInfoBk}})
            << numbers({{"colorFlat", B}, {"colorFocused", B}, {"colorBorder", B}});
        QTest::newRow("flat edit green border")
            << "TFlatEdit"
            << "e" << numbers({{"colorFlat", 5}, {"colorFocused", 5}, {"colorBorder", G}})
            << numbers({{"colorFlat", W}, {"colorFocused", W}, {"colorBorder", L}});
        QTest::newRow("flat edit other")
            << "TFlatEdit"
            << "e" << numbers({{"colorFlat", 5}, {"colorBorder", 6}})
            << numbers({{"colorFlat", 5}, {"colorFocused", W}, {"colorBorder", L}});
        QTest::newRow("flat combo yellow") << "TFlatComboBox"
                                           << "c" << numbers({{"color", Y}, {"colorBorder", G}})
                                           << numbers({{"color", B}, {"colorBorder", L}});
        QTest::newRow("flat combo other") << "TFlatComboBox"
                                          << "c" << numbers({{"color", 5}, {"colorBorder", 6}})
                                          << numbers({{"color", W}, {"colorBorder", 6}});
        QTest::newRow("label green") << "TLabel"
                                     << "l" << numbers({{"color", G}, {"fontColor", G}})
                                     << numbers({{"color", L}, {"fontColor", T}});
        QTest::newRow("label button face keeps, green text")
            << "TLabel"
            << "l" << numbers({{"color", clBtnFace}, {"fontColor", G}})
            << numbers({{"color", clBtnFace}, {"fontColor", T}});
        QTest::newRow("label grey keeps")
            << "TLabel"
            << "l" << numbers({{"color", kSchemeGrey}}) << numbers({{"color", kSchemeGrey}});
        QTest::newRow("label other") << "TLabel"
                                     << "l" << numbers({{"color", Y}, {"fontColor", 0}})
                                     << numbers({{"color", B}, {"fontColor", 0}});
        QTest::newRow("date picker green border")
            << "TFlatDateTimePicker"
            << "d" << numbers({{"color", Y}, {"colorBorder", G}})
            << numbers({{"color", W}, {"colorBorder", L}, {"calTitleBackColor", L}});
        QTest::newRow("date picker yellow") << "TFlatDateTimePicker"
                                            << "d" << numbers({{"color", Y}, {"colorBorder", Y}})
                                            << numbers({{"color", B}, {"colorBorder", B}});
        QTest::newRow("flat button green border")
            << "TFlatButton"
            << "b" << numbers({{"color", Y}, {"colorBorder", G}, {"colorFocused", 5}})
            << numbers(
                   {{"color", B}, {"colorBorder", L}, {"colorFocused", W}, {"colorHighLight", L}});
        QTest::newRow("flat button other border")
            << "TFlatButton"
            << "b" << numbers({{"colorBorder", 6}, {"colorFocused", 5}})
            << numbers({{"color", B}, {"colorBorder", 6}, {"colorFocused", 5}});
        QTest::newRow("toolbar") << "TToolBar"
                                 << "t" << numbers({{"color", 5}})
                                 << numbers({{"color", clBtnFace}});
        QTest::newRow("splitter") << "TFlatSplitter"
                                  << "s" << QStringList()
                                  << numbers({{"color", L}, {"indexedColor1", L}});
        QTest::newRow("flat memo")
            << "TFlatMemo"
            << "m" << QStringList()
            << numbers({{"colorFlat", B}, {"colorFocused", B}, {"colorBorder", L}});
        QTest::newRow("check box") << "TFlatCheckBox"
                                   << "c" << QStringList() << numbers({{"indexedColor3", L}});
        QTest::newRow("flat list box")
            << "TFlatListBox"
            << "l" << QStringList() << numbers({{"color", B}, {"indexedColor2", B}});
        QTest::newRow("tree") << "TTreeNT"
                              << "t" << QStringList()
                              << numbers({{"color", B}, {"indexedColor0", 16244694}});
        // Kinds outside the rule table, and the progress bar, keep their colours.
        QTest::newRow("group box not in the table")
            << "TGroupBox"
            << "g" << numbers({{"color", Y}}) << numbers({{"color", Y}});
        QTest::newRow("progress bar not recoloured")
            << "TFlatProgressBar"
            << "p" << numbers({{"indexedColor1", 5}}) << numbers({{"indexedColor1", 5}});
    }
    // The component is a plain QObject whose kind is attached by setComponentKind, so the scheme
    // dispatches on that kind and the object name, not on the C++ type.
    void rules() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        ini.write(kScheme);
        RecordingForm form;
        auto* component = new QObject(&form);
        component->setObjectName(name);
        setComponentKind(component, kind.toLatin1().constData());
        setProperties(component, before);
        ApplyColorScheme(&form);
        // Whatever the component, the form itself always takes the back colour, both as a property
        // and as its window palette colour.
        QCOMPARE(form.property("color").toInt(), B);
        QCOMPARE(form.palette().color(QPalette::Window), toQColor(B));
        // An unset property reads as 0 through toInt, so an expected 0 also passes when the scheme
        // never sets that property.
        for (const QString& expected : after) {
            const qsizetype eq = expected.indexOf(u'=');
            QCOMPARE(
                QStringLiteral("%1=%2")
                    .arg(expected.left(eq))
                    .arg(component->property(expected.left(eq).toLatin1().constData()).toInt()),
                expected);
        }
    }

    // A tree on a form named FrmCorpoFrame gets message 1030 twice, with wParam 0 then 1; the same
    // tree on an unnamed form gets none, so the form name selects the behaviour.
    void treeOnCorporateFrame() {
        ini.write(kScheme);
        RecordingForm form;
        form.setObjectName("FrmCorpoFrame");
        auto* tree = new QObject(&form);
        setComponentKind(tree, "TTreeNT");
        ApplyColorScheme(&form);
        QCOMPARE(form.messages, (QList<QPair<int, int>>{{1030, 0}, {1030, 1}}));
        RecordingForm other;
        setComponentKind(new QObject(&other), "TTreeNT");
        ApplyColorScheme(&other);
        QVERIFY(other.messages.isEmpty());
    }

    // An empty border style leaves the property unset. That case is handled like bsSingle, and
    // "kept" records the frame kind the dialog had.
    void captionBar_data() {
        QTest::addColumn<QString>("borderStyle"); // empty: not set
        QTest::addColumn<bool>("frameless");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("undeclared is sizeable") << "" << false << true << "thin";
        QTest::newRow("single") << "bsSingle" << false << true << "thin";
        QTest::newRow("dialog") << "bsDialog" << false << true << "dialog";
        QTest::newRow("tool window") << "bsToolWindow" << false << true << "tool";
        // No border and an already frameless window both report no change and record nothing.
        QTest::newRow("no border") << "bsNone" << false << false << "";
        QTest::newRow("already without caption") << "bsSingle" << true << false << "";
    }
    void captionBar() {
        QFETCH(QString, borderStyle);
        QFETCH(bool, frameless);
        QFETCH(bool, changed);
        QFETCH(QString, kept);
        QDialog form;
        if (!borderStyle.isEmpty())
            form.setProperty(kBorderStyleProperty, borderStyle);
        if (frameless)
            form.setWindowFlags(form.windowFlags() | Qt::FramelessWindowHint);
        // Sized before the call so that the call can be shown to keep the client area.
        form.resize(332, 87);
        QCOMPARE(RemoveCaptionBar(&form), changed);
        // The window ends up frameless exactly when it was changed or already was.
        QCOMPARE(bool(form.windowFlags() & Qt::FramelessWindowHint), changed || frameless);
        QCOMPARE(form.property(kKeptFrameProperty).toString(), kept);
        QCOMPARE(form.size(), QSize(332, 87)); // the client area stays as designed
        QVERIFY(!RemoveCaptionBar(&form));     // a second call finds no caption
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because a Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestColorScheme)
#include "TestColorScheme.moc"
