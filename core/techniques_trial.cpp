// Supposing: a star on a cell followed one round of tiers 1 and 2 into a
// broken rule (tier 3), and every way a small unit can take its stars
// (tier 5).
#include "reasoning_internal.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The check of states that add marks to v: the step's, or else one of the
// caller's own.
BreakCheck& ChecksFor(const View& v, std::unique_ptr<BreakCheck>& own)
{
    std::unique_ptr<BreakCheck>& slot = v.Checks ? *v.Checks : own;
    if (!slot)
        slot = std::make_unique<BreakCheck>(v);
    return *slot;
}

// The tier 1 and 2 techniques one round after a supposed star follows: those
// that conclude from the marks alone, without supposing again.
constexpr TechniqueFn kRound[] = {
    FindNeighbours, FindAllStarsPlaced, FindLastCells, FindFigureInOneLine,
    FindLineInOneFigure, FindCommonNeighbours, FindSeparateParts,
};

// Gathers every deduction of a round: their conclusions together, and, with
// texts, the deductions themselves.
class RoundSink : public Sink {
public:
    using Sink::Sink;
    CellMask Stars;
    CellMask NoStars;
    std::vector<Found> Kept;
    bool Take(Found& found) override
    {
        Stars |= found.Stars;
        NoStars |= found.NoStars;
        if (Texts)
            Kept.push_back(found);
        return false;
    }
};

// The state after a supposed star and one round; false when the round itself
// concludes a cell both ways.
bool FollowRound(const View& with, State& after, RoundSink& round)
{
    for (TechniqueFn fn : kRound)
        fn(with, round);
    after = with.S;
    after.Star |= round.Stars;
    after.NoStar |= round.NoStars;
    return !round.Stars.Intersects(round.NoStars);
}

} // namespace

State WithStar(const View& v, int r, int c)
{
    const Puzzle& p = *v.P;
    const CellMask cell = CellMask::Cell(r, c);
    State s = v.S;
    s.Star |= cell;
    s.NoStar |= Touching(r, c, p.N) & v.Unknown;
    for (int u : {p.RowUnit(r), p.ColumnUnit(c), p.FigureUnit(p.FigureOf[r][c])})
        if (v.Need[u] == 1)
            s.NoStar |= v.Cand[u] - cell;
    return s;
}

