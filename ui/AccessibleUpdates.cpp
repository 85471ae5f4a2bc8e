/*
 * Holds back accessibility events and replays them in batches. Events pass through one
 * process-wide handler, Gather, which offers each to the instances in turn; Keep merges those of
 * its own log into a few fields, while CellsChanged only sets bits in changed_. Both paths start
 * the same single-shot timer through Schedule, and Report then sends the log's events first and
 * the differing cells after. The handler is shared by all instances, so it goes in with the first
 * need and out when tools stop listening or the last instance dies.
 */
#include "AccessibleUpdates.h"

#include <QAccessible>
#include <QList>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Every window's instance, for the one update handler.
QList<AccessibleUpdates*>& Instances()
{
    static QList<AccessibleUpdates*> instances;
    return instances;
}

bool installed = false;
// The handler that was there before Gather (a test's, or none: the tool).
QAccessible::UpdateHandler next = nullptr;

} // namespace

AccessibleUpdates::AccessibleUpdates(StringGrid& grid, QPlainTextEdit& log, QObject* parent)
    : QObject(parent), grid_(grid), log_(log), timer_(new QTimer(this))
{
    timer_->setObjectName(QStringLiteral("accessibleReportTimer"));
    timer_->setSingleShot(true);
    // A coarse timer may fire a little early, and so report more often.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &AccessibleUpdates::Report);
    Instances().append(this);
    QAccessible::installActivationObserver(this);
    // The observer hears only of later changes, so a tool already listening is taken up here.
    if (Listening())
        accessibilityActiveChanged(true);
}

AccessibleUpdates::~AccessibleUpdates()
{
    QAccessible::removeActivationObserver(this);
    Instances().removeOne(this);
    if (Instances().isEmpty())
        Uninstall();
}

void AccessibleUpdates::accessibilityActiveChanged(bool active)
{
    if (!active) {
        // Nobody to tell any longer.
        DropLog();
        Uninstall();
        return;
    }
    Install();
    changed_ = 0;
    for (int r = 0; r < grid_.RowCount(); ++r)
        for (int c = 0; c < grid_.ColCount(); ++c) {
            // Row-major with a fixed stride of MaxSide, whatever the board's size: column 2 of row
            // 1 is at MaxSide + 2. Report must use the same index.
            const size_t at = static_cast<size_t>(r * StringGrid::MaxSide + c);
            told_[at] = grid_.State(c, r);
            toldNotes_[at] = grid_.Note(c, r);
        }
}

bool AccessibleUpdates::Listening()
{
    return QAccessible::isActive();
}

void AccessibleUpdates::Install()
{
    // A second install would save Gather as its own next, and Pass would then call it without end.
    if (installed)
        return;
    installed = true;
    next = QAccessible::installUpdateHandler(&AccessibleUpdates::Gather);
}

void AccessibleUpdates::Uninstall()
{
    if (!installed)
        return;
    installed = false;
    // One installed after this one stays.
    const QAccessible::UpdateHandler top = QAccessible::installUpdateHandler(next);
    if (top != &AccessibleUpdates::Gather)
        QAccessible::installUpdateHandler(top);
    next = nullptr;
}

void AccessibleUpdates::Gather(QAccessibleEvent* event)
{
    for (AccessibleUpdates* updates : Instances())
        if (updates->Keep(event))
            return;
    Pass(event);
}

void AccessibleUpdates::Pass(QAccessibleEvent* event)
{
    // TellLog's replays also come through here and not through Gather, which would keep them
    // again.
    if (next) {
        next(event);
        return;
    }
    // Without a handler of its own Qt hands the event to the platform's
    // bridge to the tools.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&AccessibleUpdates::Gather);
}

