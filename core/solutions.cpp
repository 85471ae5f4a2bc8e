#include "solutions.h"

#include "rule.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using std::size_t;

// A row's or a column's cells as the bits of a word, bit i for column (or row) i.
using Line = uint32_t;
static_assert(kMaxSide <= 32, "a row of cells is one 32-bit word");

int Bits(Line x)
{
    // std::popcount is a library call where the processor's own count is
    // not assumed; this is a handful of instructions.
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0fu;
    return static_cast<int>((x * 0x01010101u) >> 24);
}

int Lowest(Line x)
{
    return std::countr_zero(x);
}

// The most stars that fit on the set cells of a line without touching:
// each star takes its cell and the next.
int MostOnLine(Line cells)
{
    int n = 0;
    for (; cells != 0; ++n)
        cells &= ~((cells & (0 - cells)) * 3);
    return n;
}

// The cells of a line that can hold a star when it must hold as many as fit
// (MostOnLine), and those that must: the i-th star stands between the i-th
// cell that stars packed from the low end take and the i-th that stars
// packed from the high end take.
Line TightCells(Line cells, Line& fixed)
{
    std::array<Line, kMaxSide> low{};
    std::array<Line, kMaxSide> high{};
    size_t n = 0;
    for (Line rest = cells; rest != 0; ++n) {
        low[n] = rest & (0 - rest);
        rest &= ~(low[n] * 3);
    }
    size_t m = 0;
    for (Line rest = cells; rest != 0; ++m) {
        high[m] = Line{1} << (31 - std::countl_zero(rest));
        rest &= ~(high[m] | (high[m] >> 1));
    }
    Line usable = 0;
    fixed = 0;
    for (size_t i = 0; i < n; ++i) {
        const Line from = low[i];
        const Line to = high[n - 1 - i];
        usable |= (to | (to - from)) & cells; // from, to and the cells between
        if (from == to)
            fixed |= from;
    }
    return usable;
}

// Some rows, columns and figures, as bits.
struct Units {
    Line rows = 0;
    Line columns = 0;
    Line figures = 0;
};

// Where the search stands: the cells still open for a star, by row and by
// column; how many each unit (the rows, the columns and the figures, units
// 0 to N - 1, N to 2N - 1 and 2N to 3N - 1 on a board of side N) has open
// and how many stars it still needs; and the units whose cells changed
// since they were last looked at.
struct State {
    std::array<Line, kMaxSide> rows{};    // rows[r] bit c: cell (c, r) open
    std::array<Line, kMaxSide> columns{}; // columns[c] bit r: the same cell
    std::array<int8_t, 3 * kMaxSide> open{};
    std::array<int8_t, 3 * kMaxSide> need{};
    int left = 0; // stars still to place
    Units changed;
};

class Counter {
public:
    Counter(const TLayout& layout, int64_t stopAt,
            const std::function<void(std::span<const TPoint>)>* each = nullptr)
        : side_(layout.Side), stars_(layout.Stars), stopAt_(stopAt), each_(each)
    {
        const Line all = (Line{1} << side_) - 1;
        for (int r = 0; r < side_; ++r) {
            start_.rows[At(r)] = all;
            start_.columns[At(r)] = all;
        }
        start_.changed = {all, all, all};
        for (int u = 0; u < 3 * side_; ++u)
            start_.need[At(u)] = static_cast<int8_t>(stars_);
        for (int u = 0; u < 2 * side_; ++u)
            start_.open[At(u)] = static_cast<int8_t>(side_);
        start_.left = side_ * stars_;
        for (auto& span : span_)
            span = {side_, -1};
        for (int r = 0; r < side_; ++r)
            for (int c = 0; c < side_; ++c) {
                const int f = layout.Table[static_cast<size_t>(r * side_ + c)] - 1;
                figureOf_[At(r)][At(c)] = static_cast<int8_t>(f);
                figure_[At(f)][At(r)] |= Line{1} << c;
                ++start_.open[At(2 * side_ + f)];
                auto& [first, last] = span_[At(f)];
                first = std::min(first, r);
                last = std::max(last, r);
            }
        // The columns of a neighbouring row that a star in column c rules
        // out (its own among them), and those of its own row (its own not).
        for (int c = 0; c < side_; ++c)
            for (int x = 0; x < side_; ++x) {
                if (Touching({x, 1}, {c, 0}))
                    aboveBelow_[At(c)] |= Line{1} << x;
                if (Touching({x, 0}, {c, 0}))
                    beside_[At(c)] |= Line{1} << x;
            }
    }

