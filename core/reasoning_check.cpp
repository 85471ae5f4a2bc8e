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
    // Rows from bit 0, columns from bit N, figures from bit 2N.
    uint32_t rows = 0;
    uint32_t columns = 0;
    uint32_t figures = 0;
    for (int r = 0; r < p.N; ++r) {
        const uint32_t cells = m.Row[r];
        if (!cells)
            continue;
        rows |= 1u << r;
        columns |= cells;
        for (uint32_t bits = cells; bits; bits &= bits - 1)
            figures |= 1u << p.FigureOf[r][std::countr_zero(bits)];
    }
    std::array<uint64_t, 2> units{};
    auto put = [&](uint32_t bits, int at) { // bits from unit at on (at < 64)
        units[0] |= static_cast<uint64_t>(bits) << at;
        if (at > 32)
            units[1] |= static_cast<uint64_t>(bits) >> (64 - at);
    };
    put(rows, 0);
    put(columns, p.N);
    put(figures, 2 * p.N);
    return units;
}

void View::Update(const View& base, const State& state)
{
    // The puzzle's units alone: the arrays hold room for the largest board.
    P = base.P;
    Memo = base.Memo;
    Shares = base.Shares;
    Solution = nullptr; // the marks added are supposed
    LineSets = nullptr;
    Placements = nullptr;
    Passed = 0;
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
    return ring.Intersects(s.Star) || UnitsBroken(p, s, UnitsOf(p, stars | out));
}

bool UnitsBroken(const Puzzle& p, const State& s, std::array<uint64_t, 2> units)
{
    const int n = p.N;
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
    // Whether unit u has too many stars or too little room left.
    auto broken = [&](int u) {
        // The rows and columns of the cells left (all that the room for one
        // star or two asks).
        const CellMask& unit = p.Unit[u];
        uint32_t rows = 0;
        uint32_t columns = 0;
        int count = 0;
        for (int r = p.FirstRow[u]; r <= p.LastRow[u]; ++r) {
            const uint32_t in = unit.Row[r];
            if (!in)
                continue;
            if (const uint32_t cells = in & ~s.Star.Row[r] & ~s.NoStar.Row[r]) {
                rows |= 1u << r;
                columns |= cells;
            }
            if (const uint32_t star = in & s.Star.Row[r])
                count += Bits(star);
        }
        const int need = p.K - count;
        return need < 0 ||
               (need > 0 && (need <= 2 ? RoomForTwo(rows, columns, need) : RoomFor(unit - s.Star - s.NoStar, need, n)) < need);
    };
    for (int word = 0; word < 2; ++word)
        for (uint64_t bits = units[static_cast<size_t>(word)]; bits; bits &= bits - 1)
            if (broken(word * 64 + std::countr_zero(bits)))
                return true;
    return false;
}

BreakCheck::BreakCheck(const View& base) : base_(base), n_(base.N()), runShares_(base.Shares ? base.Shares : &own_)
{
    broken_ = IsBroken(base) || FindBrokenCount(base, false, nullptr);
    if (broken_)
        return;
    const Puzzle& p = *base.P;
    const int runs = RunShares::Runs(n_);
    // Each figure's shares of the short runs, then each run's slack: what
    // the figures can put there against what its lines need. Runs of up to
    // kMaxBandLines lines, less than all of them, as Check counts them.
    baseMost_.assign(static_cast<size_t>(n_), {});
    baseLeast_.assign(static_cast<size_t>(n_), {});
    for (int fig = 0; fig < n_; ++fig) {
        const int u = p.FigureUnit(fig);
        const int8_t* shares = runShares_->Of(p, fig, base.Cand[u], base.Need[u]);
        std::copy_n(shares, runs, baseMost_[static_cast<size_t>(fig)].begin());
        std::copy_n(shares + runs, runs, baseLeast_[static_cast<size_t>(fig)].begin());
    }
    slackMost_.fill(0);
    slackLeast_.fill(0);
    for (int dir = 0; dir < 2; ++dir)
        for (int start = 0; start < n_; ++start) {
            int needed = 0;
            for (int end = start; end < std::min({n_, start + n_ - 1, start + kMaxBandLines}); ++end) {
                needed += base.Need[dir == 0 ? p.RowUnit(end) : p.ColumnUnit(end)];
                const auto at = static_cast<size_t>(RunShares::At(n_, dir, start, end));
                int most = 0;
                int least = 0;
                for (int fig = 0; fig < n_; ++fig) {
                    most += baseMost_[static_cast<size_t>(fig)][at];
                    least += baseLeast_[static_cast<size_t>(fig)][at];
                }
                slackMost_[at] = static_cast<int16_t>(most - needed);
                slackLeast_[at] = static_cast<int16_t>(least - needed);
            }
        }
    runsOf_.assign(static_cast<size_t>(2 * n_ * runs), 0);
    for (int dir = 0; dir < 2; ++dir)
        for (int start = 0; start < n_; ++start)
            for (int end = start; end < std::min(n_, start + kMaxBandLines); ++end)
                for (int line = start; line <= end; ++line)
                    runsOf_[static_cast<size_t>((dir * n_ + line) * runs + RunShares::At(n_, dir, start, end))] = 1;
}

