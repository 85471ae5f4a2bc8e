/*
 * Runs a star-placement search on a 6 x 6 board and compares what it does with expected figures,
 * log lines and display calls. A fixture owns the display, the grid and the figures' cell lists.
 * The search works on these by reference, so a test can change them from inside a pause and see
 * how the run reacts. The recording display keeps its calls in order as strings in ops, and most
 * checks read that list, the texts or the grid after the run. The board has to be built before a
 * search starts, and rebuilt before the next one if stars are left on it.
 */
#include "board.h"
#include "recording_display.h"
#include "search.h"
#include "summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

namespace {

using Cells = std::vector<TPoint>;

// Listed by rising row, the order Stars() returns, so the two can be compared directly.
const Cells kSolution = {{0, 0}, {3, 1}, {5, 2}, {1, 3}, {4, 4}, {2, 5}};

// A board built from a layout, and one search over it at a time.
struct Fixture {
    RecordingDisplay display;
    TGridDef grid;
    TFigLocs figLocs;

    explicit Fixture(const TFigureLayout& layout = FigureLayout) { Build(layout); }

    // Clearing the record after the build drops the font and cell writes, so the ops that tests
    // index from 0 start with the search itself.
    void Build(const TFigureLayout& layout = FigureLayout)
    {
        BuildBoard(display, grid, figLocs, layout);
        display.ClearRecord();
    }

    struct Result {
        bool solved;
        bool stopped;
        int64_t cells;
        int64_t trials;
    };

    // Each call makes a new SearchRun, so the counts start from 0 whatever ran before. The result
    // is copied out because the run is gone when this returns.
    Result Solve(bool forward, const std::string& separator = ".")
    {
        SearchRun run(display, grid, figLocs);
        run.SearchForward = forward;
        run.DecimalSeparator = separator;
        run.Frequency = QueryPerformanceFrequency();
        run.StartCount = QueryPerformanceCounter();
        // The flag lives in the local run. A pause hook is called from within SolveFigure, so it
        // can write through this pointer while the run is still alive.
        stopRequest = &run.StopRequested;
        const bool solved = run.SolveFigure(0, grid);
        // The run is about to go out of scope, and the pointer would dangle if it were kept.
        stopRequest = nullptr;
        return {solved, run.Stopped, run.CellsTested, run.PlacementTrials};
    }

    // The grid is indexed column first, then row. With one star to a row, as in a solution,
    // sorting by Y leaves no ties, so the order is fixed.
    Cells Stars() const
    {
        Cells stars;
        for (int r = 0; r <= 5; ++r)
            for (int c = 0; c <= 5; ++c)
                if (grid[c][r] == StarMark)
                    stars.push_back({c, r});
        std::sort(stars.begin(), stars.end(),
                  [](TPoint a, TPoint b) { return a.Y < b.Y; });
        return stars;
    }

    // Step lines: the log without its summary line.
    std::vector<std::string> Steps() const
    {
        // Works on a copy, so display.log keeps its summary for later checks. A run that failed or
        // was stopped has no summary line, and then nothing is removed.
        std::vector<std::string> steps = display.log;
        if (!steps.empty() && steps.back().starts_with("Solved after"))
            steps.pop_back();
        return steps;
    }

    // Non-null only while Solve is running. Tests that make their own SearchRun leave it null, so
    // their hooks must not write through it.
    bool* stopRequest = nullptr;
};

// The layout is stored row by row and numbers figures from 1, while the grid numbers them from 0.
// Column 3, row 1 is entry 1 * 6 + 3 = 9, and a 2 there gives figure 1.
int FigureOf(const TFigureLayout& layout, int c, int r)
{
    return layout[static_cast<size_t>(r * 6 + c)] - 1;
}

// The sizes are asserted before any indexing, so a board of the wrong shape fails here and is not
// read out of bounds. A failed ASSERT leaves this helper but not the test that called it.
void ExpectRebuilt(const Fixture& f, const TFigureLayout& layout = FigureLayout)
{
    ASSERT_EQ(f.grid.size(), 6u);
    for (int c = 0; c <= 5; ++c) {
        ASSERT_EQ(f.grid[c].size(), 6u);
        for (int r = 0; r <= 5; ++r) {
            EXPECT_EQ(f.grid[c][r], FigureOf(layout, c, r)) << c << "," << r;
            // The text must be the bare digit, so a "?" left behind by a search fails here as
            // well.
            EXPECT_EQ(f.display.text[c][r], std::to_string(FigureOf(layout, c, r))) << c << "," << r;
        }
    }
}

// These helpers give the exact log texts. The two leading spaces of the cell line matter, because
// the sscanf pattern in the BoardChange test expects them after "log ".
std::string T(int n) { return "Trying stars for figure " + std::to_string(n); }
std::string C(int c, int r)
{
    return "  Cell at col " + std::to_string(c) + ", row " + std::to_string(r);
}
const std::string V = "  is valid";
const std::string R = "  is incorrect & retracted";

} // namespace

