#include "StringGrid.h"

#include "StringGridAccessible.h"

#include <QAccessible>
#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

constexpr QColor kGridLineColour{192, 192, 192};
} // namespace

bool StringGrid::InRange(int column, int row) const
{
    return column >= 0 && column < side_ && row >= 0 && row < side_;
}

void StringGrid::SetSide(int side, int leastCell)
{
    side = std::clamp(side, 1, MaxSide);
    leastCell = std::clamp(leastCell, SmallestCellSize, MinCellSize);
    if (side == side_ && leastCell == leastCell_)
        return;
    leastCell_ = leastCell;
    cellSize_ = CellSizeFor(side, leastCell);
    reachArea_ = QRect();
    if (side != side_) {
        for (auto& column : cells_)
            for (QString& text : column)
                text.clear();
        side_ = side;
        currentColumn_ = std::min(currentColumn_, side - 1);
        currentRow_ = std::min(currentRow_, side - 1);
        if (QAccessible::isActive()) {
            QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&reset);
        }
    }
    Invalidate();
}

int StringGrid::OutlineWidth() const
{
    // 3 pixels on 44-pixel cells, in proportion on others, never below 2.
    return std::max(2, (3 * cellSize_ + DefaultColWidth / 2) / DefaultColWidth);
}

int StringGrid::OutlineReach() const
{
    // A line of width w drawn on a cell's edge reaches w / 2 past it on either
    // side and past its square ends (Canvas::LineTo), rounded up, and a pixel
    // more where it falls between pixels.
    const int width = OutlineWidth();
    return width <= 3 ? 2 : (width + 1) / 2 + 1;
}

StringGrid::StringGrid(QWidget* parent) : QFrame(parent)
{
    // Before the first grid can be asked for its interface, which Qt keeps.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&StringGridAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    showTimer_.setSingleShot(true);
    connect(&showTimer_, &QTimer::timeout, this, &StringGrid::ShowPainted);
}

QString StringGrid::Cell(int column, int row) const
{
    return InRange(column, row) ? cells_[column][row] : QString();
}

QStringView StringGrid::FigureOf(const QString& text)
{
    return Marked(text) ? QStringView(text).chopped(1) : QStringView(text);
}

void StringGrid::SetCell(int column, int row, const QString& text)
{
    if (!InRange(column, row))
        return;
    // The outlines go by the cells' figures: while a cell keeps its figure,
    // only what lies inside its own rectangle can change, and no neighbour
    // draws there (see Reach).
    const bool sameFigure = !text.isEmpty() && !cells_[column][row].isEmpty() &&
                            FigureOf(text) == FigureOf(cells_[column][row]);
    cells_[column][row] = text;
    Schedule(sameFigure ? CellRect(column, row) : DamageRect(column, row));
    if (OnCellsChanged)
        OnCellsChanged(CellBit(column, row));
}

CellState StringGrid::State(int column, int row) const
{
    if (!InRange(column, row))
        return CellState::Empty;
    if (CellStateOf)
        return CellStateOf(column, row);
    return Marked(cells_[column][row]) ? CellState::UnderTest : CellState::Empty;
}

QString StringGrid::Note(int column, int row) const
{
    return InRange(column, row) && CellNoteOf ? CellNoteOf(column, row) : QString();
}

QRect StringGrid::CellRect(int column, int row) const
{
    const QRect area = contentsRect();
    return QRect(area.left() + column * (cellSize_ + GridLineWidth),
                 area.top() + row * (cellSize_ + GridLineWidth), cellSize_, cellSize_);
}

const QRegion& StringGrid::Reach(int column, int row)
{
    const QRect area = contentsRect();
    if (area != reachArea_) {
        reachArea_ = area;
        // Cells are drawn in row order, and each fills its own rectangle
        // first: a cell drawn earlier that reaches into it is painted over,
        // and none drawn later reaches into it (their outlines start on the
        // grid lines). So a cell's rectangle shows its own drawing alone, and
        // a cell's drawing shows only outside the other cells' rectangles:
        // its neighbours', since it reaches no further (its reach is less
        // than a cell).
        for (int r = 0; r < side_; ++r)
            for (int c = 0; c < side_; ++c) {
                QRegion reach(DamageRect(c, r));
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if ((dc || dr) && InRange(c + dc, r + dr))
                            reach -= CellRect(c + dc, r + dr);
                reach_[c][r] = reach;
            }
    }
    return reach_[column][row];
}

QRect StringGrid::DamageRect(int column, int row) const
{
    const int reach = OutlineReach();
    return CellRect(column, row).adjusted(-reach, -reach, reach, reach);
}

void StringGrid::Schedule(const QRegion& region)
{
    pending_ += region;
    if (!Paced()) {
        update(region);
        return;
    }
    // Left to the window's own repaint, a change would be painted a second
    // time after RepaintNow had painted it, and handed over once a step. What
    // RepaintNow has not painted by the next turn of the event loop is
    // painted and shown then, as update() would.
    if (!showQueued_) {
        showQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                showQueued_ = false;
                if (!pending_.isEmpty()) {
                    PaintIntoBuffer(pending_);
                    ShowPainted();
                }
            },
            Qt::QueuedConnection);
    }
}

