// The reasoning engine: every deduction it makes, on every shared puzzle and
// on thousands of layouts cut at random, agrees with every solution, found
// here by a plain search of the test's own (on the shared puzzles past
// 10 x 10, listed by the count and checked here); a layout with several solutions
// leaves it stuck, and guesses go on to one of them. Next from partial
// states of marks, the grade, and each technique met at least once.
#include "grown_layout.h"
#include "reasoning.h"
#include "shared_puzzles.h"
#include "solutions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

// A solution: one flag a cell, row by row, set for a star.
using Stars = std::vector<uint8_t>;

// Every solution of layout, up to limit: row after row, k stars apart in
// each, none touching the row above, no column or figure past k, and every
// column and figure at k at the end.
std::vector<Stars> AllSolutions(const TLayout& layout, size_t limit)
{
    const int n = layout.Side;
    const int k = layout.Stars;
    std::vector<int> figure(static_cast<size_t>(n * n));
    std::vector<int> figureLeft(static_cast<size_t>(n), 0); // cells in the rows still to come
    for (int i = 0; i < n * n; ++i) {
        figure[static_cast<size_t>(i)] = layout.Table[static_cast<size_t>(i)] - 1;
        ++figureLeft[static_cast<size_t>(figure[static_cast<size_t>(i)])];
    }
    // The rows' placements: k columns, no two side by side.
    std::vector<uint32_t> rowSets;
    for (uint32_t set = 0; set < (1u << n); ++set)
        if (std::popcount(set) == k && !(set & (set << 1)))
            rowSets.push_back(set);
    std::vector<Stars> found;
    std::vector<int> columns(static_cast<size_t>(n), 0);
    std::vector<int> figures(static_cast<size_t>(n), 0);
    std::vector<uint32_t> chosen(static_cast<size_t>(n), 0);
    auto row = [&](auto& self, int r) -> void {
        if (found.size() >= limit)
            return;
        if (r == n) {
            for (int i = 0; i < n; ++i)
                if (columns[static_cast<size_t>(i)] != k || figures[static_cast<size_t>(i)] != k)
                    return;
            Stars s(static_cast<size_t>(n * n), 0);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    s[static_cast<size_t>(y * n + x)] = (chosen[static_cast<size_t>(y)] >> x) & 1u;
            found.push_back(s);
            return;
        }
        for (int c = 0; c < n; ++c)
            figureLeft[static_cast<size_t>(figure[static_cast<size_t>(r * n + c)])]--;
        const uint32_t above = r > 0 ? chosen[static_cast<size_t>(r - 1)] : 0;
        const uint32_t near = above | (above << 1) | (above >> 1);
        for (uint32_t set : rowSets) {
            if (set & near)
                continue;
            for (uint32_t bits = set; bits; bits &= bits - 1) {
                const int c = std::countr_zero(bits);
                ++columns[static_cast<size_t>(c)];
                ++figures[static_cast<size_t>(figure[static_cast<size_t>(r * n + c)])];
            }
            // No column or figure past k, and every one can still reach k
            // with the rows to come.
            bool fits = true;
            for (int i = 0; i < n && fits; ++i)
                fits = columns[static_cast<size_t>(i)] <= k && figures[static_cast<size_t>(i)] <= k &&
                       figures[static_cast<size_t>(i)] + figureLeft[static_cast<size_t>(i)] >= k &&
                       columns[static_cast<size_t>(i)] + (n - 1 - r) >= k;
            if (fits) {
                chosen[static_cast<size_t>(r)] = set;
                self(self, r + 1);
            }
            for (uint32_t bits = set; bits; bits &= bits - 1) {
                const int c = std::countr_zero(bits);
                --columns[static_cast<size_t>(c)];
                --figures[static_cast<size_t>(figure[static_cast<size_t>(r * n + c)])];
            }
        }
        for (int c = 0; c < n; ++c)
            figureLeft[static_cast<size_t>(figure[static_cast<size_t>(r * n + c)])]++;
    };
    row(row, 0);
    return found;
}

