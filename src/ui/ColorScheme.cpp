/*
 * Recolours a form and all its descendants from the user's [ColorOption] settings.
 * ApplyColorScheme reads the five settings through ReadColorSetting and paints the form. It then
 * looks up each descendant's kind in a rule table built once, and the matching rule sets colour
 * properties by name. Several rules first read a designed marker colour (green, the design yellow,
 * button face) to choose which scheme colour replaces it. A setting that is not a whole number
 * falls back to its default and is reported once per file, key and text, until
 * ForgetReportedColorSettings clears that memory.
 */
#include "ui/ColorScheme.h"

#include "common/Error.h"
#include "common/IniProfile.h"
#include "common/TextRoutines.h"
#include "kestrane/WindowMessage.h"
#include "ui/ComponentKind.h"
#include "ui/modal/MessageBox.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QWidget>
#include <functional>
#include <limits>

namespace kestrane::ui {

namespace {

const QString kSection = QStringLiteral("ColorOption");
// The colour a TPANEL takes when its designed colour matches none of the markers tested in its
// rule.
constexpr TColor kFixedPanelGrey = 15528176;
constexpr TColor kTreeSelection = 16244694; // 0xF7DFD6
constexpr int kMsgTreeRecolour = 1030;      // WM_USER + 6

// Holds the refused values already warned about, each keyed by file, key and text. Being
// function-local, it is built on first use and lives until the program exits.
QSet<QString>& reportedSettings() {
    static QSet<QString> reported;
    return reported;
}

// Latin-1 conversion is enough for the plain ASCII keys and defaults passed here.
int readSetting(const char* key, const char* defaultValue) {
    return ReadColorSetting(QString::fromLatin1(key), QString::fromLatin1(defaultValue));
}

// ---- colour properties ---------------------------------------------------------------

bool hasColor(const QObject* o, const char* name) {
    // QObject::property gives an invalid QVariant when the object has neither a declared nor a
    // dynamic property of that name.
    return o->property(name).isValid();
}

// The property's colour; kinds that do not have it compare unequal to everything.
TColor colorOf(const QObject* o, const char* name) {
    const QVariant v = o->property(name);
    return v.isValid() ? TColor(v.toInt()) : TColor(0x7F7F7F7F);
}

// The property must exist, so a component lacking it never matches, even when the value asked for
// equals the sentinel.
bool is(const QObject* o, const char* name, TColor value) {
    return hasColor(o, name) && colorOf(o, name) == value;
}

// On a kind that declares no such property, Qt adds a dynamic property instead of failing, so
// rules may set names a component lacks.
void set(QObject* o, const char* name, TColor value) {
    o->setProperty(name, value);
}

// The form itself may be a plain widget: then its window colour is its background.
void setFormColor(QWidget* form, TColor value) {
    // A declared color property is enough for kinds that paint from it.
    if (form->metaObject()->indexOfProperty("color") >= 0) {
        form->setProperty("color", value);
        return;
    }
    // Otherwise the name is kept as a dynamic property, so is() and the rules still see the form's
    // colour, and the palette's Window role paints it; autoFillBackground makes Qt fill the
    // background with that role.
    form->setProperty("color", value);
    QPalette p = form->palette();
    p.setColor(QPalette::Window, toQColor(value));
    form->setPalette(p);
    form->setAutoFillBackground(true);
}

// Object names are compared upper-cased, so "PanelMain" and "panelmain" match alike.
QString upperName(const QObject* o) {
    return o->objectName().toUpper();
}

using Rule = std::function<void(QObject*, const ColorSettings&, QWidget* form)>;

// The rules by kind name. Each tests the kind name exactly.
const QHash<QString, Rule>& rules() {
    // The table is built on the first call and kept for the program's life. The lambdas capture
    // nothing, so each one works only from the component, the settings and the form.
    static const QHash<QString, Rule> table = {
        {"TSHAPE",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             // Only shapes whose name starts with that prefix, in any case, are touched:
             // "zvxShape3" upper-cases to "ZVXSHAPE3", and its first eight letters match. Every
             // other shape keeps its pen.
             if (upperName(o).left(8) != QLatin1String("ZVXSHAPE"))
                 return;
             try {
                 set(o, "penColor", s.line);
             } catch (...) {
                 // A shape that cannot take the colour keeps its own.
             }
         }},
        {"TADVCOLUMNGRID",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "bigCellColor", s.line);
             set(o, "gridLineColor", s.line);
             set(o, "color", s.back);
             set(o, "columnsColor", s.back);
             // Green marks a fixed area, which is drawn in the line colour. Any other designed
             // colour, or no fixedColor at all, becomes the background with black fixed text.
             if (!is(o, "fixedColor", clGreen)) {
                 set(o, "fixedColor", s.back);
                 set(o, "fixedFontColor", clBlack);
             } else {
                 set(o, "fixedColor", s.line);
             }
             set(o, "floatingFooterColor", s.menu);
             // Only widget kinds can be asked to repaint; a non-widget component just keeps the
             // new properties.
             if (auto* w = qobject_cast<QWidget*>(o))
                 w->update();
         }},
        {"TADVSTRINGGRID",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "color", s.back);
             set(o, "indexedColor0", s.line);
             set(o, "indexedColor1", s.line);
         }},
        {"TADVDBGRIDEH",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "color", s.back);
             set(o, "fixedColor", s.line);
             set(o, "columnsColor", s.back);
             set(o, "columnsTitleColor", s.line);
         }},
        {"TDBGRIDEH",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "color", s.back);
             set(o, "columnsColor", s.back);
         }},
        {"TFLATTABCONTROL",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "color", s.back);
             set(o, "indexedColor0", s.line);
             set(o, "indexedColor1", s.line);
         }},
        {"TTREENT",
         [](QObject* o, const ColorSettings& s, QWidget* form) {
             // The corporate frame repaints its tree only between these two messages.
             const bool frame = upperName(form) == QLatin1String("FRMCORPOFRAME");
             // sendEvent delivers synchronously, so the form handles the message carrying 0 before
             // the colours change and the one carrying 1 after them.
             if (frame) {
                 WindowMessage before(kMsgTreeRecolour, 0, 0);
                 QCoreApplication::sendEvent(form, &before);
             }
             set(o, "color", s.back);
             set(o, "indexedColor0", kTreeSelection);
             if (frame) {
                 WindowMessage after(kMsgTreeRecolour, 1, 0);
                 QCoreApplication::sendEvent(form, &after);
             }
         }},
        {"TLISTVIEW",
         [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "color", s.back); }},
        {"TPANEL",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             // The main panel always takes the background, whatever colour it was designed with.
             if (upperName(o) == QLatin1String("PANELMAIN")) {
                 set(o, "color", s.back);
                 return;
             }
             // A panel without a color property reads as the sentinel, matches no marker and so
             // ends in kFixedPanelGrey.
             const TColor c = colorOf(o, "color");
             // Button-face panels keep their colour untouched.
             if (c == clBtnFace)
                 return;
             if (c == clGreen)
                 set(o, "color", s.line);
             else if (c == kDesignYellow || c == clInfoBk)
                 set(o, "color", s.back);
             else
                 set(o, "color", kFixedPanelGrey);
         }},
        {"TFLATPANEL",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             if (upperName(o) == QLatin1String("PANELMAIN")) {
                 set(o, "color", s.back);
                 return;
             }
             // Unlike TPANEL, button face becomes the scheme grey here. Any non-green panel,
             // including one without a color property, takes the background with line-coloured
             // indexed colours.
             const TColor c = colorOf(o, "color");
             if (c == clBtnFace) {
                 set(o, "color", kSchemeGrey);
             } else if (c != clGreen) {
                 set(o, "color", s.back);
                 set(o, "indexedColor0", s.line);
                 set(o, "indexedColor1", s.line);
             } else {
                 set(o, "color", s.line);
                 // Only the indexed colours that were green follow the line colour; the others
                 // keep their designed value.
                 for (const char* indexed : {"indexedColor0", "indexedColor1"})
                     if (is(o, indexed, clGreen))
                         set(o, indexed, s.line);
             }
         }},
        {"TFLATSPINEDITINTEGER",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "colorFlat", s.back);
             set(o, "colorBorder", s.line);
         }},
        {"TMONTHCALENDAR",
         [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "calTitleBackColor", s.line); }},
        {"TEDIT",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             // Only the design yellow is replaced; any other edit colour stays.
             if (is(o, "color", kDesignYellow))
                 set(o, "color", s.back);
         }},
        {"TFLATEDIT",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             // Both tests read colorBorder before the last step of this rule overwrites it, so the
             // order of these steps matters. colorFocused becomes the background only where it was
             // design yellow, and white otherwise.
             if (is(o, "colorFlat", kDesignYellow))
                 set(o, "colorFlat", s.back);
             else if (is(o, "colorBorder", clGreen))
                 set(o, "colorFlat", clWhite);
             set(o, "colorFocused", is(o, "colorFocused", kDesignYellow) ? s.back : clWhite);
             // Yellow or info-background borders blend into the background; any other border,
             // green included, becomes the line colour.
             const bool backBorder =
                 is(o, "colorBorder", kDesignYellow) || is(o, "colorBorder", clInfoBk);
             set(o, "colorBorder", backBorder ? s.back : s.line);
         }},
        {"TFLATCOMBOBOX",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "color", is(o, "color", kDesignYellow) ? s.back : clWhite);
             // Only a green border follows the scheme; other borders stay as designed, while the
             // colour itself is background for design yellow and white for anything else.
             if (is(o, "colorBorder", clGreen))
                 set(o, "colorBorder", s.line);
         }},
        {"TLISTBOX", [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "color", s.back); }},
        {"TCHECKLISTBOX",
         [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "color", s.back); }},
        {"TRICHEDIT",
         [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "color", s.back); }},
        {"TFLATSPLITTER",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "color", s.line);
             set(o, "indexedColor1", s.line);
         }},
        {"TSPLITTER",
         [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "color", s.line); }},
        {"TLABEL",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             // A green label takes the line colour, and button face and scheme grey are kept. Any
             // other value, including a missing property read as the sentinel, takes the
             // background.
             const TColor c = colorOf(o, "color");
             if (c == clGreen)
                 set(o, "color", s.line);
             else if (c != clBtnFace && c != kSchemeGrey)
                 set(o, "color", s.back);
             // Green text becomes the title colour; other font colours stay.
             if (is(o, "fontColor", clGreen))
                 set(o, "fontColor", s.title);
         }},
        {"TTREEVIEW",
         [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "color", s.back); }},
        {"TFLATDATETIMEPICKER",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             // The colour is decided before colorBorder is overwritten. A green border forces
             // white; otherwise design yellow becomes the background and anything else becomes
             // white.
             if (is(o, "colorBorder", clGreen))
                 set(o, "color", clWhite);
             else
                 set(o, "color", is(o, "color", kDesignYellow) ? s.back : clWhite);
             set(o, "colorBorder", is(o, "colorBorder", kDesignYellow) ? s.back : s.line);
             set(o, "calTitleBackColor", s.line);
         }},
        {"TFLATBUTTON",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "color", s.back);
             // A green border marks the scheme's framed buttons, which also get a white focus
             // colour and a line-coloured highlight.
             if (is(o, "colorBorder", clGreen)) {
                 set(o, "colorBorder", s.line);
                 set(o, "colorFocused", clWhite);
                 set(o, "colorHighLight", s.line);
             }
         }},
        {"TTOOLBAR",
         [](QObject* o, const ColorSettings&, QWidget*) { set(o, "color", clBtnFace); }},
        {"TDBTEXT", [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "color", s.back); }},
        {"TFLATGROUPBOX",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "color", s.back);
             set(o, "indexedColor0", s.line);
         }},
        {"TMEMO", [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "color", s.back); }},
        {"TFLATMEMO",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "colorFlat", s.back);
             set(o, "colorFocused", s.back);
             set(o, "colorBorder", s.line);
         }},
        {"TFLATGAUGE",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "color", s.back);
             set(o, "indexedColor0", s.line);
         }},
        {"TSIMPLISTVIEW",
         [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "color", s.back); }},
        {"TFLATCHECKBOX",
         [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "indexedColor3", s.line); }},
        {"TFLATRADIOBUTTON",
         [](QObject* o, const ColorSettings& s, QWidget*) { set(o, "colorBorder", s.line); }},
        {"TFLATLISTBOX",
         [](QObject* o, const ColorSettings& s, QWidget*) {
             set(o, "color", s.back);
             set(o, "indexedColor2", s.back);
         }},
    };
    return table;
}

} // namespace

