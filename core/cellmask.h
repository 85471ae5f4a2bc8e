// Sets of cells of a board of up to 25 x 25, one 32-bit word a row, for the
// reasoning engine: set operations, the cells around a set, the parts of a
// set whose cells touch, and the 2 x 2 blocks that cover a set (each holds at
// most one star, so that their number bounds the stars a set can take).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

inline constexpr int kReasonMaxSide = 25;

// The cells of a row: the bits of a word, counted in a few instructions
// (the baseline x86-64 the program is built for has no popcount of its own,
// and the library's stands-in is a call).
constexpr int Bits(uint32_t x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    return static_cast<int>((((x + (x >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}
// Rows held: a multiple of four, so that the compiler does the set
// operations four rows at a time; the rows past the board stay empty.
inline constexpr int kMaskRows = 25;

struct CellMask {
    // Row[r] bit c is the cell at row r, column c.
    alignas(16) std::array<uint32_t, kMaskRows> Row{};

    friend bool operator==(const CellMask&, const CellMask&) = default;

    CellMask& operator|=(const CellMask& o)
    {
        for (int r = 0; r < kMaskRows; ++r)
            Row[r] |= o.Row[r];
        return *this;
    }
    CellMask& operator&=(const CellMask& o)
    {
        for (int r = 0; r < kMaskRows; ++r)
            Row[r] &= o.Row[r];
        return *this;
    }
    // Takes o's cells out.
    CellMask& operator-=(const CellMask& o)
    {
        for (int r = 0; r < kMaskRows; ++r)
            Row[r] &= ~o.Row[r];
        return *this;
    }
    friend CellMask operator|(CellMask a, const CellMask& b) { return a |= b; }
    friend CellMask operator&(CellMask a, const CellMask& b) { return a &= b; }
    friend CellMask operator-(CellMask a, const CellMask& b) { return a -= b; }

    bool Any() const
    {
        uint32_t any = 0;
        for (int r = 0; r < kMaskRows; ++r)
            any |= Row[r];
        return any != 0;
    }
    bool Intersects(const CellMask& o) const
    {
        uint32_t any = 0;
        for (int r = 0; r < kMaskRows; ++r)
            any |= Row[r] & o.Row[r];
        return any != 0;
    }
    bool SubsetOf(const CellMask& o) const
    {
        uint32_t out = 0;
        for (int r = 0; r < kMaskRows; ++r)
            out |= Row[r] & ~o.Row[r];
        return out == 0;
    }
    int Count() const
    {
        int n = 0;
        for (int r = 0; r < kMaskRows; ++r)
            if (Row[r])
                n += Bits(Row[r]);
        return n;
    }
    bool Has(int r, int c) const { return (Row[r] >> c) & 1u; }
    void Set(int r, int c) { Row[r] |= 1u << c; }
    void Clear(int r, int c) { Row[r] &= ~(1u << c); }
    static CellMask Cell(int r, int c)
    {
        CellMask m;
        m.Set(r, c);
        return m;
    }
    // The first cell in row-by-row order; false when empty.
    bool First(int& r, int& c) const
    {
        for (int i = 0; i < kMaskRows; ++i)
            if (Row[i]) {
                r = i;
                c = std::countr_zero(Row[i]);
                return true;
            }
        return false;
    }
    // f(row, column) for every cell, row by row.
    template <class F>
    void ForEach(F&& f) const
    {
        for (int r = 0; r < kMaskRows; ++r)
            for (uint32_t bits = Row[r]; bits; bits &= bits - 1)
                f(r, std::countr_zero(bits));
    }
    // Bit r set for every row that holds a cell of the set.
    uint32_t Rows() const
    {
        uint32_t rows = 0;
        for (int r = 0; r < kMaskRows; ++r)
            rows |= static_cast<uint32_t>(Row[r] != 0) << r;
        return rows;
    }
    // Bit c set for every column that holds a cell of the set.
    uint32_t Columns() const
    {
        uint32_t columns = 0;
        for (int r = 0; r < kMaskRows; ++r)
            columns |= Row[r];
        return columns;
    }
};

// The set and every cell that touches one of its cells, on any of the eight
// sides, on an n x n board.
inline CellMask Around(const CellMask& m, int n)
{
    const uint32_t inside = n >= 32 ? ~0u : (1u << n) - 1;
    CellMask out;
    for (int r = 0; r < n; ++r) {
        uint32_t x = m.Row[r];
        if (r > 0)
            x |= m.Row[r - 1];
        if (r + 1 < n)
            x |= m.Row[r + 1];
        out.Row[r] = (x | (x << 1) | (x >> 1)) & inside;
    }
    return out;
}

// The cells that touch the cell (r, c), the cell itself not included.
inline CellMask Touching(int r, int c, int n)
{
    return Around(CellMask::Cell(r, c), n) - CellMask::Cell(r, c);
}

// The cells that touch every cell of m (m's own cells not included); empty
// when m is.
inline CellMask TouchingAll(const CellMask& m, int n)
{
    // A cell touches every cell of m where it is at most a row from each of
    // m's rows and at most a column from each of its columns: within a row
    // of m's first and last rows, and of its first and last columns.
    const uint32_t rows = m.Rows();
    const uint32_t columns = m.Columns();
    if (!rows)
        return {};
    const int top = std::countr_zero(rows);
    const int bottom = std::bit_width(rows) - 1;
    const int left = std::countr_zero(columns);
    const int right = std::bit_width(columns) - 1;
    CellMask common;
    if (bottom - top > 2 || right - left > 2)
        return common;
    const uint32_t inside = n >= 32 ? ~0u : (1u << n) - 1;
    const auto upTo = static_cast<uint32_t>((uint64_t{2} << (left + 1)) - 1); // columns left + 1 and before
    const uint32_t near = upTo & ~((1u << std::max(right - 1, 0)) - 1) & inside;
    for (int r = std::max(0, bottom - 1); r <= std::min(n - 1, top + 1); ++r)
        common.Row[r] = near & ~m.Row[r];
    return common;
}

// The part of m that holds (r, c): every cell reached from it through cells
// of m that touch.
inline CellMask PartOf(const CellMask& m, int r, int c, int n)
{
    CellMask part = CellMask::Cell(r, c);
    for (;;) {
        const CellMask grown = Around(part, n) & m;
        if (grown == part)
            return part;
        part = grown;
    }
}

// A 2 x 2 block by its top left cell; a block that reaches past the board's
// last row or column holds the cells inside it.
struct Block {
    int8_t Row = 0;
    int8_t Column = 0;
};

inline CellMask BlockCells(Block b, int n)
{
    CellMask m;
    const uint32_t inside = n >= 32 ? ~0u : (1u << n) - 1;
    const uint32_t bits = (3u << b.Column) & inside;
    m.Row[b.Row] = bits;
    if (b.Row + 1 < n)
        m.Row[b.Row + 1] = bits;
    return m;
}

inline constexpr int kMaxBlocks = 32;

struct BlockCover {
    int Count = 0;
    std::array<Block, kMaxBlocks> Blocks{};
};

namespace cellmask_detail {

// The fewest blocks covering the cells of rows (rows from on, those before
// all empty), when at most budget; otherwise more. The first cell left in
// row order is covered by a block whose top row is its own (a block one row
// higher covers nothing more, every cell above being covered), either the
// block to its left or the one to its right; one of the two is taken alone
// where it covers all the other does. The rows are put back as they were.
inline int Cover(uint32_t* rows, int from, int n, int budget, Block* out)
{
    while (from < n && !rows[from])
        ++from;
    if (from >= n)
        return 0;
    // Anything above the budget says "more".
    if (budget <= 0)
        return 1;
    const int r = from;
    const int c = std::countr_zero(rows[r]);
    const uint32_t below = r + 1 < n ? rows[r + 1] : 0;
    const bool belowLeft = c > 0 && ((below >> (c - 1)) & 1u);
    const bool right = c + 1 < n && (((rows[r] | below) >> (c + 1)) & 1u);
    int options[2];
    int count = 0;
    if (!belowLeft) {
        options[count++] = c;
    } else if (!right) {
        options[count++] = c - 1;
    } else {
        options[count++] = c;
        options[count++] = c - 1;
    }
    int best = budget + 1;
    Block trial[kMaxBlocks];
    for (int i = 0; i < count; ++i) {
        const uint32_t bits = 3u << options[i];
        const uint32_t top = rows[r];
        rows[r] = top & ~bits;
        if (r + 1 < n)
            rows[r + 1] = below & ~bits;
        const int sub = Cover(rows, r, n, std::min(best - 1, budget) - 1, out ? trial : nullptr);
        rows[r] = top;
        if (r + 1 < n)
            rows[r + 1] = below;
        if (sub + 1 < best) {
            best = sub + 1;
            if (out) {
                out[0] = {static_cast<int8_t>(r), static_cast<int8_t>(options[i])};
                for (int j = 0; j < sub; ++j)
                    out[j + 1] = trial[j];
            }
        }
    }
    return best;
}

} // namespace cellmask_detail

// The fewest 2 x 2 blocks that cover m, when that is at most budget (the
// blocks in cover when asked); otherwise budget + 1.
inline int CoverBlocks(const CellMask& m, int budget, int n, BlockCover* cover = nullptr)
{
    if (budget >= kMaxBlocks)
        budget = kMaxBlocks - 1;
    Block blocks[kMaxBlocks];
    std::array<uint32_t, kMaskRows> rows = m.Row;
    const int count = std::min(budget + 1, cellmask_detail::Cover(rows.data(), 0, n, budget, cover ? blocks : nullptr));
    if (cover && count <= budget) {
        cover->Count = count;
        for (int i = 0; i < count; ++i)
            cover->Blocks[i] = blocks[i];
    }
    return count;
}

// A set of cells of m no two of which touch, taken in row order, counted up
// to limit: as many stars as it has fit in m, so at least as many blocks
// cover m.
inline int ApartCount(const CellMask& m, int limit)
{
    int count = 0;
    uint32_t above = 0; // the cells taken in the row above
    int last = -2;
    for (int r = 0; r < kMaskRows && count < limit; ++r) {
        if (!m.Row[r])
            continue;
        if (r != last + 1)
            above = 0;
        const uint32_t near = above | (above << 1) | (above >> 1);
        uint32_t taken = 0;
        for (uint32_t bits = m.Row[r] & ~near; bits && count < limit; bits &= bits - 1) {
            const uint32_t cell = bits & (~bits + 1);
            if (taken & (cell >> 1))
                continue;
            taken |= cell;
            ++count;
        }
        above = taken;
        last = r;
    }
    return count;
}

// The most stars m can take as far as 2 x 2 blocks tell, counted up to
// limit: min(limit, the fewest blocks that cover m).
// Room for one star or two, from the cells' bounding box: cells that fit in
// one 2 x 2 block take one star, others two (the farthest two are apart).
inline int RoomForTwo(uint32_t rows, uint32_t columns, int limit)
{
    if (!rows || limit <= 0)
        return 0;
    if (limit == 1)
        return 1;
    const bool wide = std::bit_width(columns) - std::countr_zero(columns) > 2;
    const bool tall = std::bit_width(rows) - std::countr_zero(rows) > 2;
    return wide || tall ? 2 : 1;
}

inline int RoomFor(const CellMask& m, int limit, int n)
{
    if (limit <= 0)
        return 0;
    if (limit <= 2) {
        uint32_t rows = 0;
        uint32_t columns = 0;
        for (int r = 0; r < n; ++r)
            if (m.Row[r]) {
                rows |= 1u << r;
                columns |= m.Row[r];
            }
        return RoomForTwo(rows, columns, limit);
    }
    if (ApartCount(m, limit) >= limit)
        return limit;
    return std::min(limit, CoverBlocks(m, limit - 1, n));
}
