// The reasoning engine's inside: the puzzle as cell sets, a state of marks
// seen unit by unit, the deductions the techniques find, and the words their
// sentences are made of. Only core/reasoning*.cpp and techniques_*.cpp use it.
#pragma once

#include "cellmask.h"
#include "reasoning.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

static_assert(kReasonMaxSide == kReasoningMaxSide);
static_assert(kMaxSide <= kReasoningMaxSide, "the reasoning takes every board the program reads");

inline constexpr int kMaxUnits = 3 * kReasonMaxSide;

// The layout as cell sets. Units are numbered rows 0 to N - 1, columns N to
// 2N - 1, figures 2N to 3N - 1.
struct Puzzle {
    int N = 0;
    int K = 1;
    int Units = 0;
    std::array<CellMask, kMaxUnits> Unit{};
    // The first and the last row of each unit's cells.
    std::array<uint8_t, kMaxUnits> FirstRow{};
    std::array<uint8_t, kMaxUnits> LastRow{};
    std::array<std::array<uint8_t, kReasonMaxSide>, kReasonMaxSide> FigureOf{};
    CellMask All;

    int RowUnit(int r) const { return r; }
    int ColumnUnit(int c) const { return N + c; }
    int FigureUnit(int f) const { return 2 * N + f; }
    bool IsLine(int u) const { return u < 2 * N; }
    bool IsRow(int u) const { return u < N; }
    bool IsFigure(int u) const { return u >= 2 * N; }
    UnitRef Ref(int u) const
    {
        if (u < N)
            return {UnitKind::Row, u};
        if (u < 2 * N)
            return {UnitKind::Column, u - N};
        return {UnitKind::Figure, u - 2 * N};
    }
};

void BuildPuzzle(const TLayout& layout, Puzzle& p);

struct State {
    CellMask Star;
    CellMask NoStar;
};

// What the costly scans (the one-step contradiction's cells, the groups of
// all placements) found nothing in, and the marks around each then. Along
// one explanation, where the marks grow from step to step, a scan passes over
// what found nothing while the marks around it stay the same; a step that
// finds nothing that way is tried again with the memo off, so that the
// reasoning is stuck only where nothing is found at all.
class ScanMemo {
public:
    // True when key found nothing with the marks around it as they are now.
    bool Skip(uint32_t key, const CellMask& around, const State& s)
    {
        if (off_)
            return false;
        const auto it = failed_.find(key);
        const bool skip = it != failed_.end() && it->second.Star == (s.Star & around) &&
                          it->second.NoStar == (s.NoStar & around);
        skipped_ = skipped_ || skip;
        return skip;
    }
    void Failed(uint32_t key, const CellMask& around, const State& s)
    {
        failed_[key] = {s.Star & around, s.NoStar & around};
    }
    void SetOff(bool off) { off_ = off; }
    bool Off() const { return off_; }
    // Whether anything was passed over since the last call.
    bool TakeSkipped() { return std::exchange(skipped_, false); }

private:
    std::unordered_map<uint32_t, State> failed_;
    bool off_ = false;
    bool skipped_ = false;
};

class BreakCheck;
class RunShares;

// A solution of the layout, sought the first time one is asked for (the
// count takes little beside the steps that ask, but more than the quickest
// explanations).
class SolutionMemo {
public:
    explicit SolutionMemo(const TLayout& layout) : layout_(&layout) {}
    // One known already: its stars, none where the layout has no solution.
    SolutionMemo(const TLayout& layout, std::span<const TPoint> stars)
        : layout_(&layout), sought_(true), found_(!stars.empty())
    {
        for (const TPoint& star : stars)
            stars_.Set(star.Y, star.X);
    }
    // The stars of the solution where the layout has one and the state's
    // marks agree with it; seek: look for it if not looked for yet.
    const CellMask* Agreeing(const State& s, bool seek);

private:
    const TLayout* layout_;
    bool sought_ = false;
    bool found_ = false;
    CellMask stars_;
};

// What undercounting and overcounting ([under]), in each direction ([dir]),
// last found nothing with: the lines with cells left, their needs, and each
// figure's lines and need. Along an explanation, where the marks only grow,
// the count finds nothing again while that stays the same.
struct LineSetMemo {
    std::vector<int32_t> Nothing[2][2];
};