int SettingToInt(const QString& text) {
    return StrToInt(text);
}

int ReadColorSetting(const QString& key, const QString& defaultValue) {
    // Gives the stored text, or defaultValue when no file holds the key.
    const QString text = ReadIniValue(kUserIniFile, kSection, key, defaultValue);
    try {
        return SettingToInt(text);
    } catch (const Error&) {
        // Asks which file supplied the value, the user's or the administrator's, so the warning
        // names the file to edit.
        const QString file = IniFileHolding(kUserIniFile, kSection, key);
        // The remembered entry joins file, key and text. The same bad text in another file, or a
        // new bad text for the same key, therefore warns again.
        if (!reportedSettings().contains(file + u'\n' + key + u'=' + text)) {
            reportedSettings().insert(file + u'\n' + key + u'=' + text);
            // The warning is parented to whichever window is active, which may be none.
            ShowWarning(QApplication::activeWindow(),
                        QStringLiteral("颜色设置无法读取，已改用默认值 %1。\n"
                                       "文件：%2\n节：[%3]，键：%4，值：“%5”不是整数。\n"
                                       "请在该文件中改正或删除这一行。")
                            .arg(defaultValue, file, kSection, key, text));
        }
        // The default goes through the same parse outside the try, so it must itself be a whole
        // number; "15528176" gives 15528176.
        return SettingToInt(defaultValue);
    }
}

