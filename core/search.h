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
    void ReportSolution();
    // After a pause: true when the run must end now.
    bool Halted();
    // AnimationPause, then false when the run must end; otherwise the
    // animation setting is read afresh.
    bool Pause();

    // The animation setting as last read from the window.
    bool animating_ = false;
};
