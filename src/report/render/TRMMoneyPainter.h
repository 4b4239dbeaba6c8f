#pragma once
// The amount of a money view written one character per box, as on accounting paper: the
// boxes share the view's width (eleven of them, from hundreds of millions down to fen, or
// more when the amount needs them), separated by thin rules in the frame colour, and the
// amount in fen fills them from the right behind a "¥" sign.
#include <QFont>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

namespace kestrane::report {

class TRMMoneyView;

class TRMMoneyPainter {
public:
    // The characters that go into the boxes, right-aligned ("¥12345" for 123.45, a leading
    // "-" for negative amounts); nothing when the text is not an amount.
    static std::optional<QString> boxText(const QString& text);
    // Number of boxes for the characters.
    static int boxCount(const QString& characters);
    static void draw(QPainter& painter, const TRMMoneyView& view, const QString& characters,
                     const QFont& font, QSizeF scale);
};

} // namespace kestrane::report
