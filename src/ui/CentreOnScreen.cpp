/*
 * Moves a window so that its centre lands on the primary screen's centre; with no primary screen
 * the window stays where it is.
 */
#include "ui/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kestrane::ui {

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->geometry().center() - window->rect().center());
}

} // namespace kestrane::ui
