#include "search.h"

#include "display.h"
#include "summary.h"

#include "textbuf.h"

#include <string_view>

namespace {

// A star is any state above the highest figure index.
bool IsStar(int32_t state)
{
    return state > 5;
}

} // namespace

bool SearchRun::IsValidPlacement(TPoint cell) const
{
    const int32_t c = cell.X;
    const int32_t r = cell.Y;
    for (int i = 0; i <= 5; ++i)
        if (i != c && IsStar(GridDef[i][r]))
            return false;
    const std::vector<int32_t>& column = GridDef[c];
    for (int i = 0; i <= 5; ++i)
        if (i != r && IsStar(column[i]))
            return false;
    if (c > 0) {
        const std::vector<int32_t>& left = GridDef[c - 1];
        if (r > 0 && IsStar(left[r - 1]))
            return false;
        if (r < 5 && IsStar(left[r + 1]))
            return false;
    }
    if (c < 5) {
        const std::vector<int32_t>& right = GridDef[c + 1];
        if (r > 0 && IsStar(right[r - 1]))
            return false;
        if (r < 5 && IsStar(right[r + 1]))
            return false;
    }
    return true;
}

bool SearchRun::Halted()
{
    if (StopRequested)
        Stopped = true;
    return Stopped;
}

void SearchRun::ReportSolution()
{
    Window.Invalidate();
    Window.CaretToTop();
    StopCount = ReadCounter();
    const double elapsed = static_cast<double>(StopCount - StartCount) /
                           static_cast<double>(Frequency > 0 ? Frequency : 1);
    Window.Append(FormatSummary(CellsTested, PlacementTrials, elapsed, DecimalSeparator).View());
    Window.Message("We have a solution!");
}

bool SearchRun::Pause()
{
    Window.AnimationPause();
    if (Halted())
        return false;
    animating_ = Window.Animating();
    return true;
}

bool SearchRun::SolveFigure(int n, TGridDef& board)
{
    if (n > 5) {
        ReportSolution();
        return true;
    }

    // The window handles its events (and so the animation check box) only
    // inside AnimationPause, so the setting is read on entry and after every
    // pause; in between it cannot change. Once it is off, no event is handled
    // until the run ends, so deeper levels need not ask again.
    if (n == 0 || animating_)
        animating_ = Window.Animating();
    // Step lines are only built while animating; ShowProgress drops them otherwise.
    if (animating_) {
        TextBuf<48> line;
        line << "Trying stars for figure " << n;
        Window.ShowProgress(line.View());
    }

    // The current candidate's text before it was marked, if it was.
    std::string saved;
    const std::vector<TPoint>& cells = FigLocs[n];
    const int last = static_cast<int>(cells.size()) - 1;
    for (int k = 0; k <= last; ++k) {
        const int i = SearchForward ? k : last - k;
        const TPoint cell = cells[i];
        const int32_t c = cell.X;
        const int32_t r = cell.Y;

        if (animating_) {
            TextBuf<48> line;
            line << "  Cell at col " << c << ", row " << r;
            Window.ShowProgress(line.View());
        }

        bool marked = false;
        if (animating_) {
            saved = Window.GetCellText(c, r);
            marked = true;
            Window.SetCellText(c, r, saved + "?");
            Window.RepaintNow();
            if (!Pause())
                return false;
        }

        ++CellsTested;
        if (IsValidPlacement(cell)) {
            ++PlacementTrials;
            if (animating_)
                Window.ShowProgress("  is valid");
            board[c][r] = StarMark;
            if (animating_) {
                // Setting the text back unchanged schedules the cell's repaint;
                // the star then hides the "?".
                saved = Window.GetCellText(c, r);
                Window.SetCellText(c, r, saved);
                Window.RepaintNow();
                if (!Pause())
                    return false;
            }
            if (SolveFigure(n + 1, board))
                return true;
            if (Stopped)
                return false;
        }

        board[c][r] = n;
        if (marked) {
            Window.SetCellText(c, r, saved.substr(0, 1));
            if (animating_) {
                Window.RepaintNow();
                if (!Pause())
                    return false;
            }
        }
        if (animating_)
            Window.ShowProgress("  is incorrect & retracted");
    }
    return false;
}