bool AccessibleUpdates::Keep(QAccessibleEvent* event)
{
    // An event may have no object. The log's scroll bars count as its own because they are its
    // descendants.
    QObject* object = event->object();
    QWidget* widget = object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
    if (!widget || (widget != &log_ && !log_.isAncestorOf(widget)))
        return false;
    switch (event->type()) {
    case QAccessible::TextInserted:
        if (widget == &log_) {
            const auto* insert = static_cast<const QAccessibleTextInsertEvent*>(event);
            // Text added where the last piece ended joins it.
            if (insertedAt_ >= 0 && insertedAt_ + inserted_.size() != insert->changePosition())
                TellLog();
            if (insertedAt_ < 0)
                insertedAt_ = insert->changePosition();
            inserted_ += insert->textInserted();
            Schedule();
            return true;
        }
        break;
    case QAccessible::TextCaretMoved:
        if (widget == &log_) {
            caret_ = static_cast<const QAccessibleTextCursorEvent*>(event)->cursorPosition();
            Schedule();
            return true;
        }
        break;
    case QAccessible::ValueChanged:
        if (widget != &log_) {
            if (scrolled_ && scrolled_ != object)
                TellLog();
            scrolled_ = object;
            scrolledTo_ = static_cast<const QAccessibleValueChangeEvent*>(event)->value();
            Schedule();
            return true;
        }
        break;
    default:
        break;
    }
    // Any other event of the log comes after those kept before it.
    TellLog();
    return false;
}

void AccessibleUpdates::TellLog()
{
    // The insertion goes before the caret, whose position may lie in the new text. A scroll bar
    // destroyed meanwhile has left scrolled_ null and is skipped.
    if (insertedAt_ >= 0) {
        QAccessibleTextInsertEvent insert(&log_, static_cast<int>(insertedAt_), inserted_);
        Pass(&insert);
    }
    if (caret_ >= 0) {
        QAccessibleTextCursorEvent caret(&log_, caret_);
        Pass(&caret);
    }
    if (scrolled_) {
        QAccessibleValueChangeEvent value(scrolled_, scrolledTo_);
        Pass(&value);
    }
    DropLog();
}

void AccessibleUpdates::DropLog()
{
    insertedAt_ = -1;
    inserted_.clear();
    caret_ = -1;
    scrolled_ = nullptr;
    scrolledTo_.clear();
}

void AccessibleUpdates::CellsChanged(StringGrid::CellSet cells)
{
    // Nothing is lost by ignoring this: activation takes a fresh copy of every cell.
    if (!Listening())
        return;
    changed_ |= cells;
    Schedule();
}

void AccessibleUpdates::Schedule()
{
    // A running timer is left alone, so a steady stream of changes cannot keep putting the report
    // off.
    if (timer_->isActive())
        return;
    // Before the first report the interval counts as over. 100 ms after a report the wait is 150
    // ms; after 400 ms it is clamped to 0.
    const qint64 since = sinceReport_.isValid() ? sinceReport_.elapsed() : kIntervalMs;
    timer_->start(static_cast<int>(std::clamp<qint64>(kIntervalMs - since, 0, kIntervalMs)));
}

void AccessibleUpdates::ReportIfDue()
{
    // A report with time still to run stays with the timer. Stopping it first keeps the same
    // report from being made twice.
    if (timer_->isActive() && timer_->remainingTime() == 0) {
        timer_->stop();
        Report();
    }
}

void AccessibleUpdates::ReportNow()
{
    // Whatever waits for a report has the timer running.
    if (timer_->isActive()) {
        timer_->stop();
        Report();
    }
}

void AccessibleUpdates::Report()
{
    sinceReport_.start();
    if (!Listening()) {
        DropLog();
        changed_ = 0;
        return;
    }
    TellLog();

    // Cleared before any event goes out, so cells marked during the loop wait for the next report.
    const StringGrid::CellSet changed = std::exchange(changed_, 0);
    if (changed.none())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid_);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (!cells)
        return;
    for (int r = 0; r < grid_.RowCount(); ++r) {
        for (int c = 0; c < grid_.ColCount(); ++c) {
            const size_t at = static_cast<size_t>(r * StringGrid::MaxSide + c);
            if (!changed.test(at))
                continue;
            const CellState state = grid_.State(c, r);
            QString note = grid_.Note(c, r);
            // A cell that changed and changed back within the interval is not mentioned.
            if (state == told_[at] && note == toldNotes_[at])
                continue;
            told_[at] = state;
            toldNotes_[at] = std::move(note);
            if (QAccessibleInterface* cell = cells->cellAt(r, c)) {
                // The state is part of the cell's name.
                QAccessibleEvent event(cell, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
}
