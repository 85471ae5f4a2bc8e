// A reasoning run shown as the search is shown: one step at a time, its
// cells on the board and its sentence in the log, with the window's pause
// after each while steps are animated; at the end the summary line and,
// where the run reached the solution, the result box.
#pragma once

#include "game.h"
#include "reasoning.h"

#include <string_view>

class DisplayOps;

// What the board shows of a reasoning run beside the cell texts: the marks
// so far, and the cells of the step just put on them.
class StepBoard {
public:
    virtual ~StepBoard() = default;
    // marks: every cell of the board. step: the one just put on them, its
    // cells shown as what it rests on and what it concludes; none at the
    // start and at the end.
    virtual void ShowStep(const BoardMarks& marks, const Deduction* step) = 0;
};

// The run to show and the board it starts from.
struct ReasoningStart {
    // The marks on the board as it stands.
    BoardMarks Marks;
    // From those marks, the ones that disagree with the solution left out
    // (Run.LeftOut); without guesses.
    ReasoningRun Run;
};

// From the marks of game when a game is on the board, else from layout's
// empty board.
ReasoningStart ReasonFrom(const Game* game, const TLayout& layout, std::string_view decimalSeparator);

struct ReasoningShow {
    ReasoningShow(DisplayOps& window, StepBoard& board) : Window(window), Board(board) {}

    DisplayOps& Window;
    StepBoard& Board;

    // Set by the window (from inside AnimationPause) to end the run; looked
    // at after every pause, after which nothing more is shown.
    bool StopRequested = false;
    bool Stopped = false;

    // Shows start's run. While animating (read at the start and after each
    // pause) every step goes on the board and its sentence into the log,
    // then the window pauses; otherwise only the end is shown. The end: the
    // board as the run left it, a line where it was stuck or found a broken
    // rule, the summary line, and "We have a solution!" where it solved the
    // puzzle, which is when it returns true.
    bool Play(const ReasoningStart& start);
};