void ForgetReportedColorSettings() {
    reportedSettings().clear();
}

ColorSettings ReadColorSettings() {
    ColorSettings s;
    // These defaults equal ColorSettings' own, so a missing key reads the same as an untouched
    // struct.
    s.style = readSetting("colorstyle", "1");
    s.back = readSetting("backcolor", "15528176");
    s.line = readSetting("linecolor", "12349763");
    s.title = readSetting("titlecolor", "12349763");
    s.menu = readSetting("menucolor", "65535");
    return s;
}

void ApplyColorScheme(QWidget* form) {
    // The settings are read before the null check, so refusal warnings can appear even when there
    // is no form to colour.
    const ColorSettings settings = ReadColorSettings();
    if (!form || settings.style == 0)
        return;
    // The form is not among its own children, so it is coloured here rather than by a rule.
    setFormColor(form, settings.back);
    const auto& table = rules();
    // findChildren searches recursively by default, so components inside panels and group boxes
    // are reached too. The list is taken once, before any rule runs.
    const QList<QObject*> components = form->findChildren<QObject*>();
    for (QObject* component : components) {
        const QString kind = componentKind(component);
        // Objects with no kind are skipped, as are kinds with no entry in the table.
        if (kind.isEmpty())
            continue;
        const auto rule = table.constFind(kind);
        if (rule != table.constEnd())
            (*rule)(component, settings, form);
    }
    // The form is repainted once, after every property has been set.
    form->update();
}

} // namespace kestrane::ui