bool StringGrid::Paced()
{
    // A Wayland compositor keeps each buffer it is handed until it has
    // composed a frame from it; Qt's shared-memory backing store then paints
    // into a fresh one (a copy of the whole window) and, with all of its few
    // buffers held, waits for the compositor. Handing over a buffer per step
    // would hold every step of a fast run up for a part of a frame.
    //
    // Qt has no way of its own to paint a widget now without handing the
    // window over: repaint() flushes at once, and update() paints (and
    // flushes) with the next pause's events, again once a step. Hence the
    // grid's own beginPaint, render, endPaint and a flush at most once a
    // frame. The reverse run at the fast end takes about 17 s under weston
    // with a flush per step, against well under a second this way (the
    // Wayland run of parcelot-window-bench, README); window_test_wayland
    // (stepsPaintOneCellAsAFullPaintWould, which reads the window's own
    // buffer after each step) catches a wrong picture.
    static const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
    return wayland;
}

void StringGrid::RepaintNow()
{
    if (pending_.isEmpty())
        return;
    if (!Paced()) {
        const QRegion region = pending_;
        repaint(region);
        return;
    }
    // The step is painted now, into the buffer the window shows from; the
    // compositor gets the cells painted since the last frame at most once a
    // frame, which is all it can show.
    PaintIntoBuffer(pending_);
    const qreal hz = screen() && screen()->refreshRate() > 0 ? screen()->refreshRate() : 60.0;
    const auto frameMs = static_cast<qint64>(1000.0 / hz);
    const qint64 since = sinceShown_.isValid() ? sinceShown_.elapsed() : frameMs;
    if (since >= frameMs)
        ShowPainted();
    else if (!showTimer_.isActive())
        showTimer_.start(static_cast<int>(frameMs - since));
}

void StringGrid::PaintIntoBuffer(const QRegion& region)
{
    QWidget* top = window();
    QBackingStore* store = top->backingStore();
    if (!isVisible() || !store || !top->windowHandle())
        return;
    // Before the window's first paint, or after a resize that it has not
    // painted yet, its buffer does not match it: its own repaint comes first.
    if (store->size() != top->size()) {
        update(region);
        return;
    }
    const QPoint at = mapTo(top, QPoint(0, 0));
    // The paint event that a repaint would send, drawn into the same buffer
    // at the same place; paintEvent takes the region off pending_.
    unshown_ += region;
    store->beginPaint(region.translated(at));
    // (render puts the region's bounding box at the offset it is given.)
    render(store->paintDevice(), at + region.boundingRect().topLeft(), region, {});
    store->endPaint();
}

void StringGrid::ShowPainted()
{
    showTimer_.stop();
    if (unshown_.isEmpty())
        return;
    QWidget* top = window();
    if (QBackingStore* store = top->backingStore(); store && top->windowHandle())
        store->flush(unshown_.translated(mapTo(top, QPoint(0, 0))), top->windowHandle());
    unshown_ = QRegion();
    sinceShown_.restart();
}

void StringGrid::Invalidate()
{
    Schedule(rect());
    if (OnCellsChanged)
        OnCellsChanged(AllCells());
}

QSize StringGrid::CellsSize() const
{
    return {side_ * (cellSize_ + GridLineWidth), side_ * (cellSize_ + GridLineWidth)};
}

QSize StringGrid::sizeHint() const
{
    const int fw = frameWidth();
    return CellsSize().expandedTo(QSize(CellsArea, CellsArea)) + QSize(2 * fw, 2 * fw);
}