// Whether s is a solution of layout: k stars in every row, column and
// figure, none touching another.
bool IsSolution(const TLayout& layout, const Stars& s)
{
    const int n = layout.Side;
    std::vector<int> rows(static_cast<size_t>(n), 0), columns(rows), figures(rows);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            if (!s[static_cast<size_t>(r * n + c)])
                continue;
            ++rows[static_cast<size_t>(r)];
            ++columns[static_cast<size_t>(c)];
            ++figures[static_cast<size_t>(layout.Table[static_cast<size_t>(r * n + c)] - 1)];
            for (int dr = 0; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr || dc > 0) && r + dr < n && c + dc >= 0 && c + dc < n &&
                        s[static_cast<size_t>((r + dr) * n + c + dc)])
                        return false;
        }
    for (int i = 0; i < n; ++i)
        if (rows[static_cast<size_t>(i)] != layout.Stars || columns[static_cast<size_t>(i)] != layout.Stars ||
            figures[static_cast<size_t>(i)] != layout.Stars)
            return false;
    return true;
}

// The solutions of a shared puzzle, up to limit. Up to 10 x 10 the search
// above lists them; on the bigger boards it takes a minute for some (15 x 15
// with three stars), so there the count lists them, each checked here to be
// a solution (the count itself is checked against an enumeration of its own
// in the layout tests and by the plain search in the command line's).
std::vector<Stars> SharedSolutions(const TLayout& layout, size_t limit)
{
    if (layout.Side <= 10)
        return AllSolutions(layout, limit);
    std::vector<Stars> found;
    CountLayoutSolutions(layout, static_cast<int64_t>(limit), [&](std::span<const TPoint> stars) {
        Stars s(static_cast<size_t>(layout.Side * layout.Side), 0);
        for (const TPoint& cell : stars)
            s[static_cast<size_t>(cell.Y * layout.Side + cell.X)] = 1;
        EXPECT_TRUE(IsSolution(layout, s));
        found.push_back(std::move(s));
    });
    return found;
}

// A placement of k stars in every row and column, none touching: row after
// row at random, started again where a row finds no room.
Stars RandomPlacement(int side, int stars, std::mt19937& random)
{
    for (;;) {
        Stars s(static_cast<size_t>(side * side), 0);
        std::vector<int> columns(static_cast<size_t>(side), 0);
        bool ok = true;
        for (int r = 0; r < side && ok; ++r) {
            std::vector<uint32_t> options;
            for (uint32_t set = 0; set < (1u << side); ++set) {
                if (std::popcount(set) != stars || (set & (set << 1)))
                    continue;
                bool fits = true;
                for (int c = 0; c < side && fits; ++c) {
                    if (!((set >> c) & 1u))
                        continue;
                    fits = columns[static_cast<size_t>(c)] < stars && columns[static_cast<size_t>(c)] + side - r >= stars;
                    for (int dc = -1; dc <= 1 && fits && r > 0; ++dc)
                        fits = c + dc < 0 || c + dc >= side || !s[static_cast<size_t>((r - 1) * side + c + dc)];
                }
                // The columns that still need stars can get them.
                for (int c = 0; c < side && fits; ++c)
                    fits = columns[static_cast<size_t>(c)] + static_cast<int>((set >> c) & 1u) + (side - 1 - r) >= stars;
                if (fits)
                    options.push_back(set);
            }
            if (options.empty()) {
                ok = false;
                break;
            }
            const uint32_t set = options[random() % options.size()];
            for (int c = 0; c < side; ++c)
                if ((set >> c) & 1u) {
                    s[static_cast<size_t>(r * side + c)] = 1;
                    ++columns[static_cast<size_t>(c)];
                }
        }
        if (ok)
            return s;
    }
}

// A layout grown around a random placement, k of its stars in each figure:
// it has that placement as a solution and often few others.
TLayout PlantedLayout(int side, int stars, std::mt19937& random, Stars* planted = nullptr)
{
    const Stars s = RandomPlacement(side, stars, random);
    std::vector<int> seeds;
    for (int i = 0; i < side * side; ++i)
        if (s[static_cast<size_t>(i)])
            seeds.push_back(i);
    std::shuffle(seeds.begin(), seeds.end(), random);
    if (planted)
        *planted = s;
    return Grown(side, stars, seeds, random);
}

bool IsStar(const Stars& s, int side, TPoint cell)
{
    return s[static_cast<size_t>(cell.Y * side + cell.X)] != 0;
}