TEST(Board, RebuildWritesEveryCellAndCollectsFiguresInScanOrder)
{
    Fixture f;
    ExpectRebuilt(f);

    // Scan order is row by row, left to right within a row, so figure 0 has its five cells of row
    // 0 before (0, 1). The forward search tries a figure's cells in this order, and the expected
    // log and counts further down depend on it.
    const std::vector<Cells> expected = {
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {0, 3}},
        {{5, 0}, {3, 1}, {4, 1}, {5, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}},
        {{5, 2}, {5, 3}, {5, 4}, {4, 5}, {5, 5}},
        {{1, 3}, {0, 4}, {1, 4}, {0, 5}, {1, 5}},
        {{2, 3}, {3, 3}, {4, 3}, {2, 4}, {4, 4}},
        {{3, 4}, {2, 5}, {3, 5}},
    };
    EXPECT_EQ(f.figLocs, expected);
}

TEST(Board, RebuildAppliesTheFontFirstAndWritesEveryTextOnce)
{
    Fixture f;
    f.display.ops.clear();
    BuildBoard(f.display, f.grid, f.figLocs);
    // One font call and 36 cell writes. A write names column, row and text, so "set 5 5 2" is the
    // bottom right cell with figure 2.
    ASSERT_EQ(f.display.ops.size(), 37u);
    EXPECT_EQ(f.display.ops.front(), "font");
    EXPECT_EQ(f.display.ops[1], "set 0 0 0");
    EXPECT_EQ(f.display.ops.back(), "set 5 5 2");
}

TEST(Board, RebuildingTwiceOrAfterASolvedRunGivesTheEmptyBoard)
{
    Fixture f;
    f.Build();
    ExpectRebuilt(f);

    // The rebuild below has to start from a board full of stars, so the solved run and its six
    // stars are asserted first.
    ASSERT_TRUE(f.Solve(true).solved);
    ASSERT_EQ(f.Stars().size(), 6u);
    f.Build();
    ExpectRebuilt(f);
    EXPECT_TRUE(f.Stars().empty());
}

TEST(Board, RebuildRestoresAnyShapeOfArrays)
{
    Fixture f;
    // Two columns of nine and eight lists of 40 cells are too small in one direction and too large
    // in the other, so a rebuild that only grew, only shrank or only appended would be caught.
    f.grid.assign(2, std::vector<int32_t>(9, StarMark));
    f.figLocs.assign(8, Cells(40));
    f.Build();
    ExpectRebuilt(f);
    ASSERT_EQ(f.figLocs.size(), 6u);
    // The sizes add up to 36, one entry for each cell of the board.
    const std::vector<size_t> sizes = {10, 8, 5, 5, 5, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.figLocs[i].size(), sizes[i]);
}

// The name is used as the test's name, so it has to be unique and free of spaces. The stars are
// put on the board before the candidate is judged.
struct PlacementCase {
    const char* name;
    Cells stars;
    TPoint candidate;
    bool valid;
};

// CTest's test names and gtest's failure reports show each case through
// PrintTo; without one they are byte dumps.
void PrintTo(const PlacementCase& p, std::ostream* os)
{
    *os << "stars {";
    for (size_t i = 0; i < p.stars.size(); ++i)
        *os << (i ? " " : "") << "(" << p.stars[i].X << "," << p.stars[i].Y << ")";
    *os << "}, (" << p.candidate.X << "," << p.candidate.Y << ") " << (p.valid ? "valid" : "invalid");
}

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, FollowsRowColumnAndDiagonalRules)
{
    const PlacementCase& p = GetParam();
    Fixture f;
    // The stars are written straight into the grid without being checked against each other.
    // SolveFigure is not called, so the verdict rests on this position alone.
    for (TPoint s : p.stars)
        f.grid[s.X][s.Y] = StarMark;
    SearchRun run(f.display, f.grid, f.figLocs);
    EXPECT_EQ(run.IsValidPlacement(p.candidate), p.valid);
}