bool FindOneStepContradiction(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    bool stop = false;
    std::unique_ptr<BreakCheck> own;
    BreakCheck* const check = &ChecksFor(v, own);
    View with;
    View after;
    const CellMask* const solution = v.Solution ? v.Solution->Agreeing(v.S, true) : nullptr;
    // Where the neighbours of a star and the pressured exclusion have just
    // found nothing, no star here touches one or leaves a unit too little
    // room at once (what Broken(supposed, true) asks).
    constexpr uint32_t kAtOnce = TechniqueBit(TechniqueId::Neighbours) | TechniqueBit(TechniqueId::PressuredExclusion);
    const bool atOnceNone = (v.Passed & kAtOnce) == kAtOnce;
    v.Unknown.ForEach([&](int r, int c) {
        if (stop)
            return;
        // What a star here reaches first: its row, column and figure.
        CellMask reach;
        if (v.Memo) {
            reach = p.Unit[p.RowUnit(r)] | p.Unit[p.ColumnUnit(c)] | p.Unit[p.FigureUnit(p.FigureOf[r][c])];
            if (v.Memo->Skip(static_cast<uint32_t>(r * 32 + c), reach, v.S))
                return;
        }
        if (solution && solution->Has(r, c)) {
            // A solution's star: the round finds nothing to break.
            if (v.Memo)
                v.Memo->Failed(static_cast<uint32_t>(r * 32 + c), reach, v.S);
            return;
        }
        const State supposed = WithStar(v, r, c);
        if (!atOnceNone && check->Broken(supposed, true))
            return; // a pressured exclusion, not this
        with.Update(v, supposed);
        RoundSink round(false);
        State next;
        if (FollowRound(with, next, round) && !check->Broken(next)) {
            if (v.Memo)
                v.Memo->Failed(static_cast<uint32_t>(r * 32 + c), reach, v.S);
            return;
        }
        Found f;
        f.Tech = TechniqueId::OneStepContradiction;
        f.NoStars = CellMask::Cell(r, c);
        f.Because = f.NoStars;
        if (sink.Texts) {
            // Again with the sentences, for what the round found and what broke.
            RoundSink told(true);
            FollowRound(with, next, told);
            Found what;
            std::string breaks;
            if (told.Stars.Intersects(told.NoStars)) {
                const CellMask both = told.Stars & told.NoStars;
                what.Because = both;
                breaks = "the round both puts a star at and rules out " + CellsName(both);
            } else {
                after.Build(p, next);
                if (!FindBroken(after, true, what))
                    FindBrokenCount(after, true, &what);
                breaks = Clause(what.Text);
            }
            f.Because |= what.Because;
            for (int i = 0; i < what.UnitCount; ++i)
                f.AddUnit(what.Units[i]);
            // The deductions of the round that concluded cells the break rests on,
            // or cells of the units it names.
            CellMask involved = what.Because;
            for (int i = 0; i < what.UnitCount; ++i)
                involved |= p.Unit[what.Units[i]];
            std::vector<const Found*> led;
            for (const Found& step : told.Kept)
                if ((step.Stars | step.NoStars).Intersects(involved)) {
                    led.push_back(&step);
                    f.Because |= step.Because;
                    for (int i = 0; i < step.UnitCount; ++i)
                        f.AddUnit(step.Units[i]);
                }
            // Each step of the round that led there, shortly: its technique,
            // its units and what it gave.
            std::string steps;
            for (size_t i = 0; i < led.size(); ++i) {
                const Found& step = *led[i];
                std::vector<std::string> units;
                for (int j = 0; j < step.UnitCount; ++j)
                    units.push_back(UnitName(p, step.Units[j]));
                std::string gives;
                if (step.Stars.Any())
                    gives = (step.Stars.Count() == 1 ? "a star at " : "stars at ") + CellsName(step.Stars);
                if (step.NoStars.Any())
                    gives += std::string(gives.empty() ? "" : " and ") + "no star at " + CellsName(step.NoStars);
                steps += std::string(i == 0 ? "" : "; ") + InfoOf(step.Tech).Name +
                         (units.empty() ? std::string() : " in " + JoinAnd(units.data(), step.UnitCount)) + " gives " + gives;
            }
            f.Text = "Suppose a star at " + CellName(r, c) + ", its neighbours ruled out" +
                     (steps.empty() ? "" : ": " + steps) + "; then " + breaks + ". So no star at " + CellName(r, c) + ".";
        }
        stop = sink.Take(f);
    });
    return stop;
}

namespace {

// A group is given up once it has more placements than this, and a scan
// once its groups have had this many together.
constexpr int kMaxPlacements = 1500;
constexpr int kMaxScanPlacements = 6000;
// Groups whose units' choices, taken apart, make more ways than this are
// not tried.
constexpr int64_t kMaxWays = 100000;

int64_t Choose(int n, int k)
{
    int64_t c = 1;
    for (int i = 0; i < k; ++i) {
        c = c * (n - i) / (i + 1);
        if (c > kMaxWays)
            return kMaxWays + 1;
    }
    return c;
}

// The memos' key of a group: its units, in order.
uint32_t GroupKey(const int* units, int count)
{
    uint32_t key = 1u << 31;
    for (int i = 0; i < count; ++i)
        key |= static_cast<uint32_t>(units[i]) << (10 * i);
    return key;
}

// Every placement of the stars a group of units still needs, one unit after
// the other, each star ruling out its neighbours and the rest of the units it
// completes; a placement is kept when nothing is broken at once, in a unit or
// in a count of lines. The placements are gathered with the units' rules
// alone; the counts of lines are then asked only of those that could change
// what the kept ones agree on.
class Placements {
public:
    // key: the group's, whose placements kept from its last time, where the
    // explanation keeps them, it starts from, and keeps its own. counted: Ways
    // the number of every placement where they agree on something (for the
    // sentence), else only more than none.
    Placements(const View& v, BreakCheck& check, const int* units, int count, int& budget, uint32_t key,
               bool counted)
        : v_(v), p_(*v.P), check_(check), units_(units), count_(count), budget_(budget), memo_(v.Placements),
          kept_(memo_ ? &memo_->Of(key) : nullptr), counted_(counted)
    {
    }

