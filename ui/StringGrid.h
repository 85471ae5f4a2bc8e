// A square grid of text cells, N x N for N up to MaxSide, that draws nothing
// inside its cells itself: for every cell to be painted it calls its
// owner's draw-cell handler. Its own drawing is the grid lines and, for a
// keyboard user, the focus mark.
#pragma once

#include "Canvas.h"
#include "board.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QRegion>
#include <QString>
#include <QTimer>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

// What a cell shows beside its figure: nothing, the search's "?", a star, or
// (in a game) the user's dot for no star.
enum class CellState { Empty, UnderTest, Star, NoStar };

class StringGrid : public QFrame {
    Q_OBJECT

public:
    // The core's limit: every board the layout reader takes.
    static constexpr int MaxSide = kMaxSide;
    // The 6 x 6 board's cells and grid lines; another side divides the same
    // area (Side() cells of CellSize(), each with its grid line after it), so
    // the board keeps its place and its outer size, as long as its cells are
    // no smaller than the least cell size (MinCellSize). A side whose cells
    // would be smaller has cells of the least size, and the board grows by
    // Growth().
    static constexpr int DefaultColWidth = 44;
    static constexpr int GridLineWidth = 1;
    static constexpr int CellsArea = 6 * (DefaultColWidth + GridLineWidth);
    // The smallest cell in which a star, a "?", a figure number of two digits
    // and the outlines on every side still read clearly: 13 x 13 and larger
    // boards have cells of this size where the screen holds them.
    static constexpr int MinCellSize = 20;
    // The least cell size on a screen too small for boards of MinCellSize:
    // a star, an outline and two digits still show in it, smaller.
    static constexpr int SmallestCellSize = 18;

    // The cell size of a side x side board with cells of at least least
    // pixels: 44 on 6 x 6.
    static constexpr int CellSizeFor(int side, int least = MinCellSize)
    {
        const int shared = CellsArea / side - GridLineWidth;
        return shared < least ? least : shared;
    }
    // How much wider and higher than the 6 x 6 board's cells a side x side
    // board's are: 0 up to 12 x 12 (with cells of at least MinCellSize).
    static constexpr int GrowthFor(int side, int least = MinCellSize)
    {
        const int cells = side * (CellSizeFor(side, least) + GridLineWidth);
        return cells > CellsArea ? cells - CellsArea : 0;
    }

    int ColCount() const { return side_; }
    int RowCount() const { return side_; }
    int Side() const { return side_; }
    // The width and the height of a cell: 44 on 6 x 6.
    int CellSize() const { return cellSize_; }
    int Growth() const { return GrowthFor(side_, leastCell_); }
    // The width of the figures' outlines for this cell size: 3 on 6 x 6.
    int OutlineWidth() const;
    // Makes the grid side x side (1 to MaxSide), with cells of at least
    // leastCell pixels (SmallestCellSize to MinCellSize): when that is
    // another side, every cell's text is emptied; when anything changes, the
    // whole grid is scheduled.
    void SetSide(int side, int leastCell = MinCellSize);

    // (column, row, cell rectangle with right and bottom exclusive)
    using DrawCellHandler = std::function<void(int, int, const QRect&)>;

    // Cells as bits of a set: bit row * MaxSide + column.
    using CellSet = std::bitset<MaxSide * MaxSide>;
    static CellSet CellBit(int column, int row)
    {
        CellSet bit;
        bit.set(static_cast<size_t>(row * MaxSide + column));
        return bit;
    }
    static CellSet AllCells() { return CellSet().set(); }

    // The owner knows what a cell holds; without one the grid can only go by
    // the text, where a mark after the figure means the cell is under test.
    using CellStateProvider = std::function<CellState(int column, int row)>;
    // Told which cells may have changed state: each one set, and all of them
    // on Invalidate, since the owner's own state may move under unchanged
    // texts.
    using CellsChangedHandler = std::function<void(CellSet cells)>;

