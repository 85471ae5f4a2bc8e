// A game played on the board: moves and their undo and redo, the rules'
// mistakes shown and gone, the check against the solution, the end, hints on
// a fresh board, after a wrong mark and where the reasoning is stuck, and the
// reasoning run from the board as it stands.
#include "game.h"
#include "reasoning_show.h"
#include "recording_display.h"
#include "shared_puzzles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Cells = std::vector<TPoint>;

// The built-in puzzle's one solution (X the column, Y the row).
const Cells kSolution = {{0, 0}, {3, 1}, {5, 2}, {1, 3}, {4, 4}, {2, 5}};

// A layout from its rows of figure numbers (1 to the side).
TLayout Rows(int stars, const std::vector<std::string>& rows)
{
    TLayout layout{static_cast<int32_t>(rows.size()), stars, {}};
    for (const std::string& row : rows)
        for (char figure : row)
            layout.Table.push_back(figure - '0');
    return layout;
}

// 4 x 4, each row a figure: two solutions.
const TLayout kTwoSolutions = Rows(1, {"1111", "2222", "3333", "4444"});
// 4 x 4 with a one-cell figure in a corner, where no solution has a star.
const TLayout kNoSolution = Rows(1, {"1222", "2222", "3333", "4444"});
// 10 x 10, two stars, each column a figure.
TLayout ColumnFigures()
{
    TLayout layout{10, 2, {}};
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            layout.Table.push_back(c + 1);
    return layout;
}
// 9 x 9, two stars, one solution, where the reasoning gets stuck.
const TLayout kStuck = Rows(2, {"688877777", "688811777", "668811173", "662811133", "622255533", "642255553",
                                "444299955", "442299955", "442299999"});

// A clock that moves only when told to.
struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    Game::Clock Read()
    {
        return [this] { return now; };
    }
};

void PlayAll(Game& game, const Cells& cells, CellMark mark = CellMark::Star)
{
    for (const TPoint& cell : cells)
        game.Set(cell, mark);
}

Cells Row(int r, int from, int to)
{
    Cells cells;
    for (int c = from; c <= to; ++c)
        cells.push_back({c, r});
    return cells;
}

Cells Column(int c, int from, int to)
{
    Cells cells;
    for (int r = from; r <= to; ++r)
        cells.push_back({c, r});
    return cells;
}

struct MistakeCase {
    const char* name;
    TLayout layout;
    // Marks that break no rule yet, then the move that makes the mistake.
    Cells stars;
    Cells dots;
    TPoint last;
    CellMark lastMark;
    Mistake expected;
};