// The placements each group of all placements last had that kept the
// units' rules (their new stars, and the cells they rule out), and the
// marks then, for the groups that had few enough to go through them all.
// Along an explanation, where marks only grow: while the board's stars stay
// as they were and only more cells are ruled out, a group's placements are
// just those of the kept ones that still keep the units' rules (a placement
// made now was made then with the same stars, on fewer marks, and what
// breaks a unit's rules stays broken as marks are added).
struct PlacementMemo {
    // What the counts of lines said of a placement.
    enum class Counts : uint8_t { NotAsked, Broken, Held };
    struct Placement {
        CellMask Stars;
        CellMask Out;
        Counts Said;
    };
    // A group's, kept compactly: each placement's stars and cells ruled out
    // as the board's rows alone.
    struct Kept {
        bool Whole = false; // all of them, none left for want of room
        State At;
        int Side = 0;
        std::vector<uint32_t> Rows; // 2 * Side a placement
        std::vector<Counts> Said;
        size_t Size() const { return Said.size(); }
        // Placement i.
        Placement Get(size_t i) const
        {
            Placement placement{{}, {}, Said[i]};
            const uint32_t* rows = &Rows[i * 2 * static_cast<size_t>(Side)];
            std::copy_n(rows, Side, placement.Stars.Row.begin());
            std::copy_n(rows + Side, Side, placement.Out.Row.begin());
            return placement;
        }
    };
    // The most placements kept in all: about 2.6 MiB on a 10 x 10 board,
    // 6.5 MiB on the largest.
    static constexpr size_t kMaxKept = size_t{1} << 15;
    // Group key's (none kept at first).
    Kept& Of(uint32_t key) { return groups_[key]; }
    // The same where there is one, else null.
    const Kept* Find(uint32_t key) const
    {
        const auto it = groups_.find(key);
        return it == groups_.end() ? nullptr : &it->second;
    }
    // Keeps a group's placements as of at, on a board of side n; past a
    // bound on the memory, every other group's are let go first.
    void Keep(Kept& kept, const State& at, bool whole, const std::vector<Placement>& placements, int n)
    {
        count_ -= kept.Size();
        kept.Rows.clear();
        kept.Said.clear();
        if (count_ + placements.size() > kMaxKept) {
            for (auto& [key, group] : groups_) {
                group.Whole = false;
                group.Rows = {};
                group.Said = {};
            }
            count_ = 0;
        }
        kept.Whole = whole;
        kept.At = at;
        kept.Side = n;
        kept.Rows.reserve(placements.size() * 2 * static_cast<size_t>(n));
        kept.Said.reserve(placements.size());
        for (const Placement& placement : placements) {
            kept.Rows.insert(kept.Rows.end(), placement.Stars.Row.begin(), placement.Stars.Row.begin() + n);
            kept.Rows.insert(kept.Rows.end(), placement.Out.Row.begin(), placement.Out.Row.begin() + n);
            kept.Said.push_back(placement.Said);
        }
        count_ += kept.Size();
    }

private:
    std::unordered_map<uint32_t, Kept> groups_;
    size_t count_ = 0;
};

// A state seen unit by unit: what each unit still needs and the cells left
// to it.
struct View {
    const Puzzle* P = nullptr;
    State S;
    CellMask Unknown;
    // K less the unit's stars; below 0 for a unit with too many.
    std::array<int8_t, kMaxUnits> Need{};
    std::array<CellMask, kMaxUnits> Cand{};
    // The units a technique looks at (all after Build); a supposed star's
    // round looks only at those it changed, the others having nothing new.
    std::array<uint64_t, 2> Focus{};
    // The techniques that have looked at the view and found nothing
    // (TechniqueBit of each), as a step goes through them in order.
    uint32_t Passed = 0;
    // The explanation's memo, where there is one.
    ScanMemo* Memo = nullptr;
    // The explanation's figures' shares of runs of lines, where it keeps them.
    RunShares* Shares = nullptr;
    // The explanation's undercounting and overcounting, where it keeps them.
    LineSetMemo* LineSets = nullptr;
    // The explanation's groups' placements, where it keeps them.
    PlacementMemo* Placements = nullptr;
    // A solution of the puzzle, where the explanation keeps one: no rule
    // breaks after a star supposed at one of its stars while the marks agree
    // with it, so the techniques that suppose a star pass over them.
    SolutionMemo* Solution = nullptr;
    // Where the step keeps the check of states that add marks to this view
    // (BreakCheck, made by the first supposing technique that asks, for the
    // others after it), where it keeps one.
    std::unique_ptr<BreakCheck>* Checks = nullptr;

