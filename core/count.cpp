/*
 * Counts solutions by depth-first search: a star is tried in each cell of one figure, and where
 * the placement rule allows it the count goes on with the next figure. The stars of the current
 * branch stand in gridDef itself, so each is taken out again before the next cell is tried.
 */
#include "count.h"

#include "display.h"
#include "search.h"

namespace {

// The placement rule needs a run, and a run a window; this one is never shown.
class NoDisplay : public DisplayOps {
public:
    void ApplyDrawingFont() override {}
    bool Animating() const override { return false; }
    void ShowProgress(std::string_view) override {}
    void Append(std::string_view) override {}
    std::string GetCellText(int, int) const override { return {}; }
    void SetCellText(int, int, std::string_view) override {}
    void RepaintNow() override {}
    void Invalidate() override {}
    void AnimationPause() override {}
    void CaretToTop() override {}
    void Message(std::string_view) override {}
};

int64_t CountFrom(const SearchRun& run, TGridDef& gridDef, const TFigLocs& figLocs, size_t n)
{
    // Every figure has its star, so this branch is one solution.
    if (n == figLocs.size())
        return 1;
    int64_t solutions = 0;
    for (const TPoint cell : figLocs[n]) {
        if (!run.IsValidPlacement(cell))
            continue;
        int32_t& state = gridDef[static_cast<size_t>(cell.X)][static_cast<size_t>(cell.Y)];
        // The star overwrites the cell's figure index, so the index is kept here and put back once
        // the branch is counted.
        const int32_t figure = state;
        state = StarMark;
        solutions += CountFrom(run, gridDef, figLocs, n + 1);
        state = figure;
    }
    return solutions;
}

} // namespace

int64_t CountSolutions(TGridDef& gridDef, const TFigLocs& figLocs)
{
    NoDisplay display;
    const SearchRun run(display, gridDef, figLocs);
    return CountFrom(run, gridDef, figLocs, 0);
}