void StringGrid::paintEvent(QPaintEvent* event)
{
    const QRegion region = event->region();
    pending_ -= region;

    QPainter painter(this);
    painter.setClipRegion(region);
    const QRect area = contentsRect();
    // Nothing outside the region shows (the painter is clipped to it), so
    // only what meets it is drawn: one cell's rectangle, as a rule.
    const QRect bounds = region.boundingRect();
    painter.fillRect(area & bounds, palette().color(QPalette::Base));

    // Thin lines after every column and every row first, so that the cells'
    // thick outlines cover them.
    const int width = CellsSize().width();
    const int height = CellsSize().height();
    for (int c = 0; c < side_; ++c) {
        const QRect line(CellRect(c, 0).left() + cellSize_, area.top(), GridLineWidth, height);
        if (line.intersects(bounds))
            painter.fillRect(line, kGridLineColour);
    }
    for (int r = 0; r < side_; ++r) {
        const QRect line(area.left(), CellRect(0, r).top() + cellSize_, width, GridLineWidth);
        if (line.intersects(bounds))
            painter.fillRect(line, kGridLineColour);
    }

    // Cells in row order, as a full paint draws them, so that a partial paint
    // lays the neighbours' outlines over each other in the same order.
    canvas_.painter = &painter;
    canvas_.Brush = palette().brush(QPalette::Base);
    if (OnDrawCell) {
        for (int r = 0; r < side_; ++r)
            for (int c = 0; c < side_; ++c)
                if (region.intersects(Reach(c, r)))
                    OnDrawCell(c, r, CellRect(c, r));
    }
    canvas_.painter = nullptr;

    if (FocusMarkShown()) {
        const QRect mark = FocusMarkRect(currentColumn_, currentRow_);
        if (region.intersects(mark)) {
            const QColor colour = palette().color(QPalette::WindowText);
            painter.fillRect(mark.left(), mark.top(), mark.width(), 1, colour);
            painter.fillRect(mark.left(), mark.bottom(), mark.width(), 1, colour);
            painter.fillRect(mark.left(), mark.top(), 1, mark.height(), colour);
            painter.fillRect(mark.right(), mark.top(), 1, mark.height(), colour);
        }
    }

    if (!area.contains(bounds)) {
        painter.setClipping(false);
        drawFrame(&painter);
    }
}

QRect StringGrid::FocusMarkRect(int column, int row) const
{
    // The outlines cover up to their reach inside a cell (two pixels on
    // 6 x 6); the mark sits one pixel further in, clear of the cell's mark
    // too (its text starts 10, 2 from the corner on 6 x 6).
    const int inset = OutlineReach() + 1;
    return CellRect(column, row)
        .adjusted(inset, inset, -inset, -inset);
}

void StringGrid::SetCurrent(int column, int row)
{
    column = std::clamp(column, 0, side_ - 1);
    row = std::clamp(row, 0, side_ - 1);
    if (column == currentColumn_ && row == currentRow_)
        return;
    if (FocusMarkShown()) {
        Schedule(CellRect(currentColumn_, currentRow_));
        Schedule(CellRect(column, row));
    }
    currentColumn_ = column;
    currentRow_ = row;
    ReportCurrent();
}

void StringGrid::SetKeyboardUser(bool keyboard)
{
    const bool shown = FocusMarkShown();
    keyboardUser_ = keyboard;
    if (FocusMarkShown() != shown)
        Schedule(CellRect(currentColumn_, currentRow_));
}

void StringGrid::ReportCurrent()
{
    if (!QAccessible::isActive() || !hasFocus())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (QAccessibleInterface* cell = cells ? cells->cellAt(currentRow_, currentColumn_) : nullptr) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    // As a string grid moves its selected cell; every cell is in view, so a
    // page goes to the first or last row.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    int c = currentColumn_;
    int r = currentRow_;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Left: --c; break;
        case Qt::Key_Right: ++c; break;
        case Qt::Key_Up: --r; break;
        case Qt::Key_Down: ++r; break;
        case Qt::Key_Home: c = 0; break;
        case Qt::Key_End: c = side_ - 1; break;
        case Qt::Key_PageUp: r = 0; break;
        case Qt::Key_PageDown: r = side_ - 1; break;
        case Qt::Key_Space:
            event->accept();
            SetKeyboardUser(true);
            if (OnCellPressed)
                OnCellPressed(c, r);
            return;
        default: QFrame::keyPressEvent(event); return;
        }
    }
    else if (mods == Qt::ControlModifier && event->key() == Qt::Key_Home) {
        c = 0;
        r = 0;
    }
    else if (mods == Qt::ControlModifier && event->key() == Qt::Key_End) {
        c = side_ - 1;
        r = side_ - 1;
    }
    else {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    SetKeyboardUser(true);
    SetCurrent(c, r);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    SetKeyboardUser(false);
    const QPoint at = event->position().toPoint();
    for (int r = 0; r < side_; ++r)
        for (int c = 0; c < side_; ++c)
            if (CellRect(c, r).contains(at)) {
                SetCurrent(c, r);
                if (event->button() == Qt::LeftButton && OnCellPressed)
                    OnCellPressed(c, r);
            }
    QFrame::mousePressEvent(event);
}

void StringGrid::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        SetKeyboardUser(true);
    else if (keyboardUser_)
        Schedule(CellRect(currentColumn_, currentRow_));
    // Qt tells tools of the grid's own focus after this event; the cell's
    // comes after that, so that the cell is what they end on.
    QMetaObject::invokeMethod(this, &StringGrid::ReportCurrent, Qt::QueuedConnection);
}

void StringGrid::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    // Another window or a popup has the keys for a while: the mark comes back
    // with the focus. Another control, or a click, ends the keyboard's turn.
    const bool forAWhile = event->reason() == Qt::ActiveWindowFocusReason ||
                           event->reason() == Qt::PopupFocusReason;
    if (!keyboardUser_)
        return;
    keyboardUser_ = forAWhile;
    Schedule(CellRect(currentColumn_, currentRow_));
}