void PrintTo(const MistakeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Mistakes : public testing::TestWithParam<MistakeCase> {};

// Each kind of mistake comes with the move that makes it, goes with its
// undo, and comes back with the redo; nothing else is reported beside it.
TEST_P(Mistakes, ShownAndGone)
{
    const MistakeCase& c = GetParam();
    Game game(c.layout);
    PlayAll(game, c.stars);
    PlayAll(game, c.dots, CellMark::NoStar);
    ASSERT_TRUE(game.Mistakes().empty()) << game.Mistakes()[0].Text;

    const MoveReport made = game.Set(c.last, c.lastMark);
    EXPECT_EQ(made.Shown, std::vector<Mistake>{c.expected});
    EXPECT_TRUE(made.Gone.empty());
    EXPECT_EQ(game.Mistakes(), std::vector<Mistake>{c.expected});

    const MoveReport undone = game.Undo();
    EXPECT_TRUE(undone.Shown.empty());
    EXPECT_EQ(undone.Gone, std::vector<Mistake>{c.expected});
    EXPECT_TRUE(game.Mistakes().empty());

    EXPECT_EQ(game.Redo().Shown, std::vector<Mistake>{c.expected});
}

constexpr CellMark kStar = CellMark::Star;
constexpr CellMark kDot = CellMark::NoStar;

INSTANTIATE_TEST_SUITE_P(
    EveryKind, Mistakes,
    testing::Values(
        MistakeCase{"touching below right", MakeLayout(), {{2, 3}}, {}, {1, 2}, kStar,
                    {MistakeKind::Touching, {}, {{1, 2}, {2, 3}},
                     "The stars at row 2, column 1 and row 3, column 2 touch"}},
        MistakeCase{"touching below left", MakeLayout(), {{2, 3}}, {}, {3, 2}, kStar,
                    {MistakeKind::Touching, {}, {{3, 2}, {2, 3}},
                     "The stars at row 2, column 3 and row 3, column 2 touch"}},
        MistakeCase{"touching side by side", ColumnFigures(), {{4, 0}}, {}, {5, 0}, kStar,
                    {MistakeKind::Touching, {}, {{4, 0}, {5, 0}},
                     "The stars at row 0, column 4 and row 0, column 5 touch"}},
        MistakeCase{"touching one above the other", ColumnFigures(), {{0, 1}}, {}, {0, 0}, kStar,
                    {MistakeKind::Touching, {}, {{0, 0}, {0, 1}},
                     "The stars at row 0, column 0 and row 1, column 0 touch"}},
        MistakeCase{"too many in a row", MakeLayout(), {{0, 0}}, {}, {5, 0}, kStar,
                    {MistakeKind::TooManyStars, {UnitKind::Row, 0}, {{0, 0}, {5, 0}},
                     "Row 0 holds 2 stars, 1 allowed"}},
        MistakeCase{"too many in a column", MakeLayout(), {{0, 4}}, {}, {0, 0}, kStar,
                    {MistakeKind::TooManyStars, {UnitKind::Column, 0}, {{0, 0}, {0, 4}},
                     "Column 0 holds 2 stars, 1 allowed"}},
        MistakeCase{"too many in a figure", MakeLayout(), {{5, 2}}, {}, {4, 5}, kStar,
                    {MistakeKind::TooManyStars, {UnitKind::Figure, 2}, {{5, 2}, {4, 5}},
                     "Figure 2 holds 2 stars, 1 allowed"}},
        MistakeCase{"too many of two stars", ColumnFigures(), {{0, 0}, {2, 0}}, {}, {4, 0}, kStar,
                    {MistakeKind::TooManyStars, {UnitKind::Row, 0}, {{0, 0}, {2, 0}, {4, 0}},
                     "Row 0 holds 3 stars, 2 allowed"}},
        MistakeCase{"no room in a row", MakeLayout(), {}, Row(2, 0, 4), {5, 2}, kDot,
                    {MistakeKind::TooFewCells, {UnitKind::Row, 2}, Row(2, 0, 5),
                     "Row 2 has no cell left for its star"}},
        MistakeCase{"no room in a column", MakeLayout(), {}, Column(3, 1, 5), {3, 0}, kDot,
                    {MistakeKind::TooFewCells, {UnitKind::Column, 3}, Column(3, 0, 5),
                     "Column 3 has no cell left for its star"}},
        MistakeCase{"no room in a figure", MakeLayout(), {}, {{3, 4}, {2, 5}}, {3, 5}, kDot,
                    {MistakeKind::TooFewCells, {UnitKind::Figure, 5}, {{3, 4}, {2, 5}, {3, 5}},
                     "Figure 5 has no cell left for its star"}},
        MistakeCase{"one cell for two stars", ColumnFigures(), {}, Row(0, 1, 8), {0, 0}, kDot,
                    {MistakeKind::TooFewCells, {UnitKind::Row, 0}, Row(0, 0, 8),
                     "Row 0 has 1 cell left for its 2 stars"}},
        MistakeCase{"a star counts as a cell left", ColumnFigures(), {{9, 0}}, Row(0, 0, 7), {8, 0}, kDot,
                    {MistakeKind::TooFewCells, {UnitKind::Row, 0}, Row(0, 0, 8),
                     "Row 0 has 1 cell left for its 2 stars"}}),
    [](const testing::TestParamInfo<MistakeCase>& i) {
        std::string name = i.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

// A mistake that changes (a third star in a row) is reported gone in its old
// form and shown in its new one; a star beside two others touches both.
TEST(Game, MistakesFollowTheBoard)
{
    Game game(ColumnFigures());
    PlayAll(game, {{0, 0}, {2, 0}, {4, 0}});
    const MoveReport fourth = game.Set({6, 0}, CellMark::Star);
    ASSERT_EQ(fourth.Shown.size(), 1u);
    EXPECT_EQ(fourth.Shown[0].Text, "Row 0 holds 4 stars, 2 allowed");
    ASSERT_EQ(fourth.Gone.size(), 1u);
    EXPECT_EQ(fourth.Gone[0].Text, "Row 0 holds 3 stars, 2 allowed");

    Game touching(ColumnFigures());
    PlayAll(touching, {{0, 2}, {2, 2}});
    const MoveReport between = touching.Set({1, 1}, CellMark::Star);
    ASSERT_EQ(between.Shown.size(), 2u);
    EXPECT_EQ(between.Shown[0].Cells, (Cells{{1, 1}, {0, 2}}));
    EXPECT_EQ(between.Shown[1].Cells, (Cells{{1, 1}, {2, 2}}));
}

// A click cycles unknown -> star -> dot -> unknown; every move is undone
// back to the start and redone; a new move cuts off what could be redone.
TEST(Game, MovesUndoAndRedo)
{
    Game game(MakeLayout());
    EXPECT_FALSE(game.CanUndo());
    EXPECT_FALSE(game.CanRedo());
    EXPECT_TRUE(game.Undo().Changes.empty());

    const TPoint cell{2, 3};
    for (const CellMark mark : {CellMark::Star, CellMark::NoStar, CellMark::Unknown}) {
        const CellMark before = game.At(cell);
        const MoveReport move = game.Cycle(cell);
        EXPECT_EQ(game.At(cell), mark);
        EXPECT_EQ(move.Changes, (std::vector<CellChange>{{cell, before, mark}}));
    }
    EXPECT_TRUE(game.Set(cell, CellMark::Unknown).Changes.empty()) << "no move where nothing changes";
    EXPECT_TRUE(game.Set({6, 0}, CellMark::Star).Changes.empty()) << "off the board";

    game.Set({0, 0}, CellMark::NoStar);
    const BoardMarks end = game.Marks();
    int moves = 0;
    while (game.CanUndo()) {
        EXPECT_FALSE(game.Undo().Changes.empty());
        ++moves;
    }
    EXPECT_EQ(moves, 4);
    EXPECT_EQ(game.Marks(), BoardMarks::Empty(6));
    const MoveReport first = game.Redo();
    EXPECT_EQ(first.Changes, (std::vector<CellChange>{{cell, CellMark::Unknown, CellMark::Star}}));
    while (game.CanRedo())
        game.Redo();
    EXPECT_EQ(game.Marks(), end);

    game.Undo();
    game.Undo();
    ASSERT_TRUE(game.CanRedo());
    game.Set({5, 5}, CellMark::Star);
    EXPECT_FALSE(game.CanRedo());
    game.Undo();
    EXPECT_EQ(game.At({5, 5}), CellMark::Unknown);
    EXPECT_EQ(game.At(cell), CellMark::NoStar);
}

// The check names the first mark that is not the solution's, in reading
// order, star or dot; without one solution it says there is nothing to
// check against.
TEST(Game, Check)
{
    Game game(MakeLayout());
    EXPECT_EQ(game.Solutions(), SolutionCount::One);
    EXPECT_EQ(game.Check().Result, CheckResult::Outcome::Agrees);
    game.Set({0, 0}, CellMark::Star);
    game.Set({1, 0}, CellMark::NoStar);
    CheckResult check = game.Check();
    EXPECT_EQ(check.Result, CheckResult::Outcome::Agrees);
    EXPECT_EQ(check.Text, "Every star and dot so far agrees with the solution");

    game.Set({3, 4}, CellMark::Star); // not the solution's
    game.Set({3, 1}, CellMark::NoStar); // the solution's star
    check = game.Check();
    EXPECT_EQ(check.Result, CheckResult::Outcome::Disagrees);
    EXPECT_EQ(check.Cell, (TPoint{3, 1}));
    EXPECT_EQ(check.Mark, CellMark::NoStar);
    EXPECT_EQ(check.Text, "The dot at row 1, column 3 does not agree with the solution");
    game.Undo();
    check = game.Check();
    EXPECT_EQ(check.Cell, (TPoint{3, 4}));
    EXPECT_EQ(check.Text, "The star at row 4, column 3 does not agree with the solution");

    Game several(kTwoSolutions);
    EXPECT_EQ(several.Solutions(), SolutionCount::Several);
    EXPECT_EQ(several.Check().Result, CheckResult::Outcome::SeveralSolutions);
    Game none(kNoSolution);
    EXPECT_EQ(none.Solutions(), SolutionCount::None);
    EXPECT_EQ(none.Check().Result, CheckResult::Outcome::NoSolution);
    EXPECT_EQ(none.Check().Text, "This puzzle has no solution to check against");
}

// The last star of the solution ends the game, with the time since its
// start and the hints used; from then on it takes no move.
TEST(Game, DoneWithTimeAndHints)
{
    FakeClock clock;
    Game game(MakeLayout(), clock.Read());
    game.Set({1, 0}, CellMark::NoStar);
    const Hint& hint = game.GiveHint();
    ASSERT_EQ(hint.Kind, HintKind::Deduction);
    game.GiveHint(); // the same hint, counted once
    EXPECT_EQ(game.HintsUsed(), 1);
    clock.now += 65s;
    for (size_t i = 0; i + 1 < kSolution.size(); ++i) {
        EXPECT_FALSE(game.Set(kSolution[i], CellMark::Star).Solved);
        EXPECT_FALSE(game.Solved());
    }
    clock.now += 1500ms;
    const MoveReport last = game.Set(kSolution.back(), CellMark::Star);
    EXPECT_TRUE(last.Solved);
    EXPECT_TRUE(game.Solved());
    clock.now += 1h;
    EXPECT_EQ(game.TimeTaken(), 66500ms);
    EXPECT_EQ(game.DoneText(), "Solved in 1 minute 6 seconds with 1 hint");

    EXPECT_FALSE(game.CanUndo());
    EXPECT_TRUE(game.Cycle({0, 0}).Changes.empty());
    EXPECT_TRUE(game.Undo().Changes.empty());
    EXPECT_TRUE(game.ApplyHint().Changes.empty());
    EXPECT_EQ(game.GiveHint().Kind, HintKind::Solved);
    EXPECT_EQ(game.HintsUsed(), 1);
}

// Done is the rules' verdict: any placement that keeps them, also on a
// puzzle with two solutions; no hint at all reads so.
TEST(Game, DoneByTheRules)
{
    FakeClock clock;
    Game game(kTwoSolutions, clock.Read());
    clock.now += 3h + 2min + 1s;
    PlayAll(game, {{1, 0}, {3, 1}, {0, 2}});
    EXPECT_FALSE(game.Solved());
    EXPECT_TRUE(game.Set({2, 3}, CellMark::Star).Solved);
    EXPECT_EQ(game.DoneText(), "Solved in 3 hours 2 minutes 1 second with no hint");

    Game touching(kTwoSolutions);
    PlayAll(touching, {{1, 0}, {2, 1}, {0, 2}, {3, 3}});
    EXPECT_FALSE(touching.Solved()) << "a star in every row, column and figure, two touching";
}

// On a fresh board the hint is the reasoning's first step; applying it is
// one move, undone as one.
TEST(Game, HintOnAFreshBoard)
{
    Game game(MakeLayout());
    const Hint hint = game.GiveHint();
    Deduction first;
    ASSERT_EQ(Reasoner(MakeLayout()).Next(BoardMarks::Empty(6), first), ReasonStatus::Deduced);
    ASSERT_EQ(hint.Kind, HintKind::Deduction);
    EXPECT_EQ(hint.Step.Technique, first.Technique);
    EXPECT_EQ(hint.Step.Text, first.Text);
    EXPECT_EQ(hint.Step.Because, first.Because);
    EXPECT_FALSE(hint.Step.Text.empty());

    const MoveReport applied = game.ApplyHint();
    EXPECT_EQ(applied.Changes.size(), first.Stars.size() + first.NoStars.size());
    for (const TPoint& cell : first.Stars)
        EXPECT_EQ(game.At(cell), CellMark::Star);
    for (const TPoint& cell : first.NoStars)
        EXPECT_EQ(game.At(cell), CellMark::NoStar);
    EXPECT_EQ(game.HintsUsed(), 1) << "shown and applied: one hint";
    game.Undo();
    EXPECT_EQ(game.Marks(), BoardMarks::Empty(6));
}

// A wrong mark comes first: the hint names it, and applying it takes the
// mark away; a mark that agrees is taken as given.
TEST(Game, HintAfterAWrongMark)
{
    for (const auto& [cell, mark, text] :
         {std::tuple{TPoint{1, 0}, CellMark::Star, "The star at row 0, column 1"},
          std::tuple{TPoint{5, 2}, CellMark::NoStar, "The dot at row 2, column 5"}}) {
        Game game(MakeLayout());
        game.Set({3, 1}, CellMark::Star);
        game.Set({4, 5}, CellMark::NoStar);
        game.Set(cell, mark);
        const Hint& hint = game.GiveHint();
        ASSERT_EQ(hint.Kind, HintKind::WrongMark);
        EXPECT_EQ(hint.Clear, Cells{cell});
        EXPECT_EQ(hint.Step.Text, std::string(text) + " does not agree with the solution: take it away first.");
        EXPECT_EQ(game.ApplyHint().Changes, (std::vector<CellChange>{{cell, mark, CellMark::Unknown}}));

        Deduction next;
        ASSERT_EQ(Reasoner(MakeLayout()).Next(game.Marks(), next), ReasonStatus::Deduced);
        const Hint& after = game.GiveHint();
        EXPECT_EQ(after.Kind, HintKind::Deduction);
        EXPECT_EQ(after.Step.Text, next.Text);
        EXPECT_EQ(game.HintsUsed(), 2);
    }
}

// Hints applied one after another solve every shared puzzle, each agreeing
// with the solution on the way.
TEST(Game, HintsSolveEverySharedPuzzle)
{
    for (const SharedPuzzle& p : SharedPuzzles()) {
        SCOPED_TRACE(p.name);
        Game game(LayoutOf(p));
        int hints = 0;
        while (!game.Solved() && hints <= p.side * p.side) {
            ASSERT_EQ(game.GiveHint().Kind, HintKind::Deduction) << game.GiveHint().Step.Text;
            ASSERT_FALSE(game.ApplyHint().Changes.empty());
            ++hints;
            ASSERT_EQ(game.Check().Result, CheckResult::Outcome::Agrees);
            ASSERT_TRUE(game.Mistakes().empty()) << game.Mistakes()[0].Text;
        }
        EXPECT_TRUE(game.Solved());
        EXPECT_EQ(game.HintsUsed(), hints);
    }
}

// Where the reasoning is stuck the hint says so and offers a star of the
// solution to guess; without one solution it has none to offer, and on a
// puzzle without any the hint ends at the rule the marks break.
TEST(Game, HintWhereTheReasoningIsStuck)
{
    ASSERT_EQ(GradeLayout(kStuck).Result, ExplainResult::Stuck)
        << "the reasoning now solves this layout: take one it gets stuck on";
    Game game(kStuck);
    const Reasoner reasoner(kStuck);
    int guesses = 0;
    for (int hints = 0; !game.Solved() && hints <= 81; ++hints) {
        Deduction next;
        const bool stuck = reasoner.Next(game.Marks(), next) == ReasonStatus::Stuck;
        const Hint hint = game.GiveHint();
        ASSERT_EQ(hint.Kind, stuck ? HintKind::Guess : HintKind::Deduction) << hint.Step.Text;
        if (stuck) {
            ++guesses;
            ASSERT_EQ(hint.Step.Stars.size(), 1u);
            const TPoint star = hint.Step.Stars[0];
            EXPECT_EQ(hint.Step.Technique, TechniqueId::Guess);
            EXPECT_EQ(hint.Step.Text, "No technique applies here: guess a star at row " + std::to_string(star.Y) +
                                          ", column " + std::to_string(star.X) + ", where the solution has one.");
        }
        game.ApplyHint();
        ASSERT_EQ(game.Check().Result, CheckResult::Outcome::Agrees);
    }
    EXPECT_TRUE(game.Solved());
    EXPECT_GT(guesses, 0);

    auto last = [](Game& g) {
        for (int i = 0; i < 16 && g.GiveHint().Kind == HintKind::Deduction; ++i)
            g.ApplyHint();
        return g.GiveHint();
    };
    Game several(kTwoSolutions);
    const Hint stuck = last(several);
    EXPECT_EQ(stuck.Kind, HintKind::Stuck);
    EXPECT_EQ(stuck.Step.Text, "No technique applies here, and the puzzle has more than one solution to guess from.");
    EXPECT_TRUE(several.ApplyHint().Changes.empty());
    Game none(kNoSolution);
    EXPECT_EQ(last(none).Kind, HintKind::Broken);
}

// The reasoning run from the board as it stands, wrong marks left out: its
// steps end at the solution, with the summary of steps, grade and time.
TEST(Game, ReasoningRun)
{
    FakeClock clock;
    Game game(MakeLayout(), clock.Read());
    game.Set({0, 0}, CellMark::Star);
    game.Set({1, 0}, CellMark::Star); // wrong, and touching
    Game::Clock ticking = [&clock] { return clock.now += 2ms; };
    Game timed(MakeLayout(), ticking);
    timed.Set({1, 0}, CellMark::Star);

    for (Game* g : {&game, &timed}) {
        const ReasoningRun run = g->Reason(",");
        EXPECT_EQ(run.LeftOut, (Cells{{1, 0}}));
        BoardMarks marks = g->Marks();
        marks.Set(0, 1, CellMark::Unknown);
        for (const Deduction& step : run.Steps)
            Reasoner::Apply(step, marks);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                EXPECT_EQ(marks.At(r, c) == CellMark::Star,
                          std::find(kSolution.begin(), kSolution.end(), TPoint{c, r}) != kSolution.end());
        EXPECT_EQ(run.Grading.Result, ExplainResult::Solved);
        EXPECT_EQ(run.Grading.Steps, static_cast<int>(run.Steps.size()));
        const std::string time = g == &game ? "0,0000" : "0,0020";
        EXPECT_EQ(run.Summary, "Solved by reasoning, " + GradeText(run.Grading) + ", in " + time + " seconds");
    }
    EXPECT_EQ(game.At({1, 0}), CellMark::Star) << "the run leaves the user's board alone";

    Game stuck(kStuck);
    const ReasoningRun guessed = stuck.Reason();
    EXPECT_EQ(guessed.Grading.Result, ExplainResult::SolvedByGuessing);
    EXPECT_GT(guessed.Grading.Guesses, 0);
    EXPECT_EQ(guessed.Grading.Tier, InfoOf(TechniqueId::Guess).Tier);

    Game several(kTwoSolutions);
    const ReasoningRun stopped = several.Reason();
    EXPECT_EQ(stopped.Grading.Result, ExplainResult::Stuck);
    EXPECT_TRUE(stopped.Summary.starts_with("Reasoning stopped, no grade: stuck after")) << stopped.Summary;
    Game none(kNoSolution);
    const ReasoningRun broken = none.Reason();
    EXPECT_EQ(broken.Grading.Result, ExplainResult::Contradiction);
    EXPECT_FALSE(broken.Broken.Text.empty());
}

} // namespace

namespace {

// The board a reasoning run is shown on: each ShowStep as it came.
struct RecordingStepBoard : StepBoard {
    struct Shown {
        BoardMarks marks;
        bool step = false;
        std::string text;
    };
    std::vector<Shown> shown;
    void ShowStep(const BoardMarks& marks, const Deduction* step) override
    {
        shown.push_back({marks, step != nullptr, step ? step->Text : std::string()});
    }
};

// A run shown from a game's marks, one wrong: the wrong mark is named and
// left out, every step is put on the board with its sentence and a pause,
// and the end is the solved board, the summary and the box.
TEST(ReasoningShown, StepByStepToTheBox)
{
    Game game(MakeLayout());
    game.Set({3, 1}, CellMark::Star);   // the solution's
    game.Set({1, 0}, CellMark::NoStar); // the solution's
    game.Set({4, 0}, CellMark::Star);   // not
    const ReasoningStart start = ReasonFrom(&game, game.Layout(), ".");
    EXPECT_EQ(start.Marks, game.Marks());
    ASSERT_EQ(start.Run.LeftOut, (Cells{{4, 0}}));
    ASSERT_EQ(start.Run.Grading.Result, ExplainResult::Solved);

    RecordingDisplay display;
    RecordingStepBoard board;
    ReasoningShow show(display, board);
    EXPECT_TRUE(show.Play(start));

    const std::vector<Deduction>& steps = start.Run.Steps;
    ASSERT_EQ(display.log.size(), steps.size() + 2);
    EXPECT_EQ(display.log.front(),
              "The star at row 0, column 4 does not agree with the solution: the reasoning leaves it out.");
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(display.log[i + 1], steps[i].Text);
    EXPECT_EQ(display.log.back(), start.Run.Summary);
    EXPECT_EQ(display.pauses, static_cast<int>(steps.size()));
    EXPECT_EQ(display.ops.back(), "message We have a solution!");

    // The start without the wrong mark, each step, then the end alone.
    ASSERT_EQ(board.shown.size(), steps.size() + 2);
    BoardMarks marks = game.Marks();
    marks.Set(0, 4, CellMark::Unknown);
    EXPECT_EQ(board.shown.front().marks, marks);
    EXPECT_FALSE(board.shown.front().step);
    for (size_t i = 0; i < steps.size(); ++i) {
        Reasoner::Apply(steps[i], marks);
        EXPECT_EQ(board.shown[i + 1].marks, marks);
        EXPECT_EQ(board.shown[i + 1].text, steps[i].Text);
    }
    EXPECT_FALSE(board.shown.back().step);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(marks.At(r, c) == CellMark::Star,
                      std::find(kSolution.begin(), kSolution.end(), TPoint{c, r}) != kSolution.end());

    // Without a game: the empty board.
    EXPECT_EQ(ReasonFrom(nullptr, MakeLayout(), ".").Marks, BoardMarks::Empty(6));
}

// A stop asked in a pause ends the run there: nothing more is shown or
// written, and no box comes.
TEST(ReasoningShown, StoppedInAPause)
{
    const ReasoningStart start = ReasonFrom(nullptr, MakeLayout(), ".");
    RecordingDisplay display;
    RecordingStepBoard board;
    ReasoningShow show(display, board);
    display.onPause = [&](int pause) { show.StopRequested = pause == 3; };
    EXPECT_FALSE(show.Play(start));
    EXPECT_TRUE(show.Stopped);
    EXPECT_EQ(display.pauses, 3);
    EXPECT_EQ(display.ops.back(), "pause");
    EXPECT_EQ(display.log.size(), 3u);
    EXPECT_EQ(board.shown.size(), 4u);
}

// Without animation only the end is shown: the solved board, the summary
// and the box. Where no technique applies the run says so and ends without
// a box, its board as far as it got; a broken rule is named.
TEST(ReasoningShown, WithoutAnimationStuckAndBroken)
{
    RecordingDisplay display;
    display.animating = false;
    RecordingStepBoard board;
    ReasoningShow quiet(display, board);
    EXPECT_TRUE(quiet.Play(ReasonFrom(nullptr, MakeLayout(), ".")));
    EXPECT_EQ(display.pauses, 0);
    ASSERT_EQ(display.log.size(), 1u);
    EXPECT_TRUE(display.log[0].starts_with("Solved by reasoning, ")) << display.log[0];
    ASSERT_EQ(board.shown.size(), 1u);
    EXPECT_EQ(std::count(board.shown[0].marks.Cells.begin(), board.shown[0].marks.Cells.end(), CellMark::Star), 6);

    for (const bool stuck : {true, false}) {
        const TLayout& layout = stuck ? kStuck : kNoSolution;
        const ReasoningStart start = ReasonFrom(nullptr, layout, ".");
        RecordingDisplay shown;
        RecordingStepBoard steps;
        ReasoningShow show(shown, steps);
        EXPECT_FALSE(show.Play(start));
        EXPECT_FALSE(show.Stopped);
        ASSERT_GE(shown.log.size(), 2u);
        EXPECT_EQ(shown.log.back(), start.Run.Summary);
        EXPECT_TRUE(start.Run.Summary.starts_with("Reasoning stopped, no grade: ")) << start.Run.Summary;
        EXPECT_EQ(std::count(shown.ops.begin(), shown.ops.end(), "message We have a solution!"), 0);
        if (stuck) {
            EXPECT_EQ(start.Run.Grading.Result, ExplainResult::Stuck) << "no guesses";
            EXPECT_EQ(shown.log[shown.log.size() - 2], "No technique applies here: the reasoning is stuck.");
            EXPECT_FALSE(steps.shown.back().step);
        } else {
            EXPECT_EQ(start.Run.Grading.Result, ExplainResult::Contradiction);
            EXPECT_EQ(shown.log[shown.log.size() - 2], start.Run.Broken.Text);
            EXPECT_TRUE(steps.shown.back().step) << "the broken rule's cells stay shown";
        }
    }
}

} // namespace
