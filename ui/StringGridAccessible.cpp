/*
 * Presents a StringGrid to assistive tools as a table of N x N cells, giving each cell a name, a
 * rectangle and a state. Qt gets the table interface from the factory; the table makes cell and
 * header interfaces when they are first asked for, registers them with Qt and keeps only their
 * ids. A cell or header holds a pointer to the grid and its own place, and reads text, state and
 * geometry from the grid at each call, so a changed cell needs no update here. Once the grid has
 * another side, the table's next lookup drops the interfaces made for the old one.
 */
#include "StringGridAccessible.h"

#include "StringGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace {

// Room for the cells and headers of the largest board.
constexpr int kMaxCells = StringGrid::MaxSide * StringGrid::MaxSide;

// StringGrid keeps its own range check private, so this one goes by the public counts. Column
// comes before row here, while the table interface's cellAt takes the row first.
bool InRange(const StringGrid& grid, int column, int row)
{
    return column >= 0 && column < grid.ColCount() && row >= 0 && row < grid.RowCount();
}

QString StateWord(CellState state)
{
    // There is no default case, so a compiler can warn when a new CellState has no word. Empty
    // leaves the switch and shares the last return with any value outside the enum.
    switch (state) {
    case CellState::UnderTest:
        return QStringLiteral("under test");
    case CellState::Star:
        return QStringLiteral("star");
    case CellState::NoStar:
        return QStringLiteral("no star");
    case CellState::Empty:
        break;
    }
    return QStringLiteral("empty");
}

// The header of a row or a column. The grid shows none, and the table's
// children are its N x N cells alone: the headers are only reached from a cell,
// to name its row and column as the cell's own name does.
class HeaderAccessible : public QAccessibleInterface {
public:
    HeaderAccessible(StringGrid* grid, QAccessible::Role role, int index)
        : grid_(grid), role_(role), index_(index)
    {
    }

    // The QPointer turns null when the grid is destroyed; from then on the header reports itself
    // invalid, and the methods that need the grid return empty results.
    bool isValid() const override { return !grid_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QString();
        // The index counts from 0, as in CellAccessibleName: the header with index 2 is "Row 2",
        // and the cells of that row begin their names with the same words.
        return (role_ == QAccessible::RowHeader ? QStringLiteral("Row %1")
                                                : QStringLiteral("Column %1"))
            .arg(index_);
    }
    void setText(QAccessible::Text, const QString&) override {}

    // The row's or column's cells together.
    QRect rect() const override
    {
        if (!grid_)
            return QRect();
        // A row runs from column 0 to the last column at a fixed row, a column the other way
        // round. On 6 x 6, with 44-pixel cells and 1-pixel lines, a row's band is 5 * 45 + 44 =
        // 269 pixels wide and 44 high: the line after the last cell is left out.
        const bool row = role_ == QAccessible::RowHeader;
        const QRect first = grid_->CellRect(row ? 0 : index_, row ? index_ : 0);
        const QRect last = grid_->CellRect(row ? grid_->ColCount() - 1 : index_,
                                           row ? index_ : grid_->RowCount() - 1);
        const QRect band = first.united(last);
        // CellRect is in widget coordinates, but accessible rectangles are in screen coordinates;
        // only the corner needs mapping, the size stays.
        return QRect(grid_->mapToGlobal(band.topLeft()), band.size());
    }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        if (!grid_ || !grid_->isVisible())
            s.invisible = true;
        return s;
    }

private:
    QPointer<StringGrid> grid_;
    QAccessible::Role role_;
    int index_;
};