    // A left click on a cell, or Space on the current cell.
    using CellPressedHandler = std::function<void(int column, int row)>;
    // What assistive tools hear of a cell beyond its place, figure and state
    // (a game's mistakes and hints on it); empty for nothing.
    using CellNoteProvider = std::function<QString(int column, int row)>;

    explicit StringGrid(QWidget* parent = nullptr);

    DrawCellHandler OnDrawCell;
    CellStateProvider CellStateOf;
    CellsChangedHandler OnCellsChanged;
    CellPressedHandler OnCellPressed;
    CellNoteProvider CellNoteOf;

    CellState State(int column, int row) const;
    QString Note(int column, int row) const;

    QString Cell(int column, int row) const;
    // The figure of a cell's text: the number before the search's mark.
    static QStringView FigureOf(const QString& text);
    // Whether a cell's text carries the search's mark after its figure.
    static bool Marked(const QString& text) { return text.endsWith(u'?'); }
    // Replaces a cell's text and schedules a repaint of that cell.
    void SetCell(int column, int row, const QString& text);

    // The cell's rectangle in widget coordinates (right and bottom exclusive).
    QRect CellRect(int column, int row) const;

    // Paints everything pending before returning.
    void RepaintNow();
    // Hands what is painted but not yet shown to the window system now.
    void ShowPainted();
    // Schedules the whole grid.
    void Invalidate();

    // The current cell, which the arrow keys, Home, End, Page Up and Page
    // Down move, and a click sets. Assistive tools are told of it, as the
    // focused cell while the grid has the focus.
    int CurrentColumn() const { return currentColumn_; }
    int CurrentRow() const { return currentRow_; }
    void SetCurrent(int column, int row);

    // Whether the focus mark is drawn on the current cell. It shows only
    // while the grid has the focus, once the user has moved on it with the
    // keyboard or tabbed to it; a click takes it away, and so does the focus
    // going to another control. A mouse user never sees it. (A window or a
    // popup taking the focus for a while hides it until the focus is back.)
    bool FocusMarkShown() const { return keyboardUser_ && hasFocus(); }
    // The focus mark of a cell: a one-pixel square inside it, clear of the
    // outlines along its edges and of its mark.
    QRect FocusMarkRect(int column, int row) const;

    // The surface the draw-cell handler paints on, valid during a paint.
    Canvas& DrawingCanvas() { return canvas_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool InRange(int column, int row) const;
    // What a cell's own drawing may cover: its rectangle, the grid lines
    // beside it, and the half of a thick outline that reaches over them.
    QRect DamageRect(int column, int row) const;
    // What of a cell's drawing can show once every cell is drawn: a paint
    // draws the cells whose reach meets its region.
    const QRegion& Reach(int column, int row);
    // The cells with the grid line after each.
    QSize CellsSize() const;
    // How far a cell's outline reaches past the cell.
    int OutlineReach() const;
    void Schedule(const QRegion& region);
    // Where the window's buffer goes to a compositor that holds each buffer
    // until its next frame, the grid paints into the buffer at once but
    // hands its pixels over at most once a frame (see RepaintNow).
    static bool Paced();
    void PaintIntoBuffer(const QRegion& region);
    // Tells assistive tools that the current cell has the focus.
    void ReportCurrent();
    void SetKeyboardUser(bool keyboard);

    int side_ = 6;
    int leastCell_ = MinCellSize;
    int cellSize_ = DefaultColWidth;
    std::array<std::array<QString, MaxSide>, MaxSide> cells_;
    Canvas canvas_;
    QRegion pending_;
    // Painted into the window's buffer, not yet handed to the compositor.
    QRegion unshown_;
    QElapsedTimer sinceShown_;
    QTimer showTimer_;
    bool showQueued_ = false;
    int currentColumn_ = 0;
    int currentRow_ = 0;
    // The user reached or moved on the grid with the keyboard (see
    // FocusMarkShown).
    bool keyboardUser_ = false;
    std::array<std::array<QRegion, MaxSide>, MaxSide> reach_;
    QRect reachArea_;
};
