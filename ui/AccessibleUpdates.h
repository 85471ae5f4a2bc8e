// What assistive tools are told while the board and the step log change.
//
// At the fast end a search changes cells and adds log lines thousands of
// times a second; a tool told of each falls behind and keeps talking long
// after the run, and the search waits on it. So changes are gathered and told
// at most once every kIntervalMs: each cell whose state is not the one last
// told, once, with its latest state, and the log lines added since, as one
// insertion. A change after a quiet spell is told at the next turn of the
// event loop, or before the search's next wait if that comes first; at the
// slower speeds, where a step takes longer than the interval, that is every
// change on its own, before the step's wait.
//
// The log's lines are held and written by the log itself (StepLog), at the
// reports made here. With no tool listening nothing here costs more than a
// test of QAccessible::isActive().
#pragma once

#include "StringGrid.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>

#include <array>
#include <functional>

class QTimer;

class AccessibleUpdates : public QObject, private QAccessible::ActivationObserver {
public:
    static constexpr int kIntervalMs = 250;

    explicit AccessibleUpdates(StringGrid& grid, QObject* parent = nullptr);
    ~AccessibleUpdates() override;

    // Whether any assistive tool takes accessibility events.
    static bool Listening();

    void CellsChanged(StringGrid::CellSet cells);

    // Runs first in every report: what others hold for the tools (the log's
    // lines) is told together with the cells.
    std::function<void()> BeforeReport;
    // Asks for a report: at the next turn of the event loop, or once the
    // interval since the last one has passed.
    void Schedule();

    // Makes now the report that the timer would make at the next turn of the
    // event loop, if there is one: before a wait, which the event loop does
    // not get to until it is over.
    void ReportIfDue();
    // Makes the report that is due at all, now: before the result box, after
    // which nothing more changes.
    void ReportNow();

    // Runs only while a report is due.
    const QTimer& Timer() const { return *timer_; }

private:
    // A tool that connects reads the board as it stands: from then on, what
    // it was told is what the cells show.
    void accessibilityActiveChanged(bool active) override;
    void Report();

    StringGrid& grid_;
    QTimer* timer_;
    QElapsedTimer sinceReport_;

    StringGrid::CellSet changed_ = 0;
    std::array<CellState, StringGrid::MaxSide * StringGrid::MaxSide> told_{};
};
