// The board and the search on every size: N x N boards in N figures, with
// one or two stars in every row, column and figure.
#include "board.h"
#include "grown_layout.h"
#include "plain_search.h"
#include "recording_display.h"
#include "search.h"
#include "shared_puzzles.h"
#include "solutions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A layout as N * N figure digits, row by row, each the figure index.
TLayout Layout(int side, int stars, const std::string& digits)
{
    TLayout layout{side, stars, {}};
    for (char d : digits)
        layout.Table.push_back(d - '0' + 1);
    return layout;
}

struct SizeCase {
    const char* name;
    int side;
    int stars;
    const char* digits;
};

void PrintTo(const SizeCase& p, std::ostream* os)
{
    *os << p.side << " x " << p.side << ", " << p.stars << " star(s)";
}

// Layouts of every size the program takes; the two-star ones are shared
// puzzles (tests/data/shared_puzzles.txt), the one-star ones cut at random.
const SizeCase kSizes[] = {
    {"Four", 4, 1, "0112001233323332"},
    {"Five", 5, 1, "0011100221033223332244442"},
    {"Seven", 7, 1, "0011222003111200311420535144555564466666446666644"},
    {"Eight", 8, 1, "0000011100000111220000032222000342223333445263334456667744556777"},
    {"Nine", 9, 1,
     "012222223012222223012233333442253333444453667444455667888855667888855777888887777"},
    {"Ten", 10, 1,
     "0000011111000023311145022331114522233111452233331644277777764422777666882779996688888999968888"
     "899996"},
    {"NineTwoStars", 9, 2,
     "011100022011102222000103322400000332444055222666055772665555577666558877666688877"},
    {"TenTwoStars", 10, 2,
     "0001123333111112222311444422231444444223155445522215555556671558855667999886666799988666679998"
     "877777"},
};

struct Outcome {
    bool solved;
    int64_t cells;
    int64_t trials;
    TGridDef grid;
};

Outcome Solve(RecordingDisplay& display, const TLayout& layout, bool forward)
{
    TGridDef grid;
    TFigLocs figLocs;
    BuildBoard(display, grid, figLocs, layout);
    SearchRun run(display, grid, figLocs);
    run.StarsPerFigure = layout.Stars;
    run.SearchForward = forward;
    const bool solved = run.SolveFigure(0, grid);
    return {solved, run.CellsTested, run.PlacementTrials, grid};
}

class EverySize : public testing::TestWithParam<SizeCase> {};

TEST_P(EverySize, CountsStarsAndLogAsThePlainSearch)
{
    const SizeCase& p = GetParam();
    const TLayout layout = Layout(p.side, p.stars, p.digits);
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "reverse");
        Reference ref(layout, forward);
        const bool solved = ref.Level(0);
        ASSERT_TRUE(solved);

        RecordingDisplay quiet;
        quiet.animating = false;
        const Outcome q = Solve(quiet, layout, forward);
        EXPECT_TRUE(q.solved);
        EXPECT_EQ(q.cells, ref.cells);
        EXPECT_EQ(q.trials, ref.trials);
        for (int c = 0; c < p.side; ++c)
            for (int r = 0; r < p.side; ++r) {
                const int figure = layout.Table[static_cast<size_t>(r * p.side + c)] - 1;
                EXPECT_EQ(q.grid[c][r], ref.star[r][c] ? StarMarkFor(p.side) : figure)
                    << c << "," << r;
            }
        EXPECT_EQ(quiet.log.size(), 1u);

        // Animated runs only where the log stays short.
        if (ref.log.size() > 20000)
            continue;
        RecordingDisplay animated;
        const Outcome a = Solve(animated, layout, forward);
        EXPECT_EQ(a.cells, ref.cells);
        EXPECT_EQ(a.grid, q.grid);
        ASSERT_FALSE(animated.log.empty());
        animated.log.pop_back(); // the summary
        EXPECT_EQ(animated.log, ref.log);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, EverySize, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<SizeCase>& i) { return i.param.name; });