// The far-away cases isolate the row and column rules, and the diagonal ones isolate touching. (3,
// 4) against (2, 2) is one column and two rows off, so it is allowed. The corner and edge
// candidates have neighbours that would lie off the board. A star on the candidate's own cell does
// not count against it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    testing::Values(
        PlacementCase{"EmptyBoard", {}, {3, 3}, true},
        PlacementCase{"SameRowFarAway", {{0, 2}}, {5, 2}, false},
        PlacementCase{"SameColumnFarAway", {{2, 0}}, {2, 5}, false},
        PlacementCase{"OrthogonalLeft", {{1, 2}}, {2, 2}, false},
        PlacementCase{"OrthogonalBelow", {{2, 3}}, {2, 2}, false},
        PlacementCase{"DiagonalUpLeft", {{1, 1}}, {2, 2}, false},
        PlacementCase{"DiagonalDownLeft", {{1, 3}}, {2, 2}, false},
        PlacementCase{"DiagonalUpRight", {{3, 1}}, {2, 2}, false},
        PlacementCase{"DiagonalDownRight", {{3, 3}}, {2, 2}, false},
        PlacementCase{"KnightMoveAway", {{3, 4}}, {2, 2}, true},
        PlacementCase{"TwoAwayDiagonally", {{4, 4}}, {2, 2}, true},
        PlacementCase{"CornerTopLeft", {{1, 1}}, {0, 0}, false},
        PlacementCase{"CornerTopRight", {{4, 1}}, {5, 0}, false},
        PlacementCase{"CornerBottomLeft", {{1, 4}}, {0, 5}, false},
        PlacementCase{"CornerBottomRight", {{4, 4}}, {5, 5}, false},
        PlacementCase{"LeftEdgeFree", {{2, 1}, {3, 5}}, {0, 3}, true},
        PlacementCase{"RightEdgeFree", {{3, 1}, {2, 5}}, {5, 3}, true},
        PlacementCase{"OwnCellIsNoConflict", {{2, 2}}, {2, 2}, true},
        PlacementCase{"SolutionStarsAreCompatible",
                      {{0, 0}, {3, 1}, {5, 2}, {1, 3}, {4, 4}},
                      {2, 5},
                      true}),
    [](const testing::TestParamInfo<PlacementCase>& i) { return i.param.name; });

// The parameterized tests register as Cases/Placement, so this plain test can use the name
// Placement without a clash.
TEST(Placement, AnyStateAboveFiveCountsAsAStar)
{
    Fixture f;
    // (0, 2) shares only its row with the candidate (4, 2), so the row rule alone decides. Figures
    // are numbered 0 to 5, which makes 6 the first value that is not a figure. The same run object
    // must see the change back to 5, so the grid is read afresh.
    f.grid[0][2] = 6;
    SearchRun run(f.display, f.grid, f.figLocs);
    EXPECT_FALSE(run.IsValidPlacement({4, 2}));
    f.grid[0][2] = 5;
    EXPECT_TRUE(run.IsValidPlacement({4, 2}));
}

// The figures are tied together. Each tested cell gives two log lines and two pauses, and each
// figure entered gives a heading. In reverse, 445 trials less the 6 stars that stay make 439 taken
// back, each with one more line and pause: 2 * 2112 + 445 + 439 = 5108 lines and 2 * 2112 + 439 =
// 4663 pauses. Forward takes nothing back: 24 + 6 = 30 lines and 24 pauses.
struct RunCase {
    bool forward;
    int32_t cells;
    int32_t trials;
    size_t stepLines;
    int pauses;
};

void PrintTo(const RunCase& p, std::ostream* os)
{
    *os << (p.forward ? "forward" : "reverse") << ": " << p.cells << " cells, " << p.trials << " trials";
}

class FullRun : public testing::TestWithParam<RunCase> {};

