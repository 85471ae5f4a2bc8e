// Counting stars: units whose cells left lie inside others (tier 2), a part
// of a unit known to hold some of its stars and bands of consecutive lines
// (tier 3), n figures within n lines and the converse (tier 4).
#include "reasoning_internal.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace {

// "the star" or "the 2 stars".
std::string TheStars(int n)
{
    return n == 1 ? "the star" : "the " + StarCount(n);
}

// Unit a's cells left all lie in unit b, and a needs as many stars as b: the
// rest of b holds none.
bool Claim(const View& v, int a, int b, TechniqueId tech, Sink& sink)
{
    const Puzzle& p = *v.P;
    if ((!v.InFocus(a) && !v.InFocus(b)) || v.Need[a] <= 0 || v.Need[a] != v.Need[b] ||
        !v.Cand[a].SubsetOf(p.Unit[b]))
        return false;
    const CellMask rest = v.Cand[b] - v.Cand[a];
    if (!rest.Any())
        return false;
    Found f;
    f.Tech = tech;
    f.NoStars = rest;
    f.Because = v.Cand[a];
    f.AddUnit(a);
    f.AddUnit(b);
    if (sink.Texts) {
        const std::string an = UnitName(p, a);
        const std::string bn = UnitName(p, b);
        f.Text = "The cells left to " + an + " all lie in " + bn + ", so " + TheStars(v.Need[a]) + " " + an +
                 " needs " + (v.Need[a] == 1 ? "is the one " : "are the ones ") + bn +
                 " needs: the rest of " + bn + " holds none: " + CellsName(rest) + ".";
    }
    return sink.Take(f);
}

// The lines of one direction as units: rows (across) or columns.
int LineUnit(const Puzzle& p, bool rows, int i)
{
    return rows ? p.RowUnit(i) : p.ColumnUnit(i);
}

std::string LinesName(bool rows, uint32_t lines)
{
    return std::string(rows ? "row" : "column") + ((lines & (lines - 1)) ? "s " : " ") + NumberList(lines);
}

std::string FiguresName(const std::vector<int>& figures)
{
    uint32_t bits = 0;
    for (int f : figures)
        bits |= 1u << f;
    return std::string(figures.size() == 1 ? "figure " : "figures ") + NumberList(bits);
}

CellMask LinesMask(const Puzzle& p, bool rows, uint32_t lines)
{
    CellMask m;
    for (uint32_t bits = lines; bits; bits &= bits - 1)
        m |= p.Unit[LineUnit(p, rows, std::countr_zero(bits))];
    return m;
}

} // namespace

bool FindFigureInOneLine(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    for (int f = 0; f < p.N; ++f) {
        const int a = p.FigureUnit(f);
        if (v.Need[a] <= 0 || !v.Cand[a].Any())
            continue;
        const uint32_t rows = v.Cand[a].Rows();
        const uint32_t columns = v.Cand[a].Columns();
        if (!(rows & (rows - 1)) && Claim(v, a, p.RowUnit(std::countr_zero(rows)), TechniqueId::FigureInOneLine, sink))
            return true;
        if (!(columns & (columns - 1)) &&
            Claim(v, a, p.ColumnUnit(std::countr_zero(columns)), TechniqueId::FigureInOneLine, sink))
            return true;
    }
    return false;
}

bool FindLineInOneFigure(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    for (int a = 0; a < 2 * p.N; ++a) {
        int r = 0;
        int c = 0;
        if (v.Need[a] <= 0 || !v.Cand[a].First(r, c))
            continue;
        if (Claim(v, a, p.FigureUnit(p.FigureOf[r][c]), TechniqueId::LineInOneFigure, sink))
            return true;
    }
    return false;
}