// What the replays saw.
struct Tally {
    std::map<TechniqueId, int> used;
    int solved = 0;
    int stuck = 0;
    int broken = 0;
    int steps = 0;
};

// Every deduction of the explanation is well formed, concludes cells not
// known before, and agrees with every solution.
void CheckSteps(const TLayout& layout, const Explanation& e, const std::vector<Stars>& solutions, Tally& tally,
                bool texts)
{
    const int n = layout.Side;
    BoardMarks marks = BoardMarks::Empty(n);
    for (size_t i = 0; i < e.Steps.size(); ++i) {
        const Deduction& d = e.Steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + d.Text);
        ++tally.used[d.Technique];
        ++tally.steps;
        EXPECT_EQ(d.Tier, InfoOf(d.Technique).Tier);
        ASSERT_FALSE(d.Stars.empty() && d.NoStars.empty());
        if (texts) {
            EXPECT_FALSE(d.Text.empty());
        }
        for (const TPoint& cell : d.Because)
            EXPECT_TRUE(cell.X >= 0 && cell.Y >= 0 && cell.X < n && cell.Y < n);
        for (const UnitRef& u : d.Units)
            EXPECT_TRUE(u.Index >= 0 && u.Index < n);
        for (const bool star : {true, false})
            for (const TPoint& cell : star ? d.Stars : d.NoStars) {
                ASSERT_TRUE(cell.X >= 0 && cell.Y >= 0 && cell.X < n && cell.Y < n);
                ASSERT_EQ(marks.At(cell.Y, cell.X), CellMark::Unknown) << "concluded twice";
                if (d.Technique == TechniqueId::Guess)
                    continue;
                for (size_t s = 0; s < solutions.size(); ++s)
                    ASSERT_EQ(IsStar(solutions[s], n, cell), star)
                        << InfoOf(d.Technique).Name << " says " << (star ? "star" : "no star") << " at row "
                        << cell.Y << ", column " << cell.X << ", against solution " << s;
            }
        Reasoner::Apply(d, marks);
    }
    EXPECT_EQ(marks, e.Marks);
}

void Replay(const TLayout& layout, const std::vector<Stars>& solutions, Tally& tally, bool texts = true,
            uint32_t leftOut = 0)
{
    const Explanation e = Explain(layout, {false, texts, 5, leftOut});
    CheckSteps(layout, e, solutions, tally, texts);
    switch (e.Grading.Result) {
    case ExplainResult::Solved:
        ++tally.solved;
        ASSERT_EQ(solutions.size(), 1u);
        for (int i = 0; i < layout.Side * layout.Side; ++i)
            EXPECT_EQ(e.Marks.Cells[static_cast<size_t>(i)] == CellMark::Star, solutions[0][static_cast<size_t>(i)] != 0);
        break;
    case ExplainResult::Stuck:
        ++tally.stuck;
        EXPECT_GT(std::count(e.Marks.Cells.begin(), e.Marks.Cells.end(), CellMark::Unknown), 0);
        break;
    case ExplainResult::Contradiction:
        ++tally.broken;
        EXPECT_TRUE(solutions.empty());
        EXPECT_FALSE(e.Broken.Text.empty() && texts);
        break;
    case ExplainResult::SolvedByGuessing:
        ADD_FAILURE() << "a guess without being asked";
    }
    EXPECT_EQ(e.Grading.Steps, static_cast<int>(e.Steps.size()));
}

std::vector<std::pair<std::string, TLayout>> SharedLayouts()
{
    std::vector<std::pair<std::string, TLayout>> layouts{{"built-in", MakeLayout()}};
    for (const SharedPuzzle& p : SharedPuzzles())
        layouts.emplace_back(p.name, LayoutOf(p));
    return layouts;
}

} // namespace

