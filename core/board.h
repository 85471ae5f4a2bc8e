// The puzzle: an N x N board cut into N figures, with k stars to go in every
// row, column and figure; the built-in 6 x 6 one-star layout; and the arrays
// that hold the board while it is shown and searched.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class DisplayOps;

// A cell position: X is the column, Y the row, both 0-based.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Cell states, indexed [column][row]: 0 to N - 1 is the cell's figure, a
// higher value a star (StarMarkFor(N), StarMark on 6 x 6).
using TGridDef = std::vector<std::vector<int32_t>>;
// For each figure, its cells in row-by-row scan order.
using TFigLocs = std::vector<std::vector<TPoint>>;

// The built-in form of a layout table: 6 x 6, 36 values row by row, each
// the figure index plus 1.
using TFigureLayout = std::array<int32_t, 36>;

// A square board cut into Side figures, Stars stars in every row, column and
// figure. Table holds Side * Side figure numbers row by row, each the figure
// index plus 1, as FigureLayout does.
struct TLayout {
    int32_t Side = 0;
    int32_t Stars = 1;
    std::vector<int32_t> Table;
    friend bool operator==(const TLayout&, const TLayout&) = default;
};

inline constexpr int32_t StarMark = 7;

// The board sides the program reads (the layout reader's SizeRefusal); the
// search, the count and the window take any side up to kMaxSide.
inline constexpr int32_t kMinSide = 4;
inline constexpr int32_t kMaxSide = 25;

// The most stars that can stand in every row and column of a side x side
// board without touching: side / 4.
// No more: two neighbouring rows cut into the 2 x 2 squares of columns
// {0, 1}, {2, 3}, ... (the last one column wide on an odd side) hold at most
// one star a square, so at most (side + 1) / 2 stars, and 2k <= (side + 1) / 2
// gives k <= side / 4, except where side = 4m + 3: there k = m + 1 fills every
// such pair of rows exactly, so the cut {0}, {1, 2}, {3, 4}, ... puts a star
// in column 0 in every pair of neighbouring rows; column 0's stars, never in
// two neighbouring rows, are then at least 2m + 1 > k.
// As many: a placement of side / 4 stars exists on every side from 4 to 25
// (tests/core/sizes_test.cpp finds one for each, and searches every placement
// with one star more to find none).
constexpr int32_t MaxStarsFor(int32_t side)
{
    return side / 4;
}

// The state a star is written as on a board of the given side: one that no
// figure index takes, StarMark on 6 x 6.
constexpr int32_t StarMarkFor(int32_t side)
{
    return side + 1;
}

// clang-format off
inline constexpr TFigureLayout FigureLayout = {
    1, 1, 1, 1, 1, 2,
    1, 1, 1, 2, 2, 2,
    1, 2, 2, 2, 2, 3,
    1, 4, 5, 5, 5, 3,
    4, 4, 5, 6, 5, 3,
    4, 4, 6, 6, 3, 3,
};
// clang-format on

// A 6 x 6 one-star table as a layout.
TLayout MakeLayout(const TFigureLayout& table = FigureLayout);

// Rebuilds the board from a layout: applies the drawing font, writes every
// cell's figure into its text and into gridDef, and collects figLocs.
// Every star and every "?" mark is gone afterwards. The layout's side is 1
// to kMaxSide and its figure numbers 1 to the side (the layout reader
// takes no other).
void BuildBoard(DisplayOps& window, TGridDef& gridDef, TFigLocs& figLocs, const TLayout& layout);
void BuildBoard(DisplayOps& window, TGridDef& gridDef, TFigLocs& figLocs,
                const TFigureLayout& layout = FigureLayout);