// A star's neighbours on all eight sides rule a cell out; its row and column
// only once they hold k stars.
TEST(EverySize, PlacementCountsStarsPerRowAndColumnAndEveryNeighbour)
{
    struct Case {
        const char* name;
        int stars;
        std::vector<TPoint> placed;
        TPoint candidate;
        bool valid;
    };
    const Case cases[] = {
        {"OneInRowOfTwo", 2, {{0, 3}}, {5, 3}, true},
        {"TwoInRowOfTwo", 2, {{0, 3}, {3, 3}}, {6, 3}, false},
        {"OneInColumnOfTwo", 2, {{2, 0}}, {2, 7}, true},
        {"TwoInColumnOfTwo", 2, {{2, 0}, {2, 4}}, {2, 7}, false},
        {"LeftNeighbourTwoStars", 2, {{3, 3}}, {4, 3}, false},
        {"BelowNeighbourTwoStars", 2, {{4, 4}}, {4, 3}, false},
        {"DiagonalTwoStars", 2, {{5, 2}}, {4, 3}, false},
        {"TwoAwayTwoStars", 2, {{6, 3}, {4, 5}}, {4, 3}, true},
        {"OwnCellTwoStars", 2, {{4, 3}, {0, 3}}, {4, 3}, true},
        {"OneStarRow", 1, {{0, 3}}, {5, 3}, false},
        {"CornerTwoStars", 2, {{6, 6}}, {7, 7}, false},
    };
    const TLayout layout =
        Layout(8, 2, "0000011100000111220000032222000342223333445263334456667744556777");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDisplay display;
        TGridDef grid;
        TFigLocs figLocs;
        BuildBoard(display, grid, figLocs, layout);
        for (TPoint s : c.placed)
            grid[s.X][s.Y] = StarMarkFor(8);
        SearchRun run(display, grid, figLocs);
        run.StarsPerFigure = c.stars;
        EXPECT_EQ(run.IsValidPlacement(c.candidate), c.valid);
    }
}

// A 10 x 10 run without animation that tests 90,082 cells: with the
// interval at nothing it pauses once, at cell 65,536, and goes on to the same
// end; a stop asked in that pause ends it there, with nothing shown after.
TEST(EverySize, LongRunWithoutAnimationPausesAndStopsThere)
{
    const TLayout layout = Layout(
        10, 2,
        "0011111111001122211100012223440556662334055556633407886669340788888994078887799407777779"
        "947777779999");
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "goes on");
        RecordingDisplay display;
        display.animating = false;
        TGridDef grid;
        TFigLocs figLocs;
        BuildBoard(display, grid, figLocs, layout);
        display.ClearRecord();
        SearchRun run(display, grid, figLocs);
        run.StarsPerFigure = 2;
        run.QuietPauseEvery = std::chrono::milliseconds(0);
        int64_t cellsAtPause = 0;
        display.onPause = [&](int) {
            cellsAtPause = run.CellsTested;
            run.StopRequested = stop;
        };
        const bool solved = run.SolveFigure(0, grid);
        EXPECT_EQ(display.pauses, 1);
        EXPECT_EQ(cellsAtPause, SearchRun::QuietCheckCells);
        EXPECT_EQ(solved, !stop);
        EXPECT_EQ(run.Stopped, stop);
        if (stop) {
            EXPECT_EQ(display.ops.back(), "pause");
        } else {
            EXPECT_EQ(run.CellsTested, 90082);
            EXPECT_EQ(display.ops.back(), "message We have a solution!");
        }
    }
}

// From 11 figures on a figure's number has two digits: an animated run
// takes a candidate's mark back to the whole number, and a star's cell keeps
// its mark under the star, as on 6 x 6.
TEST(EverySize, AnimatedRunKeepsTwoDigitFigureNumbers)
{
    TLayout layout{11, 1, {}};
    for (int i = 0; i < 11 * 11; ++i)
        layout.Table.push_back(i / 11 + 1); // one figure a row
    RecordingDisplay display;
    const Outcome r = Solve(display, layout, true);
    ASSERT_TRUE(r.solved);
    int marked = 0;
    for (int c = 0; c < 11; ++c)
        for (int row = 0; row < 11; ++row) {
            const std::string figure = std::to_string(row);
            const bool star = r.grid[static_cast<size_t>(c)][static_cast<size_t>(row)] == StarMarkFor(11);
            EXPECT_EQ(display.text[static_cast<size_t>(c)][static_cast<size_t>(row)], star ? figure + "?" : figure)
                << c << "," << row;
            marked += display.text[static_cast<size_t>(c)][static_cast<size_t>(row)] != figure;
        }
    EXPECT_EQ(marked, 11);
    // Figure 10's row had a candidate taken back: its mark gone, "10" stays.
    EXPECT_NE(std::find_if(display.ops.begin(), display.ops.end(),
                           [](const std::string& op) { return op.starts_with("set ") && op.ends_with(" 10 10"); }),
              display.ops.end());
}

