// A state with a few more marks than a base, seen and checked from what the
// marks changed: the supposed stars of the one-step contradiction and the
// placements of a group are thousands of such states.
#include "reasoning_internal.h"

namespace {

// The room of two neighbouring lines whose cells lie at the places along
// them, counted up to limit: what RoomFor gives for their cells, since one
// 2 x 2 block across both lines covers two neighbouring places and no block
// covers more, so that each run of places of length L takes (L + 1) / 2.
int RoomAlong(uint32_t along, int limit)
{
    int room = 0;
    while (along && room < limit) {
        const int first = std::countr_zero(along);
        const int length = std::countr_one(along >> first);
        room += (length + 1) / 2;
        along &= length >= 32 ? 0u : ~(((1u << length) - 1) << first);
    }
    return std::min(room, limit);
}

} // namespace

std::array<uint64_t, 2> UnitsOf(const Puzzle& p, const CellMask& m)
{
    std::array<uint64_t, 2> units{};
    auto add = [&](int u) { units[static_cast<size_t>(u >> 6)] |= 1ull << (u & 63); };
    uint32_t columns = 0;
    for (int r = 0; r < p.N; ++r) {
        const uint32_t cells = m.Row[r];
        if (!cells)
            continue;
        add(p.RowUnit(r));
        columns |= cells;
        for (uint32_t bits = cells; bits; bits &= bits - 1)
            add(p.FigureUnit(p.FigureOf[r][std::countr_zero(bits)]));
    }
    for (; columns; columns &= columns - 1)
        add(p.ColumnUnit(std::countr_zero(columns)));
    return units;
}

void View::Update(const View& base, const State& state)
{
    // The puzzle's units alone: the arrays hold room for the largest board.
    P = base.P;
    Memo = base.Memo;
    Checks = nullptr;
    const auto units = static_cast<size_t>(P->Units);
    std::copy_n(base.Need.begin(), units, Need.begin());
    std::copy_n(base.Cand.begin(), units, Cand.begin());
    S = state;
    const CellMask changed = (state.Star - base.S.Star) | (state.NoStar - base.S.NoStar);
    Unknown = base.Unknown - changed;
    Focus = UnitsOf(*P, changed);
    for (int u = 0; u < P->Units; ++u)
        if (InFocus(u)) {
            Cand[u] = P->Unit[u] & Unknown;
            Need[u] = static_cast<int8_t>(P->K - (P->Unit[u] & state.Star).Count());
        }
}

bool UnitsBroken(const Puzzle& p, const State& s, const CellMask& stars, const CellMask& ring, const CellMask& out)
{
    const int n = p.N;
    if (ring.Intersects(s.Star) || StarsTouch(stars, n))
        return true;
    std::array<uint64_t, 2> units = UnitsOf(p, stars | out);
    if (p.K <= 2) {
        // The columns all at once, a bit a column, row by row: the stars
        // each has (one, two, three or more), whether it has cells left, and
        // whether two of them are two rows apart or more (room for two).
        const uint32_t inside = n >= 32 ? ~0u : (1u << n) - 1;
        uint32_t one = 0, two = 0, three = 0, any = 0, tall = 0, above = 0, farther = 0;
        for (int r = 0; r < n; ++r) {
            const uint32_t star = s.Star.Row[r];
            const uint32_t left = inside & ~star & ~s.NoStar.Row[r];
            three |= two & star;
            two |= one & star;
            one |= star;
            any |= left;
            tall |= farther & left;
            farther |= above;
            above = left;
        }
        const uint32_t over = p.K == 1 ? two : three;
        const uint32_t needOne = p.K == 1 ? ~one : one & ~two;
        const uint32_t needTwo = p.K == 1 ? 0u : ~one;
        const uint32_t broken = over | (needOne & ~any) | (needTwo & ~(any & tall));
        const int first = p.ColumnUnit(0);
        const uint32_t focus = static_cast<uint32_t>(units[0] >> first) & inside;
        if (broken & focus)
            return true;
        units[0] &= ~(static_cast<uint64_t>(inside) << first);
    }
    for (int u = 0; u < p.Units; ++u) {
        if (!((units[static_cast<size_t>(u >> 6)] >> (u & 63)) & 1u))
            continue;
        // The rows and columns of the cells left (all that the room for one
        // star or two asks).
        const CellMask& unit = p.Unit[u];
        uint32_t rows = 0;
        uint32_t columns = 0;
        int count = 0;
        auto take = [&](int r) {
            const uint32_t in = unit.Row[r];
            if (!in)
                return;
            if (const uint32_t cells = in & ~s.Star.Row[r] & ~s.NoStar.Row[r]) {
                rows |= 1u << r;
                columns |= cells;
            }
            if (const uint32_t star = in & s.Star.Row[r])
                count += Bits(star);
        };
        for (int r = p.FirstRow[u]; r <= p.LastRow[u]; ++r)
            take(r);
        const int need = p.K - count;
        if (need < 0)
            return true;
        if (need > 0 && (need <= 2 ? RoomForTwo(rows, columns, need) : RoomFor(unit - s.Star - s.NoStar, need, n)) < need)
            return true;
    }
    return false;
}

