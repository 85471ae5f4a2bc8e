#include "AccessibleUpdates.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

AccessibleUpdates::AccessibleUpdates(StringGrid& grid, QPlainTextEdit& log, LogWriter writeLog,
                                     QObject* parent)
    : QObject(parent), grid_(grid), log_(log), writeLog_(std::move(writeLog)),
      timer_(new QTimer(this))
{
    timer_->setObjectName(QStringLiteral("accessibleReportTimer"));
    timer_->setSingleShot(true);
    // A coarse timer may fire a little early, and so report more often.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &AccessibleUpdates::Report);
    QAccessible::installActivationObserver(this);
    if (Listening())
        accessibilityActiveChanged(true);

    // Lines held for a log that has since been emptied (a new run, Start
    // over) were never meant for what the log holds now.
    connect(log.document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
        if (!heldLines_.isEmpty() && !writing_ && log_.document()->isEmpty())
            heldLines_.clear();
    });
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
    for (int r = 0; r < StringGrid::RowCount; ++r)
        for (int c = 0; c < StringGrid::ColCount; ++c)
            told_[static_cast<size_t>(r * StringGrid::ColCount + c)] = grid_.State(c, r);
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

bool AccessibleUpdates::HoldLine(const QString& line)
{
    // Lines already held keep their place before this one, even when the
    // tool has just gone.
    if (heldLines_.isEmpty() && !Listening())
        return false;
    heldLines_.append(line);
    Schedule();
    return true;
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

void AccessibleUpdates::Report()
{
    sinceReport_.start();

    if (!heldLines_.isEmpty()) {
        const QString lines = std::exchange(heldLines_, {}).join(u'\n');
        writing_ = true;
        writeLog_(lines);
        writing_ = false;
    }

    const StringGrid::CellSet changed = std::exchange(changed_, 0);
    if (!changed || !Listening())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid_);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (!cells)
        return;
    for (int r = 0; r < StringGrid::RowCount; ++r) {
        for (int c = 0; c < StringGrid::ColCount; ++c) {
            const StringGrid::CellSet bit = StringGrid::CellBit(c, r);
            if (!(changed & bit))
                continue;
            const CellState state = grid_.State(c, r);
            CellState& told = told_[static_cast<size_t>(r * StringGrid::ColCount + c)];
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
