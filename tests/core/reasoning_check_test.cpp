// The check of states with a few marks more than a base, worked out from
// what the marks changed (the supposed stars and the placements are
// thousands of such states), against the same rules counted afresh on each
// state (IsBroken, and FindBrokenCount's runs of up to five lines), on boards
// whose counts the check keeps in bytes and on boards too big for that, with
// the figures' shares kept from base to base.
#include "grown_layout.h"
#include "reasoning_internal.h"
#include "shared_puzzles.h"
#include "solutions.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

struct CheckCase {
    std::string name;
    TLayout layout;
    int bases;
    int states; // a base
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

TLayout Shared(const char* name)
{
    for (const SharedPuzzle& p : SharedPuzzles())
        if (p.name == name)
            return LayoutOf(p);
    ADD_FAILURE() << "no shared puzzle " << name;
    return {};
}

// A layout cut at random that has a solution.
TLayout SolvableRandom(int side, int stars, unsigned seed)
{
    std::mt19937 random(seed);
    for (;;) {
        TLayout layout = RandomLayout(side, stars, random);
        if (CountLayoutSolutions(layout, 1) > 0)
            return layout;
    }
}

class ChangedMarks : public testing::TestWithParam<CheckCase> {};

TEST_P(ChangedMarks, BreakWhereTheStateCountedAfreshBreaks)
{
    const CheckCase& c = GetParam();
    CellMask solution;
    ASSERT_GT(CountLayoutSolutions(c.layout, 1,
                                   [&](std::span<const TPoint> stars) {
                                       for (const TPoint& star : stars)
                                           solution.Set(star.Y, star.X);
                                   }),
              0);
    Puzzle p;
    BuildPuzzle(c.layout, p);
    std::mt19937 random(7);
    RunShares shares; // kept from base to base, as along an explanation
    int broken = 0;
    int kept = 0;
    for (int b = 0; b < c.bases; ++b) {
        // A base: some of the solution's marks, none or most of them.
        const double chance = b % 4 * 0.25;
        State base;
        p.All.ForEach([&](int r, int col) {
            if (std::uniform_real_distribution<double>(0, 1)(random) < chance)
                (solution.Has(r, col) ? base.Star : base.NoStar).Set(r, col);
        });
        View v;
        v.Build(p, base);
        v.Shares = b % 2 ? &shares : nullptr;
        ASSERT_FALSE(IsBroken(v) || FindBrokenCount(v, false, nullptr));
        std::vector<std::pair<int, int>> open;
        v.Unknown.ForEach([&](int r, int col) { open.emplace_back(r, col); });
        if (open.empty())
            continue;
        BreakCheck check(v);
        for (int k = 0; k < c.states; ++k) {
            // A few cells more, each a star or not, right or wrong.
            State s = base;
            const int more = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < more; ++i) {
                const auto [r, col] = open[random() % open.size()];
                if (s.Star.Has(r, col) || s.NoStar.Has(r, col))
                    continue;
                (random() % 3 == 0 ? s.Star : s.NoStar).Set(r, col);
            }
            View w;
            w.Build(p, s);
            const bool units = IsBroken(w);
            const bool counts = FindBrokenCount(w, false, nullptr, kMaxBandLines);
            ASSERT_EQ(check.Broken(s), units || counts) << "base " << b << ", state " << k;
            ASSERT_EQ(check.Broken(s, true), units) << "base " << b << ", state " << k;
            if (!units) {
                ASSERT_EQ(check.CountsBroken(s), counts) << "base " << b << ", state " << k;
            }
            (units || counts ? broken : kept) += 1;
        }
    }
    // Both answers came up.
    EXPECT_GT(broken, 0);
    EXPECT_GT(kept, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ChangedMarks,
    testing::Values(CheckCase{"10 x 10, 2 stars", Shared("shared01"), 60, 300},
                    CheckCase{"14 x 14, 3 stars", Shared("shared13"), 40, 200},
                    CheckCase{"21 x 21, 5 stars (counts too big for bytes)", Shared("shared16"), 24, 150},
                    CheckCase{"5 x 5, 1 star", SolvableRandom(5, 1, 3), 40, 100},
                    CheckCase{"8 x 8, 1 star", SolvableRandom(8, 1, 5), 40, 100}),
    [](const testing::TestParamInfo<CheckCase>& board) { return "Board" + std::to_string(board.index); });

// The placements all placements keeps of its groups stay within their
// bound: past it the other groups' are let go (they make theirs again), and
// the group kept last, and what the scan holds of every group, stay good.
TEST(PlacementMemo, LetsTheOtherGroupsGoPastItsBound)
{
    PlacementMemo memo;
    PlacementMemo::Kept& first = memo.Of(1);
    PlacementMemo::Kept& second = memo.Of(2);
    const size_t half = PlacementMemo::kMaxKept / 2 + 1;
    State at;
    at.Star.Set(0, 0);
    PlacementMemo::Placement one{CellMask::Cell(9, 9), CellMask::Cell(8, 8), PlacementMemo::Counts::Held};
    memo.Keep(first, at, true, std::vector<PlacementMemo::Placement>(half, one), 10);
    memo.Keep(second, at, true, std::vector<PlacementMemo::Placement>(half / 2, one), 10);
    EXPECT_TRUE(first.Whole);
    ASSERT_EQ(first.Size(), half);
    // Kept as it was given: the board's rows of its cells, and what the
    // counts said.
    const PlacementMemo::Placement back = first.Get(half - 1);
    EXPECT_EQ(back.Stars, one.Stars);
    EXPECT_EQ(back.Out, one.Out);
    EXPECT_EQ(back.Said, one.Said);
    // Past the bound: the first is let go, the second kept.
    memo.Keep(second, at, true, std::vector<PlacementMemo::Placement>(half, one), 10);
    EXPECT_FALSE(first.Whole);
    EXPECT_EQ(first.Size(), 0u);
    EXPECT_TRUE(second.Whole);
    EXPECT_EQ(second.Size(), half);
    EXPECT_TRUE(second.At.Star.Has(0, 0));
    // A group kept again counts once: the same number again fits.
    memo.Keep(second, at, false, std::vector<PlacementMemo::Placement>(half, one), 10);
    EXPECT_FALSE(second.Whole);
    EXPECT_EQ(second.Size(), half);
    EXPECT_EQ(&memo.Of(1), &first);
}

} // namespace
