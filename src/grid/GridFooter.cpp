#include "grid/GridFooter.h"

#include "grid/TAdvDBGridEh.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>

namespace kestrane::grid {

namespace {
// Room between a footer text and its cell's edges, on each side.
constexpr int kTextMargin = 3;
// What a value too wide for its cell shows instead of a part of itself.
const QString kOverflowMark = QStringLiteral("###");
} // namespace

GridFooter::GridFooter(TAdvDBGridEh* grid) : QWidget(grid), m_grid(grid) {
    setObjectName(QStringLiteral("Footer"));
    setAutoFillBackground(true);
}

int GridFooter::neededWidth(const QFontMetrics& metrics, const QString& text) {
    // The cell's right rule takes a pixel of its width.
    return metrics.horizontalAdvance(text) + 2 * kTextMargin + 1;
}

QString GridFooter::shownText(const QFontMetrics& metrics, const QString& text, int width) {
    return text.isEmpty() || neededWidth(metrics, text) <= width ? text : kOverflowMark;
}

QString GridFooter::shownText(int logical) const {
    const TColumnEh* column = m_grid->column(logical);
    if (!column || m_grid->horizontalHeader()->isSectionHidden(logical))
        return QString();
    return shownText(fontMetrics(), column->Footer.Value,
                     m_grid->horizontalHeader()->sectionSize(logical));
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_grid->footerColor());
    QHeaderView* header = m_grid->horizontalHeader();
    const int offset = m_grid->viewport()->x() - x();
    painter.setPen(palette().color(QPalette::Mid));
    for (int logical = 0; logical < m_grid->columnCount(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const int left = header->sectionViewportPosition(logical) + offset;
        const QRect cell(left, 0, header->sectionSize(logical), height());
        if (cell.right() < 0 || cell.left() > width())
            continue;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = shownText(logical);
        if (text.isEmpty())
            continue;
        painter.setPen(palette().color(QPalette::WindowText));
        const bool sum = m_grid->column(logical)->Footer.ValueType == fvtSum;
        painter.drawText(cell.adjusted(kTextMargin, 0, -kTextMargin, 0),
                         (sum ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
}

} // namespace kestrane::grid
