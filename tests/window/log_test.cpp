// The step log as a user's keys meet it: the program's lines stay out of the
// undo history, and text typed during a run never joins a line the program
// wrote; and as the user sees it while lines come quicker than it paints.
#include "memo_lines.h"
#include "message_watcher.h"
#include "window_fixture.h"

#include "StepLog.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QElapsedTimer>
#include <QTextBlock>

#include <memory>

namespace {

// Every way the log offers to undo and redo: the keys and its context menu.
// Returns whether the context menu offered either.
bool UndoAndRedoEveryWay(QPlainTextEdit* memo)
{
    memo->setFocus();
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Z),
                                     QKeySequence(Qt::CTRL | Qt::Key_Y),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        for (int i = 0; i < 3; ++i)
            QTest::keySequence(memo, keys);
    bool offered = false;
    const std::unique_ptr<QMenu> menu(memo->createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->objectName() != "edit-undo" && action->objectName() != "edit-redo")
            continue;
        offered |= action->isEnabled();
        action->trigger();
    }
    return offered;
}

QStringList RunLog(TestForm& form)
{
    MessageWatcher boxes;
    form.SolveFwdBtn->click();
    return MemoLines(form.Memo1);
}

} // namespace

class LogTest : public QObject {
    Q_OBJECT

private slots:
    void programsLinesAreNotUndone_data();
    void programsLinesAreNotUndone();
    void usersTypingStaysUndoable();
    void typedTextIsALineOfItsOwn_data();
    void typedTextIsALineOfItsOwn();
    void oldestLinesLeaveFromTheTop();
    void scrollBarIsDrawnWhileHeld_data();
    void scrollBarIsDrawnWhileHeld();
};

void LogTest::programsLinesAreNotUndone_data()
{
    QTest::addColumn<bool>("animate");
    QTest::addColumn<int>("inPause"); // 0: after the run
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("startOver");
    QTest::newRow("after a run without animation") << false << 0 << 1 << false;
    QTest::newRow("after an animated run") << true << 0 << 1 << false;
    QTest::newRow("in a pause of an animated run") << true << 10 << 1 << false;
    QTest::newRow("after a second run") << false << 0 << 2 << false;
    QTest::newRow("after Start over") << true << 0 << 1 << true;
}

void LogTest::programsLinesAreNotUndone()
{
    QFETCH(bool, animate);
    QFETCH(int, inPause);
    QFETCH(int, runs);
    QFETCH(bool, startOver);
    TestForm form;
    form.delaybar->setValue(form.delaybar->maximum());
    form.ProgressBox->setChecked(animate);
    QString before;
    QString after;
    bool offered = true;
    form.onPause = [&](int pause) {
        if (pause != inPause)
            return;
        before = form.Memo1->toPlainText();
        offered = UndoAndRedoEveryWay(form.Memo1);
        after = form.Memo1->toPlainText();
    };
    for (int i = 0; i < runs; ++i)
        RunLog(form);
    if (startOver)
        form.ResetBtn->click();
    if (inPause == 0) {
        before = form.Memo1->toPlainText();
        offered = UndoAndRedoEveryWay(form.Memo1);
        after = form.Memo1->toPlainText();
    }
    QVERIFY(!offered);
    QCOMPARE(after, before);
    QCOMPARE(before.isEmpty(), startOver);
}

void LogTest::usersTypingStaysUndoable()
{
    TestForm form;
    form.ProgressBox->setChecked(false);
    const QStringList log = RunLog(form);
    form.Memo1->setFocus();
    QTest::keyClicks(form.Memo1, "qx");
    QCOMPARE(MemoLines(form.Memo1), log + QStringList{"qx"});
    QTest::keySequence(form.Memo1, QKeySequence::Undo);
    QCOMPARE(MemoLines(form.Memo1), log);
    QTest::keySequence(form.Memo1, QKeySequence::Redo);
    QCOMPARE(MemoLines(form.Memo1), log + QStringList{"qx"});
    // Undoing past the user's typing reaches no line of the program's.
    for (int i = 0; i < 3; ++i)
        QTest::keySequence(form.Memo1, QKeySequence::Undo);
    QCOMPARE(MemoLines(form.Memo1), log);
}

void LogTest::typedTextIsALineOfItsOwn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("endLine"); // the user ends the line with Return
    QTest::addColumn<bool>("caretToStart"); // moved before typing
    QTest::addColumn<int>("inPause");
    QTest::newRow("at the caret") << "qx" << false << false << 3;
    QTest::newRow("at the caret, in the last pause") << "qx" << false << false << 24;
    QTest::newRow("at the caret, with Return") << "qx" << true << false << 3;
    QTest::newRow("caret moved to the start, nothing typed") << "" << false << true << 3;
}

