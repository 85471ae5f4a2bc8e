// The solve command: one search at a time on a freshly built board, shown
// step by step, and the window's modal loops (its boxes, the file dialog,
// the board's menu) as the run state needs to know of them.
#pragma once

#include "RunState.h"
#include "board.h"
#include "reasoning_show.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class DisplayOps;
class QWidget;
struct SearchRun;

class SolveCommand {
public:
    // The board a run searches, freshly built: the window empties its log
    // and rebuilds the board before it gives it.
    struct Board {
        TGridDef& grid;
        TFigLocs& figLocs;
        int32_t stars;
    };
    // What the command asks of the window: the board for a run, and what
    // it shows around one (the figure box is hidden while a run goes on).
    struct Hooks {
        std::function<Board()> prepare;
        std::function<void()> finished;
        // What "Solve it by reasoning" shows, asked before the board is
        // rebuilt for it (the rebuild may end the game it starts from), with
        // the decimal separator of its summary's time.
        std::function<ReasoningStart(std::string_view decimalSeparator)> reasoning;
        // Where the reasoning's steps are shown.
        StepBoard* steps = nullptr;
    };

    // window is where the boxes open and what a close that waited closes;
    // display is what the search writes to.
    SolveCommand(QWidget& window, DisplayOps& display, Hooks hooks);

    // A solve button pressed, or "Solve it by reasoning" (Solve::Reasoning).
    // Pressed while a run waits in a pause or in its box: that one ends, and
    // this one starts once it has unwound, never inside it.
    void Press(RunState::Solve solve);
    // Asks the running search to stop and drops a solve waiting for it.
    void Stop() { runState_.StopPressed(); }
    // Hands a stop asked meanwhile to the running search or reasoning run,
    // which looks at it once the pause it is in is over.
    void PassStop();

    bool Idle() const { return runState_.Idle(); }
    bool StopAsked() const { return runState_.StopAsked(); }
    // Whether a search is running (it may be waiting in a pause or in its
    // result box).
    bool Searching() const { return search_ != nullptr; }
    // Whether a reasoning run is being shown (maybe waiting in a pause or in
    // its result box).
    bool Reasoning() const { return reasoning_ != nullptr; }
    // Whether a box, the file dialog or the board's menu is up.
    bool ModalUp() const { return runState_.ModalUp(); }

    // A box of Platform::ShowMessage over the window. True when a close came
    // meanwhile that is to be done now.
    bool ShowBox(const QString& text, const QString& caption);
    // Runs a modal loop of the window, which run tells of its widget as it
    // opens. The run state knows of it while it is up, and a close closes
    // it. Nothing opens while a close waits. True when a close came
    // meanwhile that is to be done now.
    using ModalOpened = std::function<void(QWidget& modal)>;
    bool WhileModal(const std::function<void(const ModalOpened& opened)>& run);

    // The window system's close: true when the window may close now;
    // otherwise every modal loop that is up is closed, and the window closes
    // once the handlers have unwound.
    bool CloseNow();

private:
    // One search from a freshly rebuilt board.
    void RunSearch(RunState::Solve solve);
    // The reasoning from the board as it stands, shown on the rebuilt board.
    void RunReasoning();
    // Closes every modal loop that is up, innermost first, as its own escape
    // would.
    void CloseModals();

    QWidget& window_;
    DisplayOps& display_;
    Hooks hooks_;
    // What the solve command is doing, and what waits for it.
    RunState runState_;
    // The running search, while SolveFigure runs: it hears of a stop through
    // its StopRequested.
    SearchRun* search_ = nullptr;
    // The reasoning run being shown, likewise.
    ReasoningShow* reasoning_ = nullptr;
    // The window's modal loops that are up, in the order they opened.
    std::vector<QPointer<QWidget>> modals_;
};