    int64_t Run()
    {
        State s = start_;
        Search(s);
        return found_;
    }

private:
    static size_t At(int i) { return static_cast<size_t>(i); }

    // Takes cell (c, r) out of the open cells, if it is open.
    void Close(State& s, int c, int r) const
    {
        const Line bit = Line{1} << c;
        if ((s.rows[At(r)] & bit) == 0)
            return;
        const int f = figureOf_[At(r)][At(c)];
        s.rows[At(r)] &= ~bit;
        s.columns[At(c)] &= ~(Line{1} << r);
        --s.open[At(r)];
        --s.open[At(side_ + c)];
        --s.open[At(2 * side_ + f)];
        s.changed.rows |= Line{1} << r;
        s.changed.columns |= bit;
        s.changed.figures |= Line{1} << f;
    }

    // Takes the open cells of row r in columns out.
    void CloseInRow(State& s, int r, Line columns) const
    {
        for (columns &= s.rows[At(r)]; columns != 0; columns &= columns - 1)
            Close(s, Lowest(columns), r);
    }

    void CloseFigure(State& s, int f) const
    {
        const auto [first, last] = span_[At(f)];
        for (int r = first; r <= last; ++r)
            CloseInRow(s, r, figure_[At(f)][At(r)]);
    }

    // A star on (c, r): the cells it touches close, and so does every cell of
    // a row, column or figure that has all its stars now.
    void Place(State& s, int c, int r)
    {
        placed_.push_back({c, r});
        --s.left;
        Close(s, c, r);
        CloseInRow(s, r, beside_[At(c)]);
        if (r > 0)
            CloseInRow(s, r - 1, aboveBelow_[At(c)]);
        if (r + 1 < side_)
            CloseInRow(s, r + 1, aboveBelow_[At(c)]);
        if (--s.need[At(r)] == 0)
            CloseInRow(s, r, s.rows[At(r)]);
        if (--s.need[At(side_ + c)] == 0)
            for (Line rows = s.columns[At(c)]; rows != 0; rows &= rows - 1)
                Close(s, c, Lowest(rows));
        const int f = figureOf_[At(r)][At(c)];
        if (--s.need[At(2 * side_ + f)] == 0)
            CloseFigure(s, f);
    }

    // The first open cell of a unit.
    TPoint FirstOpen(const State& s, int u) const
    {
        if (u < side_)
            return {Lowest(s.rows[At(u)]), u};
        if (u < 2 * side_)
            return {u - side_, Lowest(s.columns[At(u - side_)])};
        const int f = u - 2 * side_;
        for (int r = span_[At(f)].first;; ++r)
            if (const Line cells = s.rows[At(r)] & figure_[At(f)][At(r)])
                return {Lowest(cells), r};
    }

    // A figure's open cells in rows r and r + 1, seen through one of the
    // 2 x 2 tilings of the board (columns paired from 0 or from 1): bit 2i of
    // each word is the square's upper or lower cell in its left or right
    // column (upperLeft, upperRight, lowerLeft, lowerRight).
    struct Squares {
        Line upperLeft = 0;
        Line upperRight = 0;
        Line lowerLeft = 0;
        Line lowerRight = 0;
        Line Any() const { return upperLeft | upperRight | lowerLeft | lowerRight; }
    };

    Line FigureRow(const State& s, int f, int r) const
    {
        const auto [first, last] = span_[At(f)];
        return r >= first && r <= last ? s.rows[At(r)] & figure_[At(f)][At(r)] : 0;
    }

    static Squares SquaresOf(Line upper, Line lower, int columnPhase)
    {
        constexpr Line even = 0x55555555u;
        upper <<= columnPhase;
        lower <<= columnPhase;
        return {upper & even, (upper >> 1) & even, lower & even, (lower >> 1) & even};
    }

    // The first row of the squares of a figure's rows in a tiling whose
    // squares start on rows of the parity rowPhase.
    int FirstSquareRow(int f, int rowPhase) const
    {
        const int first = span_[At(f)].first;
        return ((first - rowPhase) & 1) != 0 ? first - 1 : first;
    }

