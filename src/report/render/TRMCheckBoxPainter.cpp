/*
 * Decides from a view's printed text whether a check box is ticked and, if so, strokes a check
 * mark or a cross in the view's check colour inside a centred square. Nothing is drawn for false
 * text or a clNone colour. The geometry is computed in design pixels and then scaled by the
 * painter.
 */
#include "report/render/TRMCheckBoxPainter.h"

#include "report/model/TRMCheckBoxView.h"
#include "report/render/TRMColors.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrane::report {

bool TRMCheckBoxPainter::isChecked(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool number = false;
    // Any number counts by its value after trimming: "0", "0.0" and " 0 " are false, while "2" or
    // "-1" are true.
    const double value = t.toDouble(&number);
    if (number)
        return value != 0;
    static const QStringList falseWords{
        QStringLiteral("false"), QStringLiteral("否"), QStringLiteral("假"), QStringLiteral("_"),
        QStringLiteral("no"),    QStringLiteral("n"),  QStringLiteral("f")};
    // Matching is case-insensitive on the trimmed text, so "No" and "F" are false, while a word
    // not in the list, such as "off", is true.
    return !falseWords.contains(t, Qt::CaseInsensitive);
}

void TRMCheckBoxPainter::draw(QPainter& painter, const TRMCheckBoxView& view, const QString& text,
                              QSizeF scale) {
    if (!isChecked(text))
        return;
    const QColor color = TRMColors::toQColor(view.CheckColor);
    if (!color.isValid())
        return;
    // The mark's square: the view's shorter side less the gaps, in the middle of the view.
    const double side =
        std::max(2.0, std::min(view.Width - 2.0 * view.GapX, view.Height - 2.0 * view.GapY));
    const QRectF box(view.Left + (view.Width - side) / 2, view.Top + (view.Height - side) / 2, side,
                     side);
    QPainterPath mark;
    // Every style other than csCheck draws the cross.
    if (view.CheckStyle == csCheck) {
        mark.moveTo(box.left() + side * 0.15, box.top() + side * 0.55);
        mark.lineTo(box.left() + side * 0.40, box.top() + side * 0.80);
        mark.lineTo(box.left() + side * 0.85, box.top() + side * 0.20);
    } else {
        mark.moveTo(box.topLeft() + QPointF(side * 0.15, side * 0.15));
        mark.lineTo(box.bottomRight() - QPointF(side * 0.15, side * 0.15));
        mark.moveTo(box.left() + side * 0.85, box.top() + side * 0.15);
        mark.lineTo(box.left() + side * 0.15, box.top() + side * 0.85);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale.width(), scale.height());
    // The pen width follows the square, side / 8 with a floor of 1, so side 10 gives 1.25 before
    // the painter's scale enlarges it.
    QPen pen(color, std::max(1.0, side / 8));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(mark, pen);
    painter.restore();
}

} // namespace kestrane::report