TEST_P(FullRun, CountsAndStarsWithAndWithoutAnimation)
{
    const RunCase& p = GetParam();
    // Animation may change what is shown but not what is searched, so both passes expect the same
    // counts and stars, while step lines and pauses drop to 0 without it.
    for (const bool animating : {true, false}) {
        SCOPED_TRACE(animating ? "animated" : "not animated");
        Fixture f;
        f.display.animating = animating;
        const auto res = f.Solve(p.forward);
        EXPECT_TRUE(res.solved);
        EXPECT_FALSE(res.stopped);
        EXPECT_EQ(res.cells, p.cells);
        EXPECT_EQ(res.trials, p.trials);
        EXPECT_EQ(f.Stars(), kSolution);
        EXPECT_EQ(f.Steps().size(), animating ? p.stepLines : 0u);
        EXPECT_EQ(f.display.pauses, animating ? p.pauses : 0);
        ASSERT_FALSE(f.display.log.empty());
        const std::string summary = "Solved after " + std::to_string(p.cells) +
                                    " cells tested and " + std::to_string(p.trials) +
                                    " placement trials in ";
        // The elapsed time differs from run to run, so only the text before and after it is
        // compared.
        EXPECT_TRUE(f.display.log.back().starts_with(summary)) << f.display.log.back();
        EXPECT_TRUE(f.display.log.back().ends_with(" seconds"));
        // The report always ends the same way, and a run counts from 0 each time.
        const std::vector<std::string> tail(f.display.ops.end() - 4, f.display.ops.end());
        // tail[2] is the appended summary, which holds the varying time and is checked through the
        // log above.
        EXPECT_EQ(tail[0], "invalidate");
        EXPECT_EQ(tail[1], "top");
        EXPECT_EQ(tail[3], "message We have a solution!");
        // The stars of the first run would block placements in the second, so the board is rebuilt
        // before the counts are compared again.
        f.Build();
        EXPECT_EQ(f.Solve(p.forward).cells, p.cells);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, FullRun,
                         testing::Values(RunCase{true, 12, 6, 30, 24},
                                         RunCase{false, 2112, 445, 5108, 4663}),
                         [](const testing::TestParamInfo<RunCase>& i) {
                             return i.param.forward ? "Forward" : "Reverse";
                         });

// A long run on a big board counts past 2^31 and 2^32: started there, the
// reverse run goes on counting, and its summary line gives the true figures.
TEST(FullRun, CountsGoOnPastThirtyTwoBits)
{
    struct Case {
        int64_t cells, trials;
        const char* summary;
    };
    // The starting values still fit 32 bits and the run carries the counts over the edge:
    // 2147483647 - 100 + 2112 = 2147485659, and 4294967295 - 1000 + 2112 = 4294968407.
    for (const Case& c :
         {Case{INT32_MAX - 100, INT32_MAX - 10,
               "Solved after 2147485659 cells tested and 2147484082 placement trials in "},
          Case{UINT32_MAX - 1000, 1297627000,
               "Solved after 4294968407 cells tested and 1297627445 placement trials in "}}) {
        Fixture f;
        f.display.animating = false;
        // Made by hand because Solve would create its own run with counts from 0.
        SearchRun run(f.display, f.grid, f.figLocs);
        run.SearchForward = false;
        run.CellsTested = c.cells;
        run.PlacementTrials = c.trials;
        ASSERT_TRUE(run.SolveFigure(0, f.grid));
        EXPECT_EQ(run.CellsTested, c.cells + 2112);
        EXPECT_EQ(run.PlacementTrials, c.trials + 445);
        EXPECT_EQ(f.Stars(), kSolution);
        ASSERT_FALSE(f.display.log.empty());
        EXPECT_TRUE(f.display.log.back().starts_with(c.summary)) << f.display.log.back();
    }
    // Both counts and a time of over a second go straight to the formatter, which shows large
    // values without running a search of that length.
    EXPECT_EQ(FormatSummary(4'614'414'520, 1'297'627'659, 128.04, ".").View(),
              "Solved after 4614414520 cells tested and 1297627659 placement trials in 128.0 seconds");
}

TEST(FullRun, ForwardAnimatedLogsEveryStepInOrder)
{
    Fixture f;
    ASSERT_TRUE(f.Solve(true).solved);
    // Each rejection follows from the stars already placed. (5, 0) shares row 0 with (0, 0). (2,
    // 3), (3, 3) and (4, 3) share row 3 with (1, 3), and (2, 4) touches it diagonally. (3, 4)
    // shares row 4 with (4, 4). No figure runs out of cells, so no star is taken back.
    const std::vector<std::string> expected = {
        T(0),    C(0, 0), V,       T(1),    C(5, 0), R, C(3, 1), V, T(2),    C(5, 2),
        V,       T(3),    C(1, 3), V,       T(4),    C(2, 3), R, C(3, 3), R, C(4, 3),
        R,       C(2, 4), R,       C(4, 4), V,       T(5),    C(3, 4), R, C(2, 5), V};
    EXPECT_EQ(f.Steps(), expected);
}

TEST(FullRun, ForwardAnimatedMarksPlacesAndRetractsCells)
{
    Fixture f;
    ASSERT_TRUE(f.Solve(true).solved);
    // The first candidate: marked, found valid, starred with its mark kept.
    const std::vector<std::string> head(f.display.ops.begin(), f.display.ops.begin() + 10);
    // The same text is written twice: first as the mark of a cell under test, then when the star
    // is placed. The heading of figure 1 follows at once, as the search moves on after a
    // placement.
    const std::vector<std::string> expected = {
        "log " + T(0), "log " + C(0, 0), "set 0 0 0?", "repaint", "pause",
        "log " + V,    "set 0 0 0?",     "repaint",    "pause",   "log " + T(1)};
    EXPECT_EQ(head, expected);
    // (5, 0) is rejected and its mark goes again.
    const auto it = std::find(f.display.ops.begin(), f.display.ops.end(), "set 5 0 1?");
    ASSERT_NE(it, f.display.ops.end());
    // No log entry falls within these six ops, so the verdict line comes after the mark is removed
    // and its pause is over. For a valid cell the verdict comes before the second write.
    const std::vector<std::string> reject(it, it + 6);
    const std::vector<std::string> expectedReject = {"set 5 0 1?", "repaint", "pause",
                                                     "set 5 0 1",  "repaint", "pause"};
    EXPECT_EQ(reject, expectedReject);
    // Only the stars keep their "?".
    for (int c = 0; c <= 5; ++c)
        for (int r = 0; r <= 5; ++r)
            EXPECT_EQ(f.display.text[c][r].size(), f.grid[c][r] == StarMark ? 2u : 1u);
}

TEST(FullRun, WithoutAnimationOnlyTheReportIsShown)
{
    Fixture f;
    f.display.animating = false;
    ASSERT_TRUE(f.Solve(false).solved);
    // Four ops in all means no cell was written during the search. The texts therefore still show
    // the figures although the grid holds stars.
    ASSERT_EQ(f.display.ops.size(), 4u);
    EXPECT_EQ(f.display.ops[0], "invalidate");
    EXPECT_EQ(f.display.ops[1], "top");
    EXPECT_TRUE(f.display.ops[2].starts_with("append Solved after 2112 cells"));
    EXPECT_EQ(f.display.ops[3], "message We have a solution!");
    for (int c = 0; c <= 5; ++c)
        for (int r = 0; r <= 5; ++r)
            EXPECT_EQ(f.display.text[c][r], std::to_string(FigureOf(FigureLayout, c, r)));
    // Well under a second here, so four decimals.
    const std::string& line = f.display.log.back();
    // Searching from the right finds the " in " before the time. The digits vary, so the length
    // from the decimal point to the end is compared, which fixes the number of decimals at four.
    const auto in = line.rfind(" in ");
    const auto point = line.find('.', in);
    ASSERT_NE(point, std::string::npos) << line;
    EXPECT_EQ(line.size() - point, std::string(".0000 seconds").size()) << line;
}

TEST(FullRun, LayoutWithoutSolutionFailsAndLeavesEveryCellToItsFigure)
{
    // Figures 4 and 5 are single cells that touch diagonally.
    // clang-format off
    const TFigureLayout layout = {
        6, 1, 1, 2, 2, 2,
        1, 5, 1, 2, 2, 2,
        1, 1, 1, 3, 3, 3,
        4, 4, 4, 3, 3, 3,
        4, 4, 4, 3, 3, 3,
        4, 4, 4, 3, 3, 3,
    };
    // clang-format on
    for (const bool forward : {true, false}) {
        // All four combinations must end the same way. Solved and stopped both false is how an
        // exhausted search differs from one that was interrupted.
        for (const bool animating : {true, false}) {
            Fixture f(layout);
            f.display.animating = animating;
            const auto res = f.Solve(forward);
            EXPECT_FALSE(res.solved);
            EXPECT_FALSE(res.stopped);
            EXPECT_GT(res.cells, 0);
            // Passes only if every star tried was taken back and every "?" removed, so the failed
            // search leaves the grid as it was built.
            ExpectRebuilt(f, layout);
            EXPECT_EQ(std::count(f.display.ops.begin(), f.display.ops.end(),
                                 "message We have a solution!"),
                      0);
        }
    }
}

// A pause at which the user acts, for forward and reverse runs.
struct InterruptCase {
    bool forward;
    // Pauses are counted from 1. In the forward run an odd pause comes before the verdict on a
    // cell and an even one after it.
    int pause;
};

std::vector<InterruptCase> InterruptCases()
{
    std::vector<InterruptCase> cases;
    // 24 and, below, 4663 are the last pauses of the two runs. A larger number would never be
    // reached, so the user's action would not happen and the pause checks would fail.
    for (int pause : {1, 2, 3, 7, 24})
        cases.push_back({true, pause});
    for (int pause : {1, 2, 3, 500, 2501, 4662, 4663})
        cases.push_back({false, pause});
    return cases;
}

void PrintTo(const InterruptCase& p, std::ostream* os)
{
    *os << (p.forward ? "forward" : "reverse") << " run, pause " << p.pause;
}

// Shared by both suites below. Direction and pause number together are unique in the list, as test
// names must be.
std::string InterruptName(const testing::TestParamInfo<InterruptCase>& info)
{
    return std::string(info.param.forward ? "Forward" : "Reverse") + "AtPause" +
           std::to_string(info.param.pause);
}

class AnimationOff : public testing::TestWithParam<InterruptCase> {};

TEST_P(AnimationOff, PartWayLeavesNoMarkButOnStars)
{
    Fixture f;
    f.display.onPause = [&](int pause) {
        if (pause == GetParam().pause)
            f.display.animating = false;
    };
    const auto res = f.Solve(GetParam().forward);
    EXPECT_TRUE(res.solved);
    // The pause in which animation is switched off is the last one, so the search reads the
    // setting again during the run and not just at its start.
    EXPECT_EQ(f.display.pauses, GetParam().pause);
    EXPECT_EQ(f.Stars(), kSolution);
    for (int c = 0; c <= 5; ++c) {
        for (int r = 0; r <= 5; ++r) {
            const std::string& t = f.display.text[c][r];
            const std::string digit = std::to_string(FigureOf(FigureLayout, c, r));
            // A star placed while animating keeps its "?", one placed later is never marked, so
            // both texts are accepted. Any other cell must show the bare digit, including one that
            // was marked when animation went off.
            if (f.grid[c][r] == StarMark)
                EXPECT_TRUE(t == digit || t == digit + "?") << c << "," << r << " " << t;
            else
                EXPECT_EQ(t, digit) << c << "," << r;
        }
    }
    // Nothing is logged after the pause where animation went off.
    const auto lastPause = std::find(f.display.ops.rbegin(), f.display.ops.rend(), "pause");
    // Walks back from the end to the last pause. The final summary is recorded as "append", so it
    // does not count as a log line here.
    for (auto it = f.display.ops.rbegin(); it != lastPause; ++it)
        EXPECT_FALSE(it->starts_with("log ")) << *it;
}

INSTANTIATE_TEST_SUITE_P(Pauses, AnimationOff, testing::ValuesIn(InterruptCases()), InterruptName);

class StopRequest : public testing::TestWithParam<InterruptCase> {};

TEST_P(StopRequest, EndsTheRunWithNoFurtherDisplayCall)
{
    Fixture f;
    size_t opsAtStop = 0;
    f.display.onPause = [&](int pause) {
        if (pause == GetParam().pause) {
            *f.stopRequest = true;
            // The pause itself is already in ops when the hook runs, so an unchanged size
            // afterwards means the search made no display call once it was asked to stop.
            opsAtStop = f.display.ops.size();
        }
    };
    const auto res = f.Solve(GetParam().forward);
    // This holds even at the last pause, when the sixth star is already placed: a stop takes
    // precedence over the solution, and no report is given.
    EXPECT_FALSE(res.solved);
    EXPECT_TRUE(res.stopped);
    EXPECT_EQ(f.display.pauses, GetParam().pause);
    EXPECT_EQ(f.display.ops.size(), opsAtStop);
    EXPECT_EQ(f.display.ops.back(), "pause");
}

INSTANTIATE_TEST_SUITE_P(Pauses, StopRequest, testing::ValuesIn(InterruptCases()), InterruptName);

// Whatever the board held at the start, and whatever the user did to it in
// a pause, each decision must be the one IsValidPlacement gives on the board
// at that moment, and a run that stops animating (or never animates) must
// take the same steps and leave the same board as one that animates
// throughout.
struct BoardChangeCase {
    const char* name;
    bool forward;
    Cells stars;      // on the board when the run starts
    int32_t starState; // the state they are written as
    // Pauses count from 1, so 0 means the board is never changed.
    int changeAt;     // the pause in which the user changes the board, or 0
    bool rebuild;     // the change: rebuild the board, or a star on cell
    TPoint cell;
    int offAt;        // the pause after which the second run stops animating; -1: never animates
};

void PrintTo(const BoardChangeCase& p, std::ostream* os)
{
    *os << p.name;
}

class BoardChange : public testing::TestWithParam<BoardChangeCase> {};

TEST_P(BoardChange, DecisionsFollowTheBoardAsItStands)
{
    const BoardChangeCase& p = GetParam();
    struct Outcome {
        bool solved;
        int64_t cells;
        int64_t trials;
        TGridDef grid;
    };
    // Plays the case once. The first call animates to the end and also checks each verdict, the
    // second goes quiet at offAt or is quiet from the start. Their outcomes are compared
    // afterwards.
    const auto run = [&](bool animateThroughout) -> Outcome {
        Fixture f;
        for (TPoint s : p.stars)
            f.grid[s.X][s.Y] = p.starState;
        SearchRun search(f.display, f.grid, f.figLocs);
        search.SearchForward = p.forward;
        f.display.animating = animateThroughout || p.offAt >= 0;
        // For each pause that precedes a decision: what the rule says then.
        std::vector<std::pair<size_t, bool>> expected;
        f.display.onPause = [&](int pause) {
            // The change comes first, then the switch of animation, then the question to the rule.
            // A case with both in one pause thus goes quiet on the changed board, and the
            // expectation is taken from the board the search will find on its return.
            if (pause == p.changeAt) {
                if (p.rebuild)
                    BuildBoard(f.display, f.grid, f.figLocs);
                else
                    f.grid[p.cell.X][p.cell.Y] = StarMark;
            }
            if (!animateThroughout && pause == p.offAt)
                f.display.animating = false;
            // A decision follows the pause after a cell's line and its mark.
            const auto& ops = f.display.ops;
            int c = 0;
            int r = 0;
            // A pause before a decision ends the sequence cell line, mark, repaint, pause, so the
            // cell line is the fourth op from the end. Other pauses have something else there and
            // do not match. After a rebuild in this pause the last ops are its cell writes, so no
            // expectation is noted for it.
            if (ops.size() >= 4 && std::sscanf(ops[ops.size() - 4].c_str(),
                                               "log   Cell at col %d, row %d", &c, &r) == 2)
                expected.emplace_back(ops.size(), search.IsValidPlacement({c, r}));
        };
        const bool solved = search.SolveFigure(0, f.grid);
        // Verdicts are logged only while animating, so a run that goes quiet cannot be checked
        // this way.
        if (animateThroughout) {
            // Without this, a pattern that matched nothing would leave the loop below empty and
            // the test would pass unchecked.
            EXPECT_FALSE(expected.empty());
            for (const auto& [at, valid] : expected) {
                const auto next = std::find_if(f.display.ops.begin() + static_cast<long>(at),
                                               f.display.ops.end(), [](const std::string& op) {
                                                   return op.starts_with("log ");
                                               });
                // The next log line is the verdict: it must be the valid text exactly when the
                // rule allowed the cell.
                EXPECT_TRUE(next != f.display.ops.end() && (*next == "log " + V) == valid)
                    << f.display.ops[at - 4];
            }
        }
        return Outcome{solved, search.CellsTested, search.PlacementTrials, f.grid};
    };
    const Outcome animated = run(true);
    const Outcome quiet = run(false);
    EXPECT_EQ(quiet.solved, animated.solved);
    EXPECT_EQ(quiet.cells, animated.cells);
    EXPECT_EQ(quiet.trials, animated.trials);
    EXPECT_EQ(quiet.grid, animated.grid);
}

// An empty cell goes with cases that add no star. In ForwardStarAddedThenOff, pause 5 is the one
// before the verdict on (3, 1). A star is put on (5, 2), which does not conflict with it, and
// animation ends at pause 6. The next candidate is (5, 2) itself, now judged without animation,
// and its own star must not block it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardChange,
    testing::Values(
        BoardChangeCase{"ForwardStarOnALaterFigure", true, {{2, 5}}, StarMark, 0, false, {}, -1},
        BoardChangeCase{"ReverseStarsOnEarlyFigures", false, {{1, 0}, {4, 3}}, StarMark, 0,
                        false, {}, -1},
        BoardChangeCase{"ReverseStateSixIsAStar", false, {{5, 1}}, 6, 0, false, {}, -1},
        BoardChangeCase{"ForwardStarOnTheFirstCandidate", true, {{0, 0}}, StarMark, 0, false,
                        {}, -1},
        BoardChangeCase{"ReverseStarThatBlocksTheSolution", false, {{3, 3}}, StarMark, 0, false,
                        {}, -1},
        BoardChangeCase{"ReverseStarsThenOffPartWay", false, {{0, 5}}, StarMark, 0, false, {},
                        900},
        BoardChangeCase{"ReverseRebuiltInAPauseOffLater", false, {}, StarMark, 300, true, {},
                        3100},
        BoardChangeCase{"ReverseRebuiltThenOff", false, {}, StarMark, 300, true, {}, 300},
        BoardChangeCase{"ForwardStarAddedThenOff", true, {}, StarMark, 5, false, {5, 2}, 6},
        BoardChangeCase{"ReverseStarAddedThenOffNext", false, {}, StarMark, 40, false, {2, 2},
                        41},
        BoardChangeCase{"ReverseStarAddedThenOffLater", false, {}, StarMark, 40, false, {4, 1},
                        2000}),
    [](const testing::TestParamInfo<BoardChangeCase>& i) { return i.param.name; });

