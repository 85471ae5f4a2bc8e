// What 2 x 2 blocks say, each holding at most one star: cells that touch all
// a unit has left, units in parts apart, a star that would leave a unit too
// little room (tier 2); a unit or two neighbouring lines covered by exactly
// as many blocks as they need stars (tiers 3 and 4).
#include "reasoning_internal.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// "room for 1 star" and, where blocks and not the cells' number bound it,
// "in one 2 x 2 block".
std::string Room(const CellMask& cells, int room)
{
    std::string text = "room for " + (room == 0 ? std::string("no star") : StarCount(room));
    if (room > 0 && room < cells.Count())
        text += room == 1 ? " (they fit in one 2 × 2 block)" : " (they fit in " + std::to_string(room) + " blocks of 2 × 2)";
    return text;
}

std::string Conclusions(const Found& f)
{
    std::string text;
    if (f.Stars.Any())
        text += (f.Stars.Count() == 1 ? "a star at " : "stars at ") + CellsName(f.Stars);
    if (f.NoStars.Any())
        text += std::string(text.empty() ? "" : ", and ") + "no star at " + CellsName(f.NoStars);
    return text;
}

} // namespace

// Cells that touch every cell left to a unit that still needs a star: a star
// there would leave the unit none.
bool FindCommonNeighbours(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    for (int u = 0; u < p.Units; ++u) {
        if (!v.InFocus(u) || v.Need[u] <= 0 || !v.Cand[u].Any())
            continue;
        const CellMask common = (TouchingAll(v.Cand[u], p.N) & v.Unknown) - p.Unit[u];
        if (!common.Any())
            continue;
        Found f;
        f.Tech = TechniqueId::CommonNeighbours;
        f.NoStars = common;
        f.Because = v.Cand[u];
        f.AddUnit(u);
        if (sink.Texts)
            f.Text = "Every cell left to " + UnitName(p, u) + " (" + CellsName(v.Cand[u]) + ") touches " +
                     CellsName(common) + ", and " + UnitName(p, u) + " still needs a star: no star there.";
        if (sink.Take(f))
            return true;
    }
    return false;
}

// A unit's cells left in parts that do not touch: blocks never reach across
// two, so the unit's stars are shared among them, each part taking no more
// than its room. A part must take what the others cannot: where that is all
// its cells they are stars; otherwise a cell whose star would leave the part
// too little room holds none.
bool FindSeparateParts(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    const int n = p.N;
    struct Part {
        CellMask cells;
        int room;
    };
    std::vector<Part> parts;
    for (int u = 0; u < p.Units; ++u) {
        // A unit that needs one star, in two parts or more, each with room
        // for it, leaves none of them bound to take it.
        const int need = v.Need[u];
        if (!v.InFocus(u) || need <= 1)
            continue;
        parts.clear();
        if (p.IsLine(u)) {
            // A line's cells touch where they are next to each other in it:
            // its parts are the runs of its cells, in the line's order.
            const bool row = p.IsRow(u);
            const int at = row ? u : u - n;
            uint32_t cells = 0;
            if (row) {
                cells = v.Cand[u].Row[at];
            } else {
                for (int r = 0; r < n; ++r)
                    cells |= ((v.Cand[u].Row[r] >> at) & 1u) << r;
            }
            // A run of L cells has room for (L + 1) / 2 stars: where no run
            // must take any, nothing follows, and the parts are not made.
            int runs = 0;
            int total = 0;
            int most = 0;
            for (uint32_t left = cells; left;) {
                const int first = std::countr_zero(left);
                const int length = std::countr_one(left >> first);
                left &= length >= 32 ? 0u : ~(((1u << length) - 1) << first);
                const int room = std::min(need, (length + 1) / 2);
                ++runs;
                total += room;
                most = std::max(most, room);
            }
            if (runs < 2 || total < need || need - (total - most) <= 0)
                continue;
            while (cells) {
                const int first = std::countr_zero(cells);
                const int length = std::countr_one(cells >> first);
                const uint32_t run = length >= 32 ? ~0u : ((1u << length) - 1) << first;
                cells &= ~run;
                Part part{};
                if (row) {
                    part.cells.Row[at] = run;
                } else {
                    for (int r = first; r < first + length; ++r)
                        part.cells.Row[r] = 1u << at;
                }
                parts.push_back(part);
            }
        } else {
            CellMask left = v.Cand[u];
            int r = 0;
            int c = 0;
            while (left.First(r, c)) {
                const CellMask part = PartOf(left, r, c, n);
                left -= part;
                parts.push_back({part, 0});
            }
        }
        if (parts.size() < 2)
            continue;
        int total = 0;
        for (Part& part : parts) {
            part.room = RoomFor(part.cells, need, n);
            total += part.room;
        }
        if (total < need)
            continue;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& part = parts[i];
            const int least = need - (total - part.room);
            if (least <= 0)
                continue;
            Found f;
            f.Tech = TechniqueId::SeparateParts;
            if (least == part.cells.Count()) {
                f.Stars = part.cells;
            } else {
                const CellMask near = (Around(part.cells, n) & v.Unknown) - part.cells - p.Unit[u];
                const uint32_t partRows = part.cells.Rows();
                const int top = std::countr_zero(partRows);
                const int bottom = std::bit_width(partRows) - 1;
                near.ForEach([&](int nr, int nc) {
                    // The part's room without the cells around (nr, nc); for
                    // one star or two, from the rows and columns left.
                    int room = 0;
                    if (least <= 2) {
                        const uint32_t around = (7u << nc) >> 1;
                        uint32_t rows = 0;
                        uint32_t columns = 0;
                        for (int r = top; r <= bottom; ++r) {
                            const uint32_t cells = part.cells.Row[r] & (r >= nr - 1 && r <= nr + 1 ? ~around : ~0u);
                            if (cells) {
                                rows |= 1u << r;
                                columns |= cells;
                            }
                        }
                        room = RoomForTwo(rows, columns, least);
                    } else {
                        room = RoomFor(part.cells - Around(CellMask::Cell(nr, nc), n), least, n);
                    }
                    if (room < least)
                        f.NoStars.Set(nr, nc);
                });
            }
            if (!f.Stars.Any() && !f.NoStars.Any())
                continue;
            f.Because = v.Cand[u];
            f.AddUnit(u);
            if (sink.Texts) {
                std::vector<std::string> names;
                for (const Part& other : parts)
                    names.push_back(CellsName(other.cells) + " with " + Room(other.cells, other.room));
                f.Text = Capitalised(UnitName(p, u)) + " needs " + StarCount(need) + ", and its cells left lie in " +
                         std::to_string(parts.size()) + " parts that do not touch: " +
                         JoinAnd(names.data(), static_cast<int>(names.size())) + ". So " + CellsName(part.cells) +
                         " holds at least " + StarCount(least) + ": ";
                if (f.Stars.Any())
                    f.Text += f.Stars.Count() == 1 ? "a star there." : "stars there.";
                else
                    f.Text += "no star at " + CellsName(f.NoStars) +
                              (f.NoStars.Count() == 1 ? ", which " : ", each of which ") +
                              (least == 1 ? "touches all of it." : "would leave it too little room.");
            }
            if (sink.Take(f))
                return true;
        }
    }
    return false;
}