    // How many squares of each of the four 2 x 2 tilings (rows paired from
    // 0 or from 1, columns from 0 or from 1) hold open cells of a figure;
    // each square holds one star at most.
    std::array<int, 4> SquaresTaken(const State& s, int f) const
    {
        std::array<int, 4> taken{};
        for (int rowPhase = 0; rowPhase < 2; ++rowPhase)
            for (int r = FirstSquareRow(f, rowPhase); r <= span_[At(f)].second; r += 2) {
                const Line upper = FigureRow(s, f, r);
                const Line lower = FigureRow(s, f, r + 1);
                for (int columnPhase = 0; columnPhase < 2; ++columnPhase)
                    taken[At(2 * rowPhase + columnPhase)] +=
                        Bits(SquaresOf(upper, lower, columnPhase).Any());
            }
        return taken;
    }

    // A figure that needs as many stars as a tiling has squares holding its
    // open cells has a star in each of them: a square with one open cell of
    // it gets its star, and the cells that touch every open cell of the
    // figure in a square close (the square's other cells, and beyond a pair
    // of cells side by side the two cells next to the pair). Places one star
    // or closes cells, and tells whether it did.
    bool SettleTightFigure(State& s, int f, int need, const std::array<int, 4>& taken)
    {
        for (int tiling = 0; tiling < 4; ++tiling) {
            if (taken[At(tiling)] != need)
                continue;
            const int rowPhase = tiling / 2;
            const int columnPhase = tiling % 2;
            bool closed = false;
            for (int r = FirstSquareRow(f, rowPhase); r <= span_[At(f)].second; r += 2) {
                const Line upper = FigureRow(s, f, r);
                const Line lower = FigureRow(s, f, r + 1);
                const Squares q = SquaresOf(upper, lower, columnPhase);
                const Line any = q.Any();
                if (any == 0)
                    continue;
                // Squares whose one open cell is in its upper or its lower row.
                const Line upperOne = q.upperLeft ^ q.upperRight;
                const Line lowerOne = q.lowerLeft ^ q.lowerRight;
                const Line one = (upperOne ^ lowerOne) & ~(q.upperLeft & q.upperRight) &
                                 ~(q.lowerLeft & q.lowerRight);
                if (one != 0) {
                    const int at = Lowest(one);
                    const Line bit = Line{1} << at;
                    const bool inUpper = (upperOne & bit) != 0;
                    const Line left = inUpper ? q.upperLeft : q.lowerLeft;
                    const int column = at + ((left & bit) != 0 ? 0 : 1) - columnPhase;
                    Place(s, column, inUpper ? r : r + 1);
                    return true;
                }
                // (Back in board columns: shifted by the tiling's phase.)
                const auto board = [&](Line squares) { return squares >> columnPhase; };
                const Line square = board(any | (any << 1));
                const Line above = board(q.upperLeft & q.upperRight & ~(q.lowerLeft | q.lowerRight));
                const Line below = board(q.lowerLeft & q.lowerRight & ~(q.upperLeft | q.upperRight));
                const Line leftColumn = q.upperLeft & q.lowerLeft & ~(q.upperRight | q.lowerRight);
                const Line rightColumn = q.upperRight & q.lowerRight & ~(q.upperLeft | q.lowerLeft);
                const Line beside = board((leftColumn >> 1) | (rightColumn << 2));
                const std::array<std::pair<int, Line>, 4> out{{
                    {r, (square & ~upper) | beside},
                    {r + 1, (square & ~lower) | beside},
                    {r - 1, above | (above << 1)},
                    {r + 2, below | (below << 1)},
                }};
                for (const auto& [row, cells] : out)
                    if (row >= 0 && row < side_ && (s.rows[At(row)] & cells) != 0) {
                        CloseInRow(s, row, cells);
                        closed = true;
                    }
            }
            if (closed)
                return true;
        }
        return false;
    }

