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

void Canvas::Frame(const QRect& rect)
{
    if (!painter)
        return;
    const int width = std::max(1, static_cast<int>(Pen.widthF()));
    QPen pen = Pen;
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The stroke is centred on the path: the path lies half a width inside.
    const qreal half = width / 2.0;
    painter->drawRect(QRectF(rect).adjusted(half, half, -half, -half));
    painter->restore();
}

void Canvas::Dot(const QRect& rect)
{
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(FontColor);
    painter->drawEllipse(QRectF(rect));
    painter->restore();
}