// A star on a cell rules out its neighbours and completes the units it is
// the last star of; where that leaves a unit fewer 2 x 2 blocks' room than
// the stars it needs, the cell holds none.
bool FindPressuredExclusion(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    const int n = p.N;
    bool stop = false;
    // A solution's stars, where one is known already, leave every unit room.
    const CellMask* const solution = v.Solution ? v.Solution->Agreeing(v.S, false) : nullptr;
    v.Unknown.ForEach([&](int r, int c) {
        if (stop || (solution && solution->Has(r, c)))
            return;
        const CellMask cell = CellMask::Cell(r, c);
        const State with = WithStar(v, r, c);
        const CellMask gone = (with.NoStar - v.S.NoStar) | cell;
        const std::array<uint64_t, 2> touched = UnitsOf(p, gone);
        for (int u = 0; u < p.Units; ++u) {
            if (!((touched[static_cast<size_t>(u >> 6)] >> (u & 63)) & 1u))
                continue;
            const bool own = p.Unit[u].Has(r, c);
            const int need = v.Need[u] - (own ? 1 : 0);
            if (need == 0)
                continue;
            // The room of the unit's cells left, for one star or two from
            // the rows and columns they are in.
            int room = 0;
            if (need > 2) {
                room = RoomFor(v.Cand[u] - gone, need, n);
            } else if (need > 0) {
                uint32_t rows = 0;
                uint32_t columns = 0;
                for (int row = p.FirstRow[u]; row <= p.LastRow[u]; ++row)
                    if (const uint32_t cells = v.Cand[u].Row[row] & ~gone.Row[row]) {
                        rows |= 1u << row;
                        columns |= cells;
                    }
                room = RoomForTwo(rows, columns, need);
            }
            if (need < 0 || room < need) {
                const CellMask left = v.Cand[u] - gone;
                Found f;
                f.Tech = TechniqueId::PressuredExclusion;
                f.NoStars = cell;
                f.Because = cell | v.Cand[u];
                f.AddUnit(u);
                // The units the star would complete, where that takes cells from u.
                std::vector<int> completed;
                for (int w : {p.RowUnit(r), p.ColumnUnit(c), p.FigureUnit(p.FigureOf[r][c])})
                    if (w != u && v.Need[w] == 1 && (v.Cand[w] - cell).Intersects(v.Cand[u])) {
                        completed.push_back(w);
                        f.AddUnit(w);
                    }
                if (sink.Texts) {
                    std::string what;
                    for (size_t i = 0; i < completed.size(); ++i)
                        what += (i == 0 ? "complete " : " and ") + UnitName(p, completed[i]);
                    if (!what.empty())
                        what += " and ";
                    const std::string un = UnitName(p, u);
                    std::string leaves;
                    if (need < 0)
                        leaves = "give " + un + " more than its " + StarCount(p.K);
                    else if (!left.Any())
                        leaves = "leave " + un + " no cell for " + (need == 1 ? "the star" : "the " + StarCount(need)) +
                                 " it needs";
                    else if (left.Count() < need)
                        leaves = "leave " + un + " only " + CellsName(left) + " for the " + StarCount(need) + " it needs";
                    else
                        leaves = "leave " + un + " only " + CellsName(left) + ", " + Room(left, RoomFor(left, need, n)) +
                                 ", for the " + StarCount(need) + " it needs";
                    f.Text = "A star at " + CellName(r, c) + " would " + what + leaves + ": no star there.";
                }
                stop = sink.Take(f);
                return;
            }
        }
    });
    return stop;
}

