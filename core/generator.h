// New puzzles on demand: a layout of a given side and number of stars with
// exactly one solution, which reasoning solves without a guess at the grade
// asked for. The same request and seed make the same puzzle everywhere: the
// random numbers are the generator's own, drawn with integer arithmetic only.
#pragma once

#include "board.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// xoshiro256** seeded through splitmix64: the same numbers from the same
// seed on every machine and standard library.
class PuzzleRandom {
public:
    explicit PuzzleRandom(uint64_t seed);
    uint64_t Next();
    // Uniform in 0 to n - 1, n > 0, by rejection: no modulo bias.
    uint32_t Below(uint32_t n);
    // Fisher-Yates with Below.
    template <class T>
    void Shuffle(std::vector<T>& items)
    {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[Below(static_cast<uint32_t>(i))]);
    }

private:
    uint64_t s_[4];
};

// A seed no earlier call gave, from the system's entropy and the clock.
uint64_t FreshSeed();

// The grades are the reasoning's tiers, 1 to 5.
inline constexpr int32_t kMinGrade = 1;
inline constexpr int32_t kMaxGrade = 5;

struct PuzzleRequest {
    int32_t Side = 10;
    int32_t Stars = 2;
    // 1 to 5; 0 takes any grade reasoning reaches without a guess.
    int32_t Grade = 0;
    uint64_t Seed = 0;
};

// The bound on the work, in units that do not depend on the machine's speed.
struct PuzzleLimits {
    // Layouts started from a fresh solution.
    int32_t Candidates = 60;
    // Cell moves made on one candidate towards one solution, and in all
    // (towards the grade too), before it is given up; boards above 10 x 10
    // have twice as many in all.
    int32_t MovesToOneSolution = 40;
    int32_t MovesPerCandidate = 100;
    // Reasoning runs spent on one candidate's grade (twice as many
    // above 10 x 10), and the reasoning work of the whole request, where a
    // run with tier 3 or higher counts as 4, its cost beside one of tiers 1
    // and 2.
    int32_t ReasoningsPerCandidate = 400;
    int64_t Reasonings = 24'000;
    // Asked between candidates and moves; false ends the work (cancelled).
    std::function<bool(int32_t candidates)> KeepGoing;
};

struct GeneratedPuzzle {
    bool Made = false;
    TLayout Layout;
    int32_t Grade = 0;
    // Why nothing was made.
    std::string Reason;
    bool Cancelled = false;
    // The work done: candidates started (the one that made it included),
    // those that reached one solution by counting, cell moves made, counts
    // of solutions, the reasoning work (as PuzzleLimits counts it) and the
    // reasoning runs.
    int32_t Candidates = 0;
    int32_t Unique = 0;
    int64_t Moves = 0;
    int64_t Counts = 0;
    int64_t Reasonings = 0;
    int64_t Runs = 0;
};

// The grades a puzzle of the size can have. With more than one star no
// deduction of tier 1 applies to the empty board (it needs a row, column or
// figure with no more cells than stars, and a figure's cells touch), so
// those start at grade 2. The highest were measured: one-star puzzles up to
// 10 x 10 never needed tier 4 (4 x 4 ones never tier 3) in thousands made,
// while puzzles with more stars reach grade 5; larger one-star boards are
// left to the bound on the work.
int32_t LowestGrade(int32_t stars);
int32_t HighestGrade(int32_t side, int32_t stars);

// Why a request cannot be met before any work is done: a size the program
// does not take (the layout reader's rule, SizeRefusal), a grade outside 1
// to 5 or one the size does not reach. Empty when it can be tried.
std::string PuzzleRefusal(int64_t side, int64_t stars, int64_t grade);

// Makes the puzzle asked for. Not made, with the reason, when the request
// is refused, cancelled or the limits are reached first.
//
// A candidate starts from a random solution (stars stars in every row and
// column, none touching), a figure grown around each set of stars stars,
// regions grown around each star and joined in sets (with one star, grown
// in an order of the stars that tier 1 follows to the end, but for a few
// cells). Cells then move from figure to figure (never a star of that
// solution, and every figure kept in one piece): up to 10 x 10, and on
// one-star boards of every side, first until the counter finds no other
// solution, each move breaking some of the others; then towards the grade,
// weighed by how many cells reasoning up to that tier knows and, once it
// knows them all, whether a step needed that tier (a move that gives a
// board of one solution another is turned away by the counter, stopped at
// the second, before any reasoning). A candidate that runs
// out of moves is dropped for the next. The counter has the last word on
// the one solution.
GeneratedPuzzle GeneratePuzzle(const PuzzleRequest& request, const PuzzleLimits& limits = {});