// One cell of the table. Its place is fixed for life, so an interface serves its row and column
// for as long as the table keeps it, whatever text the cell holds.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(StringGrid* grid, int column, int row)
        : grid_(grid), column_(column), row_(row)
    {
    }

    bool isValid() const override { return !grid_.isNull(); }
    // Cells are no objects of their own: events name them by their id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table() ? table()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !grid_)
            return QString();
        return CellAccessibleName(*grid_, column_, row_);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!grid_)
            return QRect();
        const QRect cell = grid_->CellRect(column_, row_);
        return QRect(grid_->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.focusable = true;
        // A hidden grid's cell is never reported as focused. In a visible grid at most one cell
        // is: the current one, and only while the grid has the focus, which is the cell focusChild
        // returns.
        if (!grid_ || !grid_->isVisible())
            s.invisible = true;
        else if (grid_->hasFocus() && grid_->CurrentColumn() == column_ &&
                 grid_->CurrentRow() == row_)
            s.focused = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast must come before the conversion to void*: with two base classes, the table-cell
        // part lies at another address than the object's start, and Qt casts the pointer straight
        // back to that part.
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override
    {
        // Qt keeps one interface per widget, so this finds the table that made the cell and does
        // not build a second one.
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }

private:
    QPointer<StringGrid> grid_;
    int column_;
    int row_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(StringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    // Works from the stored ids alone and asks nothing of the grid. An id of 0 marks a place that
    // was never asked for.
    ~GridAccessible() override
    {
        // The cells were handed to Qt's registry to get their ids; they go
        // with the table.
        for (QAccessible::Id id : cellIds_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        for (QAccessible::Id id : headerIds_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return grid()->ColCount() * grid()->RowCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Children are numbered row by row with the current side as the stride: on 6 x 6, index 8
        // is row 1, column 2.
        return cellAt(index / grid()->ColCount(), index % grid()->ColCount());
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Ids left from a board of another side must go before the search, or an old cell could be
        // taken for a child.
        Follow();
        for (int r = 0; r < grid()->RowCount(); ++r)
            for (int c = 0; c < grid()->ColCount(); ++c) {
                // The ids are stored with a stride of MaxSide whatever the side, while the index
                // returned uses the current side, as child does. Headers are kept in the other
                // array, so for them the answer is -1.
                const QAccessible::Id id = cellIds_[static_cast<size_t>(r * StringGrid::MaxSide + c)];
                if (id && QAccessible::accessibleInterface(id) == child)
                    return r * grid()->ColCount() + c;
            }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = grid()->mapFromGlobal(QPoint(x, y));
        // A point on a grid line or on the frame lies in no cell's rectangle and gives no child.
        for (int r = 0; r < grid()->RowCount(); ++r)
            for (int c = 0; c < grid()->ColCount(); ++c)
                if (grid()->CellRect(c, r).contains(local))
                    return cellAt(r, c);
        return nullptr;
    }

    // The current cell, while the grid has the focus.
    QAccessibleInterface* focusChild() const override
    {
        if (!grid()->hasFocus())
            return nullptr;
        return cellAt(grid()->CurrentRow(), grid()->CurrentColumn());
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (!InRange(*grid(), column, row))
            return nullptr;
        // This has to come before the slot is used: run after a registration, it would delete the
        // new interface whenever the side had changed, and on the very first call.
        Follow();
        // A reference into the array, so that the id assigned below is kept and later calls return
        // the same interface. Qt owns the interface once it is registered; the pointer returned
        // holds until Follow or the destructor deletes it.
        QAccessible::Id& id = cellIds_[static_cast<size_t>(row * StringGrid::MaxSide + column)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new CellAccessible(grid(), column, row));
        return QAccessible::accessibleInterface(id);
    }
    // Row headers first, then column headers.
    QAccessibleInterface* headerAt(QAccessible::Role role, int index) const
    {
        // The grid is square, so the row count bounds column indexes too.
        if (index < 0 || index >= grid()->RowCount())
            return nullptr;
        Follow();
        const bool row = role == QAccessible::RowHeader;
        // Both kinds share one array: row header 2 is at 2, column header 2 at MaxSide + 2.
        QAccessible::Id& id = headerIds_[static_cast<size_t>((row ? 0 : StringGrid::MaxSide) + index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new HeaderAccessible(grid(), role, index));
        return QAccessible::accessibleInterface(id);
    }
    // The grid has a current cell but no selection: the counts are 0, the lists are empty, and
    // requests to select or unselect are refused with false.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override
    {
        return QStringLiteral("Column %1").arg(column);
    }
    QString rowDescription(int row) const override { return QStringLiteral("Row %1").arg(row); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->ColCount(); }
    int rowCount() const override { return grid()->RowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The grid changes its cells only all at once, with its side (Follow).
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // The downcast holds because the constructor takes nothing but a StringGrid.
    StringGrid* grid() const { return static_cast<StringGrid*>(widget()); }

    // A board of another side has other cells: the interfaces of the old
    // ones go, and the cells are made afresh as they are asked for.
    void Follow() const
    {
        // Comparing sides here makes the table independent of the reset event, which SetSide sends
        // only while accessibility is active. A side that changes and returns between two lookups
        // goes unnoticed, which does no harm: the old interfaces hold only places, and these exist
        // again. A new cell size alone keeps them too, since rectangles are worked out at each
        // call.
        if (side_ == grid()->Side())
            return;
        side_ = grid()->Side();
        // The two arrays differ in length and so in type; the loop goes over their data pointers
        // and picks the length to match.
        for (auto* ids : {cellIds_.data(), headerIds_.data()}) {
            const size_t count = ids == cellIds_.data() ? cellIds_.size() : headerIds_.size();
            for (size_t i = 0; i < count; ++i)
                if (ids[i]) {
                    QAccessible::deleteAccessibleInterface(ids[i]);
                    ids[i] = 0;
                }
        }
    }

    // No grid can have this side, as SetSide stops at MaxSide, so the first Follow takes over the
    // real one and finds only zero ids to pass over.
    mutable int side_ = StringGrid::MaxSide + 1;
    mutable std::array<QAccessible::Id, kMaxCells> cellIds_{};
    mutable std::array<QAccessible::Id, 2 * StringGrid::MaxSide> headerIds_{};
};

// Defined after GridAccessible because the cast and headerAt need the complete class. When the
// grid is gone, table() is null, the cast gives null and the list is empty.
QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const
{
    auto* grid = dynamic_cast<GridAccessible*>(table());
    QAccessibleInterface* header = grid ? grid->headerAt(QAccessible::ColumnHeader, column_) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> CellAccessible::rowHeaderCells() const
{
    auto* grid = dynamic_cast<GridAccessible*>(table());
    QAccessibleInterface* header = grid ? grid->headerAt(QAccessible::RowHeader, row_) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

} // namespace

QAccessibleInterface* StringGridAccessibleFactory(const QString& className, QObject* object)
{
    // Qt asks installed factories about objects of many classes, and null leaves an object to the
    // next one. For a class derived from StringGrid, Qt goes on to ask with the base class's name,
    // so it gets this table as well.
    if (className != QLatin1String("StringGrid"))
        return nullptr;
    auto* grid = qobject_cast<StringGrid*>(object);
    return grid ? new GridAccessible(grid) : nullptr;
}

QString CellAccessibleName(const StringGrid& grid, int column, int row)
{
    // Kept in a local because FigureOf returns a view into it. Without a state provider, the text
    // "12?" at row 0, column 3 becomes "Row 0, column 3, figure 12: under test", followed by the
    // note if there is one.
    const QString text = grid.Cell(column, row);
    QString name = QStringLiteral("Row %1, column %2").arg(row).arg(column);
    if (!text.isEmpty())
        name += QStringLiteral(", figure %1").arg(StringGrid::FigureOf(text));
    name += QStringLiteral(": ") + StateWord(grid.State(column, row));
    // The note is joined on and not passed through arg, so a percent sign in it stays as it is.
    if (const QString note = grid.Note(column, row); !note.isEmpty())
        name += QStringLiteral("; ") + note;
    return name;
}