BreakCheck::BreakCheck(const View& base) : base_(base), n_(base.N())
{
    broken_ = IsBroken(base) || FindBrokenCount(base, false, nullptr);
    if (broken_)
        return;
    const Puzzle& p = *base.P;
    shares_.resize(static_cast<size_t>(2 * n_ * n_ * n_));
    for (int dir = 0; dir < 2; ++dir) {
        for (int fig = 0; fig < n_; ++fig) {
            const int u = p.FigureUnit(fig);
            rooms_[dir][fig].Reset(base.Cand[u], base.Need[u], dir == 0, n_);
        }
        for (int start = 0; start < n_; ++start) {
            int needed = 0;
            for (int end = start; end < n_; ++end) {
                needed += base.Need[dir == 0 ? p.RowUnit(end) : p.ColumnUnit(end)];
                int most = 0;
                int least = 0;
                for (int fig = 0; fig < n_; ++fig) {
                    const Contribution c = Of(rooms_[dir][fig], start, end);
                    Share(dir, fig, start, end) = c;
                    most += c.most;
                    least += c.least;
                }
                bands_[dir][start][end] = {static_cast<int16_t>(needed), static_cast<int16_t>(most),
                                           static_cast<int16_t>(least)};
            }
        }
    }
}

inline BreakCheck::Contribution BreakCheck::Of(LineRooms& rooms, int start, int end)
{
    const int first = rooms.First();
    const int last = rooms.Last();
    if (first > last || last < start || first > end)
        return {0, 0};
    const int need = rooms.Need();
    if (first >= start && last <= end)
        return {need, need};
    // The run crosses the cells' first line or their last (or both).
    const int before = start > first ? rooms.Within(first, start - 1) : 0;
    const int after = end < last ? rooms.Within(end + 1, last) : 0;
    return {rooms.Within(std::max(start, first), std::min(end, last)), need - std::min(need, before + after)};
}

bool BreakCheck::Broken(const State& s, bool unitsOnly)
{
    if (broken_)
        return true;
    const int n = n_;
    const CellMask stars = s.Star - base_.S.Star;
    const CellMask changed = stars | (s.NoStar - base_.S.NoStar);
    if (!changed.Any())
        return false;
    // New stars that touch a star.
    if ((Around(stars, n) - stars).Intersects(s.Star) || StarsTouch(stars, n))
        return true;
    return Check(s, changed, unitsOnly ? Rules::Units : Rules::All);
}

bool BreakCheck::CountsBroken(const State& s)
{
    if (broken_)
        return true;
    const CellMask changed = (s.Star - base_.S.Star) | (s.NoStar - base_.S.NoStar);
    return changed.Any() && Check(s, changed, Rules::Counts);
}

