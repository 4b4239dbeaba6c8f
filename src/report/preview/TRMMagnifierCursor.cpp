/*
 * Draws a 32×32 lens-and-handle cursor at run time on a transparent pixmap.
 */
#include "report/preview/TRMMagnifierCursor.h"

#include <QPainter>
#include <QPixmap>

namespace kestrane::report {

QCursor magnifierCursor() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A wide white stroke under the black one keeps the outline visible on both dark and light
    // backgrounds.
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QPointF(12, 12), 8, 8);
    painter.drawLine(QPointF(18, 18), QPointF(28, 28));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QPointF(12, 12), 8, 8);
    painter.drawLine(QPointF(18, 18), QPointF(28, 28));
    painter.end();
    // The hot spot is the lens's centre.
    return QCursor(pixmap, 12, 12);
}

} // namespace kestrane::report
