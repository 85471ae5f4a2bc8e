// The step log: every line the program writes into the memo, and how it
// writes them.
//
// - A line goes at the end of the text, wherever the user's caret is, and
//   leaves the caret after a line break at the end: text the user types there
//   becomes a line of its own, and no line the program wrote is changed by it.
// - The program's lines and the emptying of the log are no edits of the
//   user's: Undo and Redo never take them away or bring them back.
// - At the fast end lines come far quicker than anyone reads them, and
//   painting the memo for each would cost more than the rest of the step: a
//   line is painted at once, but those that follow within kHoldMs are painted
//   together when the hold ends.
// - Qt itself reports every line written to the memo to assistive tools (the
//   insertion, the caret and the scroll bar), so while a tool listens the
//   lines are held and written together, as one insertion, at the next report
//   of AccessibleUpdates, which tells the board's changes at the same time.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class AccessibleUpdates;
class QPlainTextEdit;

class StepLog : public QObject {
public:
    static constexpr int kHoldMs = 20;
    static constexpr int kMaxLines = 100000;
    // The first line once lines have left the log.
    static QString DroppedLine(qint64 dropped);

    StepLog(QPlainTextEdit& memo, AccessibleUpdates& tools, QObject* parent = nullptr);

    // Adds a line as the new last line of the log.
    void Append(const QString& line);
    // Empties the log; lines still held for a tool go too.
    void Clear();
    // Moves the caret to the start of the text and brings it into view.
    void CaretToTop();
    // Ends the hold on painting: what it holds is painted next. Lines due
    // for a tool are written first, so that they are painted with the rest.
    void ReleaseHold();
    // Nothing waits any longer: held lines are written, the board's changes
    // told, and the log painted as it stands before this returns.
    void Flush();

private:
    // Writes lines (joined by newlines) at the end of the memo.
    void Write(const QString& lines);
    void WriteHeld();
    // Takes the oldest lines out while there are more than kMaxLines.
    void TrimTop();

    QPlainTextEdit& memo_;
    AccessibleUpdates& tools_;
    QTimer hold_;
    // Lines waiting for the next report to a listening tool.
    QStringList held_;
    // Lines that have left the log from the top since it was last emptied.
    qint64 dropped_ = 0;
};