bool BreakCheck::Check(const State& s, const CellMask& changed, Rules rules)
{
    const Puzzle& p = *base_.P;
    const int n = n_;
    const CellMask unknown = base_.Unknown - changed;
    const std::array<uint64_t, 2> focus = UnitsOf(p, changed);
    auto inFocus = [&](int u) { return (focus[static_cast<size_t>(u >> 6)] >> (u & 63)) & 1u; };
    int need[kMaxUnits];
    const CellMask* cand[kMaxUnits];
    std::array<CellMask, kMaxUnits>& fresh = fresh_;
    for (int u = 0; u < p.Units; ++u)
        need[u] = base_.Need[u];
    // What each unit needs less the new stars in it: a few cells.
    (s.Star - base_.S.Star).ForEach([&](int r, int c) {
        --need[p.RowUnit(r)];
        --need[p.ColumnUnit(c)];
        --need[p.FigureUnit(p.FigureOf[r][c])];
    });
    for (int u = 0; u < p.Units; ++u) {
        if (!inFocus(u)) {
            cand[u] = &base_.Cand[u];
            continue;
        }
        // Only the rows of the unit's cells: the others stay empty.
        for (int r = p.FirstRow[u]; r <= p.LastRow[u]; ++r)
            fresh[u].Row[r] = p.Unit[u].Row[r] & unknown.Row[r];
        cand[u] = &fresh[u];
        if (rules != Rules::Counts && (need[u] < 0 || (need[u] > 0 && RoomFor(fresh[u], need[u], n) < need[u])))
            return true;
    }
    if (rules == Rules::Units)
        return false;
    // Two neighbouring lines, one of them changed.
    for (int dir = 0; dir < 2; ++dir)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = dir == 0 ? p.RowUnit(i) : p.ColumnUnit(i);
            const int b = a + 1;
            const int needed = need[a] + need[b];
            if ((!inFocus(a) && !inFocus(b)) || needed <= 0)
                continue;
            // Their cells seen along them: two cells of neighbouring lines
            // touch where they are at most one place apart along them.
            uint32_t along = 0;
            if (dir == 0) {
                along = cand[a]->Row[i] | cand[b]->Row[i + 1];
            } else {
                for (int r = 0; r < n; ++r)
                    along |= (((cand[a]->Row[r] >> i) | (cand[b]->Row[r] >> (i + 1))) & 1u) << r;
            }
            if (RoomAlong(along, needed) < needed)
                return true;
        }
    // Runs of lines: the base's counts, less the changed figures' base
    // shares, plus their new ones. A figure wholly inside the run before is
    // so after, its share what it needs; one outside stays outside; only one
    // that crosses the run's edge is counted anew.
    int figures[kReasonMaxSide];
    int added[kReasonMaxSide]; // the stars each gained
    int count = 0;
    for (int fig = 0; fig < n; ++fig) {
        const int u = p.FigureUnit(fig);
        if (!inFocus(u))
            continue;
        added[count] = base_.Need[u] - need[u];
        figures[count++] = fig;
        for (int dir = 0; dir < 2; ++dir)
            changed_[dir][fig].Reset(*cand[u], need[u], dir == 0, n);
    }
    for (int dir = 0; dir < 2; ++dir) {
        // What each run's lines lost of their need, as sums from the first line.
        int lost[kReasonMaxSide + 1];
        lost[0] = 0;
        for (int i = 0; i < n; ++i) {
            const int line = dir == 0 ? p.RowUnit(i) : p.ColumnUnit(i);
            lost[i + 1] = lost[i] + base_.Need[line] - need[line];
        }
        int first[kReasonMaxSide];
        int last[kReasonMaxSide];
        const Contribution* before[kReasonMaxSide]; // each one's base shares, by start * n + end
        LineRooms* after[kReasonMaxSide];
        uint32_t reach = 0;
        // covers[line]: the changed figures (bit i for figures[i]) whose
        // cells in the base reach from their first line to their last across it.
        uint32_t covers[kReasonMaxSide] = {};
        for (int i = 0; i < count; ++i) {
            const LineRooms& r = rooms_[dir][figures[i]];
            first[i] = r.First();
            last[i] = r.Last();
            before[i] = &Share(dir, figures[i], 0, 0);
            after[i] = &changed_[dir][figures[i]];
            if (r.Empty())
                continue;
            reach |= ((2u << (last[i] - first[i])) - 1) << first[i];
            for (int line = first[i]; line <= last[i]; ++line)
                covers[line] |= 1u << i;
        }
        for (int start = 0; start < n; ++start) {
            uint32_t across = 0; // the changed figures the run reaches
            const int stop = std::min({n, start + n - 1, start + kMaxBandLines});
            const auto& bands = bands_[dir][start];
            uint32_t band = 1u << start;
            for (int end = start; end < stop; ++end, band |= band << 1) {
                across |= covers[end];
                const int lessNeeded = lost[end + 1] - lost[start];
                if (!(band & reach) && lessNeeded == 0)
                    continue;
                const int needed = bands[end].needed - lessNeeded;
                int most = bands[end].most;
                int least = bands[end].least;
                for (uint32_t bits = across; bits; bits &= bits - 1) {
                    const int i = std::countr_zero(bits);
                    if (first[i] >= start && last[i] <= end) {
                        most -= added[i];
                        least -= added[i];
                        continue;
                    }
                    const Contribution was = before[i][start * n + end];
                    const Contribution now = Of(*after[i], start, end);
                    most += now.most - was.most;
                    least += now.least - was.least;
                }
                if (most < needed || least > needed)
                    return true;
            }
        }
    }
    return false;
}