void LogTest::typedTextIsALineOfItsOwn()
{
    QFETCH(QString, typed);
    QFETCH(bool, endLine);
    QFETCH(bool, caretToStart);
    QFETCH(int, inPause);
    TestForm form;
    form.delaybar->setValue(form.delaybar->maximum());
    const QStringList untouched = RunLog(form);
    QCOMPARE(untouched.size(), 31);

    int linesBefore = -1;
    form.onPause = [&](int pause) {
        // The pauses of the first run count too.
        if (pause - 24 != inPause)
            return;
        linesBefore = static_cast<int>(MemoLines(form.Memo1).size());
        form.Memo1->setFocus();
        if (caretToStart)
            QTest::keySequence(form.Memo1, QKeySequence::MoveToStartOfDocument);
        QTest::keyClicks(form.Memo1, typed);
        if (endLine)
            QTest::keyClick(form.Memo1, Qt::Key_Return);
    };
    QStringList lines = RunLog(form);
    QVERIFY(linesBefore > 0);
    if (!typed.isEmpty()) {
        QCOMPARE(lines.value(linesBefore), typed);
        lines.removeAt(linesBefore);
    }
    // The program's lines are those of a run nobody typed into (the time aside).
    QCOMPARE(lines.size(), untouched.size());
    QCOMPARE(lines.mid(0, 30), untouched.mid(0, 30));
    QVERIFY(lines.last().startsWith("Solved after 12 cells tested and 6 placement trials in "));
    // And the caret waits after them, on a line of its own.
    QTextCursor caret = form.Memo1->textCursor();
    QVERIFY(caret.atEnd());
    QCOMPARE(caret.block().text(), QString());
}

// A long run's log: the last kMaxLines lines stay, under a first line that
// says how many went; typing in between is kept as a line like the rest,
// and emptying the log starts the count afresh.
void LogTest::oldestLinesLeaveFromTheTop()
{
    QPlainTextEdit memo;
    StepLog log(memo);
    QElapsedTimer took;
    took.start();
    const int total = StepLog::kMaxLines + 2500;
    for (int i = 1; i <= total; ++i)
        log.Append(QString::number(i));
    qInfo("%d lines in %lld ms", total, took.elapsed());
    QStringList lines = MemoLines(&memo);
    QCOMPARE(lines.size(), StepLog::kMaxLines + 1);
    QCOMPARE(lines.front(), StepLog::DroppedLine(2500));
    QCOMPARE(lines[1], QStringLiteral("2501"));
    QCOMPARE(lines.back(), QString::number(total));

    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, "typed");
    log.Append(QStringLiteral("after"));
    lines = MemoLines(&memo);
    QCOMPARE(lines.size(), StepLog::kMaxLines + 1);
    QCOMPARE(lines.front(), StepLog::DroppedLine(2502));
    QCOMPARE(lines.mid(lines.size() - 2), QStringList({"typed", "after"}));

    log.Clear();
    log.Append(QStringLiteral("first"));
    QCOMPARE(MemoLines(&memo), QStringList({"first"}));
}

void LogTest::scrollBarIsDrawnWhileHeld_data()
{
    // What the window paints while a hold runs: lines appended before the
    // hold, and whether the memo as a whole is painted too.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("wholeMemo");
    QTest::newRow("the bar's paint due from the line shown at once") << QStringList{"a"} << false;
    QTest::newRow("the next hold, after one ended") << QStringList{"a", "b", "", "c"} << false;
    QTest::newRow("the memo painted as a whole") << QStringList{"a"} << true;
}

// The window paints what it has been asked to while the hold runs: what it
// holds for its screen (the offscreen platform's backing store) shows the
// scroll bar as the bar draws itself, arrows and handle, never the window's
// background in its place.
void LogTest::scrollBarIsDrawnWhileHeld()
{
    QFETCH(QStringList, before);
    QFETCH(bool, wholeMemo);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("reads the offscreen platform's backing store");
    QWidget window;
    window.resize(320, 240);
    auto* memo = new QPlainTextEdit(&window);
    memo->setGeometry(10, 10, 300, 220);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StepLog log(*memo);
    for (int i = 1; i <= 60; ++i)
        log.Append(QString::number(i));
    log.Flush();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    // An empty line ends the hold; the others are appended, the first of
    // them painted at once, the next within the hold.
    for (const QString& line : before) {
        if (line.isEmpty())
            log.ReleaseHold();
        else
            log.Append(line);
    }
    log.Append(QStringLiteral("held"));
    if (wholeMemo)
        memo->update();
    // Only the paint: no timer runs, so the hold goes on meanwhile.
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);

    QScrollBar* bar = memo->verticalScrollBar();
    const QRect onWindow(bar->mapTo(&window, QPoint(0, 0)), bar->size());
    const QImage shown = window.screen()
                             ->grabWindow(window.winId(), onWindow.x(), onWindow.y(),
                                          onWindow.width(), onWindow.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), drawn.size());
    QVERIFY2(shown == drawn, "the window shows the scroll bar otherwise than the bar draws itself");
}

QTEST_MAIN(LogTest)
#include "log_test.moc"
