// The shared puzzles of tests/data/shared_puzzles.txt, one a line:
// NAME SIDE STARS LINK FIGURES (each cell's figure index, row by row, as
// one character: 0 to 9, then a for 10 and so on).
#pragma once

#include "board.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

struct SharedPuzzle {
    std::string name;
    int side = 0;
    int stars = 0;
    std::string link;
    std::string digits;
};

// As GoogleTest names a parameter: "10 x 10, 2 stars".
inline void PrintTo(const SharedPuzzle& p, std::ostream* os)
{
    *os << p.side << " x " << p.side << ", " << p.stars << (p.stars == 1 ? " star" : " stars");
}

inline std::vector<SharedPuzzle> SharedPuzzles()
{
    std::vector<SharedPuzzle> puzzles;
    std::ifstream file(PARCELOT_TEST_DATA "/shared_puzzles.txt");
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        SharedPuzzle p;
        fields >> p.name >> p.side >> p.stars >> p.link >> p.digits;
        puzzles.push_back(p);
    }
    return puzzles;
}

// A figure index as FIGURES writes it, and back.
inline char FigureChar(int figure)
{
    return static_cast<char>(figure < 10 ? '0' + figure : 'a' + figure - 10);
}

inline int FigureOfChar(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// The board the puzzle's FIGURES give, as a layout table holds it.
inline TLayout LayoutOf(const SharedPuzzle& p)
{
    TLayout layout{p.side, p.stars, {}};
    for (char d : p.digits)
        layout.Table.push_back(FigureOfChar(d) + 1);
    return layout;
}