// Every shared puzzle, and the built-in one, solved without a guess, each
// step agreeing with its one solution.
TEST(Reasoning, SolvesEverySharedPuzzleSoundly)
{
    Tally tally;
    const auto layouts = SharedLayouts();
    ASSERT_GE(layouts.size(), 11u);
    for (const auto& [name, layout] : layouts) {
        SCOPED_TRACE(name);
        const std::vector<Stars> solutions = SharedSolutions(layout, 2);
        ASSERT_EQ(solutions.size(), 1u);
        Replay(layout, solutions, tally);
        const Grade grade = GradeLayout(layout);
        EXPECT_EQ(grade.Result, ExplainResult::Solved) << GradeText(grade);
    }
    EXPECT_EQ(tally.solved, static_cast<int>(layouts.size()));
}

// Layouts cut at random, and grown around a random placement, of small sizes
// with one and two stars: every deduction agrees with every solution.
TEST(Reasoning, AgreesWithEverySolutionOfRandomLayouts)
{
    struct Size {
        int side;
        int stars;
        int layouts;
    };
    std::mt19937 random(27);
    Tally tally;
    int several = 0;
    for (const Size& size : {Size{4, 1, 300}, Size{5, 1, 600}, Size{6, 1, 800}, Size{7, 1, 600}, Size{8, 1, 300},
                             Size{8, 2, 300}, Size{9, 2, 200}}) {
        for (int i = 0; i < size.layouts; ++i) {
            const TLayout layout = i % 2 ? RandomLayout(size.side, size.stars, random)
                                         : PlantedLayout(size.side, size.stars, random);
            SCOPED_TRACE(std::to_string(size.side) + " x " + std::to_string(size.side) + ", " +
                         std::to_string(size.stars) + " star(s), layout " + std::to_string(i));
            const std::vector<Stars> solutions = AllSolutions(layout, 1000);
            if (solutions.size() >= 1000)
                continue; // too open to be worth listing every solution
            several += solutions.size() > 1;
            Replay(layout, solutions, tally, i % 3 == 0);
            if (HasFatalFailure())
                return;
        }
    }
    // The layouts are worth it: many solved, many stuck on several solutions,
    // some without a solution.
    EXPECT_GT(tally.solved, 400);
    EXPECT_GT(several, 300);
    EXPECT_GT(tally.broken, 50);
}

// A technique that the easier ones leave little to, on its own with those of
// tier 1: it is met many times, and agrees with every solution each time.
class EachTechnique : public testing::TestWithParam<TechniqueId> {};

// A technique's name, for the tests' listing.
void PrintTo(TechniqueId id, std::ostream* os)
{
    *os << InfoOf(id).Name;
}

TEST_P(EachTechnique, AloneAgreesWithEverySolution)
{
    const TechniqueId alone = GetParam();
    uint32_t leftOut = 0;
    for (const TechniqueInfo& t : Techniques())
        if (t.Tier >= 2 && t.Id != alone)
            leftOut |= TechniqueBit(t.Id);
    std::mt19937 random(2700 + static_cast<unsigned>(alone));
    Tally tally;
    struct Size {
        int side;
        int stars;
        int layouts;
    };
    for (const Size& size : {Size{5, 1, 100}, Size{6, 1, 100}, Size{7, 1, 80}, Size{8, 2, 60}, Size{9, 2, 30}}) {
        for (int i = 0; i < size.layouts; ++i) {
            const TLayout layout = PlantedLayout(size.side, size.stars, random);
            SCOPED_TRACE(std::to_string(size.side) + " x " + std::to_string(size.side) + ", layout " +
                         std::to_string(i));
            const std::vector<Stars> solutions = AllSolutions(layout, 1000);
            if (solutions.size() >= 1000)
                continue;
            Replay(layout, solutions, tally, i % 4 == 0, leftOut);
            if (HasFatalFailure())
                return;
        }
    }
    // The shared puzzles up to 10 x 10: on the big boards one technique alone
    // leaves the replay guessing for minutes, and the whole engine's tests
    // cover them.
    for (const auto& [name, layout] : SharedLayouts()) {
        if (layout.Side > 10)
            continue;
        SCOPED_TRACE(name);
        Replay(layout, AllSolutions(layout, 2), tally, true, leftOut);
    }
    EXPECT_GE(tally.used[alone], 5) << InfoOf(alone).Name;
}

