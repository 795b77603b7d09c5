/*
 * Paints the text itself, elided in the middle, only when it is wider than the contents rectangle;
 * otherwise QLabel paints as usual.
 */
#include "browser/SqueezeLabel.h"

#include <QPainter>

void SqueezeLabel::paintEvent(QPaintEvent* event)
{
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(text()) <= contentsRect().width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideMiddle, width()));
}
