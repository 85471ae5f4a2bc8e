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

void Canvas::TextIn(const QRect& rect, const QString& text)
{
    if (!painter)
        return;
    painter->setFont(Font);
    painter->setPen(FontColor);
    painter->drawText(rect, Qt::AlignCenter, text);
}

void Canvas::Frame(const QRect& rect)
{
    if (!painter)
        return;
    const int width = std::max(1, static_cast<int>(Pen.widthF()));
    QPen pen = Pen;
    pen.setJoinStyle(Qt::MiterJoin);
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on the path: half its width in from the edge keeps
    // the whole line inside.
    const qreal in = width / 2.0;
    painter->drawRect(QRectF(rect).adjusted(in, in, -in, -in));
    painter->restore();
}

void Canvas::Hatch(const QRect& rect, int spacing)
{
    if (!painter || spacing <= 0)
        return;
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->setPen(Pen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const int h = rect.height();
    for (int x = rect.left() - h; x <= rect.right(); x += spacing)
        painter->drawLine(QPointF(x, rect.bottom() + 1), QPointF(x + h + 1, rect.top()));
    painter->restore();
}

void Canvas::Disc(const QPoint& centre, int radius)
{
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Pen.color());
    painter->drawEllipse(QPointF(centre) + QPointF(0.5, 0.5), radius, radius);
    painter->restore();
}
