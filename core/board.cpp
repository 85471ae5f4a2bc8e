#include "board.h"

#include "display.h"

#include <string>
#include <utility>

TLayout MakeLayout(const TFigureLayout& table)
{
    return TLayout{6, 1, std::vector<int32_t>(table.begin(), table.end())};
}

void BuildBoard(DisplayOps& window, TGridDef& gridDef, TFigLocs& figLocs, const TLayout& layout)
{
    window.ApplyDrawingFont();

    const int32_t side = layout.Side;
    // The arrays are built afresh and then moved in. A search stopped in a
    // pause may still be unwinding when this runs; it holds no reference into
    // them: it copies a figure's cells when it enters the figure, and reaches
    // the cells through gridDef and figLocs themselves each time.
    TGridDef grid(static_cast<size_t>(side), std::vector<int32_t>(static_cast<size_t>(side)));
    TFigLocs figures(static_cast<size_t>(side));
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const int32_t f = layout.Table[static_cast<size_t>(r * side + c)] - 1;
            window.SetCellText(c, r, std::to_string(f));
            grid[static_cast<size_t>(c)][static_cast<size_t>(r)] = f;
            figures[static_cast<size_t>(f)].push_back(TPoint{c, r});
        }
    }
    gridDef = std::move(grid);
    figLocs = std::move(figures);
}

void BuildBoard(DisplayOps& window, TGridDef& gridDef, TFigLocs& figLocs,
                const TFigureLayout& layout)
{
    BuildBoard(window, gridDef, figLocs, MakeLayout(layout));
}
