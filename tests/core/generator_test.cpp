// The puzzle generator: puzzles of every kind asked for have one solution
// (the counter's word), are solved by reasoning without a guess at the
// grade asked for, cut the board into figures of one piece each, and come
// out the same again from the same seed; the random numbers are those of
// the published xoshiro256** and splitmix64 on every machine; requests it
// cannot meet end with their reason.
#include "generator.h"
#include "layout.h"
#include "reasoning.h"
#include "solutions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(PuzzleRandom, GivesThePublishedSequence)
{
    // xoshiro256** seeded through splitmix64, worked out apart from this code.
    PuzzleRandom zero(0);
    EXPECT_EQ(zero.Next(), 0x99ec5f36cb75f2b4ULL);
    EXPECT_EQ(zero.Next(), 0xbf6e1f784956452aULL);
    EXPECT_EQ(zero.Next(), 0x1a5f849d4933e6e0ULL);
    PuzzleRandom other(12345);
    EXPECT_EQ(other.Next(), 0xbe6a36374160d49bULL);
    EXPECT_EQ(other.Next(), 0x214aaa0637a688c6ULL);
}

TEST(PuzzleRandom, DrawsAndShufflesWithIntegersAlone)
{
    PuzzleRandom below(0);
    EXPECT_EQ(below.Below(1000), 420u);
    EXPECT_EQ(below.Below(1000), 82u);
    EXPECT_EQ(below.Below(3), 1u);
    PuzzleRandom shuffle(0);
    std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7};
    shuffle.Shuffle(items);
    EXPECT_EQ(items, (std::vector<int>{3, 0, 6, 1, 2, 7, 5, 4}));
}

TEST(PuzzleRandom, FreshSeedsDiffer)
{
    std::set<uint64_t> seeds;
    for (int i = 0; i < 100; ++i)
        seeds.insert(FreshSeed());
    EXPECT_EQ(seeds.size(), 100u);
}

struct Request {
    int32_t side;
    int32_t stars;
    int32_t grade;
    uint64_t seed;
};

void PrintTo(const Request& r, std::ostream* out)
{
    *out << r.side << "x" << r.side << "_" << r.stars << "star_grade" << r.grade << "_seed" << r.seed;
}

class Generated : public testing::TestWithParam<Request> {};

TEST_P(Generated, HasOneSolutionReachedByReasoningAtTheGradeAsked)
{
    const Request r = GetParam();
    const GeneratedPuzzle puzzle = GeneratePuzzle({r.side, r.stars, r.grade, r.seed});
    ASSERT_TRUE(puzzle.Made) << puzzle.Reason;
    const TLayout& layout = puzzle.Layout;
    EXPECT_EQ(layout.Side, r.side);
    EXPECT_EQ(layout.Stars, r.stars);
    EXPECT_GE(puzzle.Candidates, 1);

    EXPECT_EQ(CountLayoutSolutions(layout), 1);

    ExplainOptions noGuess;
    noGuess.Texts = false;
    const Grade grade = GradeLayout(layout, noGuess);
    EXPECT_EQ(grade.Result, ExplainResult::Solved);
    EXPECT_EQ(grade.Guesses, 0);
    EXPECT_EQ(grade.Tier, puzzle.Grade);
    if (r.grade != 0) {
        EXPECT_EQ(grade.Tier, r.grade);
    }
    // Why grade 1 is refused with more stars: tier 1 alone has nothing to
    // start from on the empty board.
    if (r.stars > 1) {
        Deduction first;
        ReasonOptions tier1;
        tier1.MaxTier = 1;
        tier1.Texts = false;
        EXPECT_EQ(Reasoner(layout).Next(BoardMarks::Empty(layout.Side), first, tier1), ReasonStatus::Stuck);
    }

    // The layout reader takes only side figures, each of one piece; its
    // table reads back the same.
    TLayout read;
    std::string reason;
    std::string table = std::to_string(layout.Stars) + " stars\n";
    for (int32_t i = 0; i < layout.Side * layout.Side; ++i)
        table += std::to_string(layout.Table[static_cast<size_t>(i)]) + ((i + 1) % layout.Side ? " " : "\n");
    ASSERT_TRUE(ReadLayout(table, read, reason)) << reason;
    EXPECT_EQ(read, layout);

    const GeneratedPuzzle again = GeneratePuzzle({r.side, r.stars, r.grade, r.seed});
    EXPECT_EQ(again.Layout, layout);
    EXPECT_EQ(again.Candidates, puzzle.Candidates);
}

// Every size the reader takes up to 10 x 10, both star counts, every grade
// each reaches, and boards above 10 x 10.
INSTANTIATE_TEST_SUITE_P(Puzzles, Generated,
                         testing::Values(Request{4, 1, 1, 1}, Request{4, 1, 2, 2}, Request{5, 1, 3, 3},
                                         Request{6, 1, 1, 4}, Request{6, 1, 2, 5}, Request{7, 1, 3, 6},
                                         Request{8, 1, 0, 7}, Request{9, 1, 2, 8}, Request{10, 1, 1, 9},
                                         Request{10, 1, 3, 10}, Request{8, 2, 2, 11}, Request{8, 2, 5, 12},
                                         Request{9, 2, 3, 13}, Request{10, 2, 2, 14}, Request{10, 2, 3, 15},
                                         Request{10, 2, 4, 3}, Request{10, 2, 5, 17}, Request{10, 2, 0, 18},
                                         Request{12, 2, 2, 1}, Request{12, 3, 2, 20}, Request{14, 3, 2, 2},
                                         Request{16, 1, 3, 21}, Request{25, 1, 2, 1}, Request{25, 1, 3, 22}),
                         [](const testing::TestParamInfo<Request>& param) {
                             const Request& r = param.param;
                             return std::to_string(r.side) + "x" + std::to_string(r.side) + "_" +
                                    std::to_string(r.stars) + "star_grade" + std::to_string(r.grade) + "_seed" +
                                    std::to_string(r.seed);
                         });

