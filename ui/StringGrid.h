// A fixed grid of text cells that draws nothing inside its cells itself: for
// every cell to be painted it calls its owner's draw-cell handler.
#pragma once

#include "Canvas.h"

#include <QFrame>
#include <QRegion>
#include <QString>

#include <array>
#include <functional>

class StringGrid : public QFrame {
    Q_OBJECT

public:
    static constexpr int ColCount = 6;
    static constexpr int RowCount = 6;
    static constexpr int DefaultColWidth = 44;
    static constexpr int DefaultRowHeight = 44;
    static constexpr int GridLineWidth = 1;

    // (column, row, cell rectangle with right and bottom exclusive)
    using DrawCellHandler = std::function<void(int, int, const QRect&)>;

    explicit StringGrid(QWidget* parent = nullptr);

    DrawCellHandler OnDrawCell;

    QString Cell(int column, int row) const;
    // Replaces a cell's text and schedules a repaint of that cell.
    void SetCell(int column, int row, const QString& text);

    // The cell's rectangle in widget coordinates (right and bottom exclusive).
    QRect CellRect(int column, int row) const;

    // Paints everything pending before returning.
    void RepaintNow();
    // Schedules the whole grid.
    void Invalidate();

    // The surface the draw-cell handler paints on, valid during a paint.
    Canvas& DrawingCanvas() { return canvas_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What a cell's own drawing may cover: its rectangle, the grid lines
    // beside it, and the half of a thick outline that reaches over them.
    QRect DamageRect(int column, int row) const;
    void Schedule(const QRegion& region);

    std::array<std::array<QString, RowCount>, ColCount> cells_;
    Canvas canvas_;
    QRegion pending_;
};