    // False when there are too many placements to go through.
    bool Run()
    {
        if (!FromKept() && !FromFirstUnits())
            Unit(0, v_.S);
        const bool whole = tried_ <= kMaxPlacements && budget_ >= 0;
        const bool agreed = whole && Agree();
        if (memo_)
            memo_->Keep(*kept_, v_.S, whole, leaves_, p_.N);
        return whole && agreed;
    }

    int Ways = 0;
    CellMask Always;   // stars in every placement kept
    CellMask RuledOut; // cells ruled out by every placement kept

private:
    using Leaf = PlacementMemo::Placement;
    using Counts = PlacementMemo::Counts;

    // The placements from those kept, where the board's stars are as they
    // were then and cells have only been ruled out since; false where it
    // takes making them again.
    bool FromKept()
    {
        return KeptNow(kept_, [&](const Leaf& leaf) {
            ++tried_;
            --budget_;
            leaves_.push_back(leaf);
            return tried_ <= kMaxPlacements && budget_ >= 0;
        });
    }

    // The placements grown from those kept of the group of all its units
    // but the last (the first units' placements are the states this group's
    // making reaches before its last unit, in the same order); false where
    // there are none to grow from.
    bool FromFirstUnits()
    {
        if (!memo_ || count_ < 2)
            return false;
        return KeptNow(memo_->Find(GroupKey(units_, count_ - 1)), [&](const Leaf& leaf) {
            Unit(count_ - 1, {v_.S.Star | leaf.Stars, v_.S.NoStar | leaf.Out});
            return tried_ <= kMaxPlacements && budget_ >= 0;
        });
    }

    // Hands take each of kept's placements that still keep the units' rules
    // now, in order, while it says go on; false where kept cannot be used.
    template <class Take>
    bool KeptNow(const PlacementMemo::Kept* kept, Take&& take) const
    {
        if (!kept || !kept->Whole || kept->At.Star != v_.S.Star || !kept->At.NoStar.SubsetOf(v_.S.NoStar))
            return false;
        // The cells ruled out since, and their units: the others are as
        // they were.
        const CellMask ruled = v_.S.NoStar - kept->At.NoStar;
        const std::array<uint64_t, 2> since = UnitsOf(p_, ruled);
        for (size_t i = 0; i < kept->Size(); ++i) {
            const Leaf was = kept->Get(i);
            if (was.Stars.Intersects(v_.S.NoStar))
                continue;
            // A placement that rules out all the cells ruled out since
            // leaves the board as it did then: what the counts of lines said
            // of it holds. One they found broken stays broken with more cells
            // ruled out.
            const bool same = ruled.SubsetOf(was.Out);
            const Leaf leaf{was.Stars, was.Out - v_.S.NoStar,
                            was.Said == Counts::Broken || same ? was.Said : Counts::NotAsked};
            // Its stars keep apart from each other and from the others as
            // they did; of the units its marks are in, those changed since
            // are asked again.
            std::array<uint64_t, 2> units = UnitsOf(p_, leaf.Stars | leaf.Out);
            units[0] &= since[0];
            units[1] &= since[1];
            if (!same && (units[0] | units[1]) != 0 &&
                UnitsBroken(p_, {v_.S.Star | leaf.Stars, v_.S.NoStar | leaf.Out}, units))
                continue;
            if (!take(leaf))
                break;
        }
        return true;
    }

