// The search as the tests read its description, written apart from the
// code under test, for the counts and stars the program must give.
#pragma once

#include "board.h"

#include <string>
#include <utility>
#include <vector>

// One level per star, level n in figure n / k, a figure's
// later stars only after the previous one in its order; a star fits when its
// row and its column hold fewer than k other stars and no neighbour holds
// one. Its counts and stars are what the code under test must give, and it
// writes the log an animated run must write.
struct Reference {
    int side;
    int k;
    bool forward;
    std::vector<std::vector<std::pair<int, int>>> figures; // (column, row), scan order
    std::vector<std::vector<bool>> star;                   // [row][column]
    std::vector<int> placed;
    int cells = 0;
    int trials = 0;
    std::vector<std::string> log;
    bool logging = true;
    // A search cut short once it has tested more cells than this (cut set).
    int cellLimit = 2'000'000'000;
    bool cut = false;

    Reference(const TLayout& layout, bool forwardOrder)
        : side(layout.Side), k(layout.Stars), forward(forwardOrder),
          figures(static_cast<size_t>(layout.Side)),
          star(static_cast<size_t>(layout.Side), std::vector<bool>(static_cast<size_t>(layout.Side))),
          placed(static_cast<size_t>(layout.Side * layout.Stars))
    {
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                figures[static_cast<size_t>(layout.Table[static_cast<size_t>(r * side + c)] - 1)]
                    .emplace_back(c, r);
    }

    bool Fits(int c, int r) const
    {
        int row = 0;
        int column = 0;
        for (int i = 0; i < side; ++i) {
            row += i != c && star[r][i];
            column += i != r && star[i][c];
        }
        if (row >= k || column >= k)
            return false;
        for (int y = r - 1; y <= r + 1; ++y)
            for (int x = c - 1; x <= c + 1; ++x)
                if ((x != c || y != r) && x >= 0 && y >= 0 && x < side && y < side && star[y][x])
                    return false;
        return true;
    }

    bool Level(int n)
    {
        if (n == side * k)
            return true;
        const auto& cellsOf = figures[static_cast<size_t>(n / k)];
        if (logging)
            log.push_back("Trying stars for figure " + std::to_string(n / k));
        const int last = static_cast<int>(cellsOf.size()) - 1;
        for (int p = n % k == 0 ? 0 : placed[static_cast<size_t>(n - 1)] + 1; p <= last; ++p) {
            const auto [c, r] = cellsOf[static_cast<size_t>(forward ? p : last - p)];
            if (logging)
                log.push_back("  Cell at col " + std::to_string(c) + ", row " + std::to_string(r));
            if (++cells > cellLimit) {
                cut = true;
                return false;
            }
            if (Fits(c, r)) {
                ++trials;
                if (logging)
                    log.emplace_back("  is valid");
                star[r][c] = true;
                placed[static_cast<size_t>(n)] = p;
                if (Level(n + 1))
                    return true;
                if (cut)
                    return false;
                star[r][c] = false;
            }
            if (logging)
                log.emplace_back("  is incorrect & retracted");
        }
        return false;
    }
};
