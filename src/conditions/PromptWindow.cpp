/*
 * Lays out a small fixed-size prompt window in dialog units of 9-point 宋体, with a label at the top
 * and 确认 and 放弃 buttons at the bottom. The space between them is left for an input widget that the
 * caller places with placeField. Enter accepts the window, and the cancel button rejects it.
 */
#include "conditions/PromptWindow.h"

#include "conditions/DialogColors.h"
#include "ui/CentreOnScreen.h"
#include "ui/widgets/TFlatButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace kestrane::conditions {

PromptWindow::PromptWindow(const QString& title, const QString& prompt, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    setFont(QFont(QStringLiteral("宋体"), 9));
    // It paints with whatever back colour DialogColors currently holds; nothing here refreshes it.
    paintWindowBack(this);
    const QFont f = font();
    auto h = [&](int units) { return horizontalDialogUnits(f, units); };
    auto v = [&](int units) { return verticalDialogUnits(f, units); };
    // Every later position is in these units, so the whole layout scales with the font.
    setFixedSize(h(180), v(63));

    m_prompt = new QLabel(prompt, this);
    m_prompt->setObjectName(QStringLiteral("lblPrompt"));
    m_prompt->move(h(8), v(8));
    m_prompt->adjustSize();

    auto makeButton = [&](const QString& caption, const char* name, int x) {
        auto* button = new ui::TFlatButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setColor(DialogColors::back);
        button->setColorBorder(DialogColors::line);
        button->setColorHighLight(DialogColors::line);
        button->setCursor(Qt::PointingHandCursor);
        // Both buttons sit 41 units down, each 50 by 14 units; only their x position differs.
        button->setGeometry(h(x), v(41), h(50), v(14));
        return button;
    };
    m_ok = makeButton(QStringLiteral("确认(&O)"), "btnOK", 38);
    m_cancel = makeButton(QStringLiteral("放弃(&C)"), "btnCancel", 92);
    connect(m_ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);

    ui::CentreOnScreen(this);
}

void PromptWindow::placeField(QWidget* field) {
    const QFont f = font();
    // Starting at 8 units with a width of 164 leaves an equal 8-unit margin on the right (8 + 164
    // + 8 = 180). The widget keeps its own preferred height.
    field->setGeometry(horizontalDialogUnits(f, 8), verticalDialogUnits(f, 19),
                       horizontalDialogUnits(f, 164), field->sizeHint().height());
    field->setFocus();
}

void PromptWindow::keyPressEvent(QKeyEvent* event) {
    // Enter accepts from anywhere the key reaches the window, rather than leaving it to QDialog's
    // default-button handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrane::conditions
