#pragma once
// Places a window in the middle of the primary screen, as the product's dialogs and hints
// open.
class QWidget;

namespace kestrane::ui {

void CentreOnScreen(QWidget* window);

} // namespace kestrane::ui