// With the interval as in the program, a 6 x 6 run never pauses.
TEST(EverySize, BuiltInRunWithoutAnimationNeverPauses)
{
    for (bool forward : {true, false}) {
        RecordingDisplay display;
        display.animating = false;
        const Outcome r = Solve(display, MakeLayout(), forward);
        EXPECT_TRUE(r.solved);
        EXPECT_EQ(display.pauses, 0);
        EXPECT_EQ(r.cells, forward ? 12 : 2112);
    }
}

// Every placement the plain search would accept: one level per star, the
// rule of IsValidPlacement on the board itself.
int64_t PlainCount(const TLayout& layout)
{
    RecordingDisplay display;
    TGridDef grid;
    TFigLocs figLocs;
    BuildBoard(display, grid, figLocs, layout);
    SearchRun rule(display, grid, figLocs);
    rule.StarsPerFigure = layout.Stars;
    const int k = layout.Stars;
    const int levels = layout.Side * k;
    std::vector<int> placed(static_cast<size_t>(levels));
    int64_t count = 0;
    const auto level = [&](const auto& self, int n) -> void {
        if (n == levels) {
            ++count;
            return;
        }
        const auto& cells = figLocs[static_cast<size_t>(n / k)];
        for (int p = n % k == 0 ? 0 : placed[static_cast<size_t>(n - 1)] + 1;
             p < static_cast<int>(cells.size()); ++p) {
            const TPoint cell = cells[static_cast<size_t>(p)];
            if (!rule.IsValidPlacement(cell))
                continue;
            int32_t& state = grid[static_cast<size_t>(cell.X)][static_cast<size_t>(cell.Y)];
            const int32_t figure = state;
            state = StarMarkFor(layout.Side);
            placed[static_cast<size_t>(n)] = p;
            self(self, n + 1);
            state = figure;
        }
    };
    level(level, 0);
    return count;
}

// A layout cut at random, its figures numbered as a scan first meets them.
TLayout ScanNumberedRandomLayout(int side, int stars, std::mt19937& random)
{
    TLayout layout = RandomLayout(side, stars, random);
    std::vector<int> number(static_cast<size_t>(side), 0);
    int next = 0;
    for (int32_t& figure : layout.Table) {
        int& n = number[static_cast<size_t>(figure - 1)];
        if (n == 0)
            n = ++next;
        figure = n;
    }
    return layout;
}

// Whether stars stars can stand in every row and column of a side x side
// board without touching, tried row by row: a row's stars on columns with
// stars still to get, apart from each other and from the row above's; a
// column that could no longer get its stars in the rows left (every other
// one at most) ends the try.
class Placement {
public:
    Placement(int side, int stars) : side_(side), stars_(stars), need_(static_cast<size_t>(side), stars) {}

    bool Exists() { return Row(0, 0); }

private:
    bool Row(int r, uint32_t above)
    {
        if (r == side_)
            return true;
        uint32_t open = ((uint32_t{1} << side_) - 1) & ~(above | above << 1 | above >> 1);
        for (int c = 0; c < side_; ++c)
            if (need_[static_cast<size_t>(c)] == 0)
                open &= ~(uint32_t{1} << c);
        return Stars(r, open, 0, stars_);
    }

