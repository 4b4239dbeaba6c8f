#pragma once
// The mark of a check box view: a cross or a check mark in the check colour, in a square
// centred in the view, drawn when the view's printed text means "true".
#include <QSizeF>
#include <QString>

class QPainter;

namespace kestrane::report {

class TRMCheckBoxView;

class TRMCheckBoxPainter {
public:
    static void draw(QPainter& painter, const TRMCheckBoxView& view, const QString& text,
                     QSizeF scale);
    // Empty text, zero and the false words of the Boolean formats ("0", "False", "否",
    // "假", "_", ...) are false; any other text is true.
    static bool isChecked(const QString& text);
};

} // namespace kestrane::report