// Unit a's cells outside unit b have room for fewer stars than a needs, so
// its cells in b hold the others: where that is all b needs, the rest of b
// holds none; where it is every one of those cells, they are stars.
bool FindPartOfAUnit(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    const int n = p.N;
    for (int a = 0; a < p.Units; ++a) {
        const int need = v.Need[a];
        if (need <= 0)
            continue;
        // The units that hold some of its cells left, in order.
        const std::array<uint64_t, 2> holding = UnitsOf(p, v.Cand[a]);
        for (int b = 0; b < p.Units; ++b) {
            // A unit of another kind (two rows or two figures never share a cell).
            if (b == a || (p.IsRow(a) == p.IsRow(b) && p.IsFigure(a) == p.IsFigure(b)) ||
                !((holding[static_cast<size_t>(b >> 6)] >> (b & 63)) & 1u))
                continue;
            const CellMask inside = v.Cand[a] & p.Unit[b];
            const CellMask outside = v.Cand[a] - p.Unit[b];
            if (!inside.Any() || !outside.Any())
                continue;
            const int room = RoomFor(outside, need, n);
            const int least = need - room;
            if (least <= 0)
                continue;
            Found f;
            f.Tech = TechniqueId::PartOfAUnit;
            if (least == v.Need[b])
                f.NoStars = v.Cand[b] - inside;
            if (least == inside.Count() && RoomFor(inside, least, n) == least)
                f.Stars = inside;
            if (!f.Stars.Any() && !f.NoStars.Any())
                continue;
            if (least > v.Need[b] || f.Stars.Intersects(f.NoStars))
                continue; // broken: left to FindBroken
            f.Because = v.Cand[a];
            f.AddUnit(a);
            f.AddUnit(b);
            if (sink.Texts) {
                const std::string an = UnitName(p, a);
                const std::string bn = UnitName(p, b);
                const int count = outside.Count();
                f.Text = "The cells of " + an + " outside " + bn + " (" + CellsName(outside) + ") have room for " +
                         (room == 0 ? std::string("no star") : "only " + StarCount(room)) +
                         (room < count && room > 0 ? " in 2 × 2 blocks" : "") + " of the " + StarCount(need) +
                         " it needs, so its cells in " + bn + " hold at least " + std::to_string(least);
                if (f.Stars.Any())
                    f.Text += std::string(f.Stars.Count() == 1 ? ": a star at " : ": stars at ") + CellsName(f.Stars);
                if (f.NoStars.Any())
                    f.Text += std::string(f.Stars.Any() ? ", and " : ", ") + (least == 1 ? "which is" : "which are") +
                              " all " + bn + " needs: the rest of " + bn + " holds none: " + CellsName(f.NoStars);
                f.Text += ".";
            }
            if (sink.Take(f))
                return true;
        }
    }
    return false;
}

