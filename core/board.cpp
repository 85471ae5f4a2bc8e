#include "board.h"

#include "display.h"

#include <string>

void BuildBoard(DisplayOps& window, TGridDef& gridDef, TFigLocs& figLocs,
                const TFigureLayout& layout)
{
    window.ApplyDrawingFont();

    // resize() keeps the outer vectors where they are, so a search that holds
    // references into them (and has been asked to stop) never sees them move.
    gridDef.resize(6);
    for (auto& column : gridDef)
        column.resize(6);
    figLocs.resize(6);
    for (auto& cells : figLocs)
        cells.resize(36);

    std::array<int32_t, 6> count{};
    for (int r = 0; r <= 5; ++r) {
        for (int c = 0; c <= 5; ++c) {
            const int32_t f = layout[static_cast<size_t>(r * 6 + c)] - 1;
            window.SetCellText(c, r, std::to_string(f));
            gridDef[c][r] = f;
            figLocs[f][count[f]] = TPoint{c, r};
            ++count[f];
        }
    }
    for (int f = 0; f <= 5; ++f)
        figLocs[f].resize(count[f]);
}