    // What the placements agree on: true, with Ways and what they agree
    // on; their count only where they agree on something.
    bool Agree()
    {
        // What the kept placements agree on so far: the stars of all of them,
        // the cells all of them rule out; a placement that agrees already need
        // not be checked.
        Always = v_.Unknown;
        RuledOut = v_.Unknown;
        std::vector<char> checked(leaves_.size(), 0);
        // Placement i, known to break nothing, taken without asking.
        auto take = [&](size_t i) {
            checked[i] = 1;
            Always &= leaves_[i].Stars;
            RuledOut &= leaves_[i].Out;
            ++Ways;
        };
        // The puzzle's solution, where the marks agree with it, has one of
        // the placements, which breaks nothing.
        if (const CellMask* solution = v_.Solution ? v_.Solution->Agreeing(v_.S, false) : nullptr) {
            CellMask cells;
            for (int i = 0; i < count_; ++i)
                cells |= p_.Unit[units_[i]];
            const CellMask stars = (*solution & cells) - v_.S.Star;
            for (size_t i = 0; i < leaves_.size(); ++i)
                if (leaves_[i].Stars == stars) {
                    take(i);
                    break;
                }
        }
        // Those the counts of lines are known to hold (last time, on the
        // same board).
        if (!check_.BaseBroken())
            for (size_t i = 0; i < leaves_.size(); ++i)
                if (!checked[i] && leaves_[i].Said == Counts::Held)
                    take(i);
        if (Ways > 0 && !Always.Any() && !RuledOut.Any())
            return true; // nothing agreed on: no need to count the rest
        // Neighbouring placements differ in the last unit's stars alone: the
        // first loop takes them far apart, by a stride of about five eighths
        // of their number that shares no factor with it, so that those it
        // keeps stop agreeing soon where they do not agree in the end.
        const size_t count = leaves_.size();
        size_t stride = count > 2 ? count * 5 / 8 : 1;
        while (std::gcd(stride, count) != 1)
            ++stride;
        for (size_t j = 0, i = 0; j < count; ++j, i = (i + stride) % count) {
            Leaf& leaf = leaves_[i];
            if (checked[i] || (Ways > 0 && Always.SubsetOf(leaf.Stars) && RuledOut.SubsetOf(leaf.Out)))
                continue;
            checked[i] = 1;
            if (Broken(leaf))
                continue;
            Always &= leaf.Stars;
            RuledOut &= leaf.Out;
            ++Ways;
            if (!Always.Any() && !RuledOut.Any())
                return true; // nothing agreed on: no need to count the rest
        }
        // Something agreed on, which the others, agreeing, leave as it is;
        // they are counted too where the number is wanted.
        if (!counted_)
            return true;
        for (size_t i = 0; i < leaves_.size(); ++i)
            if (!checked[i] && !Broken(leaves_[i]))
                ++Ways;
        return true;
    }

    bool Broken(Leaf& leaf)
    {
        if (leaf.Said == Counts::Broken)
            return true;
        if (leaf.Said == Counts::Held)
            return check_.BaseBroken();
        State s = v_.S;
        s.Star |= leaf.Stars;
        s.NoStar |= leaf.Out;
        // Its stars keep apart and its units their rules: Choose saw to both.
        leaf.Said = check_.CountsBroken(s) ? Counts::Broken : Counts::Held;
        return leaf.Said == Counts::Broken;
    }

    void Unit(int i, const State& s)
    {
        // What is broken stays broken as stars are added (each takes a 2 x 2
        // block's room from every count it is in), so a broken part of a
        // placement ends every placement it would grow into.
        if (tried_ > kMaxPlacements || budget_ < 0)
            return;
        if (i == count_) {
            ++tried_;
            --budget_;
            leaves_.push_back({s.Star - v_.S.Star, s.NoStar - v_.S.NoStar, Counts::NotAsked});
            return;
        }
        const int u = units_[i];
        const int need = p_.K - StarsIn(u, s.Star);
        if (need < 0)
            return;
        if (need == 0) {
            Unit(i + 1, s);
            return;
        }
        int cells[kReasonMaxSide * kReasonMaxSide];
        int count = 0;
        for (int r = 0; r < p_.N; ++r)
            for (uint32_t bits = p_.Unit[u].Row[r] & ~s.Star.Row[r] & ~s.NoStar.Row[r]; bits; bits &= bits - 1)
                cells[count++] = r * 32 + std::countr_zero(bits);
        int pick[kReasonMaxSide];
        Choose(i, s, cells, count, need, pick, 0, 0);
    }

    // The stars of unit u: a line's read from its row or column alone.
    int StarsIn(int u, const CellMask& stars) const
    {
        if (p_.IsRow(u))
            return Bits(stars.Row[u]);
        int count = 0;
        if (!p_.IsLine(u)) {
            for (int r = p_.FirstRow[u]; r <= p_.LastRow[u]; ++r)
                if (const uint32_t in = p_.Unit[u].Row[r] & stars.Row[r])
                    count += Bits(in);
            return count;
        }
        const int c = u - p_.N;
        for (int r = 0; r < p_.N; ++r)
            count += static_cast<int>((stars.Row[r] >> c) & 1u);
        return count;
    }

