// Trial-and-error placement of one star per figure.
#pragma once

#include "board.h"
#include "perfcounter.h"

#include <cstdint>
#include <string>

class DisplayOps;

// The state of one search, from the press of a solve button to its end.
struct SearchRun {
    SearchRun(DisplayOps& window, TGridDef& gridDef, const TFigLocs& figLocs)
        : Window(window), GridDef(gridDef), FigLocs(figLocs)
    {
    }

    DisplayOps& Window;
    TGridDef& GridDef;
    const TFigLocs& FigLocs;

    // True: a figure's candidates in FigLocs order; false: in reverse.
    bool SearchForward = true;
    int32_t CellsTested = 0;
    int32_t PlacementTrials = 0;
    int64_t StartCount = 0;
    int64_t StopCount = 0;
    int64_t Frequency = 1;

    // Written between the whole and the decimals of the elapsed time.
    std::string DecimalSeparator = ".";
    // The counter read when the solution is found; a test may put its own.
    int64_t (*ReadCounter)() = QueryPerformanceCounter;

    // Set by the window (from inside AnimationPause) to end the run. The search
    // looks at it after every pause; from then on it makes no further display
    // call and every level returns false at once, with Stopped set, so that a
    // stopped run is never taken for one without a solution.
    bool StopRequested = false;
    bool Stopped = false;

    // Places stars for figures n to 5 on board (GridDef itself). True when a
    // complete placement was found and reported.
    bool SolveFigure(int n, TGridDef& board);

    // Whether a star on cell fits the stars on GridDef: no other star in its
    // row or column and none on a diagonal neighbour.
    bool IsValidPlacement(TPoint cell) const;

private:
    // IsValidPlacement's answer from stars_, which mirrors GridDef's stars.
    bool Fits(TPoint cell) const;
    // Reads GridDef's stars into stars_: at the start of a run, and after
    // every pause, where the window's handlers may have rebuilt the board.
    void SyncStars();
    // Keeps stars_ in step with the search's own write of state to a cell.
    void Written(TGridDef& board, TPoint cell, int32_t state);

    // The search once animation is off: from then on nothing outside the
    // search touches the board until the run ends, so figures n to 5 work on
    // the stars as bits and write the board once, at the end. False when the
    // board does not allow it (see there), and then nothing was done.
    bool SolveQuiet(int n, bool& solved);
    bool QuietLevel(int n, uint64_t stars);

    void ReportSolution();
    // After a pause: true when the run must end now.
    bool Halted();
    // AnimationPause, then false when the run must end; otherwise the
    // animation setting is read afresh.
    bool Pause();

    // The animation setting as last read from the window.
    bool animating_ = false;
    // GridDef's stars as bits, bit row * 6 + column; only while starsKnown_,
    // that is while GridDef has the 6 x 6 shape. The search asks for a cell
    // thousands of times between two changes of the board, so it tests one
    // word against the cell's precomputed conflicts instead of reading
    // twelve cells each time.
    uint64_t stars_ = 0;
    bool starsKnown_ = false;
    // SolveQuiet's figures: candidates in the order tried, as row * 6 + column.
    struct QuietFigure {
        int32_t count = 0;
        uint8_t cells[36];
    };
    // The figures of the run in progress, [0] for figure 0 (see SolveQuiet).
    const QuietFigure* quiet_ = nullptr;
    // The figures that ran through all their candidates at least once, and
    // where each figure on the solution's path placed its star.
    unsigned exhausted_ = 0;
    int32_t placedAt_[6] = {};
};
