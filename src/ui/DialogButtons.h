#pragma once
// Pieces the option dialogs share: a widget tagged with the object name tests and scripts find
// it by, and the row of 确认 and 取消 at a dialog's foot (确认 the default button, accepting the
// dialog; 取消 rejecting it; named "btnOK" and "btnCancel").
#include <QString>

class QDialog;
class QHBoxLayout;

namespace kestrane::ui {

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QHBoxLayout* okCancelRow(QDialog& dialog);

} // namespace kestrane::ui
