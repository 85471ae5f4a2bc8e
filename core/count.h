// Every solution of a board, for the check that a puzzle has exactly one.
#pragma once

#include "board.h"

#include <cstdint>

// Counts every placement of one star per figure of figLocs that the search's
// placement rule (SearchRun::IsValidPlacement) allows, on gridDef as built by
// BuildBoard. gridDef is as it was afterwards.
int64_t CountSolutions(TGridDef& gridDef, const TFigLocs& figLocs);
