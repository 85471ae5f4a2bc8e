#include "generator.h"

#include "layout.h"
#include "reasoning.h"
#include "solutions.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <random>
#include <span>
#include <utility>

PuzzleRandom::PuzzleRandom(uint64_t seed)
{
    // splitmix64 spreads any seed, 0 included, over the four words.
    for (uint64_t& word : s_) {
        seed += 0x9e3779b97f4a7c15ULL;
        uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        word = z ^ (z >> 31);
    }
}

uint64_t PuzzleRandom::Next()
{
    const auto rotl = [](uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

uint32_t PuzzleRandom::Below(uint32_t n)
{
    // Values at or above the largest multiple of n that fits are drawn again.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    uint64_t x = Next();
    while (x >= limit)
        x = Next();
    return static_cast<uint32_t>(x % n);
}

uint64_t FreshSeed()
{
    std::random_device device;
    const uint64_t entropy = (static_cast<uint64_t>(device()) << 32) ^ device();
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    static std::atomic<uint64_t> calls{0};
    PuzzleRandom mix(entropy ^ (now * 0x9e3779b97f4a7c15ULL) ^ ++calls);
    return mix.Next();
}

namespace {

std::string Num(int64_t n)
{
    return std::to_string(n);
}

std::string Stars(int64_t n)
{
    return Num(n) + (n == 1 ? " star" : " stars");
}

// The largest side where counting leads a candidate to one solution.
constexpr int32_t kCountedSide = 10;

// Cells are numbered row by row: cell = row * side + column.
struct Board {
    int32_t side = 0;
    int32_t stars = 0;
    // Each cell's figure, 0 to side - 1.
    std::vector<int32_t> figure;
    // The solution the layout is built around.
    std::vector<bool> star;

    int32_t Cells() const { return side * side; }
};

TLayout AsLayout(const Board& board)
{
    TLayout layout;
    layout.Side = board.side;
    layout.Stars = board.stars;
    layout.Table.resize(board.figure.size());
    for (size_t i = 0; i < board.figure.size(); ++i)
        layout.Table[i] = board.figure[i] + 1;
    return layout;
}

// The cells beside cell (sharing a side), into out; returns how many.
int SideNeighbours(int32_t side, int32_t cell, int32_t out[4])
{
    const int32_t r = cell / side;
    const int32_t c = cell % side;
    int n = 0;
    if (r > 0)
        out[n++] = cell - side;
    if (c > 0)
        out[n++] = cell - 1;
    if (c + 1 < side)
        out[n++] = cell + 1;
    if (r + 1 < side)
        out[n++] = cell + side;
    return n;
}

// The ways a row of side cells holds stars stars, no two side by side, as
// the bits of a word (bit c for column c), from the lowest column up.
void RowPatterns(int32_t side, int32_t stars, int32_t from, uint32_t bits, std::vector<uint32_t>& out)
{
    if (stars == 0) {
        out.push_back(bits);
        return;
    }
    for (int32_t c = from; c + 2 * (stars - 1) < side; ++c)
        RowPatterns(side, stars - 1, c + 2, bits | (uint32_t{1} << c), out);
}

// A placement of stars stars in every row and column, no two touching, by
// a search row after row that takes each row's patterns in a random order.
// False when its work runs out.
bool RandomSolution(int32_t side, int32_t stars, PuzzleRandom& random, std::vector<bool>& star)
{
    std::vector<uint32_t> patterns;
    RowPatterns(side, stars, 0, 0, patterns);
    std::vector<uint32_t> rows(static_cast<size_t>(side), 0);
    std::vector<int32_t> inColumn(static_cast<size_t>(side), 0);
    std::vector<std::vector<uint32_t>> order(static_cast<size_t>(side));
    std::vector<size_t> next(static_cast<size_t>(side), 0);
    constexpr int64_t kWork = 1'000'000;
    int64_t work = 0;
    int32_t r = 0;
    order[0] = patterns;
    random.Shuffle(order[0]);
    while (r >= 0 && r < side && work < kWork) {
        const auto ru = static_cast<size_t>(r);
        const uint32_t above = r > 0 ? rows[ru - 1] : 0;
        const uint32_t blocked = above | (above << 1) | (above >> 1);
        bool placed = false;
        while (!placed && next[ru] < order[ru].size()) {
            const uint32_t bits = order[ru][next[ru]++];
            ++work;
            if (bits & blocked)
                continue;
            // No column may end up short: a column's stars stand in rows
            // apart, and so do those of two neighbouring columns together
            // (two of their cells in neighbouring rows touch).
            const int32_t left = side - 1 - r;
            bool fits = true;
            int32_t needBefore = 0;
            bool hereBefore = false;
            for (int32_t c = 0; c < side && fits; ++c) {
                const bool here = ((bits >> c) & 1) != 0;
                const int32_t need = stars - inColumn[static_cast<size_t>(c)] - (here ? 1 : 0);
                fits = need >= 0 && need <= (here ? left / 2 : (left + 1) / 2);
                if (c > 0 && fits)
                    fits = need + needBefore <= (here || hereBefore ? left / 2 : (left + 1) / 2);
                needBefore = need;
                hereBefore = here;
            }
            if (!fits)
                continue;
            rows[ru] = bits;
            for (int32_t c = 0; c < side; ++c)
                inColumn[static_cast<size_t>(c)] += static_cast<int32_t>((bits >> c) & 1);
            placed = true;
        }
        if (placed) {
            if (++r < side) {
                order[static_cast<size_t>(r)] = patterns;
                random.Shuffle(order[static_cast<size_t>(r)]);
                next[static_cast<size_t>(r)] = 0;
            }
            continue;
        }
        // Back to the row above, its stars taken out.
        if (--r >= 0)
            for (int32_t c = 0; c < side; ++c)
                inColumn[static_cast<size_t>(c)] -= static_cast<int32_t>((rows[static_cast<size_t>(r)] >> c) & 1);
    }
    if (r != side)
        return false;
    star.assign(static_cast<size_t>(side * side), false);
    for (int32_t row = 0; row < side; ++row)
        for (int32_t c = 0; c < side; ++c)
            star[static_cast<size_t>(row * side + c)] = ((rows[static_cast<size_t>(row)] >> c) & 1) != 0;
    return true;
}

// Regions growing around their stars, one cell at a time, each region at a
// rate of its own: 1, 2, 5 or 10, so that figures come in many sizes (small
// ones give reasoning a start).
class RegionGrowth {
public:
    RegionGrowth(int32_t side, size_t regions, PuzzleRandom& random)
        : side_(side), random_(random), weight_(regions), free_(regions)
    {
        for (auto& w : weight_) {
            const uint32_t x = random_.Below(4);
            w = 1 + x * x;
        }
    }

    // One region, drawn by its rate among those with a free cell beside
    // them that may(region, cell) lets them take, takes a random one of
    // those cells. False when no region can take one.
    template <class May>
    bool Step(std::vector<int32_t>& region, May may)
    {
        for (auto& f : free_)
            f.clear();
        for (int32_t i = 0; i < side_ * side_; ++i) {
            if (region[static_cast<size_t>(i)] >= 0)
                continue;
            int32_t near[4];
            const int n = SideNeighbours(side_, i, near);
            for (int j = 0; j < n; ++j) {
                const int32_t r = region[static_cast<size_t>(near[j])];
                if (r < 0 || !may(r, i))
                    continue;
                auto& f = free_[static_cast<size_t>(r)];
                if (f.empty() || f.back() != i)
                    f.push_back(i);
            }
        }
        uint32_t total = 0;
        for (size_t r = 0; r < free_.size(); ++r)
            total += free_[r].empty() ? 0 : weight_[r];
        if (total == 0)
            return false;
        uint32_t pick = random_.Below(total);
        size_t r = 0;
        for (;; ++r) {
            const uint32_t w = free_[r].empty() ? 0 : weight_[r];
            if (pick < w)
                break;
            pick -= w;
        }
        const auto& options = free_[r];
        region[static_cast<size_t>(options[random_.Below(static_cast<uint32_t>(options.size()))])] =
            static_cast<int32_t>(r);
        return true;
    }

private:
    int32_t side_;
    PuzzleRandom& random_;
    std::vector<uint32_t> weight_;
    std::vector<std::vector<int32_t>> free_;
};

// Grows a region around each star until the board is covered. Regions are
// numbered after their stars in row order.
std::vector<int32_t> GrowRegions(int32_t side, const std::vector<bool>& star, PuzzleRandom& random)
{
    const int32_t cells = side * side;
    std::vector<int32_t> region(static_cast<size_t>(cells), -1);
    int32_t regions = 0;
    for (int32_t i = 0; i < cells; ++i)
        if (star[static_cast<size_t>(i)])
            region[static_cast<size_t>(i)] = regions++;
    RegionGrowth growth(side, static_cast<size_t>(regions), random);
    while (growth.Step(region, [](int32_t, int32_t) { return true; })) {
    }
    return region;
}

// One star, a figure around each, grown so that tier 1 alone nearly solves
// the board: the stars are taken in the order of their rows or columns,
// from a random side of the board, and a cell joins only the figure of a
// star after the first one that rules it out (in its row or column, or
// beside it). Tier 1 then solves the board figure by figure in that order,
// each left with its star alone. A figure so grows freely over the lines
// before its star's, which leaves few cells shut in among figures that may
// not take them; those few, and the cells beyond them, grow freely, and the
// counter and the climb mend what tier 1 then leaves open. The regions grow
// at rates of their own, as RegionGrowth grows them.
bool GrowInOrder(int32_t side, const std::vector<bool>& star, PuzzleRandom& random, std::vector<int32_t>& region)
{
    const int32_t cells = side * side;
    std::vector<int32_t> starCells;
    for (int32_t i = 0; i < cells; ++i)
        if (star[static_cast<size_t>(i)])
            starCells.push_back(i);
    std::vector<int32_t> order(starCells.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    const uint32_t sweep = random.Below(4);
    const auto key = [&](int32_t r) {
        const int32_t at = starCells[static_cast<size_t>(r)];
        const int32_t line = sweep < 2 ? at / side : at % side;
        return sweep % 2 == 0 ? line : -line;
    };
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(a) < key(b); });
    // rank[r]: when region r's star is placed; ruledOut[c]: the rank of the
    // first star that rules cell c out.
    std::vector<int32_t> rank(starCells.size());
    for (size_t p = 0; p < order.size(); ++p)
        rank[static_cast<size_t>(order[p])] = static_cast<int32_t>(p);
    std::vector<int32_t> ruledOut(static_cast<size_t>(cells), cells);
    region.assign(static_cast<size_t>(cells), -1);
    for (size_t r = 0; r < starCells.size(); ++r) {
        const int32_t at = starCells[r];
        region[static_cast<size_t>(at)] = static_cast<int32_t>(r);
        for (int32_t i = 0; i < cells; ++i) {
            const int32_t dr = i / side - at / side;
            const int32_t dc = i % side - at % side;
            if (dr == 0 || dc == 0 || (dr * dr <= 1 && dc * dc <= 1))
                ruledOut[static_cast<size_t>(i)] = std::min(ruledOut[static_cast<size_t>(i)], rank[r]);
        }
    }
    RegionGrowth growth(side, starCells.size(), random);
    int32_t left = cells - static_cast<int32_t>(starCells.size());
    bool ordered = true;
    const auto mayTake = [&](int32_t r, int32_t cell) {
        return !ordered || rank[static_cast<size_t>(r)] > ruledOut[static_cast<size_t>(cell)];
    };
    while (left > 0) {
        if (!growth.Step(region, mayTake)) {
            if (!ordered)
                return false;
            ordered = false;
            continue;
        }
        --left;
    }
    return true;
}

// Puts the regions into groups of stars regions each that hang together:
// the ungrouped region with the fewest ungrouped neighbours first, in a
// random one of the groups it can be in. False when the work runs out.
class RegionGrouping {
public:
    RegionGrouping(std::vector<std::vector<int32_t>> neighbours, int32_t stars, PuzzleRandom& random)
        : near_(std::move(neighbours)), stars_(stars), random_(random), group_(near_.size(), -1)
    {
    }

    bool Run() { return Group(0); }
    const std::vector<int32_t>& Groups() const { return group_; }

private:
    bool Group(int32_t made)
    {
        if (++work_ > kWork)
            return false;
        int32_t pick = -1;
        int32_t fewest = 1 << 30;
        for (size_t i = 0; i < near_.size(); ++i) {
            if (group_[i] >= 0)
                continue;
            int32_t free = 0;
            for (int32_t j : near_[i])
                free += group_[static_cast<size_t>(j)] < 0 ? 1 : 0;
            if (free < fewest) {
                fewest = free;
                pick = static_cast<int32_t>(i);
            }
        }
        if (pick < 0)
            return true;
        if (!Divisible())
            return false;
        // Every group of ungrouped regions that holds pick, each once.
        std::vector<std::vector<int32_t>> sets;
        std::vector<int32_t> set = {pick};
        Extend(set, sets);
        for (auto& s : sets)
            std::sort(s.begin(), s.end());
        std::sort(sets.begin(), sets.end());
        sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
        random_.Shuffle(sets);
        for (const auto& s : sets) {
            for (int32_t i : s)
                group_[static_cast<size_t>(i)] = made;
            if (Group(made + 1))
                return true;
            for (int32_t i : s)
                group_[static_cast<size_t>(i)] = -1;
            if (work_ > kWork)
                return false;
        }
        return false;
    }

    // Whether every part of the ungrouped regions that hangs together has a
    // multiple of stars regions, as groups need.
    bool Divisible() const
    {
        std::vector<bool> seen(near_.size(), false);
        std::vector<int32_t> stack;
        for (size_t start = 0; start < near_.size(); ++start) {
            if (group_[start] >= 0 || seen[start])
                continue;
            int32_t size = 0;
            seen[start] = true;
            stack.assign(1, static_cast<int32_t>(start));
            while (!stack.empty()) {
                const int32_t at = stack.back();
                stack.pop_back();
                ++size;
                for (int32_t j : near_[static_cast<size_t>(at)])
                    if (group_[static_cast<size_t>(j)] < 0 && !seen[static_cast<size_t>(j)]) {
                        seen[static_cast<size_t>(j)] = true;
                        stack.push_back(j);
                    }
            }
            if (size % stars_ != 0)
                return false;
        }
        return true;
    }

    // The groups that grow from set by ungrouped regions beside it.
    void Extend(std::vector<int32_t>& set, std::vector<std::vector<int32_t>>& sets) const
    {
        if (static_cast<int32_t>(set.size()) == stars_) {
            sets.push_back(set);
            return;
        }
        std::vector<int32_t> options;
        for (int32_t i : set)
            for (int32_t j : near_[static_cast<size_t>(i)])
                if (group_[static_cast<size_t>(j)] < 0 && std::find(set.begin(), set.end(), j) == set.end() &&
                    std::find(options.begin(), options.end(), j) == options.end())
                    options.push_back(j);
        std::sort(options.begin(), options.end());
        for (int32_t j : options) {
            set.push_back(j);
            Extend(set, sets);
            set.pop_back();
        }
    }

    static constexpr int64_t kWork = 20'000;
    std::vector<std::vector<int32_t>> near_;
    int32_t stars_;
    PuzzleRandom& random_;
    std::vector<int32_t> group_;
    int64_t work_ = 0;
};

// Cuts the board into side figures of stars stars each around its
// solution; false when the regions grown do not group.
bool GrowFigures(Board& board, PuzzleRandom& random)
{
    const int32_t side = board.side;
    if (board.stars == 1 && side > kCountedSide)
        return GrowInOrder(side, board.star, random, board.figure);
    const std::vector<int32_t> region = GrowRegions(side, board.star, random);
    if (board.stars == 1) {
        board.figure = region;
        return true;
    }
    std::vector<std::vector<int32_t>> near(static_cast<size_t>(side * board.stars));
    for (int32_t i = 0; i < board.Cells(); ++i) {
        int32_t beside[4];
        const int n = SideNeighbours(side, i, beside);
        for (int j = 0; j < n; ++j) {
            const int32_t a = region[static_cast<size_t>(i)];
            const int32_t b = region[static_cast<size_t>(beside[j])];
            auto& list = near[static_cast<size_t>(a)];
            if (a != b && std::find(list.begin(), list.end(), b) == list.end())
                list.push_back(b);
        }
    }
    for (auto& list : near)
        std::sort(list.begin(), list.end());
    RegionGrouping grouping(std::move(near), board.stars, random);
    if (!grouping.Run())
        return false;
    board.figure.resize(static_cast<size_t>(board.Cells()));
    for (int32_t i = 0; i < board.Cells(); ++i)
        board.figure[static_cast<size_t>(i)] = grouping.Groups()[static_cast<size_t>(region[static_cast<size_t>(i)])];
    return true;
}

// Whether cell's figure hangs together without it.
bool JoinedWithout(const Board& board, int32_t cell)
{
    const int32_t f = board.figure[static_cast<size_t>(cell)];
    std::vector<bool> seen(static_cast<size_t>(board.Cells()), false);
    std::vector<int32_t> stack;
    int32_t total = 0;
    for (int32_t i = 0; i < board.Cells(); ++i)
        if (i != cell && board.figure[static_cast<size_t>(i)] == f) {
            ++total;
            if (stack.empty()) {
                stack.push_back(i);
                seen[static_cast<size_t>(i)] = true;
            }
        }
    int32_t reached = static_cast<int32_t>(stack.size());
    while (!stack.empty()) {
        const int32_t at = stack.back();
        stack.pop_back();
        int32_t beside[4];
        const int n = SideNeighbours(board.side, at, beside);
        for (int j = 0; j < n; ++j) {
            const auto to = static_cast<size_t>(beside[j]);
            if (beside[j] != cell && !seen[to] && board.figure[to] == f) {
                seen[to] = true;
                ++reached;
                stack.push_back(beside[j]);
            }
        }
    }
    return reached == total;
}

struct Move {
    int32_t cell;
    int32_t to;
};

// Every move of a cell into a figure beside it that keeps the board's
// solution one and every figure in one piece: the cell holds no star of the
// solution, and its own figure hangs together without it.
std::vector<Move> Moves(const Board& board)
{
    std::vector<Move> moves;
    for (int32_t i = 0; i < board.Cells(); ++i) {
        if (board.star[static_cast<size_t>(i)])
            continue;
        const int32_t f = board.figure[static_cast<size_t>(i)];
        int32_t beside[4];
        const int n = SideNeighbours(board.side, i, beside);
        int32_t targets[4];
        int count = 0;
        for (int j = 0; j < n; ++j) {
            const int32_t g = board.figure[static_cast<size_t>(beside[j])];
            if (g != f && std::find(targets, targets + count, g) == targets + count)
                targets[count++] = g;
        }
        if (count == 0 || !JoinedWithout(board, i))
            continue;
        for (int j = 0; j < count; ++j)
            moves.push_back({i, targets[j]});
    }
    return moves;
}

// Above it, how many times the moves and reasoning runs a candidate has.
constexpr int32_t kLargeRoom = 2;

// A reasoning run with tier 3 (one-step trials) or higher costs about as
// much as this many with tiers 1 and 2: the work it counts for.
constexpr int32_t kDeepRun = 4;

// Other solutions looked at in a step towards one solution.
constexpr int64_t kOthers = 16;
// Moves weighed against each other in a step, and the count past which a
// move's solutions tell nothing more.
constexpr size_t kMovesWeighed = 6;
constexpr int64_t kCountCeiling = 64;

// Moves cells between figures until the layout has one solution. Each step
// counts a few solutions other than the board's own: moving a cell that
// holds a star in one of them breaks it (its figure loses the star, the
// figure it joins gains one), while the board's own solution holds. Of the
// moves that break the most of them, a few random ones are weighed by the
// solutions they leave, and the best is made. Where no star of theirs can
// leave its figure, the moves of the cells beside those stars open a way.
// False when the moves run out first.
bool MakeUnique(Board& board, PuzzleRandom& random, const PuzzleLimits& limits, GeneratedPuzzle& work,
                int32_t& moved)
{
    std::vector<std::vector<bool>> others;
    const auto collect = [&](std::span<const TPoint> stars) {
        std::vector<bool> other(static_cast<size_t>(board.Cells()), false);
        bool own = true;
        for (const TPoint p : stars) {
            const auto at = static_cast<size_t>(p.Y * board.side + p.X);
            other[at] = true;
            own = own && board.star[at];
        }
        if (!own)
            others.push_back(std::move(other));
    };
    for (;;) {
        if (limits.KeepGoing && !limits.KeepGoing(work.Candidates))
            return work.Cancelled = true, false;
        others.clear();
        TLayout layout = AsLayout(board);
        ++work.Counts;
        CountLayoutSolutions(layout, kOthers + 1, collect);
        if (others.empty())
            return true;
        if (moved >= limits.MovesToOneSolution)
            return false;
        std::vector<Move> moves = Moves(board);
        random.Shuffle(moves);
        std::vector<std::pair<int32_t, Move>> breaking;
        for (const Move& m : moves) {
            int32_t broken = 0;
            for (const auto& other : others)
                broken += other[static_cast<size_t>(m.cell)] ? 1 : 0;
            if (broken > 0)
                breaking.push_back({broken, m});
        }
        if (breaking.empty())
            for (const Move& m : moves) {
                int32_t beside[4];
                const int n = SideNeighbours(board.side, m.cell, beside);
                int32_t near = 0;
                for (const auto& other : others)
                    for (int j = 0; j < n; ++j) {
                        const auto b = static_cast<size_t>(beside[j]);
                        near += other[b] && board.figure[b] == board.figure[static_cast<size_t>(m.cell)] ? 1 : 0;
                    }
                if (near > 0)
                    breaking.push_back({near, m});
            }
        if (breaking.empty())
            return false;
        std::stable_sort(breaking.begin(), breaking.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        if (breaking.size() > kMovesWeighed)
            breaking.resize(kMovesWeighed);
        size_t best = 0;
        int64_t fewest = kCountCeiling + 1;
        for (size_t i = 0; i < breaking.size(); ++i) {
            if (i > 0 && limits.KeepGoing && !limits.KeepGoing(work.Candidates))
                return work.Cancelled = true, false;
            const auto at = static_cast<size_t>(breaking[i].second.cell);
            layout.Table[at] = breaking[i].second.to + 1;
            ++work.Counts;
            const int64_t count = CountLayoutSolutions(layout, std::min(fewest, kCountCeiling));
            layout.Table[at] = board.figure[at] + 1;
            if (count < fewest) {
                fewest = count;
                best = i;
            }
        }
        ++moved;
        ++work.Moves;
        board.figure[static_cast<size_t>(breaking[best].second.cell)] = breaking[best].second.to;
    }
}

// How far deductions of the tiers up to maxTier get from the empty board,
// without a guess.
struct Reach {
    bool solved = false;
    // The highest tier among the steps, and the sum of the steps' tiers.
    int32_t tier = 0;
    int32_t effort = 0;
    int32_t known = 0;
    // Each cell, row by row: known where the reasoning stopped.
    std::vector<bool> isKnown;
};

Reach ReachOf(const TLayout& layout, int32_t maxTier)
{
    ExplainOptions options;
    options.Texts = false;
    options.MaxTier = maxTier;
    const Explanation explanation = Explain(layout, options);
    Reach reach;
    reach.solved = explanation.Grading.Result == ExplainResult::Solved;
    reach.tier = explanation.Grading.Tier;
    for (const Deduction& step : explanation.Steps)
        reach.effort += step.Tier;
    for (const CellMark mark : explanation.Marks.Cells) {
        reach.isKnown.push_back(mark != CellMark::Unknown);
        reach.known += mark != CellMark::Unknown ? 1 : 0;
    }
    return reach;
}

// Where a layout stands against the grade asked for, from reasoning up to
// that tier: short of a solution, how many cells it knows; once it knows
// them all (the layout has one solution then, as every deduction holds in
// every solution), the grade is reached when a step needed that tier. The
// reasoning takes the easiest deduction first, so a step of that tier
// means the tiers below got stuck there. A grade too low still counts the
// steps' tiers, as a way towards harder ones.
struct Standing {
    int64_t score = -1;
    bool solved = false;
    bool reached = false;
    std::vector<bool> known;
};

// Moves cells between figures towards the grade: each step weighs a few
// random moves (short of a solution, moves of cells at or beside the cells
// left unknown) and makes the best where it loses nothing; after a few
// steps that all lose, the best anyway, to get out of the corner.
class GradeClimb {
public:
    GradeClimb(Board& board, int32_t grade, GeneratedPuzzle& work)
        : board_(board), grade_(grade), work_(work)
    {
    }

    // False when the moves or the reasoning runs run out first.
    bool Run(PuzzleRandom& random, const PuzzleLimits& limits, int32_t room, int32_t& moved)
    {
        const int64_t runsUntil = work_.Runs + int64_t{room} * limits.ReasoningsPerCandidate;
        Standing now = Stand();
        int32_t stalls = 0;
        while (!now.reached) {
            if (moved >= room * limits.MovesPerCandidate || work_.Runs >= runsUntil ||
                work_.Reasonings >= limits.Reasonings)
                return false;
            if (limits.KeepGoing && !limits.KeepGoing(work_.Candidates))
                return work_.Cancelled = true, false;
            std::vector<Move> options;
            for (const Move& m : Moves(board_))
                if (now.solved || NearUnknown(now.known, m.cell))
                    options.push_back(m);
            if (options.empty())
                return false;
            random.Shuffle(options);
            if (options.size() > kWeighed)
                options.resize(kWeighed);
            size_t best = 0;
            Standing bestStanding;
            for (size_t i = 0; i < options.size() && !bestStanding.reached; ++i) {
                // A reasoning run on a big board can take a while: a stop is
                // asked between them.
                if (i > 0 && limits.KeepGoing && !limits.KeepGoing(work_.Candidates))
                    return work_.Cancelled = true, false;
                const auto at = static_cast<size_t>(options[i].cell);
                const int32_t from = board_.figure[at];
                board_.figure[at] = options[i].to;
                Standing s = Stand(now.solved);
                board_.figure[at] = from;
                if (s.score > bestStanding.score) {
                    bestStanding = std::move(s);
                    best = i;
                }
            }
            if (bestStanding.score < now.score && ++stalls < kStalls)
                continue;
            stalls = 0;
            ++moved;
            ++work_.Moves;
            board_.figure[static_cast<size_t>(options[best].cell)] = options[best].to;
            now = std::move(bestStanding);
        }
        return true;
    }

private:
    // Where the board has one solution now, a move that gives it another
    // is worse than any that keeps it one: the counter, stopped at the
    // second solution, tells that for less than a reasoning run, which
    // is then not made. Such a move stands as one where nothing is known.
    Standing Stand(bool keepsOne = false)
    {
        const TLayout layout = AsLayout(board_);
        if (keepsOne) {
            ++work_.Counts;
            if (CountLayoutSolutions(layout, 2) != 1) {
                Standing none;
                none.score = 0;
                none.known.assign(static_cast<size_t>(board_.Cells()), false);
                return none;
            }
        }
        const int32_t tier = grade_ == 0 ? kAnyGradeTier : grade_;
        work_.Reasonings += tier >= 3 ? kDeepRun : 1;
        ++work_.Runs;
        Reach reach = ReachOf(layout, tier);
        Standing s;
        s.known = std::move(reach.isKnown);
        s.score = reach.known;
        if (!reach.solved)
            return s;
        s.solved = true;
        s.reached = grade_ == 0 || reach.tier == grade_;
        s.score = board_.Cells() + (s.reached ? 1 << 30 : reach.effort);
        return s;
    }

    bool NearUnknown(const std::vector<bool>& known, int32_t cell) const
    {
        if (!known[static_cast<size_t>(cell)])
            return true;
        int32_t beside[4];
        const int n = SideNeighbours(board_.side, cell, beside);
        for (int j = 0; j < n; ++j)
            if (!known[static_cast<size_t>(beside[j])])
                return true;
        return false;
    }

    // Where any grade is taken, the tiers the climb reasons with: tier 5
    // can take far longer to find it is stuck.
    static constexpr int32_t kAnyGradeTier = 4;
    static constexpr size_t kWeighed = 8;
    static constexpr int32_t kStalls = 4;
    Board& board_;
    int32_t grade_;
    GeneratedPuzzle& work_;
};

} // namespace

int32_t LowestGrade(int32_t stars)
{
    return stars == 1 ? kMinGrade : 2;
}

int32_t HighestGrade(int32_t side, int32_t stars)
{
    if (stars > 1 || side > kCountedSide)
        return kMaxGrade;
    return side <= 4 ? 2 : 3;
}

std::string PuzzleRefusal(int64_t side64, int64_t stars64, int64_t grade)
{
    std::string size = SizeRefusal(side64, side64, stars64);
    if (!size.empty())
        return size;
    const auto side = static_cast<int32_t>(side64);
    const auto stars = static_cast<int32_t>(stars64);
    if (grade == 0)
        return {};
    if (grade < kMinGrade || grade > kMaxGrade)
        return "there is no grade " + Num(grade) + ": grades run from " + Num(kMinGrade) + " to " +
               Num(kMaxGrade);
    const std::string puzzle = "a " + Num(side) + " × " + Num(side) + " puzzle with " + Stars(stars);
    if (grade < LowestGrade(stars))
        return "grade 1 is for puzzles with 1 star: with " + Stars(stars) +
               ", tier 1 finds nothing to start from on the empty board";
    if (grade > HighestGrade(side, stars))
        return puzzle + " reaches grade " + Num(HighestGrade(side, stars)) + " at most";
    return {};
}

GeneratedPuzzle GeneratePuzzle(const PuzzleRequest& request, const PuzzleLimits& limits)
{
    GeneratedPuzzle result;
    result.Reason = PuzzleRefusal(request.Side, request.Stars, request.Grade);
    if (!result.Reason.empty())
        return result;
    PuzzleRandom random(request.Seed);
    Board board;
    board.side = request.Side;
    board.stars = request.Stars;
    while (result.Candidates < limits.Candidates && result.Reasonings < limits.Reasonings) {
        if (limits.KeepGoing && !limits.KeepGoing(result.Candidates)) {
            result.Cancelled = true;
            break;
        }
        ++result.Candidates;
        if (!RandomSolution(board.side, board.stars, random, board.star) || !GrowFigures(board, random))
            continue;
        // Above 10 x 10 the other solutions a count finds crowd in one corner
        // of the board while far more stay elsewhere: the climb's reasoning
        // alone does better there, with more room. One-star boards of any
        // side are grown nearly solved by tier 1 (GrowInOrder), and the few
        // other solutions left the counter finds and breaks at once.
        int32_t moved = 0;
        const bool large = board.side > kCountedSide;
        if (!large || board.stars == 1) {
            const bool unique = MakeUnique(board, random, limits, result, moved);
            if (result.Cancelled)
                break;
            if (!unique)
                continue;
            ++result.Unique;
        }
        GradeClimb climb(board, request.Grade, result);
        if (!climb.Run(random, limits, large ? kLargeRoom : 1, moved)) {
            if (result.Cancelled)
                break;
            continue;
        }
        // The verdict: the counter's one solution, and the grade from the
        // empty board with every tier.
        const TLayout layout = AsLayout(board);
        ++result.Counts;
        result.Reasonings += kDeepRun;
        const Reach reach = ReachOf(layout, kMaxGrade);
        if (CountLayoutSolutions(layout, 2) != 1 || !reach.solved ||
            (request.Grade != 0 && reach.tier != request.Grade))
            continue;
        result.Made = true;
        result.Layout = layout;
        result.Grade = reach.tier;
        result.Reason.clear();
        return result;
    }
    result.Reason = result.Cancelled ? "cancelled"
                                     : "no puzzle found in " + Num(result.Candidates) +
                                           (result.Candidates == 1 ? " candidate" : " candidates");
    return result;
}
