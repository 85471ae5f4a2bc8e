// What a run of the solve command is, from the press of a solve button until
// its handler has unwound, and what each event does to it. The search, its
// pauses and its result box all run inside that handler, on the one thread:
// a press or a close that comes in a pause must not start anything there,
// only change what happens once the handler is back.
//
//   phase          a solve press      Start over        a close
//   Idle           runs now (Running) nothing            closes now
//   Running        SolveWaiting       StopAsked          CloseWaiting
//   StopAsked      SolveWaiting       StopAsked          CloseWaiting
//   SolveWaiting   SolveWaiting (*)   StopAsked          CloseWaiting
//   CloseWaiting   CloseWaiting       CloseWaiting       CloseWaiting
//
// (*) with the later button. Every arrow out of Running and Idle asks the
// search to stop, and the close also closes the boxes that are up (the result
// box, the About box). Once the handler is back (Finished), SolveWaiting
// starts its solve (Running), CloseWaiting closes the window, and every other
// phase goes back to Idle. A close while a box is up outside a run waits for
// that box alone (BoxCloses).
#pragma once

#include <QList>
#include <QPointer>

class QMessageBox;
class QObject;
struct SearchRun;

class RunState {
    enum class Phase {
        // No solve runs.
        Idle,
        // A solve runs: its search (maybe waiting in a pause), or its result box.
        Running,
        // The search was asked to stop and unwinds; nothing follows.
        StopAsked,
        // Stopped for a solve button pressed meanwhile, which runs next.
        SolveWaiting,
        // Stopped, the boxes closed, for a close that is done once the solve
        // handler (or, outside a run, the box) has unwound.
        CloseWaiting,
    };

public:
    // No solve runs, and no close waits.
    bool Idle() const { return phase_ == Phase::Idle; }
    // A search is running: from its start to its return, pauses and result
    // box included.
    bool Searching() const { return search_ != nullptr; }
    // The running search must end at its next look (after each pause).
    bool StopAsked() const;
    // A box of the window is up.
    bool BoxUp() const { return !boxes_.isEmpty(); }

    // A solve button: true when it runs now; otherwise it waits for the
    // running solve to unwind (unless a close waits).
    bool SolvePressed(QObject* button);
    // Start over: the running search stops and no solve follows it.
    void StopPressed();
    // A close: true when it may be done now; otherwise the search is asked to
    // stop, the boxes are closed, and the close waits for them to unwind.
    bool CloseAsked();

    // The solve's search, while SolveFigure runs; the core hears of a stop
    // through its StopRequested.
    void SearchStarts(SearchRun& search);
    void SearchEnds();
    // A box of the window (boxes may open inside each other's loops), while
    // it is up. BoxCloses is true when a close that came meanwhile, outside
    // a run, is to be done now.
    void BoxOpens(QMessageBox& box);
    bool BoxCloses();

    // What the solve handler does once its run is over.
    struct Next {
        // The solve to run now (the phase is Running again), or none.
        QObject* solve = nullptr;
        // The window is to close.
        bool close = false;
    };
    Next Finished();

private:
    // Into a stopping phase: the search hears of it, a waiting solve goes.
    void Stop(Phase phase);

    Phase phase_ = Phase::Idle;
    // From a solve press that runs until Finished has nothing more to run.
    bool inRun_ = false;
    SearchRun* search_ = nullptr;
    QObject* waitingSolve_ = nullptr;
    QList<QPointer<QMessageBox>> boxes_;
};
