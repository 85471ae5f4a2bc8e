// What assistive tools are told while the board and the step log change.
//
// At the fast end a search changes cells and adds log lines thousands of
// times a second; a tool told of each falls behind and keeps talking long
// after the run, and the search waits on it. So what tools are told is
// gathered and told at most once every kIntervalMs: each cell whose state is
// not the one last told, once, with its latest state; and of the log, the
// text added since, as one insertion, the caret's last place and the scroll
// bar's last value. The log itself has every line the moment it is written
// (StepLog); only Qt's events about it wait here. A change after a quiet
// spell is told at the next turn of the event loop, or before the search's
// next wait if that comes first; at the slower speeds, where a step takes
// longer than the interval, that is every change on its own, before the
// step's wait.
//
// Qt tells tools of the log's text by itself, through QAccessible's update
// handler; while a tool listens, that handler is this class's, which keeps
// the log's events and hands every other on. With no tool listening nothing
// here costs more than a test of QAccessible::isActive().
#pragma once

#include "StringGrid.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>

class QPlainTextEdit;
class QTimer;

class AccessibleUpdates : public QObject, private QAccessible::ActivationObserver {
public:
    static constexpr int kIntervalMs = 250;

    AccessibleUpdates(StringGrid& grid, QPlainTextEdit& log, QObject* parent = nullptr);
    ~AccessibleUpdates() override;

    // Whether any assistive tool takes accessibility events.
    static bool Listening();

    void CellsChanged(StringGrid::CellSet cells);

    // Makes now the report that the timer would make at the next turn of the
    // event loop, if there is one: before a wait, which the event loop does
    // not get to until it is over.
    void ReportIfDue();
    // Makes the report that is due at all, now: before the result box, after
    // which nothing more changes.
    void ReportNow();

private:
    // A tool that connects reads the board as it stands: from then on, what
    // it was told is what the cells show.
    void accessibilityActiveChanged(bool active) override;
    // Asks for a report: at the next turn of the event loop, or once the
    // interval since the last one has passed.
    void Schedule();
    void Report();

    // The update handler while a tool listens: the log's events are kept
    // (Keep), every other goes on to the tool.
    static void Gather(QAccessibleEvent* event);
    static void Pass(QAccessibleEvent* event);
    static void Install();
    static void Uninstall();
    bool Keep(QAccessibleEvent* event);
    // Tells what was kept of the log's events.
    void TellLog();
    void DropLog();

    StringGrid& grid_;
    QPlainTextEdit& log_;
    QTimer* timer_;
    QElapsedTimer sinceReport_;

    StringGrid::CellSet changed_ = 0;
    std::array<CellState, StringGrid::MaxSide * StringGrid::MaxSide> told_{};
    // The cells' notes last told (StringGrid::Note), empty for most.
    std::array<QString, StringGrid::MaxSide * StringGrid::MaxSide> toldNotes_{};

    // What was kept of the log's events since the last report: one insertion
    // (text added at one place, piece after piece), the caret's last place
    // and a scroll bar's last value.
    int insertedAt_ = -1;
    QString inserted_;
    int caret_ = -1;
    QPointer<QObject> scrolled_;
    QVariant scrolledTo_;
};
