#include "Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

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
        const QPoint to(x, y);
        const int width = std::max(1, static_cast<int>(Pen.widthF()));
        if (pos_.x() == to.x() || pos_.y() == to.y()) {
            // Upright lines are filled exactly: the pen centred on the line and
            // reaching half its width past both ends, so that lines meeting
            // at a corner or continuing in the next cell join without a notch.
            const int half = width / 2;
            const QRect stroke =
                QRect(pos_, to).normalized().adjusted(-half, -half, half - (width + 1) % 2,
                                                      half - (width + 1) % 2);
            painter->fillRect(stroke, Pen.color());
        } else {
            QPen pen = Pen;
            pen.setCapStyle(Qt::SquareCap);
            painter->setPen(pen);
            painter->drawLine(pos_, to);
        }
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
