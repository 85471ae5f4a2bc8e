// The cell renderer's drawing surface: a current brush, pen and font, a pen
// position, and a few drawing calls. It draws through the painter of the
// paint in progress.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

class Canvas {
public:
    QBrush Brush{Qt::white};
    QPen Pen;
    QFont Font;
    QColor FontColor{Qt::black};

    // Fills left..right-1 by top..bottom-1 with the brush.
    void FillRect(const QRect& rect);
    void MoveTo(int x, int y);
    // A line from the pen position to (x, y) in the pen's colour and width,
    // centred on it; the pen position moves to (x, y).
    void LineTo(int x, int y);
    // Text in the current font with the top-left corner of its cell at (x, y).
    void TextOut(int x, int y, const QString& text);
    // The same, centred in rect.
    void TextIn(const QRect& rect, const QString& text);
    // A square frame just inside rect in the pen's colour and width, solid
    // or dashed by the pen's style.
    void Frame(const QRect& rect);
    // Lines from the bottom left to the top right across rect, every
    // spacing pixels, in the pen's colour and width, clipped to rect.
    void Hatch(const QRect& rect, int spacing);
    // A disc in the pen's colour.
    void Disc(const QPoint& centre, int radius);

    // Set by the grid for the length of one paint.
    QPainter* painter = nullptr;

private:
    QPoint pos_;
};
