/*
 * Turns a money view's text into one character per ruled box, as on accounting paper. boxText
 * parses the text into whole fen behind a "¥" sign, or gives nothing when the text is not an
 * amount. boxCount gives eleven boxes, or one per character when there are more. draw splits the
 * view's width evenly between the boxes, rules them, and right-aligns the characters so the last
 * one sits in the last box.
 */
#include "report/render/TRMMoneyPainter.h"

#include "report/model/TRMMoneyView.h"
#include "report/render/TRMColors.h"
#include "report/render/TRMDeviceGeometry.h"

#include <QPainter>
#include <cmath>

namespace kestrane::report {

namespace {
constexpr int kBoxes = 11; // 亿 千 百 十 万 千 百 十 元 角 分
// Amounts are counted in fen and must stay below this; at that size llround on a double is still
// exact to the fen.
constexpr double kLargestFen = 1e15;
} // namespace

std::optional<QString> TRMMoneyPainter::boxText(const QString& text) {
    QString t = text.trimmed();
    // Thousands separators, spaces and a typed "¥" are stripped first, so "¥1,234.50" parses as
    // 1234.5.
    t.remove(u',').remove(u' ').remove(u'¥');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) * 100 >= kLargestFen)
        return std::nullopt;
    // Rounds to whole fen, for example 123.456 gives 12346.
    const auto fen = qint64(std::llround(std::abs(value) * 100));
    // Padding to three digits keeps a yuan digit before the two fractional ones: 0.05 gives fen 5
    // and then "005".
    QString out = QString::number(fen).rightJustified(3, u'0');
    out.prepend(u'¥');
    // A negative amount that rounds to zero fen, such as -0.001, gets no minus sign.
    if (value < 0 && fen != 0)
        out.prepend(u'-');
    return out;
}

int TRMMoneyPainter::boxCount(const QString& characters) {
    return std::max(kBoxes, int(characters.size()));
}

void TRMMoneyPainter::draw(QPainter& painter, const TRMMoneyView& view, const QString& characters,
                           const QFont& font, QSizeF scale) {
    const int boxes = boxCount(characters);
    // Box width in design pixels; an 11-box view 220 wide gives 20 per box.
    const double box = double(view.Width) / boxes;
    const QColor rule = TRMColors::toQColor(view.LeftFrame.Color);
    if (rule.isValid()) {
        const QRect r = deviceRect(QRectF(view.Left, view.Top, view.Width, view.Height), scale);
        // Only the inner dividers are drawn: the outer edges belong to the view's frame, and each
        // divider is one device pixel wide across the view's height.
        for (int i = 1; i < boxes; ++i)
            painter.fillRect(QRect(deviceX(view.Left + i * box, scale), r.top(), 1, r.height()),
                             rule);
    }
    const QColor ink = TRMColors::toQColor(view.Font.Color);
    painter.save();
    painter.scale(scale.width(), scale.height());
    painter.setFont(font);
    painter.setPen(ink.isValid() ? ink : QColor(Qt::black));
    // Index of the box that takes the first character: "¥12345" in 11 boxes starts at box 5 and
    // fills boxes 5 to 10.
    const int first = boxes - int(characters.size());
    for (int i = 0; i < characters.size(); ++i) {
        const QRectF cell(view.Left + (first + i) * box, view.Top, box, view.Height);
        painter.drawText(cell, Qt::AlignCenter, QString(characters[i]));
    }
    painter.restore();
}

} // namespace kestrane::report
