#include "StepLog.h"

#include "ScrollMemoToTop.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

StepLog::StepLog(QPlainTextEdit& memo, QObject* parent) : QObject(parent), memo_(memo)
{
    hold_.setSingleShot(true);
    hold_.setInterval(kHoldMs);
    connect(&hold_, &QTimer::timeout, this, &StepLog::ReleaseHold);
}

void StepLog::Append(const QString& line)
{
    if (hold_.isActive())
        Hold();
    else
        hold_.start();

    QTextDocument* doc = memo_.document();
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    // A caret at the end, with nothing selected, moves on with the text
    // inserted there by itself.
    const QTextCursor caret = memo_.textCursor();
    const bool caretAtEnd = caret.position() == end.position() && !caret.hasSelection();
    // The last line is unfinished when the user has typed on it (or it is the
    // introduction's last): the new line starts below it.
    QString text = end.block().length() > 1 ? u'\n' + line : line;
    text += u'\n';
    // The program's line is no step of the undo history. The history cannot
    // leave out one step alone, so the user's edits before it go too: what
    // the user types after the program's last line stays undoable. Writing
    // with the history off also lets the document drop the text of the lines
    // that left the top, which it keeps while the history could want it back.
    doc->setUndoRedoEnabled(false);
    end.insertText(text);
    TrimTop();
    doc->setUndoRedoEnabled(true);
    // Setting the caret also brings it into view, which costs as much as the
    // insertion: while the hold runs nothing would show that, and the caret
    // is brought into view when it ends.
    if (!caretAtEnd || !held_)
        memo_.setTextCursor(end);
}

void StepLog::Hold()
{
    if (held_)
        return;
    held_ = true;
    // The text alone: not the memo itself, nor its scroll bar. A paint the
    // window asked for before the hold (the bar's new value after the line
    // painted at once, or the end of the last hold) is often done while the
    // hold runs, and it skips every widget whose updates are off. The
    // viewport fills itself with the opaque base colour, so the window paints
    // nothing beneath it and the text stays as it last showed; the bar paints
    // no background of its own, so the window's background would cover it
    // and the bar would show blank until the hold ended. The bar seldom
    // changes while the hold runs (its range follows the layout's reports,
    // held below, and its value the caret, brought into view when the hold
    // ends), so drawing it costs little more than the paints already due.
    memo_.viewport()->setUpdatesEnabled(false);
    // The memo answers each report of its layout by laying out the lines at
    // the bottom and setting its scroll bar: the lines are laid out when the
    // hold ends, and only those that show.
    memo_.document()->documentLayout()->blockSignals(true);
}

void StepLog::EndHold()
{
    hold_.stop();
    if (!std::exchange(held_, false))
        return;
    QAbstractTextDocumentLayout* layout = memo_.document()->documentLayout();
    layout->blockSignals(false);
    // What the memo did not hear meanwhile: the text's new size and that it
    // changed.
    emit layout->documentSizeChanged(layout->documentSize());
    emit layout->update();
    memo_.ensureCursorVisible();
    memo_.viewport()->setUpdatesEnabled(true);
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
    EndHold();
    dropped_ = 0;
    // Clearing the memo also clears its undo history.
    memo_.clear();
}

void StepLog::CaretToTop()
{
    EndHold();
    ScrollMemoToTop(&memo_);
}

void StepLog::ReleaseHold()
{
    EndHold();
}

void StepLog::Flush()
{
    EndHold();
    memo_.viewport()->repaint();
    memo_.verticalScrollBar()->repaint();
}