// The board rebuilt in a pause, as Start over or a new layout does while a
// search waits: the rebuild puts new arrays in place of the old, so a search
// that still held a reference into them would read freed memory (the
// sanitizer build reports it). A stopped run writes nothing after the
// rebuild; one that goes on does so on the new board, and a board of another
// shape ends it.
TEST(BoardChange, RebuildInAPauseLeavesTheSearchNothingThatMoved)
{
    struct Case {
        const char* name;
        bool forward;
        int at;
        bool stop;
        int side; // the new board's side; 6: the built-in layout again
    };
    // The cases cover a shallow and a deep point in the search, a stop asked for or not, and a new
    // board of the same or another size.
    for (const Case& c : {Case{"ForwardStopped", true, 3, true, 6},
                          Case{"ReverseStoppedDeep", false, 700, true, 6},
                          Case{"ReverseGoesOn", false, 700, false, 6},
                          Case{"ReverseOtherShape", false, 700, false, 8},
                          Case{"ForwardOtherShapeStopped", true, 5, true, 8}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        TGridDef rebuilt;
        f.display.onPause = [&](int pause) {
            if (pause != c.at)
                return;
            if (c.side == 6) {
                BuildBoard(f.display, f.grid, f.figLocs);
            } else {
                // Assigning a larger size replaces the contents and changes both the number of
                // columns and their length, so indexes that suited the old board no longer
                // describe this one.
                f.grid.assign(c.side, std::vector<int32_t>(c.side, 0));
                f.figLocs.assign(c.side, Cells{{0, 0}});
            }
            // A copy taken within the pause, so comparing it with the grid after the run shows any
            // write the search made to the new board.
            rebuilt = f.grid;
            if (c.stop)
                *f.stopRequest = true;
        };
        const auto res = f.Solve(c.forward);
        // A board of another shape counts as stopped even though no stop was asked for, so
        // ReverseOtherShape expects the same as the stopped cases.
        if (c.stop || c.side != 6) {
            EXPECT_FALSE(res.solved);
            EXPECT_TRUE(res.stopped);
            EXPECT_EQ(f.grid, rebuilt);
            EXPECT_EQ(f.display.pauses, c.at);
        } else {
            // The stars placed before the rebuild are gone with it, so the
            // run ends on the first placement that the rest of it finds.
            EXPECT_TRUE(res.solved);
            EXPECT_FALSE(res.stopped);
        }
    }
}

struct SummaryCase {
    const char* name;
    double seconds;
    const char* separator;
    const char* expected;
};

void PrintTo(const SummaryCase& p, std::ostream* os)
{
    *os << p.seconds << " s, separator \"" << p.separator << "\"";
}

class Summary : public testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, PrecisionFollowsTheElapsedTimeAndSeparatorTheLocale)
{
    const SummaryCase& p = GetParam();
    EXPECT_EQ(FormatSummary(12, 6, p.seconds, p.separator).View(), p.expected);
}

