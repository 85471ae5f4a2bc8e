#include "AccessibleUpdates.h"

#include <QAccessible>
#include <QTimer>

#include <algorithm>
#include <utility>

AccessibleUpdates::AccessibleUpdates(StringGrid& grid, QObject* parent)
    : QObject(parent), grid_(grid), timer_(new QTimer(this))
{
    timer_->setObjectName(QStringLiteral("accessibleReportTimer"));
    timer_->setSingleShot(true);
    // A coarse timer may fire a little early, and so report more often.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &AccessibleUpdates::Report);
    QAccessible::installActivationObserver(this);
    if (Listening())
        accessibilityActiveChanged(true);
}

AccessibleUpdates::~AccessibleUpdates()
{
    QAccessible::removeActivationObserver(this);
}

void AccessibleUpdates::accessibilityActiveChanged(bool active)
{
    if (!active)
        return;
    changed_ = 0;
    for (int r = 0; r < grid_.RowCount(); ++r)
        for (int c = 0; c < grid_.ColCount(); ++c)
            told_[static_cast<size_t>(r * StringGrid::MaxSide + c)] = grid_.State(c, r);
}

bool AccessibleUpdates::Listening()
{
    return QAccessible::isActive();
}

void AccessibleUpdates::CellsChanged(StringGrid::CellSet cells)
{
    if (!Listening())
        return;
    changed_ |= cells;
    Schedule();
}

void AccessibleUpdates::Schedule()
{
    if (timer_->isActive())
        return;
    const qint64 since = sinceReport_.isValid() ? sinceReport_.elapsed() : kIntervalMs;
    timer_->start(static_cast<int>(std::clamp<qint64>(kIntervalMs - since, 0, kIntervalMs)));
}

void AccessibleUpdates::ReportIfDue()
{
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

    if (BeforeReport)
        BeforeReport();

    const StringGrid::CellSet changed = std::exchange(changed_, 0);
    if (changed.none() || !Listening())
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
            CellState& told = told_[at];
            if (state == told)
                continue;
            told = state;
            if (QAccessibleInterface* cell = cells->cellAt(r, c)) {
                // The state is part of the cell's name.
                QAccessibleEvent event(cell, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
}
