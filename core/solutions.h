// Every solution of a layout, counted quickly on every size.
#pragma once

#include "board.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <span>

// Whether the count takes the layout: a side of 1 to kMaxSide, a table of
// side * side figure numbers from 1 to the side, and 1 to side stars.
bool CountableLayout(const TLayout& layout);

// Counts the placements of layout.Stars stars in every row, column and
// figure that the puzzle's rule (StarMayStand, core/rule.h) allows, up to
// stopAt (the count stops growing there); 0 for a layout it does not take.
//
// A search over the cells still open for a star, each row and column a
// word of bits. A star closes the cells it touches, and a row, column or
// figure with all its stars closes its other cells. Before each guess it
// draws what follows without guessing: a row, column or figure with too few
// open cells for its stars (a line holds a star in every other cell at
// most, a figure one in each 2 x 2 square), or a pair of neighbouring rows
// or columns, ends the branch; one with just enough open cells gets its
// stars; a figure with no more squares of a 2 x 2 tiling than stars has a
// star in each, so that a square with one open cell of it gets the star
// and the cells touching all its open cells in a square close; a band of
// rows or columns whose stars the figures within it must give, or can only
// just give, closes the cells that cannot take part; and every open cell
// where a star would end the branch at once closes. Every placement it
// counts is one on which the rule holds for every star.
int64_t CountLayoutSolutions(const TLayout& layout,
                             int64_t stopAt = std::numeric_limits<int64_t>::max());

// The same, handing each placement to each as it is counted: its stars' cells.
int64_t CountLayoutSolutions(const TLayout& layout, int64_t stopAt,
                             const std::function<void(std::span<const TPoint> stars)>& each);