// Above one second the time has one decimal, otherwise four. The choice is made on the unrounded
// value: 0.99996 gets four decimals and then rounds to 1.0000. The last literal is split in two
// because a hex escape takes in every hex digit that follows, so the 5 would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Summary,
    testing::Values(
        SummaryCase{"TenSecondsOrMore", 12.04, ".", "Solved after 12 cells tested and 6 placement trials in 12.0 seconds"},
        SummaryCase{"OverASecond", 1.05, ".", "Solved after 12 cells tested and 6 placement trials in 1.1 seconds"},
        SummaryCase{"ExactlyASecond", 1.0, ".", "Solved after 12 cells tested and 6 placement trials in 1.0000 seconds"},
        SummaryCase{"RoundsUpToASecond", 0.99996, ".", "Solved after 12 cells tested and 6 placement trials in 1.0000 seconds"},
        SummaryCase{"Microseconds", 0.000012, ".", "Solved after 12 cells tested and 6 placement trials in 0.0000 seconds"},
        SummaryCase{"CommaSeparator", 0.01234, ",", "Solved after 12 cells tested and 6 placement trials in 0,0123 seconds"},
        SummaryCase{"CommaOverASecond", 2345.67, ",", "Solved after 12 cells tested and 6 placement trials in 2345,7 seconds"},
        SummaryCase{"MultiByteSeparator", 0.5, "\xd9\xab", "Solved after 12 cells tested and 6 placement trials in 0\xd9\xab" "5000 seconds"}),
    [](const testing::TestParamInfo<SummaryCase>& i) { return i.param.name; });