    // Chooses the unit's stars among cells from index from on.
    void Choose(int i, const State& s, const int* cells, int count, int need, int* pick, int depth, int from)
    {
        if (depth == need) {
            // The stars and the cells around them (Around's, from the picks).
            CellMask stars;
            CellMask ring;
            const int n = p_.N;
            const uint32_t inside = n >= 32 ? ~0u : (1u << n) - 1;
            for (int j = 0; j < need; ++j) {
                const int r = pick[j] / 32;
                const int c = pick[j] % 32;
                stars.Set(r, c);
                const uint32_t near = ((7u << c) >> 1) & inside;
                for (int row = std::max(0, r - 1); row <= std::min(n - 1, r + 1); ++row)
                    ring.Row[row] |= near;
            }
            ring -= stars;
            State next = s;
            next.Star |= stars;
            next.NoStar |= ring - s.Star;
            // The units these stars complete.
            for (int j = 0; j < need; ++j) {
                const int r = pick[j] / 32;
                const int c = pick[j] % 32;
                for (int w : {p_.RowUnit(r), p_.ColumnUnit(c), p_.FigureUnit(p_.FigureOf[r][c])})
                    if (StarsIn(w, next.Star) >= p_.K)
                        next.NoStar |= p_.Unit[w] - next.Star;
            }
            if (!next.Star.Intersects(next.NoStar) && !UnitsBroken(p_, next, next.Star - s.Star, ring, next.NoStar - s.NoStar))
                Unit(i + 1, next);
            return;
        }
        for (int j = from; j < count && tried_ <= kMaxPlacements && budget_ >= 0; ++j) {
            bool apart = true;
            for (int d = 0; d < depth && apart; ++d) {
                const int dr = pick[d] / 32 - cells[j] / 32;
                const int dc = pick[d] % 32 - cells[j] % 32;
                apart = dr < -1 || dr > 1 || dc < -1 || dc > 1;
            }
            if (!apart)
                continue;
            pick[depth] = cells[j];
            Choose(i, s, cells, count, need, pick, depth + 1, j + 1);
        }
    }

    const View& v_;
    const Puzzle& p_;
    BreakCheck& check_;
    const int* units_;
    int count_;
    int& budget_;
    PlacementMemo* const memo_;
    PlacementMemo::Kept* const kept_;
    const bool counted_;
    int tried_ = 0;
    std::vector<Leaf> leaves_;
};

std::string GroupName(const Puzzle& p, const int* units, int count)
{
    if (count == 1)
        return UnitName(p, units[0]);
    if (p.IsLine(units[0]) && p.IsLine(units[count - 1]) && p.IsRow(units[0]) == p.IsRow(units[count - 1]) &&
        units[count - 1] - units[0] == count - 1) {
        const bool rows = p.IsRow(units[0]);
        const int first = rows ? units[0] : units[0] - p.N;
        const int last = first + count - 1;
        return std::string(rows ? "rows " : "columns ") + std::to_string(first) + (count == 2 ? " and " : " to ") +
               std::to_string(last);
    }
    std::string names[2] = {UnitName(p, units[0]), UnitName(p, units[1])};
    return JoinAnd(names, 2);
}

// Tries one group; true when the sink says stop.
bool TryGroup(const View& v, BreakCheck& check, Sink& sink, const int* units, int count, bool& found, int& budget)
{
    const Puzzle& p = *v.P;
    int need = 0;
    for (int i = 0; i < count; ++i) {
        if (v.Need[units[i]] < 0)
            return false;
        need += v.Need[units[i]];
    }
    if (need <= 0)
        return false;
    // The memos' key, and the scans' memo's reach: the units' cells.
    const uint32_t key = GroupKey(units, count);
    CellMask reach;
    if (v.Memo) {
        for (int i = 0; i < count; ++i)
            reach |= p.Unit[units[i]];
        if (v.Memo->Skip(key, reach, v.S))
            return false;
    }
    Placements all(v, check, units, count, budget, key, sink.Texts);
    const bool whole = all.Run();
    Found f;
    f.Tech = TechniqueId::AllPlacements;
    f.Stars = all.Always & v.Unknown;
    f.NoStars = all.RuledOut & v.Unknown;
    if (!whole || all.Ways == 0 || (!f.Stars.Any() && !f.NoStars.Any())) {
        // Too many to go through, none at all (broken: left to FindBroken),
        // or nothing they agree on.
        if (v.Memo)
            v.Memo->Failed(key, reach, v.S);
        return false;
    }
    found = true;
    for (int i = 0; i < count; ++i) {
        f.Because |= v.Cand[units[i]];
        f.AddUnit(units[i]);
    }
    if (sink.Texts) {
        std::string conclusions;
        if (f.Stars.Any())
            conclusions += (f.Stars.Count() == 1 ? "a star at " : "stars at ") + CellsName(f.Stars);
        if (f.NoStars.Any())
            conclusions += std::string(conclusions.empty() ? "" : ", and ") + "no star at " + CellsName(f.NoStars);
        const std::string gn = GroupName(p, units, count);
        f.Text = Capitalised(gn) + " can take " +
                 (count == 1 ? (need == 1 ? std::string("its star") : "its " + StarCount(need))
                             : "their " + StarCount(need)) +
                 " in " + (all.Ways == 1 ? std::string("only one way") : "only " + std::to_string(all.Ways) + " ways") +
                 " that leave every row, column and figure, and every band of lines, room for its stars" +
                 (all.Ways == 1 ? ", which gives " : ", and every one of them gives ") + conclusions + ".";
    }
    return sink.Take(f);
}

} // namespace