    void Build(const Puzzle& puzzle, const State& state);
    // The same view after more marks, worked out for the units they are in,
    // which become the focus.
    void Update(const View& base, const State& state);
    int N() const { return P->N; }
    bool InFocus(int u) const { return (Focus[u >> 6] >> (u & 63)) & 1u; }
};

// The units that hold a cell of m, as a focus.
std::array<uint64_t, 2> UnitsOf(const Puzzle& p, const CellMask& m);

// A deduction as found: the cells as sets, units by number.
struct Found {
    TechniqueId Tech = TechniqueId::Neighbours;
    CellMask Stars;
    CellMask NoStars;
    CellMask Because;
    std::array<uint8_t, 2 * kMaxUnits> Units{};
    int UnitCount = 0;
    std::string Text;

    void AddUnit(int u)
    {
        for (int i = 0; i < UnitCount; ++i)
            if (Units[i] == u)
                return;
        if (UnitCount < static_cast<int>(Units.size()))
            Units[UnitCount++] = static_cast<uint8_t>(u);
    }
};

// Where a technique hands what it finds.
class Sink {
public:
    explicit Sink(bool texts) : Texts(texts) {}
    virtual ~Sink() = default;
    // Sentences wanted.
    const bool Texts;
    // True when the technique is to stop there.
    virtual bool Take(Found& found) = 0;
};

// A technique: hands each deduction it finds on view to sink, until the sink
// says stop; true when it stopped.
using TechniqueFn = bool (*)(const View& view, Sink& sink);

// tier 1 (techniques_basic.cpp)
bool FindNeighbours(const View& v, Sink& sink);
bool FindAllStarsPlaced(const View& v, Sink& sink);
bool FindLastCells(const View& v, Sink& sink);
// tiers 2 to 4, by counting (techniques_counting.cpp)
bool FindFigureInOneLine(const View& v, Sink& sink);
bool FindLineInOneFigure(const View& v, Sink& sink);
bool FindPartOfAUnit(const View& v, Sink& sink);
bool FindBandCount(const View& v, Sink& sink);
bool FindUndercounting(const View& v, Sink& sink);
bool FindOvercounting(const View& v, Sink& sink);
// tiers 2 to 4, by 2 x 2 blocks (techniques_blocks.cpp)
bool FindCommonNeighbours(const View& v, Sink& sink);
bool FindSeparateParts(const View& v, Sink& sink);
bool FindPressuredExclusion(const View& v, Sink& sink);
bool FindTiling(const View& v, Sink& sink);
bool FindSqueeze(const View& v, Sink& sink);
// tiers 3 and 5, by supposing (techniques_trial.cpp)
bool FindOneStepContradiction(const View& v, Sink& sink);
bool FindAllPlacements(const View& v, Sink& sink);

// What breaks a rule in the view: two stars that touch, a unit with too many
// stars, a unit whose cells left cannot take the stars it needs. True with
// what it is in broken (its sentence when texts).
bool FindBroken(const View& v, bool texts, Found& broken);
// Cheaper: only whether something is broken.
bool IsBroken(const View& v);
// Two of the stars touch.
bool StarsTouch(const CellMask& stars, int n);
// Whether the stars and no-stars just added to a state (s holds them)
// break IsBroken's rules in the units they are in: a new star touching an
// earlier star, a unit with too many stars or too little room left. The new
// stars keep apart from each other. ring: the cells around the new stars
// (Around(stars) less the stars).
bool UnitsBroken(const Puzzle& p, const State& s, const CellMask& stars, const CellMask& ring, const CellMask& out);
// The same of the units given, as a focus (UnitsOf).
bool UnitsBroken(const Puzzle& p, const State& s, std::array<uint64_t, 2> units);
// What breaks a count of several lines: two neighbouring lines whose cells
// left fit in fewer 2 x 2 blocks than the stars they need, or consecutive
// lines (up to longest of them, short of all) whose figures can put too few
// stars there or must put too many. True with what it is in broken, where
// given.
bool FindBrokenCount(const View& v, bool texts, Found* broken, int longest = kReasonMaxSide);

// A supposed star at (r, c) and what it rules out at once: its neighbours,
// and the rest of each of its units it completes.
State WithStar(const View& v, int r, int c);

// Blocks of 2 x 2 that cover a group with exactly as many as the stars it
// needs hold one each: what follows. False when nothing new follows.
bool TilingConclusions(const View& v, const CellMask& group, const BlockCover& cover, Found& f);

