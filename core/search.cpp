#include "search.h"

#include "display.h"
#include "summary.h"

#include "textbuf.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace {

constexpr int kSide = 6;

constexpr uint64_t Bit(int c, int r)
{
    return uint64_t{1} << (r * kSide + c);
}

// For each cell, the cells whose star rules it out: its row, its column and
// its diagonal neighbours, the cell itself not among them.
constexpr std::array<uint64_t, kSide * kSide> kConflicts = [] {
    std::array<uint64_t, kSide * kSide> table{};
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            uint64_t m = 0;
            for (int i = 0; i < kSide; ++i)
                m |= Bit(i, r) | Bit(c, i);
            for (int dc : {-1, 1})
                for (int dr : {-1, 1})
                    if (c + dc >= 0 && c + dc < kSide && r + dr >= 0 && r + dr < kSide)
                        m |= Bit(c + dc, r + dr);
            table[static_cast<size_t>(r * kSide + c)] = m & ~Bit(c, r);
        }
    return table;
}();

// A star is any state above the highest figure index.
bool IsStar(int32_t state)
{
    return state > 5;
}

} // namespace

bool SearchRun::IsValidPlacement(TPoint cell) const
{
    const int32_t c = cell.X;
    const int32_t r = cell.Y;
    for (int i = 0; i <= 5; ++i)
        if (i != c && IsStar(GridDef[i][r]))
            return false;
    const std::vector<int32_t>& column = GridDef[c];
    for (int i = 0; i <= 5; ++i)
        if (i != r && IsStar(column[i]))
            return false;
    if (c > 0) {
        const std::vector<int32_t>& left = GridDef[c - 1];
        if (r > 0 && IsStar(left[r - 1]))
            return false;
        if (r < 5 && IsStar(left[r + 1]))
            return false;
    }
    if (c < 5) {
        const std::vector<int32_t>& right = GridDef[c + 1];
        if (r > 0 && IsStar(right[r - 1]))
            return false;
        if (r < 5 && IsStar(right[r + 1]))
            return false;
    }
    return true;
}

void SearchRun::SyncStars()
{
    stars_ = 0;
    starsKnown_ = GridDef.size() == kSide;
    for (int c = 0; starsKnown_ && c < kSide; ++c) {
        const std::vector<int32_t>& column = GridDef[static_cast<size_t>(c)];
        if (column.size() != kSide) {
            starsKnown_ = false;
            break;
        }
        for (int r = 0; r < kSide; ++r)
            if (IsStar(column[static_cast<size_t>(r)]))
                stars_ |= Bit(c, r);
    }
}

bool SearchRun::Fits(TPoint cell) const
{
    if (starsKnown_ && cell.X >= 0 && cell.X < kSide && cell.Y >= 0 && cell.Y < kSide)
        return (stars_ & kConflicts[static_cast<size_t>(cell.Y * kSide + cell.X)]) == 0;
    return IsValidPlacement(cell);
}

void SearchRun::Written(TGridDef& board, TPoint cell, int32_t state)
{
    board[cell.X][cell.Y] = state;
    // A write to another board leaves GridDef, and so its stars, as they were.
    if (&board != &GridDef || !starsKnown_)
        return;
    if (cell.X < 0 || cell.X >= kSide || cell.Y < 0 || cell.Y >= kSide) {
        starsKnown_ = false;
        return;
    }
    if (IsStar(state))
        stars_ |= Bit(cell.X, cell.Y);
    else
        stars_ &= ~Bit(cell.X, cell.Y);
}

bool SearchRun::Halted()
{
    if (StopRequested)
        Stopped = true;
    return Stopped;
}

void SearchRun::ReportSolution()
{
    Window.Invalidate();
    Window.CaretToTop();
    StopCount = ReadCounter();
    const double elapsed = static_cast<double>(StopCount - StartCount) /
                           static_cast<double>(Frequency > 0 ? Frequency : 1);
    Window.Append(FormatSummary(CellsTested, PlacementTrials, elapsed, DecimalSeparator).View());
    Window.Message("We have a solution!");
}

bool SearchRun::Pause()
{
    Window.AnimationPause();
    if (Halted())
        return false;
    SyncStars();
    animating_ = Window.Animating();
    return true;
}

bool SearchRun::QuietLevel(int n, uint64_t stars)
{
    if (n > 5)
        return true;
    const QuietFigure& f = quiet_[n];
    for (int k = 0; k < f.count; ++k) {
        const unsigned cell = f.cells[k];
        ++CellsTested;
        if ((stars & kConflicts[cell]) == 0) {
            ++PlacementTrials;
            if (QuietLevel(n + 1, stars | (uint64_t{1} << cell))) {
                placedAt_[n] = k;
                return true;
            }
        }
    }
    exhausted_ |= 1u << n;
    return false;
}

