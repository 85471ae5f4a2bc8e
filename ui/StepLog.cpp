#include "StepLog.h"

#include "AccessibleUpdates.h"
#include "ScrollMemoToTop.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

StepLog::StepLog(QPlainTextEdit& memo, AccessibleUpdates& tools, QObject* parent)
    : QObject(parent), memo_(memo), tools_(tools)
{
    hold_.setSingleShot(true);
    hold_.setInterval(kHoldMs);
    connect(&hold_, &QTimer::timeout, this, &StepLog::ReleaseHold);
    tools_.BeforeReport = [this] { WriteHeld(); };
}

void StepLog::Append(const QString& line)
{
    // Lines already held keep their place before this one, even when the
    // tool has just gone.
    if (held_.isEmpty() && !AccessibleUpdates::Listening()) {
        Write(line);
        return;
    }
    held_.append(line);
    tools_.Schedule();
}

void StepLog::WriteHeld()
{
    if (!held_.isEmpty())
        Write(std::exchange(held_, {}).join(u'\n'));
}

void StepLog::Write(const QString& lines)
{
    if (hold_.isActive()) {
        // The text and its scroll bar, not the memo itself: an update of the
        // memo over parts that do not paint would show the background there.
        memo_.viewport()->setUpdatesEnabled(false);
        memo_.verticalScrollBar()->setUpdatesEnabled(false);
    }
    else
        hold_.start();

    QTextDocument* doc = memo_.document();
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    // The last line is unfinished when the user has typed on it (or it is the
    // introduction's last): the new lines start below it.
    QString text = end.block().length() > 1 ? u'\n' + lines : lines;
    text += u'\n';
    end.insertText(text);
    TrimTop();
    // What Undo would take back now is the program's line. The history
    // cannot drop that step alone, so the user's edits before it go too: what
    // the user types after the program's last line stays undoable.
    doc->clearUndoRedoStacks();
    memo_.setTextCursor(end);
}

QString StepLog::DroppedLine(qint64 dropped)
{
    return QStringLiteral("(%1 earlier lines have left the log)").arg(dropped);
}

void StepLog::TrimTop()
{
    QTextDocument* doc = memo_.document();
    // The text ends with a line break, after which the document has an empty
    // block; once lines have gone, the first block says how many.
    const int header = dropped_ > 0 ? 1 : 0;
    const int excess = doc->blockCount() - 1 - header - kMaxLines;
    if (excess <= 0)
        return;
    QTextCursor top(doc);
    top.movePosition(QTextCursor::Start);
    top.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, header);
    top.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, excess);
    top.removeSelectedText();
    dropped_ += excess;
    QTextCursor first(doc);
    first.movePosition(QTextCursor::Start);
    if (header)
        first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    first.insertText(header ? DroppedLine(dropped_) : DroppedLine(dropped_) + u'\n');
}

void StepLog::Clear()
{
    dropped_ = 0;
    held_.clear();
    // Clearing the memo also clears its undo history.
    memo_.clear();
}

void StepLog::CaretToTop()
{
    ScrollMemoToTop(&memo_);
}

void StepLog::ReleaseHold()
{
    // Lines held for a listening tool belong to the log as it stands.
    tools_.ReportIfDue();
    hold_.stop();
    memo_.viewport()->setUpdatesEnabled(true);
    memo_.verticalScrollBar()->setUpdatesEnabled(true);
}

void StepLog::Flush()
{
    // The report writes the held lines, so that they are painted below.
    tools_.ReportNow();
    hold_.stop();
    memo_.viewport()->setUpdatesEnabled(true);
    memo_.verticalScrollBar()->setUpdatesEnabled(true);
    memo_.viewport()->repaint();
    memo_.verticalScrollBar()->repaint();
}