namespace {
// FakeCounter takes no arguments, so the time it returns is passed through this variable. It stays
// still during a run, which makes the elapsed time exact.
int64_t fakeNow = 0;
int64_t FakeCounter() { return fakeNow; }
} // namespace

TEST(Summary, ElapsedTimeComesFromTheCounterAndItsFrequency)
{
    struct Case {
        int64_t start, stop, frequency;
        const char* suffix;
    };
    // Elapsed time is the stop count less the start count, divided by the frequency: 1000 / 1000
    // is exactly one second and keeps four decimals, 1001 / 1000 is just over and gets one. A
    // negative start works too: (20 + 20) / 16 = 2.5.
    for (const Case& c : {Case{100, 1100, 1000, " in 1,0000 seconds"},
                          Case{0, 1001, 1000, " in 1,0 seconds"},
                          Case{5, 5, 3, " in 0,0000 seconds"},
                          Case{-20, 20, 16, " in 2,5 seconds"}}) {
        Fixture f;
        f.display.animating = false;
        SearchRun run(f.display, f.grid, f.figLocs);
        run.DecimalSeparator = ",";
        run.ReadCounter = FakeCounter;
        run.StartCount = c.start;
        run.Frequency = c.frequency;
        // Set before the search starts, because the counter is read within SolveFigure when the
        // report is made.
        fakeNow = c.stop;
        ASSERT_TRUE(run.SolveFigure(0, f.grid));
        EXPECT_EQ(run.StopCount, c.stop);
        EXPECT_TRUE(f.display.log.back().ends_with(c.suffix)) << f.display.log.back();
    }
}