std::string TechniqueName(const testing::TestParamInfo<TechniqueId>& info)
{
    switch (info.param) {
    case TechniqueId::FigureInOneLine: return "FigureInOneLine";
    case TechniqueId::LineInOneFigure: return "LineInOneFigure";
    case TechniqueId::CommonNeighbours: return "CommonNeighbours";
    case TechniqueId::SeparateParts: return "SeparateParts";
    case TechniqueId::PressuredExclusion: return "PressuredExclusion";
    case TechniqueId::PartOfAUnit: return "PartOfAUnit";
    case TechniqueId::Tiling: return "Tiling";
    case TechniqueId::BandCount: return "BandCount";
    case TechniqueId::OneStepContradiction: return "OneStepContradiction";
    case TechniqueId::Undercounting: return "Undercounting";
    case TechniqueId::Overcounting: return "Overcounting";
    case TechniqueId::Squeeze: return "Squeeze";
    case TechniqueId::AllPlacements: return "AllPlacements";
    default: return "Other";
    }
}

INSTANTIATE_TEST_SUITE_P(Tiers2To5, EachTechnique,
                         testing::Values(TechniqueId::FigureInOneLine, TechniqueId::LineInOneFigure,
                                         TechniqueId::CommonNeighbours, TechniqueId::SeparateParts,
                                         TechniqueId::PressuredExclusion, TechniqueId::PartOfAUnit,
                                         TechniqueId::Tiling, TechniqueId::BandCount,
                                         TechniqueId::OneStepContradiction, TechniqueId::Undercounting,
                                         TechniqueId::Overcounting, TechniqueId::Squeeze,
                                         TechniqueId::AllPlacements),
                         TechniqueName);

namespace {

// Marks from a solution: the cells each kept with the given chance.
BoardMarks SomeOf(const Stars& solution, int side, double chance, std::mt19937& random)
{
    BoardMarks marks = BoardMarks::Empty(side);
    std::bernoulli_distribution keep(chance);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            if (keep(random))
                marks.Set(r, c, solution[static_cast<size_t>(r * side + c)] ? CellMark::Star : CellMark::NoStar);
    return marks;
}

} // namespace

// The next deduction from marks a player could have put, right ones taken
// at random: each agrees with the solution, and the steps end solved.
TEST(Reasoning, NextFromPartialMarksAgreesWithTheSolution)
{
    std::mt19937 random(28);
    for (const auto& [name, layout] : SharedLayouts()) {
        SCOPED_TRACE(name);
        const Stars solution = SharedSolutions(layout, 2).at(0);
        const Reasoner reasoner(layout);
        for (const double chance : {0.1, 0.3, 0.6}) {
            BoardMarks marks = SomeOf(solution, layout.Side, chance, random);
            for (int steps = 0;; ++steps) {
                ASSERT_LT(steps, layout.Side * layout.Side);
                Deduction d;
                const ReasonStatus status = reasoner.Next(marks, d, {5, steps % 5 == 0});
                if (status != ReasonStatus::Deduced) {
                    EXPECT_EQ(status, ReasonStatus::Solved) << chance;
                    break;
                }
                for (const bool star : {true, false})
                    for (const TPoint& cell : star ? d.Stars : d.NoStars) {
                        ASSERT_EQ(marks.At(cell.Y, cell.X), CellMark::Unknown);
                        ASSERT_EQ(IsStar(solution, layout.Side, cell), star) << InfoOf(d.Technique).Name << ": " << d.Text;
                    }
                Reasoner::Apply(d, marks);
            }
        }
    }
}