    // Brings s to what follows from it without guessing, looking at the
    // units whose cells changed: a row, column or figure that cannot get
    // the stars it needs on its open cells ends it (false), and so does a
    // pair of neighbouring rows or columns; one whose open cells are just
    // the stars it needs gets them; a row or column that must hold as many
    // stars as its open cells can keeps only the cells that can hold them.
    bool Propagate(State& s)
    {
        for (;;) {
            if (s.left == 0)
                return true;
            int u = 0;
            if (s.changed.rows != 0) {
                u = Lowest(s.changed.rows);
                s.changed.rows &= s.changed.rows - 1;
            } else if (s.changed.columns != 0) {
                u = side_ + Lowest(s.changed.columns);
                s.changed.columns &= s.changed.columns - 1;
            } else if (s.changed.figures != 0) {
                u = 2 * side_ + Lowest(s.changed.figures);
                s.changed.figures &= s.changed.figures - 1;
            } else {
                return true;
            }
            const int need = s.need[At(u)];
            const int open = s.open[At(u)];
            if (need == 0)
                continue;
            if (open < need)
                return false;
            if (open == need) {
                const TPoint cell = FirstOpen(s, u);
                Place(s, cell.X, cell.Y);
                Recheck(s, u);
                continue;
            }
            if (u >= 2 * side_) {
                // Four open cells or more to a star cannot fall short.
                if (open >= 4 * need)
                    continue;
                const int f = u - 2 * side_;
                const std::array<int, 4> taken = SquaresTaken(s, f);
                const int most = *std::min_element(taken.begin(), taken.end());
                if (most < need)
                    return false;
                if (most == need && SettleTightFigure(s, f, need, taken))
                    Recheck(s, u);
                continue;
            }
            const bool row = u < side_;
            const int at = row ? u : u - side_;
            const auto& lines = row ? s.rows : s.columns;
            const int needAt = row ? 0 : side_;
            // A pair of neighbouring lines holds no more stars than their
            // cells taken as one line can.
            for (int other : {at - 1, at + 1}) {
                if (other < 0 || other >= side_)
                    continue;
                const int pairNeed = need + s.need[At(needAt + other)];
                // Half of either line's open cells, rounded up, fit anyway.
                const int surely = (std::max(open, static_cast<int>(s.open[At(needAt + other)])) + 1) / 2;
                if (surely < pairNeed && MostOnLine(lines[At(at)] | lines[At(other)]) < pairNeed)
                    return false;
            }
            if ((open + 1) / 2 > need)
                continue; // fits with room to spare
            const Line line = lines[At(at)];
            const int most = MostOnLine(line);
            if (most < need)
                return false;
            if (most > need)
                continue;
            Line fixed = 0;
            const Line usable = TightCells(line, fixed);
            if (fixed != 0) {
                const int other = Lowest(fixed);
                row ? Place(s, other, at) : Place(s, at, other);
                Recheck(s, u);
            } else if (usable != line) {
                for (Line out = line & ~usable; out != 0; out &= out - 1)
                    row ? Close(s, Lowest(out), at) : Close(s, at, Lowest(out));
            }
        }
    }

    // Has unit u looked at again.
    void Recheck(State& s, int u) const
    {
        if (u < side_)
            s.changed.rows |= Line{1} << u;
        else if (u < 2 * side_)
            s.changed.columns |= Line{1} << (u - side_);
        else
            s.changed.figures |= Line{1} << (u - 2 * side_);
    }

    enum class Bands { Dead, Closed, Nothing };

