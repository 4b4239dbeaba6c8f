/*
 * Draws a miniature page for the current page settings: the paper scaled to fit the widget with a
 * drop shadow, its margins as a dotted frame, and one shaded strip per column.
 */
#include "report/preview/TRMPageSample.h"

#include "report/preview/TRMPageSettings.h"

#include <QPainter>
#include <algorithm>

namespace kestrane::report {

TRMPageSample::TRMPageSample(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageSample"));
    setMinimumSize(150, 180);
}

void TRMPageSample::showSettings(const TRMPageSettings& s) {
    // Sizes below 1 become 1, so the scale below never divides by zero.
    m_paper = QSizeF(std::max(1, s.paperWidth), std::max(1, s.paperHeight));
    // The QRectF only carries four numbers: its width holds the right margin and its height the
    // bottom margin.
    m_margins = QRectF(s.leftMargin, s.topMargin, s.rightMargin, s.bottomMargin);
    m_columns = std::max(1, s.columns);
    update();
}

void TRMPageSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(10, 10, -12, -12);
    // Example: a 170×200 widget leaves a 148×178 area, and 210×297 paper gives a scale of
    // min(0.705, 0.599) = 0.599.
    const double scale = std::min(area.width() / m_paper.width(), area.height() / m_paper.height());
    const QSizeF size = m_paper * scale;
    const QRectF paper(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.fillRect(paper.translated(2, 2), Qt::darkGray);
    painter.fillRect(paper, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(paper);
    const QRectF inner = paper.adjusted(m_margins.left() * scale, m_margins.top() * scale,
                                        -m_margins.width() * scale, -m_margins.height() * scale);
    // Margins that leave no room stop the drawing at the bare paper.
    if (!inner.isValid())
        return;
    const double columnWidth = inner.width() / m_columns;
    for (int c = 0; c < m_columns; ++c)
        painter.fillRect(QRectF(inner.left() + c * columnWidth + 1, inner.top(), columnWidth - 2,
                                inner.height()),
                         QColor(225, 225, 240));
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawRect(inner);
}

} // namespace kestrane::report
