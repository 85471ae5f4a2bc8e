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
// Qt itself reports every line written to the memo (the insertion, the caret
// and the scroll bar), so while a tool listens the lines are held here and
// written together with the report; with no tool they go to the memo at once,
// and nothing here costs more than a test of QAccessible::isActive().
#pragma once

#include "StringGrid.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

class QPlainTextEdit;
class QTimer;

class AccessibleUpdates : public QObject, private QAccessible::ActivationObserver {
public:
    static constexpr int kIntervalMs = 250;

    // Writes lines (joined by newlines) to the log as a line would be.
    using LogWriter = std::function<void(const QString& lines)>;

    AccessibleUpdates(StringGrid& grid, QPlainTextEdit& log, LogWriter writeLog,
                      QObject* parent = nullptr);
    ~AccessibleUpdates() override;

    // Whether any assistive tool takes accessibility events.
    static bool Listening();

    void CellsChanged(StringGrid::CellSet cells);
    // While a tool listens: keeps the line for the next report and returns
    // true. Otherwise false, and the caller writes the line itself.
    bool HoldLine(const QString& line);

    // Makes now the report that the timer would make at the next turn of the
    // event loop, if there is one: before a wait, which the event loop does
    // not get to until it is over.
    void ReportIfDue();

    // Runs only while a report is due.
    const QTimer& Timer() const { return *timer_; }

private:
    // A tool that connects reads the board as it stands: from then on, what
    // it was told is what the cells show.
    void accessibilityActiveChanged(bool active) override;
    void Schedule();
    void Report();

    StringGrid& grid_;
    QPlainTextEdit& log_;
    LogWriter writeLog_;
    QTimer* timer_;
    QElapsedTimer sinceReport_;

    StringGrid::CellSet changed_ = 0;
    std::array<CellState, StringGrid::ColCount * StringGrid::RowCount> told_{};

    QStringList heldLines_;
    bool writing_ = false;
};
