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
// - Every line is in the memo when Append returns, whether an assistive tool
//   listens or not. Qt tells tools of each (the insertion, the caret and the
//   scroll bar); AccessibleUpdates gathers those events for its reports.
#pragma once

#include <QObject>
#include <QTimer>

class QPlainTextEdit;

class StepLog : public QObject {
public:
    static constexpr int kHoldMs = 20;
    static constexpr int kMaxLines = 100000;
    // The first line once lines have left the log.
    static QString DroppedLine(qint64 dropped);

    explicit StepLog(QPlainTextEdit& memo, QObject* parent = nullptr);

    // Adds a line as the new last line of the log.
    void Append(const QString& line);
    // Empties the log.
    void Clear();
    // Moves the caret to the start of the text and brings it into view.
    void CaretToTop();
    // Ends the hold on painting: what it holds is painted next.
    void ReleaseHold();
    // The log painted as it stands before this returns.
    void Flush();

private:
    // From the second line within kHoldMs: the memo's painting and its
    // reaction to the new lines wait until the hold ends.
    void Hold();
    void EndHold();
    // Takes the oldest lines out while there are more than kMaxLines.
    void TrimTop();

    QPlainTextEdit& memo_;
    QTimer hold_;
    bool held_ = false;
    // Lines that have left the log from the top since it was last emptied.
    qint64 dropped_ = 0;
};
