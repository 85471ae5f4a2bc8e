// Layouts cut at random for the tests: figures grown side to side from
// first cells until they cover the board.
#pragma once

#include "board.h"

#include <algorithm>
#include <random>
#include <vector>

// Figures grown side to side from the given first cells until they cover
// the board.
inline TLayout Grown(int side, int stars, const std::vector<int>& seeds, std::mt19937& random)
{
    const int cells = side * side;
    std::vector<int> owner(static_cast<size_t>(cells), -1);
    for (size_t f = 0; f < seeds.size(); ++f)
        owner[static_cast<size_t>(seeds[f])] = static_cast<int>(f % static_cast<size_t>(side));
    int left = cells - static_cast<int>(seeds.size());
    while (left > 0) {
        const int at = static_cast<int>(random() % static_cast<unsigned>(cells));
        if (owner[static_cast<size_t>(at)] < 0)
            continue;
        const int c = at % side;
        const int r = at / side;
        const int d = static_cast<int>(random() % 4);
        const int nc = c + (d == 0) - (d == 1);
        const int nr = r + (d == 2) - (d == 3);
        if (nc < 0 || nr < 0 || nc >= side || nr >= side || owner[static_cast<size_t>(nr * side + nc)] >= 0)
            continue;
        owner[static_cast<size_t>(nr * side + nc)] = owner[static_cast<size_t>(at)];
        --left;
    }
    TLayout layout{side, stars, {}};
    for (int i = 0; i < cells; ++i)
        layout.Table.push_back(owner[static_cast<size_t>(i)] + 1);
    return layout;
}

// A layout cut at random: figures from random first cells.
inline TLayout RandomLayout(int side, int stars, std::mt19937& random)
{
    std::vector<int> order(static_cast<size_t>(side * side));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), random);
    order.resize(static_cast<size_t>(side));
    return Grown(side, stars, order, random);
}
