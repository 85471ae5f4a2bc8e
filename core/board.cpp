#include "board.h"

#include "display.h"

#include <string>
#include <utility>

void BuildBoard(DisplayOps& window, TGridDef& gridDef, TFigLocs& figLocs,
                const TFigureLayout& layout)
{
    window.ApplyDrawingFont();

    // The arrays are built afresh and then moved in. A search stopped in a
    // pause may still be unwinding when this runs; it holds no reference into
    // them: it copies a figure's cells when it enters the figure, and reaches
    // the cells through gridDef and figLocs themselves each time.
    TGridDef grid(6, std::vector<int32_t>(6));
    TFigLocs figures(6);
    for (int r = 0; r <= 5; ++r) {
        for (int c = 0; c <= 5; ++c) {
            const int32_t f = layout[static_cast<size_t>(r * 6 + c)] - 1;
            window.SetCellText(c, r, std::to_string(f));
            grid[c][r] = f;
            figures[f].push_back(TPoint{c, r});
        }
    }
    gridDef = std::move(grid);
    figLocs = std::move(figures);
}