// Consecutive lines need so many stars; each figure can put at most so many
// there (no more than it needs, no more than 2 x 2 blocks allow), and at
// least what its cells outside cannot take. Where the most or the least add
// up to exactly what the lines need, each figure puts exactly that many.
bool FindBandCount(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    const int n = p.N;
    struct Share {
        int figure;
        int most;
        int least;
        CellMask in;
        CellMask out;
    };
    std::vector<Share> shares;
    shares.reserve(static_cast<size_t>(n));
    // Each figure's room within a run of lines, each direction's runs worked
    // out at once.
    std::array<std::array<LineRooms, kReasonMaxSide>, 2> rooms;
    for (int dir = 0; dir < 2; ++dir)
        for (int fig = 0; fig < n; ++fig) {
            const int u = p.FigureUnit(fig);
            rooms[dir][fig].Reset(v.Cand[u], v.Need[u], dir == 0, n);
        }
    for (int length = 1; length < n; ++length)
        for (int dir = 0; dir < 2; ++dir) {
            const bool rows = dir == 0;
            for (int start = 0; start + length <= n; ++start) {
                const int end = start + length - 1;
                int needed = 0;
                bool usable = true;
                for (int i = start; i <= end; ++i) {
                    const int u = LineUnit(p, rows, i);
                    usable = usable && v.Need[u] >= 0;
                    needed += v.Need[u];
                }
                if (!usable || needed <= 0)
                    continue;
                const uint32_t lines = ((2u << (end - start)) - 1) << start;
                // The band's cells, made where they are asked for.
                CellMask band;
                bool banded = false;
                auto bandCells = [&]() -> const CellMask& {
                    if (!banded)
                        band = LinesMask(p, rows, lines);
                    banded = true;
                    return band;
                };
                shares.clear();
                int most = 0;
                int least = 0;
                for (int fig = 0; fig < n; ++fig) {
                    const int need = v.Need[p.FigureUnit(fig)];
                    LineRooms& room = rooms[dir][fig];
                    // Figures with cells left in the band: the most they can
                    // put there, and the least they must (what their cells
                    // outside it have no room for).
                    if (need <= 0 || room.Empty() || room.Last() < start || room.First() > end)
                        continue;
                    const int first = room.First();
                    const int last = room.Last();
                    const int inside = room.Within(std::max(start, first), std::min(end, last));
                    if (inside == 0)
                        continue; // its lines run across the band, its cells not
                    int outside = 0;
                    if (first < start || last > end) {
                        if (need <= 2) {
                            // Parts on both sides of the band cannot touch.
                            outside = std::min(need, (first < start ? room.Within(first, start - 1) : 0) +
                                                         (last > end ? room.Within(end + 1, last) : 0));
                        } else {
                            outside = RoomFor(v.Cand[p.FigureUnit(fig)] - bandCells(), need, n);
                        }
                    }
                    most += inside;
                    least += need - outside;
                    shares.push_back({fig, inside, need - outside, {}, {}});
                }
                if (most < needed || least > needed)
                    continue; // broken: left to FindBroken
                if (most != needed && least != needed)
                    continue;
                for (Share& share : shares) {
                    const CellMask& cand = v.Cand[p.FigureUnit(share.figure)];
                    share.in = cand & bandCells();
                    share.out = cand - bandCells();
                }
                const bool atMost = most == needed;
                Found f;
                f.Tech = TechniqueId::BandCount;
                for (const Share& s : shares) {
                    const int need = v.Need[p.FigureUnit(s.figure)];
                    if (atMost && s.most == need)
                        f.NoStars |= s.out;
                    if (!atMost && least == needed && s.least == 0)
                        f.NoStars |= s.in;
                }
                if (!f.NoStars.Any())
                    continue;
                f.Because = bandCells() & v.Unknown;
                for (int i = start; i < start + length; ++i)
                    f.AddUnit(LineUnit(p, rows, i));
                for (const Share& s : shares)
                    f.AddUnit(p.FigureUnit(s.figure));
                if (sink.Texts) {
                    const std::string bn = LinesName(rows, lines);
                    std::vector<std::string> parts;
                    std::vector<int> changed;
                    for (const Share& s : shares) {
                        const int count = atMost ? s.most : s.least;
                        const int need = v.Need[p.FigureUnit(s.figure)];
                        std::string part = std::to_string(count) + " from figure " + std::to_string(s.figure);
                        if (atMost && s.most < need)
                            part += " (its cells there fit in " + std::string(s.most == 1 ? "one 2 × 2 block" : std::to_string(s.most) + " blocks of 2 × 2") + ")";
                        if (!atMost && s.least > 0 && s.out.Any())
                            part += " (its cells outside have room for " + StarCount(need - s.least) + ")";
                        parts.push_back(part);
                        if ((atMost && s.most == need && s.out.Any()) || (!atMost && s.least == 0))
                            changed.push_back(s.figure);
                    }
                    f.Text = Capitalised(bn) + " need" + (length == 1 ? "s " : " ") + StarCount(needed) +
                             (atMost ? ", and the figures with cells there can put no more than that there: "
                                     : ", and the figures with cells there must put at least that many there: ") +
                             JoinAnd(parts.data(), static_cast<int>(parts.size())) +
                             ". So each puts exactly that many there, and the cells of " + FiguresName(changed) +
                             (atMost ? " outside " : " in ") + bn + " hold none: " + CellsName(f.NoStars) + ".";
                }
                if (sink.Take(f))
                    return true;
            }
        }
    return false;
}