    bool Stars(int r, uint32_t open, uint32_t taken, int left)
    {
        if (left == 0) {
            const int rowsLeft = side_ - 1 - r;
            for (int c = 0; c < side_; ++c)
                if (need_[static_cast<size_t>(c)] > ((taken >> c) & 1 ? rowsLeft / 2 : (rowsLeft + 1) / 2))
                    return false;
            return Row(r + 1, taken);
        }
        if (std::popcount(open) < left)
            return false;
        // The column with the most stars still to get goes first.
        int c = -1;
        for (int x = 0; x < side_; ++x)
            if ((open >> x) & 1 && (c < 0 || need_[static_cast<size_t>(x)] > need_[static_cast<size_t>(c)]))
                c = x;
        --need_[static_cast<size_t>(c)];
        const bool with = Stars(r, open & ~(uint32_t{7} << c >> 1), taken | uint32_t{1} << c, left - 1);
        ++need_[static_cast<size_t>(c)];
        return with || Stars(r, open & ~(uint32_t{1} << c), taken, left);
    }

    int side_;
    int stars_;
    std::vector<int> need_;
};

TLayout Strips(int side, int stars)
{
    TLayout layout{side, stars, {}};
    for (int i = 0; i < side * side; ++i)
        layout.Table.push_back(i / side + 1);
    return layout;
}

} // namespace

// The sizes the program takes (MaxStarsFor, the table in the README): on
// every side from 4 to 25 a placement of the most stars exists, and none
// with one star more, as a search through every placement finds. With the
// figures the rows, a layout's solutions are those placements: the count
// finds one of the most and none of one more.
TEST(SizeTable, TheMostStarsStandOnEverySideAndNoMore)
{
    for (int side = kMinSide; side <= kMaxSide; ++side) {
        SCOPED_TRACE(side);
        const int most = MaxStarsFor(side);
        ASSERT_GE(most, 1);
        EXPECT_FALSE(Placement(side, most + 1).Exists());
        EXPECT_EQ(CountLayoutSolutions(Strips(side, most + 1), 1), 0);
        EXPECT_EQ(CountLayoutSolutions(Strips(side, most), 1), 1);
        // The search that finds none finds the placements that exist (on the
        // small sides, where it finds one soon).
        if (side <= 11) {
            EXPECT_TRUE(Placement(side, most).Exists());
        }
    }
}

// The quick count against the plain search's, on layouts cut at random of
// the sizes the program takes, small enough for the plain search to go
// through every placement.
TEST(SolutionCount, AgreesWithThePlainSearchOnRandomLayouts)
{
    struct Size {
        int side;
        int stars;
        int layouts;
    };
    std::mt19937 random(20);
    int64_t solutions = 0;
    int withSolutions = 0;
    for (const Size& size : {Size{4, 1, 60}, Size{5, 1, 60}, Size{6, 1, 60}, Size{7, 1, 40},
                             Size{8, 1, 30}, Size{8, 2, 12}}) {
        for (int i = 0; i < size.layouts; ++i) {
            const TLayout layout = ScanNumberedRandomLayout(size.side, size.stars, random);
            const int64_t plain = PlainCount(layout);
            ASSERT_EQ(CountLayoutSolutions(layout), plain)
                << size.side << " x " << size.side << ", " << size.stars << " star(s), layout " << i;
            solutions += plain;
            withSolutions += plain > 0;
        }
    }
    // The layouts are worth the comparison: many have solutions, some many.
    EXPECT_GT(withSolutions, 60);
    EXPECT_GT(solutions, 200);
}

// Whether stars are a whole solution of layout by its rules, checked apart
// from the count: k stars in every row, column and figure, none touching.
bool IsSolution(const TLayout& layout, std::span<const TPoint> stars)
{
    const int n = layout.Side;
    std::vector<int> rows(static_cast<size_t>(n)), columns(rows), figures(rows);
    std::vector<bool> star(static_cast<size_t>(n * n));
    for (const TPoint p : stars) {
        ++rows[static_cast<size_t>(p.Y)];
        ++columns[static_cast<size_t>(p.X)];
        ++figures[static_cast<size_t>(layout.Table[static_cast<size_t>(p.Y * n + p.X)] - 1)];
        star[static_cast<size_t>(p.Y * n + p.X)] = true;
    }
    const auto k = [&](int held) { return held == layout.Stars; };
    if (!std::all_of(rows.begin(), rows.end(), k) || !std::all_of(columns.begin(), columns.end(), k) ||
        !std::all_of(figures.begin(), figures.end(), k))
        return false;
    for (const TPoint p : stars)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = p.X + dx;
                const int y = p.Y + dy;
                if ((dx || dy) && x >= 0 && y >= 0 && x < n && y < n && star[static_cast<size_t>(y * n + x)])
                    return false;
            }
    return true;
}