bool TilingConclusions(const View& v, const CellMask& group, const BlockCover& cover, Found& f)
{
    const int n = v.N();
    CellMask seen;
    CellMask twice;
    for (int i = 0; i < cover.Count; ++i) {
        const CellMask block = BlockCells(cover.Blocks[i], n);
        const CellMask mine = block & group;
        twice |= seen & mine;
        seen |= mine;
        if (mine.Count() == 1)
            f.Stars |= mine;
        // The block's one star is the group's: its other cells hold none, nor
        // do cells that touch all the group has in it.
        f.NoStars |= (block & v.Unknown) - group;
        f.NoStars |= TouchingAll(mine, n) & v.Unknown;
    }
    // A star in two blocks would leave one of them without its own.
    f.NoStars |= twice;
    f.Stars &= v.Unknown;
    f.NoStars &= v.Unknown;
    if (f.Stars.Intersects(f.NoStars))
        return false;
    return f.Stars.Any() || f.NoStars.Any();
}

namespace {

std::string BlocksName(const BlockCover& cover, int n)
{
    std::vector<std::string> names;
    for (int i = 0; i < cover.Count; ++i)
        names.push_back(BlockName(cover.Blocks[i], n));
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i ? "; " : "") + names[i];
    return text;
}

bool Tile(const View& v, const CellMask& group, int need, TechniqueId tech, const std::string& name, Sink& sink,
          int unitA, int unitB)
{
    const int n = v.N();
    if (need <= 0 || group.Count() <= need)
        return false;
    BlockCover cover;
    if (CoverBlocks(group, need, n, &cover) != need)
        return false;
    Found f;
    f.Tech = tech;
    if (!TilingConclusions(v, group, cover, f))
        return false;
    f.Because = group;
    f.AddUnit(unitA);
    if (unitB >= 0)
        f.AddUnit(unitB);
    if (sink.Texts)
        f.Text = Capitalised(name) + (unitB >= 0 ? " need " : " needs ") + StarCount(need) +
                 ", and " + (unitB >= 0 ? "their" : "its") + " cells left fit in exactly " +
                 (need == 1 ? std::string("one 2 × 2 block (") : std::to_string(need) + " blocks of 2 × 2 (") +
                 BlocksName(cover, n) + "), so each block holds one of them: " + Conclusions(f) + ".";
    return sink.Take(f);
}

} // namespace

// A unit whose cells left fit in exactly as many 2 x 2 blocks as the stars it
// needs: each block holds one.
bool FindTiling(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    for (int u = 0; u < p.Units; ++u)
        if (Tile(v, v.Cand[u], v.Need[u], TechniqueId::Tiling, UnitName(p, u), sink, u, -1))
            return true;
    return false;
}

// Two neighbouring rows or columns whose cells left fit in exactly as many
// 2 x 2 blocks as the stars they need.
bool FindSqueeze(const View& v, Sink& sink)
{
    const Puzzle& p = *v.P;
    for (int dir = 0; dir < 2; ++dir)
        for (int i = 0; i + 1 < p.N; ++i) {
            const int a = dir == 0 ? p.RowUnit(i) : p.ColumnUnit(i);
            const int b = a + 1;
            if (v.Need[a] <= 0 || v.Need[b] <= 0)
                continue;
            const std::string name = std::string(dir == 0 ? "rows " : "columns ") + std::to_string(i) + " and " +
                                     std::to_string(i + 1);
            if (Tile(v, v.Cand[a] | v.Cand[b], v.Need[a] + v.Need[b], TechniqueId::Squeeze, name, sink, a, b))
                return true;
        }
    return false;
}
