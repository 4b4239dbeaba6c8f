/*
 * Holds the colours shared by the condition dialogs and the conversions from dialog units to
 * pixels. DialogColors keeps two static colours, a line and a back colour, that start at the
 * designed green and yellow. The refresh calls replace them from the user's colour settings, and
 * reset restores the designed pair. paintWindowBack and the message and prompt windows read
 * whatever values those calls last left.
 */
#include "conditions/DialogColors.h"

#include "common/IniProfile.h"
#include "ui/ColorScheme.h"

#include <QFontMetrics>
#include <QWidget>

namespace kestrane::conditions {

ui::TColor DialogColors::line = ui::clGreen;
ui::TColor DialogColors::back = ui::kDesignYellow;

namespace {
const QString kSection = QStringLiteral("ColorOption");

QString readSwitch(const char* key) {
    return ReadIniValue(kUserIniFile, kSection, QString::fromLatin1(key), QStringLiteral("0"));
}
} // namespace

void DialogColors::refreshForMessage() {
    back = ui::ReadColorSetting(QStringLiteral("backcolor"), QStringLiteral("15528176"));
}

void DialogColors::refreshFromSwitch(const char* key) {
    // The switch reads "0" when the user INI has no entry, so the designed colours stay unless the
    // switch is set to something else.
    if (readSwitch(key) == QLatin1String("0"))
        return;
    line = ui::ReadColorSetting(QStringLiteral("linecolor"), QStringLiteral("12349763"));
    back = ui::ReadColorSetting(QStringLiteral("backcolor"), QStringLiteral("15528176"));
}

// Undoes any refresh, so windows built afterwards use the designed pair again.
void DialogColors::reset() {
    line = ui::clGreen;
    back = ui::kDesignYellow;
}

namespace {
// The average width of the Latin letters, as dialog-unit conversion has always measured it.
int averageCharWidth(const QFont& font) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Integer division truncates: letters 350 pixels wide in total give 350 / 52 = 6, not 6.7.
    return QFontMetrics(font).horizontalAdvance(letters) / 52;
}
} // namespace

int horizontalDialogUnits(const QFont& font, int units) {
    // Four horizontal units make one average character: with a width of 7, 8 units give 8 * 7 / 4
    // = 14 pixels.
    return units * averageCharWidth(font) / 4;
}

int verticalDialogUnits(const QFont& font, int units) {
    // Eight vertical units make one line height: with a height of 16, 14 units give 14 * 16 / 8 =
    // 28 pixels.
    return units * QFontMetrics(font).height() / 8;
}

void paintWindowBack(QWidget* window) {
    QPalette p = window->palette();
    p.setColor(QPalette::Window, ui::toQColor(DialogColors::back));
    window->setPalette(p);
    // Without auto-fill the widget would not paint the palette's Window colour behind its
    // children.
    window->setAutoFillBackground(true);
}

} // namespace kestrane::conditions