// The room of a figure's cells left within a run of lines of one direction,
// counted up to the stars the figure needs, each run worked out once.
class LineRooms {
public:
    void Reset(const CellMask& cells, int need, bool rows, int n)
    {
        cells_ = cells;
        need_ = need;
        rows_ = rows;
        n_ = n;
        uint32_t lines = 0; // the lines that hold cells
        for (int r = 0; r < n; ++r)
            lines |= rows ? static_cast<uint32_t>(cells.Row[r] != 0) << r : cells.Row[r];
        if (!lines || need <= 0) {
            first_ = 1;
            last_ = 0;
            return;
        }
        first_ = std::countr_zero(lines);
        last_ = std::bit_width(lines) - 1;
        if (need > 2) {
            for (int a = first_; a <= last_; ++a)
                for (int b = a; b <= last_; ++b)
                    known_[a][b] = -1;
            return;
        }
        // Room for one star or two, as RoomForTwo tells it, for every run
        // at once: the cells' extent across the lines, and the lines that
        // hold cells, grown a line at a time.
        int lo[kReasonMaxSide];
        int hi[kReasonMaxSide];
        if (rows) {
            for (int r = first_; r <= last_; ++r) {
                lo[r] = cells.Row[r] ? std::countr_zero(cells.Row[r]) : kReasonMaxSide;
                hi[r] = cells.Row[r] ? std::bit_width(cells.Row[r]) - 1 : -1;
            }
        } else {
            for (int c = first_; c <= last_; ++c) {
                lo[c] = kReasonMaxSide;
                hi[c] = -1;
            }
            for (int r = 0; r < n; ++r)
                for (uint32_t bits = cells.Row[r]; bits; bits &= bits - 1) {
                    const int c = std::countr_zero(bits);
                    lo[c] = std::min(lo[c], r);
                    hi[c] = r;
                }
        }
        for (int a = first_; a <= last_; ++a) {
            int low = kReasonMaxSide;
            int high = -1;
            int firstLine = -1;
            int lastLine = -1;
            for (int b = a; b <= last_; ++b) {
                if (hi[b] >= 0) {
                    low = std::min(low, lo[b]);
                    high = std::max(high, hi[b]);
                    if (firstLine < 0)
                        firstLine = b;
                    lastLine = b;
                }
                known_[a][b] = static_cast<int8_t>(firstLine < 0 ? 0
                                                   : need == 1 ? 1
                                                   : high - low + 1 > 2 || lastLine - firstLine + 1 > 2 ? 2
                                                                                                      : 1);
            }
        }
    }
    bool Empty() const { return first_ > last_; }
    int First() const { return first_; }
    int Last() const { return last_; }
    int Need() const { return need_; }
    // The most and the least of the stars the cells need that they can put
    // in lines start to end: all they need where they lie wholly inside, and
    // where they cross the run's edge, the room inside, and what their room
    // outside (two runs apart, whose rooms add up) leaves.
    struct Share {
        int most;
        int least;
    };
    Share InRun(int start, int end)
    {
        if (Empty() || last_ < start || first_ > end)
            return {0, 0};
        if (first_ >= start && last_ <= end)
            return {need_, need_};
        const int before = start > first_ ? Within(first_, start - 1) : 0;
        const int after = end < last_ ? Within(end + 1, last_) : 0;
        return {Within(std::max(start, first_), std::min(end, last_)), need_ - std::min(need_, before + after)};
    }
    // The room of the cells in lines a to b.
    int Of(int a, int b)
    {
        a = std::max(a, first_);
        b = std::min(b, last_);
        return a > b ? 0 : Within(a, b);
    }
    // The same for First() <= a <= b <= Last().
    int Within(int a, int b)
    {
        if (known_[a][b] < 0)
            known_[a][b] = static_cast<int8_t>(Work(a, b));
        return known_[a][b];
    }

private:
    // The room of lines a to b, worked out (more than two stars needed).
    int Work(int a, int b) const
    {
        CellMask part;
        if (rows_) {
            for (int r = a; r <= b; ++r)
                part.Row[r] = cells_.Row[r];
        } else {
            const uint32_t columns = ((2u << (b - a)) - 1) << a;
            for (int r = 0; r < n_; ++r)
                part.Row[r] = cells_.Row[r] & columns;
        }
        return RoomFor(part, need_, n_);
    }

    CellMask cells_;
    int need_ = 0;
    bool rows_ = true;
    int n_ = 0;
    int first_ = 1;
    int last_ = 0;
    int8_t known_[kReasonMaxSide][kReasonMaxSide];
};