bool FindBrokenCount(const View& v, bool texts, Found* broken, int longest)
{
    const Puzzle& p = *v.P;
    const int n = p.N;
    // Two neighbouring lines whose cells left fit in fewer blocks than the
    // stars they need.
    for (int dir = 0; dir < 2; ++dir)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = LineUnit(p, dir == 0, i);
            const int b = LineUnit(p, dir == 0, i + 1);
            const int need = v.Need[a] + v.Need[b];
            if (v.Need[a] < 0 || v.Need[b] < 0 || need <= 0)
                continue;
            const CellMask cells = v.Cand[a] | v.Cand[b];
            const int room = RoomFor(cells, need, n);
            if (room >= need)
                continue;
            if (broken) {
                *broken = Found{};
                broken->Tech = TechniqueId::Contradiction;
                broken->Because = cells;
                broken->AddUnit(a);
                broken->AddUnit(b);
                if (texts)
                    broken->Text = Capitalised(LinesName(dir == 0, 3u << i)) + " need " + StarCount(need) +
                                   ", but their cells left fit in " +
                                   (room == 1 ? std::string("one 2 × 2 block") : std::to_string(room) + " blocks of 2 × 2") +
                                   ".";
            }
            return true;
        }
    // Consecutive lines whose figures can put too few or must put too many
    // stars there, each figure's share of them as LineRooms::InRun tells.
    LineRooms rooms[2][kReasonMaxSide];
    for (int fig = 0; fig < n; ++fig) {
        const int u = p.FigureUnit(fig);
        for (int dir = 0; dir < 2; ++dir)
            rooms[dir][fig].Reset(v.Need[u] > 0 ? v.Cand[u] : CellMask{}, v.Need[u], dir == 0, n);
    }
    for (int length = 1; length < n && length <= longest; ++length)
        for (int dir = 0; dir < 2; ++dir) {
            const bool rows = dir == 0;
            for (int start = 0; start + length <= n; ++start) {
                int needed = 0;
                bool usable = true;
                for (int i = start; i < start + length; ++i) {
                    const int u = LineUnit(p, rows, i);
                    usable = usable && v.Need[u] >= 0;
                    needed += v.Need[u];
                }
                if (!usable || needed < 0)
                    continue;
                const int end = start + length - 1;
                int most = 0;
                int least = 0;
                for (int fig = 0; fig < n; ++fig) {
                    const LineRooms::Share share = rooms[dir][fig].InRun(start, end);
                    most += share.most;
                    least += share.least;
                }
                if (most >= needed && least <= needed)
                    continue;
                if (broken) {
                    *broken = Found{};
                    broken->Tech = TechniqueId::Contradiction;
                    const uint32_t lines = ((1u << length) - 1) << start;
                    broken->Because = LinesMask(p, rows, lines) & v.Unknown;
                    for (int i = start; i < start + length; ++i)
                        broken->AddUnit(LineUnit(p, rows, i));
                    if (texts)
                        broken->Text = Capitalised(LinesName(rows, lines)) + (length == 1 ? " needs " : " need ") +
                                       StarCount(needed) +
                                       (most < needed ? ", but the figures with cells there can put no more than " +
                                                            std::to_string(most) + " there."
                                                      : ", but the figures with cells there must put at least " +
                                                            std::to_string(least) + " there.");
                }
                return true;
            }
        }
    return false;
}