struct BrokenCase {
    const char* name;
    std::vector<std::pair<TPoint, CellMark>> marks;
    std::string text;
    std::vector<UnitRef> units;
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrokenMarks : public testing::TestWithParam<BrokenCase> {};

// Marks that break a rule, on the built-in board: Next says which.
TEST_P(BrokenMarks, AreAContradictionNamed)
{
    const Reasoner reasoner(MakeLayout());
    BoardMarks marks = BoardMarks::Empty(6);
    for (const auto& [cell, mark] : GetParam().marks)
        marks.Set(cell.Y, cell.X, mark);
    Deduction d;
    ASSERT_EQ(reasoner.Next(marks, d), ReasonStatus::Contradiction);
    EXPECT_EQ(d.Technique, TechniqueId::Contradiction);
    EXPECT_EQ(d.Text, GetParam().text);
    EXPECT_EQ(d.Units, GetParam().units);
    EXPECT_TRUE(d.Stars.empty() && d.NoStars.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMarks,
    testing::Values(
        BrokenCase{"TouchingStars", {{{2, 1}, CellMark::Star}, {{1, 0}, CellMark::Star}},
                   "The stars at row 0, column 1 and row 1, column 2 touch.", {}},
        BrokenCase{"TwoInARow", {{{0, 0}, CellMark::Star}, {{2, 0}, CellMark::Star}}, "Row 0 has 2 stars, more than 1.",
                   {{UnitKind::Row, 0}}},
        // Figure 5: row 4, column 3 and row 5, columns 2 and 3.
        BrokenCase{"FigureWithoutACell",
                   {{{3, 4}, CellMark::NoStar}, {{2, 5}, CellMark::NoStar}, {{3, 5}, CellMark::NoStar}},
                   "Figure 5 has no cell left for the star it needs.", {{UnitKind::Figure, 5}}}),
    [](const testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

// Stuck early on purpose (tier 1 only), the guesses go on to the one
// solution: each is named, its cell right, and the grade says so.
TEST(Reasoning, GuessesGoOnPastAStuckPoint)
{
    for (const auto& [name, layout] : SharedLayouts()) {
        // On the big boards a guess on tier 1 alone runs past the steps it
        // is given and is given up, as it is meant to be.
        if (layout.Side > 10)
            continue;
        SCOPED_TRACE(name);
        const Stars solution = AllSolutions(layout, 2).at(0);
        const Explanation stuck = Explain(layout, {false, true, 1, 0});
        EXPECT_EQ(stuck.Grading.Result, ExplainResult::Stuck);
        EXPECT_EQ(GradeText(stuck.Grading).rfind("no grade: stuck after ", 0), 0u) << GradeText(stuck.Grading);
        const Explanation e = Explain(layout, {true, true, 1, 0});
        ASSERT_EQ(e.Grading.Result, ExplainResult::SolvedByGuessing);
        EXPECT_EQ(e.Grading.Tier, 6);
        int guesses = 0;
        for (const Deduction& d : e.Steps) {
            if (d.Technique != TechniqueId::Guess)
                continue;
            ++guesses;
            EXPECT_EQ(d.Tier, 6);
            ASSERT_EQ(d.Stars.size() + d.NoStars.size(), 1u);
            const bool star = !d.Stars.empty();
            EXPECT_EQ(IsStar(solution, layout.Side, star ? d.Stars[0] : d.NoStars[0]), star) << d.Text;
            EXPECT_EQ(d.Text.rfind("No technique applies: guess a star at row ", 0), 0u) << d.Text;
        }
        EXPECT_EQ(guesses, e.Grading.Guesses);
        EXPECT_GT(guesses, 0);
        for (int i = 0; i < layout.Side * layout.Side; ++i)
            EXPECT_EQ(e.Marks.Cells[static_cast<size_t>(i)] == CellMark::Star, solution[static_cast<size_t>(i)] != 0);
        EXPECT_EQ(GradeText(e.Grading).rfind("grade 6 (", 0), 0u) << GradeText(e.Grading);
    }
}

// The grade's words for each end.
TEST(Reasoning, GradeText)
{
    struct Case {
        Grade grade;
        const char* text;
    };
    for (const Case& c : {
             Case{{ExplainResult::Solved, 3, TechniqueId::Tiling, 38, 0}, "grade 3 (a 2 × 2 tiling), 38 steps"},
             Case{{ExplainResult::Solved, 1, TechniqueId::LastCells, 1, 0}, "grade 1 (last cells), 1 step"},
             Case{{ExplainResult::SolvedByGuessing, 6, TechniqueId::Guess, 40, 1}, "grade 6 (a guess), 40 steps"},
             Case{{ExplainResult::SolvedByGuessing, 6, TechniqueId::Guess, 40, 3}, "grade 6 (3 guesses), 40 steps"},
             Case{{ExplainResult::Stuck, 2, TechniqueId::PressuredExclusion, 12, 0},
                  "no grade: stuck after 12 steps, tier 2 reached"},
             Case{{ExplainResult::Stuck, 0, TechniqueId::Neighbours, 0, 0}, "no grade: stuck after 0 steps"},
             Case{{ExplainResult::Contradiction, 1, TechniqueId::LastCells, 4, 0},
                  "no grade: no solution, a broken rule after 4 steps"},
         })
        EXPECT_EQ(GradeText(c.grade), c.text);
}

namespace {

// A placement of one star in every row and column of a big board, none
// touching: a random permutation, rows whose stars touch started again.
Stars OneStarPlacement(int side, std::mt19937& random)
{
    std::vector<int> column(static_cast<size_t>(side));
    for (;;) {
        std::vector<int> left(static_cast<size_t>(side));
        for (int i = 0; i < side; ++i)
            left[static_cast<size_t>(i)] = i;
        bool ok = true;
        for (int r = 0; r < side && ok; ++r) {
            std::vector<int> fits;
            for (int c : left)
                if (r == 0 || std::abs(c - column[static_cast<size_t>(r - 1)]) > 1)
                    fits.push_back(c);
            if (fits.empty()) {
                ok = false;
                break;
            }
            const int c = fits[random() % fits.size()];
            column[static_cast<size_t>(r)] = c;
            left.erase(std::find(left.begin(), left.end(), c));
        }
        if (!ok)
            continue;
        Stars s(static_cast<size_t>(side * side), 0);
        for (int r = 0; r < side; ++r)
            s[static_cast<size_t>(r * side + column[static_cast<size_t>(r)])] = 1;
        return s;
    }
}

} // namespace

// Boards past today's reader, up to 25 x 25: grown around a placement, their
// deductions agree with it (it is one of their solutions); on the smaller
// ones guesses go on to a solution.
TEST(Reasoning, BigBoardsAgreeWithTheirPlacement)
{
    std::mt19937 random(25);
    for (const int side : {11, 14, 18, 25}) {
        for (int i = 0; i < (side < 15 ? 2 : 1); ++i) {
            SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side) + ", layout " + std::to_string(i));
            const Stars planted = OneStarPlacement(side, random);
            std::vector<int> seeds;
            for (int c = 0; c < side * side; ++c)
                if (planted[static_cast<size_t>(c)])
                    seeds.push_back(c);
            std::shuffle(seeds.begin(), seeds.end(), random);
            const TLayout layout = Grown(side, 1, seeds, random);
            Tally tally;
            const Explanation e = Explain(layout, {false, i == 0, 5, 0});
            CheckSteps(layout, e, {planted}, tally, i == 0);
            EXPECT_NE(e.Grading.Result, ExplainResult::Contradiction);
            if (side > 14)
                continue;
            // Guesses go on to a solution, the planted one or another.
            const Explanation guessed = Explain(layout, {true, false, 5, 0});
            ASSERT_TRUE(guessed.Grading.Result == ExplainResult::Solved ||
                        guessed.Grading.Result == ExplainResult::SolvedByGuessing);
            std::vector<int> rows(static_cast<size_t>(side)), columns(rows), figures(rows);
            for (int r = 0; r < side; ++r)
                for (int c = 0; c < side; ++c) {
                    if (guessed.Marks.At(r, c) != CellMark::Star)
                        continue;
                    ++rows[static_cast<size_t>(r)];
                    ++columns[static_cast<size_t>(c)];
                    ++figures[static_cast<size_t>(layout.Table[static_cast<size_t>(r * side + c)] - 1)];
                    for (int dr = -1; dr <= 1; ++dr)
                        for (int dc = -1; dc <= 1; ++dc)
                            if ((dr || dc) && r + dr >= 0 && c + dc >= 0 && r + dr < side && c + dc < side) {
                                EXPECT_NE(guessed.Marks.At(r + dr, c + dc), CellMark::Star);
                            }
                }
            for (int k = 0; k < side; ++k)
                EXPECT_TRUE(rows[static_cast<size_t>(k)] == 1 && columns[static_cast<size_t>(k)] == 1 &&
                            figures[static_cast<size_t>(k)] == 1);
            const Explanation& solvedOne = guessed;
            EXPECT_EQ(std::count(solvedOne.Marks.Cells.begin(), solvedOne.Marks.Cells.end(), CellMark::Star), side);
        }
    }
}