// Every way a small group of units can take the stars it still needs: one
// unit, two neighbouring lines, three, a figure with a line or a figure it
// touches; of each kind, those with the fewest ways first.
// What every way that breaks nothing at once agrees on holds.
bool FindAllPlacements(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    const int n = p.N;
    struct Group {
        int kind;     // a unit, lines, a figure with another unit
        int64_t ways; // at most, each unit's choices taken apart
        int order;
        int count;
        int units[3];
    };
    std::vector<Group> groups;
    // Each unit's choices taken alone.
    int64_t choices[kMaxUnits];
    for (int u = 0; u < p.Units; ++u)
        choices[u] = Choose(v.Cand[u].Count(), std::max(0, static_cast<int>(v.Need[u])));
    auto add = [&](int kind, std::initializer_list<int> units) {
        Group g{kind, 1, static_cast<int>(groups.size()), 0, {}};
        for (int u : units) {
            if (v.Need[u] < 0)
                return;
            g.ways *= choices[u];
            g.units[g.count++] = u;
        }
        if (g.ways > 1 && g.ways <= kMaxWays)
            groups.push_back(g);
    };
    for (int u = 0; u < p.Units; ++u)
        add(0, {u});
    for (int dir = 0; dir < 2; ++dir)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = dir == 0 ? p.RowUnit(i) : p.ColumnUnit(i);
            add(1, {a, a + 1});
        }
    for (int a = 0; a < p.Units; ++a) {
        const CellMask near = Around(v.Cand[a], n);
        for (int b = std::max(a + 1, 2 * n); b < p.Units; ++b)
            if (near.Intersects(v.Cand[b]))
                add(3, {a, b});
    }
    for (int dir = 0; dir < 2; ++dir)
        for (int i = 0; i + 2 < n; ++i) {
            const int a = dir == 0 ? p.RowUnit(i) : p.ColumnUnit(i);
            add(2, {a, a + 1, a + 2});
        }
    std::sort(groups.begin(), groups.end(),
              [](const Group& x, const Group& y) {
                  return x.kind != y.kind ? x.kind < y.kind : x.ways != y.ways ? x.ways < y.ways : x.order < y.order;
              });
    bool found = false;
    std::unique_ptr<BreakCheck> own;
    BreakCheck* const check = &ChecksFor(v, own);
    int budget = kMaxScanPlacements;
    for (const Group& g : groups) {
        if (TryGroup(v, *check, sink, g.units, g.count, found, budget))
            return true;
        if (budget < 0)
            break;
    }
    return false;
}