TEST(Generator, SeedsMakeDifferentPuzzles)
{
    std::set<std::vector<int32_t>> tables;
    for (uint64_t seed = 0; seed < 8; ++seed) {
        const GeneratedPuzzle puzzle = GeneratePuzzle({10, 2, 3, seed});
        ASSERT_TRUE(puzzle.Made) << puzzle.Reason;
        tables.insert(puzzle.Layout.Table);
    }
    EXPECT_EQ(tables.size(), 8u);
}

struct Refused {
    int64_t side;
    int64_t stars;
    int64_t grade;
    const char* reason;
};

void PrintTo(const Refused& r, std::ostream* out)
{
    *out << r.side << "x" << r.side << "_" << r.stars << "star_grade" << r.grade;
}

class Refusal : public testing::TestWithParam<Refused> {};

TEST_P(Refusal, EndsAtOnceWithItsReason)
{
    const Refused r = GetParam();
    EXPECT_EQ(PuzzleRefusal(r.side, r.stars, r.grade), r.reason);
    if (r.side > 0 && r.side <= 25 && r.stars > 0 && r.stars <= 25 && r.grade >= 0 && r.grade <= 100) {
        const GeneratedPuzzle puzzle = GeneratePuzzle({static_cast<int32_t>(r.side), static_cast<int32_t>(r.stars),
                                                       static_cast<int32_t>(r.grade), 1});
        EXPECT_FALSE(puzzle.Made);
        EXPECT_EQ(puzzle.Reason, r.reason);
        EXPECT_EQ(puzzle.Candidates, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Refusal,
    testing::Values(
        Refused{3, 1, 0, "this puzzle is 3 × 3: Parcelot solves boards from 4 × 4 to 25 × 25"},
        Refused{26, 1, 2, "this puzzle is 26 × 26: Parcelot solves boards from 4 × 4 to 25 × 25"},
        Refused{4'000'000'000LL, 1, 2,
                "this puzzle is 4000000000 × 4000000000: Parcelot solves boards from 4 × 4 to 25 × 25"},
        Refused{7, 2, 0, "a 7 × 7 board cannot hold 2 stars in every row and column without touching"},
        Refused{10, 0, 2, "the puzzle asks for 0 stars in every row, column and figure: at least 1 is needed"},
        Refused{10, 2, 6, "there is no grade 6: grades run from 1 to 5"},
        Refused{10, 2, -1, "there is no grade -1: grades run from 1 to 5"},
        Refused{10, 2, 1,
                "grade 1 is for puzzles with 1 star: with 2 stars, tier 1 finds nothing to start from on the "
                "empty board"},
        Refused{14, 3, 1,
                "grade 1 is for puzzles with 1 star: with 3 stars, tier 1 finds nothing to start from on the "
                "empty board"},
        Refused{4, 1, 3, "a 4 × 4 puzzle with 1 star reaches grade 2 at most"},
        Refused{10, 1, 4, "a 10 × 10 puzzle with 1 star reaches grade 3 at most"}));

TEST(Generator, EndsWhenTheWorkRunsOut)
{
    PuzzleLimits none;
    none.Candidates = 0;
    const GeneratedPuzzle nothing = GeneratePuzzle({10, 2, 3, 1}, none);
    EXPECT_FALSE(nothing.Made);
    EXPECT_EQ(nothing.Reason, "no puzzle found in 0 candidates");

    // One move a candidate leaves none of them a puzzle of grade 5.
    PuzzleLimits few;
    few.Candidates = 3;
    few.MovesPerCandidate = 1;
    few.MovesToOneSolution = 1;
    const GeneratedPuzzle short_ = GeneratePuzzle({10, 2, 5, 1}, few);
    EXPECT_FALSE(short_.Made);
    EXPECT_EQ(short_.Reason, "no puzzle found in 3 candidates");
    EXPECT_EQ(short_.Candidates, 3);
}

TEST(Generator, StopsWhenCancelled)
{
    PuzzleLimits limits;
    int asked = 0;
    limits.KeepGoing = [&](int32_t) { return ++asked < 5; };
    const GeneratedPuzzle puzzle = GeneratePuzzle({10, 2, 4, 1}, limits);
    EXPECT_FALSE(puzzle.Made);
    EXPECT_TRUE(puzzle.Cancelled);
    EXPECT_EQ(puzzle.Reason, "cancelled");
    EXPECT_EQ(asked, 5);
}

// As the window asks it: the work on a thread of its own, a stop asked from
// another while it goes on. It ends, cancelled, at the next step.
TEST(Generator, StopsWhenCancelledFromAnotherThread)
{
    std::atomic<bool> stop{false};
    std::atomic<int> asked{0};
    PuzzleLimits limits;
    limits.KeepGoing = [&](int32_t) {
        ++asked;
        return !stop.load();
    };
    GeneratedPuzzle puzzle;
    // A request that takes minutes to reach its bound.
    std::thread worker([&] { puzzle = GeneratePuzzle({20, 5, 4, 1}, limits); });
    while (asked.load() < 20)
        std::this_thread::yield();
    stop = true;
    worker.join();
    EXPECT_FALSE(puzzle.Made);
    EXPECT_TRUE(puzzle.Cancelled);
    EXPECT_EQ(puzzle.Reason, "cancelled");
}

} // namespace