    // Neighbouring rows a to b taken together (and so columns): their stars
    // come from the figures with open cells in them, and all the stars still
    // needed by the figures whose open cells lie within them go there. Too
    // few of the one or too many of the other ends the branch; just enough
    // closes the figures' cells outside the band, or the band's cells
    // outside the figures. Closes at most one set of cells.
    Bands LookAtBands(State& s) const
    {
        // The rows and the columns in which each figure has open cells, and
        // the figures with open cells in each row and each column.
        std::array<Line, kMaxSide> figureRows{};
        std::array<Line, kMaxSide> figureColumns{};
        std::array<Line, kMaxSide> rowFigures{};
        std::array<Line, kMaxSide> columnFigures{};
        for (int f = 0; f < side_; ++f) {
            if (s.need[At(2 * side_ + f)] == 0)
                continue;
            const auto [first, last] = span_[At(f)];
            for (int r = first; r <= last; ++r)
                if (const Line cells = s.rows[At(r)] & figure_[At(f)][At(r)]) {
                    figureRows[At(f)] |= Line{1} << r;
                    figureColumns[At(f)] |= cells;
                    rowFigures[At(r)] |= Line{1} << f;
                }
            for (Line c = figureColumns[At(f)]; c != 0; c &= c - 1)
                columnFigures[At(Lowest(c))] |= Line{1} << f;
        }
        const auto needOf = [&](Line figures) {
            int n = 0;
            for (; figures != 0; figures &= figures - 1)
                n += s.need[At(2 * side_ + Lowest(figures))];
            return n;
        };
        for (const bool byRow : {true, false}) {
            const auto& spread = byRow ? figureRows : figureColumns;
            const auto& figuresIn = byRow ? rowFigures : columnFigures;
            const int firstNeed = byRow ? 0 : side_;
            // The figures whose open cells end in each line, and those whose
            // open cells start in a line from a on.
            std::array<Line, kMaxSide> endingIn{};
            std::array<Line, kMaxSide + 1> startingFrom{};
            for (int f = 0; f < side_; ++f)
                if (const Line at = spread[At(f)]) {
                    endingIn[At(31 - std::countl_zero(at))] |= Line{1} << f;
                    startingFrom[At(Lowest(at))] |= Line{1} << f;
                }
            for (int a = side_ - 1; a >= 0; --a)
                startingFrom[At(a)] |= startingFrom[At(a + 1)];
            for (int a = 0; a < side_; ++a) {
                Line band = 0;
                int bandNeed = 0;
                Line touchingFigures = 0;
                Line insideFigures = 0;
                int touching = 0;
                int inside = 0;
                for (int b = a; b < side_; ++b) {
                    band |= Line{1} << b;
                    bandNeed += s.need[At(firstNeed + b)];
                    const Line newlyTouching = figuresIn[At(b)] & ~touchingFigures;
                    touchingFigures |= newlyTouching;
                    touching += needOf(newlyTouching);
                    const Line newlyInside = endingIn[At(b)] & startingFrom[At(a)];
                    insideFigures |= newlyInside;
                    inside += needOf(newlyInside);
                    if (bandNeed == 0)
                        continue;
                    if (inside > bandNeed || touching < bandNeed)
                        return Bands::Dead;
                    if (insideFigures == touchingFigures)
                        continue;
                    if (inside == bandNeed) {
                        CloseBandOutside(s, byRow, band, insideFigures);
                        return Bands::Closed;
                    }
                    if (touching == bandNeed) {
                        CloseFiguresOutside(s, byRow, band, touchingFigures & ~insideFigures);
                        return Bands::Closed;
                    }
                }
            }
        }
        return Bands::Nothing;
    }

    // Closes the cells of the band's rows (or columns) outside figures.
    void CloseBandOutside(State& s, bool byRow, Line band, Line figures) const
    {
        for (Line lines = band; lines != 0; lines &= lines - 1) {
            const int at = Lowest(lines);
            for (Line open = byRow ? s.rows[At(at)] : s.columns[At(at)]; open != 0; open &= open - 1) {
                const int other = Lowest(open);
                const int c = byRow ? other : at;
                const int r = byRow ? at : other;
                if (((figures >> figureOf_[At(r)][At(c)]) & 1) == 0)
                    Close(s, c, r);
            }
        }
    }

    // Closes the cells of figures outside the band's rows (or columns).
    void CloseFiguresOutside(State& s, bool byRow, Line band, Line figures) const
    {
        for (; figures != 0; figures &= figures - 1) {
            const int f = Lowest(figures);
            const auto [first, last] = span_[At(f)];
            for (int r = first; r <= last; ++r) {
                const Line cells = figure_[At(f)][At(r)];
                if (!byRow)
                    CloseInRow(s, r, cells & ~band);
                else if (((band >> r) & 1) == 0)
                    CloseInRow(s, r, cells);
            }
        }
    }

    // Closes the open cells where a star would end the search at once
    // (Propagate), and brings s to what follows from that: Dead when s
    // itself then ends, Closed when it closed any cell.
    Bands Probe(State& s)
    {
        Bands result = Bands::Nothing;
        // The stars of s, those its own propagation places below included;
        // a probe's stars are taken back after it.
        size_t placedOnS = placed_.size();
        for (int r = 0; r < side_; ++r)
            for (Line open = s.rows[At(r)]; open != 0; open &= open - 1) {
                const int c = Lowest(open);
                State t = s;
                t.changed = {};
                Place(t, c, r);
                const bool fits = Propagate(t);
                placed_.resize(placedOnS);
                if (fits)
                    continue;
                Close(s, c, r);
                result = Bands::Closed;
                const bool alive = Propagate(s);
                placedOnS = placed_.size();
                if (!alive)
                    return Bands::Dead;
                if (s.left == 0)
                    return result;
                open &= s.rows[At(r)];
            }
        return result;
    }