namespace {

// Sets of lines of one direction, by size, up to half of those with cells
// left (the other half is the same count seen from the figures' side), and
// at most so many sets in all.
constexpr int kMaxLineSets = 20000;

// Lines and figures counted against each other: for each set of the count
// lines with cells left, f(set), the set as bits of their places among
// them; stops when f returns true.
template <class F>
bool ForLineSets(int count, F&& f)
{
    int tried = 0;
    for (int size = 2; size <= count / 2; ++size) {
        // Every subset of size bits out of count, in increasing order.
        uint32_t subset = (1u << size) - 1;
        while (subset < (1u << count)) {
            if (++tried > kMaxLineSets)
                return false;
            if (f(subset))
                return true;
            const uint32_t low = subset & (~subset + 1);
            const uint32_t ripple = subset + low;
            subset = (((ripple ^ subset) >> 2) / low) | ripple;
        }
    }
    return false;
}

bool Counting(const View& v, Sink& sink, bool under)
{
    const Puzzle& p = *v.P;
    const int n = p.N;
    for (int dir = 0; dir < 2; ++dir) {
        const bool rows = dir == 0;
        // The lines with cells left, and for each its need and the figures
        // with cells left in it; each figure's lines, as places of open.
        int open[kReasonMaxSide];
        int lineNeeds[kReasonMaxSide];
        uint32_t lineFigures[kReasonMaxSide] = {};
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const int u = LineUnit(p, rows, i);
            if (v.Cand[u].Any()) {
                lineNeeds[count] = v.Need[u];
                open[count++] = i;
            }
        }
        uint32_t figureLines[kReasonMaxSide];
        for (int fig = 0; fig < n; ++fig) {
            const CellMask& cand = v.Cand[p.FigureUnit(fig)];
            const uint32_t lines = rows ? cand.Rows() : cand.Columns();
            figureLines[fig] = 0;
            for (int j = 0; j < count; ++j)
                if ((lines >> open[j]) & 1u) {
                    figureLines[fig] |= 1u << j;
                    lineFigures[j] |= 1u << fig;
                }
        }
        // What the count rests on: with it the same as where it last found
        // nothing, and fewer cells left, it finds nothing again.
        std::vector<int32_t> rests;
        if (v.LineSets) {
            rests.reserve(static_cast<size_t>(1 + 2 * count + 2 * n));
            rests.push_back(count);
            rests.insert(rests.end(), open, open + count);
            rests.insert(rests.end(), lineNeeds, lineNeeds + count);
            for (int fig = 0; fig < n; ++fig) {
                rests.push_back(static_cast<int32_t>(figureLines[fig]));
                rests.push_back(v.Need[p.FigureUnit(fig)]);
            }
            if (v.LineSets->Nothing[under][dir] == rests)
                continue;
        }
        bool gave = false;
        const bool stop = ForLineSets(count, [&](uint32_t subset) {
            // The figures counted, as bits: tried for thousands of sets of
            // lines, most of which count nothing.
            int lineNeed = 0;
            uint32_t reached = 0; // the figures with cells left in the lines
            for (uint32_t bits = subset; bits; bits &= bits - 1) {
                const int j = std::countr_zero(bits);
                lineNeed += lineNeeds[j];
                reached |= lineFigures[j];
            }
            int figureNeed = 0;
            uint32_t figureBits = 0;
            for (uint32_t bits = reached; bits; bits &= bits - 1) {
                const int fig = std::countr_zero(bits);
                if (!under || (figureLines[fig] & ~subset) == 0) {
                    figureNeed += v.Need[p.FigureUnit(fig)];
                    figureBits |= 1u << fig;
                }
            }
            if (figureNeed != lineNeed || !figureBits)
                return false;
            uint32_t lines = 0;
            for (uint32_t bits = subset; bits; bits &= bits - 1)
                lines |= 1u << open[std::countr_zero(bits)];
            std::vector<int> figures;
            for (uint32_t bits = figureBits; bits; bits &= bits - 1)
                figures.push_back(std::countr_zero(bits));
            const CellMask band = LinesMask(p, rows, lines);
            CellMask inFigures;
            for (int fig : figures)
                inFigures |= v.Cand[p.FigureUnit(fig)];
            const CellMask rest = under ? (band & v.Unknown) - inFigures : inFigures - band;
            if (!rest.Any())
                return false;
            Found f;
            f.Tech = under ? TechniqueId::Undercounting : TechniqueId::Overcounting;
            f.NoStars = rest;
            f.Because = under ? inFigures : band & v.Unknown;
            for (uint32_t bits = lines; bits; bits &= bits - 1)
                f.AddUnit(LineUnit(p, rows, std::countr_zero(bits)));
            for (int fig : figures)
                f.AddUnit(p.FigureUnit(fig));
            if (sink.Texts) {
                const std::string ln = LinesName(rows, lines);
                const std::string fn = FiguresName(figures);
                f.Text = under ? "The cells left to " + fn + " all lie in " + ln + ", and they need " +
                                     StarCount(figureNeed) + ", as many as " + ln +
                                     " need: the other cells of " + ln + " hold none: " + CellsName(rest) + "."
                               : "The cells left to " + ln + " all lie in " + fn + ", and they need " +
                                     StarCount(lineNeed) + ", as many as " + fn +
                                     " need: the other cells of " + fn + " hold none: " + CellsName(rest) + ".";
            }
            gave = true;
            return sink.Take(f);
        });
        if (stop)
            return true;
        if (v.LineSets && !gave)
            v.LineSets->Nothing[under][dir] = std::move(rests);
    }
    return false;
}

} // namespace

bool FindUndercounting(const View& v, Sink& sink)
{
    return Counting(v, sink, true);
}

bool FindOvercounting(const View& v, Sink& sink)
{
    return Counting(v, sink, false);
}