bool SearchRun::SolveQuiet(int start, bool& solved)
{
    // The levels pass the stars on by value, which holds when a level's
    // writes change no star but its own: when no figure from start on has a
    // star on its cells yet, and no cell is in two figures. Off-board cells
    // are left to SolveFigure as well.
    // The figures rarely change from one run to the next, so the last run's
    // tables are kept, with what they were made from, and taken again when
    // the figures and the order are the same.
    struct Tables {
        bool made = false;
        bool forward = true;
        int start = 0;
        uint64_t seen = 0;
        int32_t sizes[kSide] = {};
        TPoint points[kSide * kSide];
        QuietFigure figures[kSide];
    };
    thread_local Tables tables;
    const bool forward = SearchForward;
    bool same = tables.made && tables.forward == forward && tables.start == start;
    size_t at = 0;
    for (int n = start; same && n < kSide; ++n) {
        const std::vector<TPoint>& cells = FigLocs[static_cast<size_t>(n)];
        same = tables.sizes[n] == static_cast<int32_t>(cells.size()) &&
               std::equal(cells.begin(), cells.end(), tables.points + at);
        at += cells.size();
    }
    if (!same) {
        tables.made = false;
        // Everything the loops read is in locals: the byte stores to the
        // figures' cells could alias anything read through a pointer or this.
        uint64_t seen = 0;
        at = 0;
        for (int n = start; n < kSide; ++n) {
            const std::vector<TPoint>& cells = FigLocs[static_cast<size_t>(n)];
            const TPoint* const data = cells.data();
            const size_t count = cells.size();
            QuietFigure& f = tables.figures[n];
            if (count > std::size(f.cells) || at + count > std::size(tables.points))
                return false;
            f.count = static_cast<int32_t>(count);
            uint8_t* const out = f.cells;
            uint64_t figure = 0;
            uint32_t largest = 0;
            for (size_t k = 0; k < count; ++k) {
                const TPoint p = data[forward ? k : count - 1 - k];
                largest =
                    std::max({largest, static_cast<uint32_t>(p.X), static_cast<uint32_t>(p.Y)});
                const unsigned cell = static_cast<unsigned>(p.Y * kSide + p.X) & 63;
                out[k] = static_cast<uint8_t>(cell);
                figure |= uint64_t{1} << cell;
            }
            if (largest >= kSide || (seen & figure) != 0)
                return false;
            seen |= figure;
            tables.sizes[n] = f.count;
            std::copy(cells.begin(), cells.end(), tables.points + at);
            at += count;
        }
        tables.forward = forward;
        tables.start = start;
        tables.seen = seen;
        tables.made = true;
    }
    if ((stars_ & tables.seen) != 0)
        return false;
    quiet_ = tables.figures;

    exhausted_ = 0;
    solved = QuietLevel(start, stars_);

    // The board as SolveFigure's writes leave it. A figure that ran through
    // all its candidates wrote each back to the figure, unless it is on the
    // solution's path, where its star stays; a figure on the path that never
    // did so wrote back only the candidates before its star.
    for (int n = start; n < kSide; ++n) {
        const QuietFigure& f = quiet_[n];
        const bool onPath = solved;
        const bool all = (exhausted_ & (1u << n)) != 0;
        if (!all && !onPath)
            continue;
        const int upTo = all ? f.count : placedAt_[n];
        for (int k = 0; k < upTo; ++k)
            GridDef[f.cells[k] % kSide][f.cells[k] / kSide] = n;
        if (onPath) {
            const unsigned cell = f.cells[placedAt_[n]];
            GridDef[cell % kSide][cell / kSide] = StarMark;
            stars_ |= uint64_t{1} << cell;
        }
    }
    if (solved)
        ReportSolution();
    return true;
}

bool SearchRun::SolveFigure(int n, TGridDef& board)
{
    if (n > 5) {
        ReportSolution();
        return true;
    }

    // The window handles its events (and so the animation check box) only
    // inside AnimationPause, so the setting is read on entry and after every
    // pause; in between it cannot change. Once it is off, no event is handled
    // until the run ends, so deeper levels need not ask again.
    if (n == 0 || animating_)
        animating_ = Window.Animating();
    if (n == 0)
        SyncStars();
    bool solved = false;
    if (!animating_ && starsKnown_ && &board == &GridDef && FigLocs.size() >= kSide &&
        SolveQuiet(n, solved))
        return solved;
    // Step lines are only built while animating; ShowProgress drops them otherwise.
    if (animating_) {
        TextBuf<48> line;
        line << "Trying stars for figure " << n;
        Window.ShowProgress(line.View());
    }

    // The current candidate's text before it was marked, if it was.
    std::string saved;
    const std::vector<TPoint>& cells = FigLocs[n];
    const int last = static_cast<int>(cells.size()) - 1;
    for (int k = 0; k <= last; ++k) {
        const int i = SearchForward ? k : last - k;
        const TPoint cell = cells[i];
        const int32_t c = cell.X;
        const int32_t r = cell.Y;

        if (animating_) {
            TextBuf<48> line;
            line << "  Cell at col " << c << ", row " << r;
            Window.ShowProgress(line.View());
        }

        bool marked = false;
        if (animating_) {
            saved = Window.GetCellText(c, r);
            marked = true;
            Window.SetCellText(c, r, saved + "?");
            Window.RepaintNow();
            if (!Pause())
                return false;
        }

        ++CellsTested;
        if (Fits(cell)) {
            ++PlacementTrials;
            if (animating_)
                Window.ShowProgress("  is valid");
            Written(board, cell, StarMark);
            if (animating_) {
                // Setting the text back unchanged schedules the cell's repaint;
                // the star then hides the "?".
                saved = Window.GetCellText(c, r);
                Window.SetCellText(c, r, saved);
                Window.RepaintNow();
                if (!Pause())
                    return false;
            }
            if (SolveFigure(n + 1, board))
                return true;
            if (Stopped)
                return false;
        }

        Written(board, cell, n);
        if (marked) {
            Window.SetCellText(c, r, saved.substr(0, 1));
            if (animating_) {
                Window.RepaintNow();
                if (!Pause())
                    return false;
            }
        }
        if (animating_)
            Window.ShowProgress("  is incorrect & retracted");
    }
    return false;
}
