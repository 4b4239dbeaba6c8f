#pragma once
// The user's colour choice, section [ColorOption] of the per-user INI file, applied to a form
// and every component it owns according to the component's kind (see ComponentKind.h).
#include "ui/TColor.h"

class QWidget;

namespace kestrane::ui {

struct ColorSettings {
    int style = 1; // 0 leaves every colour as designed
    TColor back = 15528176;
    TColor line = 12349763;
    TColor title = 12349763;
    TColor menu = 65535;
};

// Reads the five settings with their defaults (ReadColorSetting).
ColorSettings ReadColorSettings();

// Recolours `form` and its components. With no form only the settings are read.
void ApplyColorScheme(QWidget* form);

// One setting of [ColorOption] as a whole number. A value that is not one counts as
// `defaultValue`, so a mistyped colour never stops a dialog from opening; the first time a
// value is refused a warning names the file, the section and the key.
int ReadColorSetting(const QString& key, const QString& defaultValue);
// Forgets which refused values were reported, so that each is reported again.
void ForgetReportedColorSettings();

// A setting's text as a whole number (decimal, or "$"/"0x" hexadecimal, leading spaces
// allowed); throws kestrane::Error naming the text otherwise.
int SettingToInt(const QString& text);

} // namespace kestrane::ui
