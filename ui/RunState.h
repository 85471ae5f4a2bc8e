// What a run of the solve command is, from the press of a solve button until
// its handler has unwound, and what each event does to it. The search, its
// pauses and its result box all run inside that handler, on the one thread:
// a press or a close that comes in a pause must not start anything there,
// only change what happens once the handler is back.
//
// Besides the run, the state counts the modal loops the window has open: its
// boxes (the result box, the About box, a refusal), the file dialog of "Open
// layout…" and the board's menu, each of which runs inside the handler that
// opened it. A close must end all of them before the window can close.
//
//   phase          solve press     Start over   close           modal opens  modal closes  handler back
//   Idle           Running, now    -            now, or         opens        (count - 1)   -
//                                               ModalsClosing*
//   Running        SolveWaiting    StopAsked    CloseWaiting*   opens        (count - 1)   Idle
//   StopAsked      SolveWaiting    StopAsked    CloseWaiting*   opens        (count - 1)   Idle
//   SolveWaiting   SolveWaiting(l) StopAsked    CloseWaiting*   opens        (count - 1)   Running (l)
//   CloseWaiting   -               -            CloseWaiting*   refused      (count - 1)   Idle, close
//   ModalsClosing  -               -            ModalsClosing*  refused      Idle, close   -
//                                                                            at the last
//
// (*) the window closes the modals that are up; (l) the later press's solve
// runs. Every phase but Idle, Running and ModalsClosing asks the search to
// stop (StopAsked). Idle and ModalsClosing are outside a run; "handler back"
// happens only in a run. This is plain data: the window does what the
// answers say (stops its search, closes its modals, closes itself).
#pragma once

#include <optional>

class RunState {
public:
    enum class Phase {
        // No solve runs, and no close waits.
        Idle,
        // A solve runs: its search (maybe waiting in a pause), or its result box.
        Running,
        // The search was asked to stop and unwinds; nothing follows.
        StopAsked,
        // Stopped for a solve button pressed meanwhile, which runs next.
        SolveWaiting,
        // Stopped, for a close that is done once the solve handler has
        // unwound.
        CloseWaiting,
        // No solve runs; a close came while modals were up, and is done once
        // the last of them has closed.
        ModalsClosing,
    };
    // The two solve buttons, and "Solve it by reasoning", a run like theirs.
    enum class Solve { Forward, Reverse, Reasoning };

    Phase Now() const { return phase_; }
    // No solve runs, and no close waits.
    bool Idle() const { return phase_ == Phase::Idle; }
    // From a solve press that runs until its handler is back with nothing
    // more to run.
    bool InRun() const;
    // The running search must end at its next look (after each pause).
    bool StopAsked() const;
    // A box, a dialog or the menu of the window is up.
    bool ModalUp() const { return modals_ > 0; }
    int Modals() const { return modals_; }

    // A solve button: true when it runs now; otherwise it waits for the
    // running solve to unwind (unless a close waits, which drops it).
    bool SolvePressed(Solve solve);
    // Start over: the running search stops and no solve follows it.
    void StopPressed();
    // A close: true when it may be done now. Otherwise the window closes the
    // modals it has up, and the close waits for them and for the run to
    // unwind.
    bool CloseAsked();

    // A modal loop is about to open: false when a close waits, and then it
    // is not to open at all. Every one that opens is told closed.
    bool ModalOpens();
    // A modal loop has closed: true when the close that waited for it, outside
    // a run, is to be done now.
    bool ModalCloses();

    // What the solve handler does once its run is over.
    struct Next {
        // The solve to run now (the phase is Running again), or none.
        std::optional<Solve> solve;
        // The window is to close.
        bool close = false;
    };
    Next Finished();

private:
    Phase phase_ = Phase::Idle;
    // The later button's solve, in SolveWaiting.
    Solve waiting_ = Solve::Forward;
    int modals_ = 0;
};