    // Counts the placements that complete s. After what follows from it
    // (Propagate, LookAtBands), and with the cells closed where a star would
    // end it (Probe), the search branches on the figure (or, once every
    // figure has its stars, the row or column) with the fewest open cells
    // beyond the stars it needs: its first open cell holds a star, or not.
    // The probes look once at each node; they and the bands cost more than
    // they find deep in a loose layout (one of many solutions): they look
    // while the first quarter of the stars is placed, and further down only
    // below a node where they found something (lookAhead).
    void Search(State& s, bool lookAhead = true)
    {
        const size_t placedBefore = placed_.size();
        bool found = false;
        bool probed = false;
        while (found_ < stopAt_ && Propagate(s)) {
            if (s.left == 0) {
                if (Legal()) {
                    ++found_;
                    if (each_)
                        (*each_)(placed_);
                }
                break;
            }
            const bool look = lookAhead || 4 * s.left > 3 * side_ * stars_;
            Bands bands = look ? LookAtBands(s) : Bands::Nothing;
            if (bands == Bands::Nothing && look && !probed) {
                bands = Probe(s);
                probed = true;
            }
            found = found || bands != Bands::Nothing;
            if (bands == Bands::Dead)
                break;
            if (bands == Bands::Closed)
                continue;
            int best = -1;
            int bestSpare = 0;
            for (int u = 0; u < 3 * side_; ++u)
                if (s.need[At(u)] > 0) {
                    const int spare =
                        (u < 2 * side_ ? kMaxSide * kMaxSide : 0) + s.open[At(u)] - s.need[At(u)];
                    if (best < 0 || spare < bestSpare) {
                        best = u;
                        bestSpare = spare;
                    }
                }
            const TPoint cell = FirstOpen(s, best);
            State with = s;
            Place(with, cell.X, cell.Y);
            Search(with, found);
            placed_.pop_back();
            Close(s, cell.X, cell.Y);
        }
        placed_.resize(placedBefore);
    }

    // The placement as the puzzle's rule sees it: every star may stand where
    // it is beside the others.
    bool Legal() const
    {
        std::array<Line, kMaxSide> star{};
        for (const TPoint p : placed_)
            star[At(p.Y)] |= Line{1} << p.X;
        const auto starAt = [&](int32_t column, int32_t row) {
            return ((star[At(row)] >> column) & 1) != 0;
        };
        for (const TPoint p : placed_)
            if (!StarMayStand(side_, stars_, p, starAt))
                return false;
        return true;
    }

    int side_;
    int stars_;
    int64_t stopAt_;
    const std::function<void(std::span<const TPoint>)>* each_;
    int64_t found_ = 0;
    State start_;
    std::array<std::array<int8_t, kMaxSide>, kMaxSide> figureOf_{}; // [row][column]
    std::array<std::array<Line, kMaxSide>, kMaxSide> figure_{};     // [figure][row]
    std::array<std::pair<int, int>, kMaxSide> span_{};              // a figure's rows
    std::array<Line, kMaxSide> aboveBelow_{};
    std::array<Line, kMaxSide> beside_{};
    std::vector<TPoint> placed_;
};

} // namespace

bool CountableLayout(const TLayout& layout)
{
    if (layout.Side < 1 || layout.Side > kMaxSide || layout.Stars < 1 || layout.Stars > layout.Side ||
        layout.Table.size() != static_cast<size_t>(layout.Side * layout.Side))
        return false;
    return std::all_of(layout.Table.begin(), layout.Table.end(),
                       [&](int32_t figure) { return figure >= 1 && figure <= layout.Side; });
}

int64_t CountLayoutSolutions(const TLayout& layout, int64_t stopAt)
{
    if (!CountableLayout(layout))
        return 0;
    Counter counter(layout, stopAt);
    return counter.Run();
}

int64_t CountLayoutSolutions(const TLayout& layout, int64_t stopAt,
                             const std::function<void(std::span<const TPoint> stars)>& each)
{
    if (!CountableLayout(layout))
        return 0;
    Counter counter(layout, stopAt, &each);
    return counter.Run();
}