// Each placement the count hands out is a whole solution, a different one
// each time, as many as it counts: on the shared puzzles (where the probes
// place stars of their own) and on random layouts with many solutions.
TEST(SolutionCount, HandsOutEveryPlacementWhole)
{
    std::vector<TLayout> layouts;
    for (const SharedPuzzle& p : SharedPuzzles())
        layouts.push_back(LayoutOf(p));
    std::mt19937 random(28);
    for (int i = 0; i < 20; ++i)
        layouts.push_back(ScanNumberedRandomLayout(8, i % 2 + 1, random));
    int64_t total = 0;
    for (size_t i = 0; i < layouts.size(); ++i) {
        SCOPED_TRACE("layout " + std::to_string(i));
        std::vector<std::vector<TPoint>> seen;
        const int64_t count = CountLayoutSolutions(layouts[i], 1000, [&](std::span<const TPoint> stars) {
            std::vector<TPoint> sorted(stars.begin(), stars.end());
            std::sort(sorted.begin(), sorted.end(),
                      [](TPoint a, TPoint b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
            EXPECT_TRUE(IsSolution(layouts[i], sorted)) << sorted.size() << " stars";
            EXPECT_EQ(std::find(seen.begin(), seen.end(), sorted), seen.end()) << "handed out twice";
            seen.push_back(std::move(sorted));
        });
        EXPECT_EQ(static_cast<int64_t>(seen.size()), count);
        total += count;
    }
    EXPECT_GT(total, 40) << "layouts with several solutions among them";
}

// The count takes only the layouts the reader gives: any other counts none,
// without reading past the table.
TEST(SolutionCount, LayoutsThatAreNoPuzzleCountNone)
{
    const TLayout good = Strips(8, 2);
    ASSERT_GT(CountLayoutSolutions(good), 0);
    struct Case {
        const char* name;
        TLayout layout;
    };
    std::vector<Case> cases;
    const auto with = [&](const char* name, auto change) {
        TLayout layout = good;
        change(layout);
        cases.push_back({name, layout});
    };
    with("NoSide", [](TLayout& l) { l.Side = 0; l.Table.clear(); });
    with("SideOverTheLimit", [](TLayout& l) { l.Side = kMaxSide + 1; });
    with("TableTooShort", [](TLayout& l) { l.Table.pop_back(); });
    with("TableTooLong", [](TLayout& l) { l.Table.push_back(1); });
    with("FigureZero", [](TLayout& l) { l.Table[5] = 0; });
    with("FigureOverTheSide", [](TLayout& l) { l.Table[63] = 9; });
    with("NoStars", [](TLayout& l) { l.Stars = 0; });
    with("MoreStarsThanCells", [](TLayout& l) { l.Stars = 9; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CountableLayout(c.layout));
        EXPECT_EQ(CountLayoutSolutions(c.layout), 0);
    }
}

// The shared puzzles each have exactly one solution; a count may stop early.
TEST(SolutionCount, SharedPuzzlesHaveOneSolution)
{
    const std::vector<SharedPuzzle> puzzles = SharedPuzzles();
    for (const SharedPuzzle& p : puzzles) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(CountLayoutSolutions(LayoutOf(p)), 1);
    }
    EXPECT_EQ(puzzles.size(), 17u);
    // The built-in layout, and a count that stops at 2.
    EXPECT_EQ(CountLayoutSolutions(MakeLayout()), 1);
    TLayout open{6, 1, std::vector<int32_t>(36, 0)};
    for (int i = 0; i < 36; ++i)
        open.Table[static_cast<size_t>(i)] = i / 6 + 1; // one figure a row
    EXPECT_EQ(CountLayoutSolutions(open), PlainCount(open));
    EXPECT_EQ(CountLayoutSolutions(open, 2), 2);
}