uint64_t RunShares::Hash(const Puzzle& p, int fig, const uint32_t* rows, int need)
{
    const int u = p.FigureUnit(fig);
    uint64_t hash = static_cast<uint64_t>(fig * 64 + need + 32);
    for (int r = 0; r <= p.LastRow[u] - p.FirstRow[u]; ++r)
        hash = (hash ^ rows[r]) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

const int8_t* RunShares::Of(const Puzzle& p, int fig, const CellMask& cells, int need)
{
    const int n = p.N;
    const int u = p.FigureUnit(fig);
    const int height = p.LastRow[u] - p.FirstRow[u] + 1;
    const uint32_t* rows = &cells.Row[p.FirstRow[u]];
    const size_t width = static_cast<size_t>(2 * Runs(n));
    if (2 * (keys_.size() + 1) > slots_.size()) {
        // Twice as many places, or a fresh start past a bound on the memory.
        const bool full = keys_.size() >= kMaxKeys;
        if (slots_.empty()) {
            // Room for every key up to the bound from the start: the shares
            // are then never moved, and a page is touched once, as the keys
            // reach it (growing by copies touched each page several times).
            keys_.reserve(kMaxKeys);
            rows_.reserve(kMaxKeys * static_cast<size_t>(n) / 2);
            shares_.reserve(kMaxKeys * width);
        }
        if (full) {
            keys_.clear();
            rows_.clear();
            shares_.clear();
        }
        const size_t size = slots_.empty() || full ? 1024 : 2 * slots_.size();
        slots_.assign(size, -1);
        for (size_t i = 0; i < keys_.size(); ++i) {
            const Key& k = keys_[i];
            size_t at = static_cast<size_t>(Hash(p, k.fig, &rows_[k.rows], k.need)) & (size - 1);
            while (slots_[at] >= 0)
                at = (at + 1) & (size - 1);
            slots_[at] = static_cast<int32_t>(i);
        }
    }
    const size_t mask = slots_.size() - 1;
    size_t at = static_cast<size_t>(Hash(p, fig, rows, need)) & mask;
    for (; slots_[at] >= 0; at = (at + 1) & mask) {
        const auto i = static_cast<size_t>(slots_[at]);
        const Key& k = keys_[i];
        if (k.fig == fig && k.need == need && std::equal(rows, rows + height, &rows_[k.rows]))
            return &shares_[i * width];
    }
    slots_[at] = static_cast<int32_t>(keys_.size());
    keys_.push_back({fig, need, rows_.size()});
    rows_.insert(rows_.end(), rows, rows + height);
    shares_.resize(shares_.size() + width);
    int8_t* most = &shares_[shares_.size() - width];
    int8_t* least = most + Runs(n);
    for (int dir = 0; dir < 2; ++dir) {
        rooms_.Reset(cells, need, dir == 0, n);
        for (int start = 0; start < n; ++start)
            for (int end = start; end < std::min(n, start + kMaxBandLines); ++end) {
                const auto [m, l] = rooms_.InRun(start, end);
                most[At(n, dir, start, end)] = static_cast<int8_t>(m);
                least[At(n, dir, start, end)] = static_cast<int8_t>(l);
            }
    }
    return most;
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
        // The counts read a column's cells left from the board's (below).
        if (!inFocus(u) || (rules == Rules::Counts && p.IsLine(u) && !p.IsRow(u))) {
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
    // Two neighbouring lines, one of them changed. A column's cells left
    // (all the board's cells left in it) as a row of bits, one a row.
    uint32_t down[kReasonMaxSide] = {};
    for (int r = 0; r < n; ++r)
        for (uint32_t bits = unknown.Row[r]; bits; bits &= bits - 1)
            down[std::countr_zero(bits)] |= 1u << r;
    for (int dir = 0; dir < 2; ++dir)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = dir == 0 ? p.RowUnit(i) : p.ColumnUnit(i);
            const int b = a + 1;
            const int needed = need[a] + need[b];
            if ((!inFocus(a) && !inFocus(b)) || needed <= 0)
                continue;
            // Their cells seen along them: two cells of neighbouring lines
            // touch where they are at most one place apart along them.
            const uint32_t along = dir == 0 ? cand[a]->Row[i] | cand[b]->Row[i + 1] : down[i] | down[i + 1];
            if (RoomAlong(along, needed) < needed)
                return true;
        }
    // Runs of lines: in bytes where no sum of the board's counts can
    // leave them.
    if ((2 * n + 10) * p.K <= 127)
        return RunsBroken<int8_t>(s.Star - base_.S.Star, need, cand, focus);
    return RunsBroken<int16_t>(s.Star - base_.S.Star, need, cand, focus);
}

template <class T>
bool BreakCheck::RunsBroken(const CellMask& stars, const int* need, const CellMask* const* cand,
                            const std::array<uint64_t, 2>& focus)
{
    // Each run's slack in the base (the most its figures can put there less
    // what its lines need, and the least less that), plus what the new
    // stars took off its need and what the changed figures' shares changed;
    // broken where the most falls short or the least goes over.
    const Puzzle& p = *base_.P;
    const int n = n_;
    constexpr int kRuns = RunShares::kRuns;
    const int runs = RunShares::Runs(n);
    T most[kRuns];
    T least[kRuns];
    std::copy_n(slackMost_.begin(), runs, most);
    std::copy_n(slackLeast_.begin(), runs, least);
    stars.ForEach([&](int r, int c) {
        const int8_t* row = &runsOf_[static_cast<size_t>(r * runs)];
        const int8_t* column = &runsOf_[static_cast<size_t>((n + c) * runs)];
        for (int i = 0; i < runs; ++i) {
            most[i] = static_cast<T>(most[i] + row[i] + column[i]);
            least[i] = static_cast<T>(least[i] + row[i] + column[i]);
        }
    });
    for (int fig = 0; fig < n; ++fig) {
        const int u = p.FigureUnit(fig);
        if (!((focus[static_cast<size_t>(u >> 6)] >> (u & 63)) & 1u))
            continue;
        const int8_t* nowMost = runShares_->Of(p, fig, *cand[u], need[u]);
        const int8_t* nowLeast = nowMost + runs;
        const int8_t* wasMost = baseMost_[static_cast<size_t>(fig)].data();
        const int8_t* wasLeast = baseLeast_[static_cast<size_t>(fig)].data();
        for (int i = 0; i < runs; ++i) {
            most[i] = static_cast<T>(most[i] + nowMost[i] - wasMost[i]);
            least[i] = static_cast<T>(least[i] + nowLeast[i] - wasLeast[i]);
        }
    }
    // The places past the board's last line hold nothing; nor does the run
    // of all the lines (on a board of up to kMaxBandLines), where every
    // figure puts what it needs and every star counts on both sides.
    T low = 0;
    T high = 0;
    for (int i = 0; i < runs; ++i) {
        low = std::min(low, most[i]);
        high = std::max(high, least[i]);
    }
    return low < 0 || high > 0;
}
