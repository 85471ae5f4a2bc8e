#include "Canvas.h"

#include <QFontMetrics>
#include <QPainter>

void Canvas::FillRect(const QRect& rect)
{
    if (painter)
        painter->fillRect(rect, Brush);
}

void Canvas::MoveTo(int x, int y)
{
    pos_ = QPoint(x, y);
}

void Canvas::LineTo(int x, int y)
{
    if (painter) {
        painter->setPen(Pen);
        painter->drawLine(pos_, QPoint(x, y));
    }
    pos_ = QPoint(x, y);
}

void Canvas::TextOut(int x, int y, const QString& text)
{
    if (!painter)
        return;
    painter->setFont(Font);
    painter->setPen(FontColor);
    const QFontMetrics metrics(Font, painter->device());
    painter->drawText(QPoint(x, y + metrics.ascent()), text);
}