// The share of each short run of lines (of up to kMaxBandLines, both
// directions) a figure's cells left can take, the most and the least of
// the stars it needs, for each state of its cells and need met: along an
// explanation, placements and supposed stars leave each figure in few
// states, each met many times.
inline constexpr int kMaxBandLines = 5;
class RunShares {
public:
    static constexpr int kRuns = 2 * kReasonMaxSide * kMaxBandLines;
    // Where the run of lines start to end (end - start < kMaxBandLines) of
    // direction dir (0 rows, 1 columns) is kept, on a board of side n: the
    // first Runs(n) places.
    static int At(int n, int dir, int start, int end) { return (dir * n + start) * kMaxBandLines + end - start; }
    static int Runs(int n) { return 2 * n * kMaxBandLines; }
    // Figure fig's shares with cells left and need stars: Runs(p.N) mosts,
    // then as many leasts; valid until the next call.
    const int8_t* Of(const Puzzle& p, int fig, const CellMask& cells, int need);

private:
    // Past this many keys, the kept shares start afresh.
    static constexpr size_t kMaxKeys = 8192;
    static uint64_t Hash(const Puzzle& p, int fig, const uint32_t* rows, int need);
    struct Key {
        int fig;
        int need;
        size_t rows; // into rows_: the figure's rows of cells, its first to its last
    };
    std::vector<Key> keys_;
    std::vector<uint32_t> rows_;
    std::vector<int8_t> shares_; // each key's, 2 * Runs(N) a key
    std::vector<int32_t> slots_; // into keys_, -1 for none; a power of two long
    LineRooms rooms_;
};

// Whether states that add marks to a base state break a rule, the way
// IsBroken and FindBrokenCount tell (of the runs of lines, those of up to
// kMaxBandLines: each run costs a count on every state, and the short ones
// are where a few new marks break one), worked out from what changed: the
// units that gained marks and the counts of lines they reach. The base is
// taken as it is: a broken base makes every state broken.
class BreakCheck {
public:
    explicit BreakCheck(const View& base);
    // unitsOnly: IsBroken's rules alone.
    bool Broken(const State& s, bool unitsOnly = false);
    // The counts of lines alone, for a state whose stars keep apart and
    // whose units are known to keep IsBroken's rules (a placement's, each
    // unit checked as its marks were added).
    bool CountsBroken(const State& s);
    // The base breaks a rule: every state does.
    bool BaseBroken() const { return broken_; }

private:
    enum class Rules { Units, All, Counts };
    bool Check(const State& s, const CellMask& changed, Rules rules);
    // Check's counts of short runs of lines, T wide.
    template <class T>
    bool RunsBroken(const CellMask& stars, const int* need, const CellMask* const* cand,
                    const std::array<uint64_t, 2>& focus);
    const View& base_;
    bool broken_ = false;
    int n_ = 0;
    std::array<CellMask, kMaxUnits> fresh_;

    // Each short run's slack in the base: the most less what it needs, the
    // least less that.
    std::array<int16_t, RunShares::kRuns> slackMost_{};
    std::array<int16_t, RunShares::kRuns> slackLeast_{};
    // For each line (rows, then columns), 1 at the short runs it is in.
    std::vector<int8_t> runsOf_;
    // Each figure's shares of the short runs in the base, as RunShares has them.
    std::vector<std::array<int8_t, RunShares::kRuns>> baseMost_;
    std::vector<std::array<int8_t, RunShares::kRuns>> baseLeast_;
    RunShares* runShares_;
    RunShares own_;
};

// Words.
std::string CellName(int r, int c);
// A set of cells: "row 3, columns 4 and 5", "column 2, rows 0 to 3",
// "row 1, column 2; row 3, columns 4 to 6".
std::string CellsName(const CellMask& m);
// "row 3", "column 4", "figure 2".
std::string UnitName(const Puzzle& p, int u);
// "Row 3".
std::string Capitalised(std::string text);
// A sentence as part of another: without its full stop, its first word in
// lower case ("Row 3 has ..." becomes "row 3 has ...").
std::string Clause(std::string sentence);
// "1 star", "2 stars".
std::string StarCount(int n);
// "rows 2 and 3, columns 4 and 5" (a block at the board's edge names its cells).
std::string BlockName(Block b, int n);
// "a, b and c".
std::string JoinAnd(const std::string* items, int count);
// Numbers: "4", "4 and 5", "0, 2 to 5 and 8".
std::string NumberList(uint32_t bits);
