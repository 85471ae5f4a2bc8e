#include "Platform.h"
#include "memo_lines.h"
#include "message_watcher.h"
#include "summary.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

namespace {

const QList<QPoint> kSolution = {{0, 0}, {3, 1}, {5, 2}, {1, 3}, {4, 4}, {2, 5}};

QStringList MemoLines(const TForm1& form)
{
    return MemoLines(form.Memo1);
}

// Whether line is the summary of a run with these counts, with the user's
// decimal separator and as many decimals as the time it reports takes: four
// up to a second, one beyond. (How long a run takes is the machine's
// business: an animated run at the fast end takes more than a second on a
// busy one.)
bool IsSummary(const QString& line, int cells, int trials)
{
    const QString sep = QRegularExpression::escape(QLocale::system().decimalPoint());
    const QRegularExpression pattern(QString("^Solved after %1 cells tested and %2 placement "
                                             "trials in (\\d+)%3(\\d+) seconds$")
                                         .arg(cells)
                                         .arg(trials)
                                         .arg(sep));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return false;
    const double seconds = (match.captured(1) + "." + match.captured(2)).toDouble();
    return match.captured(2).size() == SummaryPrecision(seconds);
}

// Calls f(n) at the nth firing of a timer that fires whenever the window
// handles events, started at the beginning of a pause (TestForm::onPause):
// the first firing is in the pause's handling of its events, the later ones
// in its wait, one a turn of the wait's loop. Stops once f returns false.
void EachTurn(QObject* owner, std::function<bool(int n)> f)
{
    auto* timer = new QTimer(owner);
    auto count = std::make_shared<int>(0);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, owner, [=] {
        if (!f(++*count)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Runs f from inside the search's pauses once the run has taken `pauses` of them.
void AtPause(TForm1& form, int pauses, std::function<void()> f)
{
    auto* timer = new QTimer(&form);
    auto count = std::make_shared<int>(0);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, &form, [=, &form] {
        // Counts the search's pauses, not the result box's event loop.
        if (!form.Searching() || QApplication::activeModalWidget())
            return;
        if (++*count == pauses) {
            timer->stop();
            timer->deleteLater();
            f();
        }
    });
    timer->start();
}

void ClickButton(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Only the six stars, and otherwise the figure digit alone in every cell.
void ExpectOnlyStarsLeft(const WindowFixture& f, bool stars = true)
{
    const bool pixels = CheckShown();
    const QImage board = pixels ? f.Board() : QImage();
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 6; ++r) {
            const bool star = kSolution.contains(QPoint(c, r)) && stars;
            QCOMPARE(f.form->GridDef[c][r] == StarMark, star);
            if (!star)
                QCOMPARE(f.form->Grid1->Cell(c, r).size(), 1);
            if (pixels)
                QCOMPARE(WindowFixture::HasMark(board, f.grid(), c, r), star);
        }
    }
}

// Every figure but the last two has cells in row 0 alone, and two of them
// cannot both have their star there.
constexpr TFigureLayout kNoSolution = {
    1, 1, 2, 2, 3, 3, //
    3, 3, 3, 3, 3, 3, //
    4, 4, 4, 4, 4, 4, //
    5, 5, 5, 5, 5, 5, //
    6, 6, 6, 6, 6, 6, //
    6, 6, 6, 6, 6, 6,
};

} // namespace

class SolveTest : public QObject {
    Q_OBJECT

private slots:
    void forwardAtTheFastEnd();
    void reverseAtTheFastEnd();
    void withoutAnimation();
    void countersStartAtZeroEachRun();
    void startOverDuringARun();
    void twoPressesInOnePause_data();
    void twoPressesInOnePause();
    void solveButtonDuringARun_data();
    void solveButtonDuringARun();
    void paintsDuringAWait();
    void closeDuringARun_data();
    void closeDuringARun();
    void animationOffPartWay_data();
    void animationOffPartWay();
    void summaryUsesTheUsersDecimalSeparator();
    void pausesLastTheirSetTime_data();
    void pausesLastTheirSetTime();
    void noSolutionFound_data();
    void noSolutionFound();
    void solvePressedWhileTheBoxIsUp_data();
    void solvePressedWhileTheBoxIsUp();
    void boxIsCentredOnTheScreen();
    void boxTakesNoInputFromTheWindow();
    void keysToTheWindowAnswerTheBox_data();
    void keysToTheWindowAnswerTheBox();
    void titleFromProgramName_data();
    void titleFromProgramName();
    void captionIsTheNameStartedBy();
    void closeIsNotLost_data();
    void closeIsNotLost();
};

void SolveTest::forwardAtTheFastEnd()
{
    WindowFixture f;
    TForm1& form = *f.form;
    form.delaybar->setValue(form.delaybar->maximum());
    MessageWatcher boxes;
    bool hiddenAtTheEnd = false;
    QImage boardBehindBox;
    boxes.onBox = [&](QMessageBox*) {
        hiddenAtTheEnd = form.FigNbrBox->isHidden();
        boardBehindBox = f.Board();
    };
    ClickButton(form.SolveFwdBtn);

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QString("We have a solution!"));
    QCOMPARE(boxes.seen[0].title, Platform::ApplicationTitle());
    QCOMPARE(boxes.seen[0].title, QString("solve_test"));
    QCOMPARE(boxes.seen[0].icon, QMessageBox::NoIcon);
    QCOMPARE(boxes.seen[0].buttons, 1);
    QVERIFY(boxes.seen[0].okIsDefaultAndEscape);
    QVERIFY(hiddenAtTheEnd);
    QVERIFY(form.FigNbrBox->isVisible());

    const QStringList lines = MemoLines(form);
    QCOMPARE(lines.size(), 31);
    QCOMPARE(lines[0], QString("Trying stars for figure 0"));
    QCOMPARE(lines[1], QString("  Cell at col 0, row 0"));
    QCOMPARE(lines[2], QString("  is valid"));
    QCOMPARE(lines[5], QString("  is incorrect & retracted"));
    QCOMPARE(lines[29], QString("  is valid"));
    QVERIFY2(IsSummary(lines[30], 12, 6), qPrintable(lines[30]));

    // The stars were already drawn behind the box, and stay after it.
    if (CheckShown())
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
                QCOMPARE(WindowFixture::HasMark(boardBehindBox, f.grid(), c, r),
                         kSolution.contains(QPoint(c, r)));
    QCOMPARE(form.Grid1->Cell(0, 0), QString("0?")); // the star hides its mark
    ExpectOnlyStarsLeft(f);
}

void SolveTest::reverseAtTheFastEnd()
{
    WindowFixture f;
    TForm1& form = *f.form;
    form.delaybar->setValue(form.delaybar->maximum());
    MessageWatcher boxes;
    ClickButton(form.SolveRevBtn);
    QCOMPARE(boxes.seen.size(), 1);
    const QStringList lines = MemoLines(form);
    QCOMPARE(lines.size(), 5109);
    QCOMPARE(lines.count("  is valid"), 445);
    QCOMPARE(lines.filter(QRegularExpression("^  Cell at col \\d, row \\d$")).size(), 2112);
    QVERIFY2(IsSummary(lines.last(), 2112, 445), qPrintable(lines.last()));
    ExpectOnlyStarsLeft(f);
}

void SolveTest::withoutAnimation()
{
    for (QPushButton* TForm1::*button : {&TForm1::SolveFwdBtn, &TForm1::SolveRevBtn}) {
        WindowFixture f;
        TForm1& form = *f.form;
        form.ProgressBox->click();
        MessageWatcher boxes;
        ClickButton(form.*button);
        QCOMPARE(boxes.seen.size(), 1);
        const QStringList lines = MemoLines(form);
        QCOMPARE(lines.size(), 1);
        const bool forward = button == &TForm1::SolveFwdBtn;
        QVERIFY2(IsSummary(lines[0], forward ? 12 : 2112, forward ? 6 : 445),
                 qPrintable(lines[0]));
        ExpectOnlyStarsLeft(f);
    }
}

void SolveTest::countersStartAtZeroEachRun()
{
    WindowFixture f;
    TForm1& form = *f.form;
    form.ProgressBox->click();
    MessageWatcher boxes;
    for (int i = 0; i < 3; ++i) {
        ClickButton(form.SolveFwdBtn);
        QVERIFY2(IsSummary(MemoLines(form).value(0), 12, 6), qPrintable(MemoLines(form).value(0)));
    }
    QCOMPARE(boxes.seen.size(), 3);
}

void SolveTest::startOverDuringARun()
{
    WindowFixture f;
    TForm1& form = *f.form;
    form.delaybar->setValue(990);
    MessageWatcher boxes;
    AtPause(form, 5, [&] { ClickButton(form.ResetBtn); });
    ClickButton(form.SolveFwdBtn);
    QVERIFY(!form.Searching());
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(form.Memo1->toPlainText(), QString());
    QVERIFY(form.FigNbrBox->isVisible());
    ExpectOnlyStarsLeft(f, false);
}

void SolveTest::twoPressesInOnePause_data()
{
    QTest::addColumn<bool>("solveFirst");
    QTest::addColumn<bool>("solvedAtTheEnd");
    // A long pause lets a user press twice before the window handles either:
    // the later press decides.
    QTest::newRow("solve, then Start over") << true << false;
    QTest::newRow("Start over, then solve") << false << true;
}

void SolveTest::twoPressesInOnePause()
{
    QFETCH(bool, solveFirst);
    QFETCH(bool, solvedAtTheEnd);
    WindowFixture f;
    TForm1& form = *f.form;
    form.delaybar->setValue(1000);
    MessageWatcher boxes;
    AtPause(form, 5, [&] {
        ClickButton(solveFirst ? form.SolveFwdBtn : form.ResetBtn);
        ClickButton(solveFirst ? form.ResetBtn : form.SolveFwdBtn);
    });
    ClickButton(form.SolveFwdBtn);
    QVERIFY(!form.Searching());
    QCOMPARE(boxes.seen.size(), solvedAtTheEnd ? 1 : 0);
    // Nothing, or the whole log of the run that the later press started.
    QCOMPARE(MemoLines(form).size(), solvedAtTheEnd ? 31 : 0);
    ExpectOnlyStarsLeft(f, solvedAtTheEnd);
}

void SolveTest::solveButtonDuringARun_data()
{
    QTest::addColumn<bool>("firstForward");
    QTest::addColumn<bool>("secondForward");
    QTest::addColumn<int>("pause");
    QTest::newRow("reverse, then forward") << false << true << 40;
    QTest::newRow("forward, then forward again") << true << true << 10;
    QTest::newRow("forward, at its last pause") << true << true << 24;
}

void SolveTest::solveButtonDuringARun()
{
    QFETCH(bool, firstForward);
    QFETCH(bool, secondForward);
    QFETCH(int, pause);
    WindowFixture f;
    TForm1& form = *f.form;
    form.delaybar->setValue(1000);
    MessageWatcher boxes;
    AtPause(form, pause, [&] { ClickButton(secondForward ? form.SolveFwdBtn : form.SolveRevBtn); });
    ClickButton(firstForward ? form.SolveFwdBtn : form.SolveRevBtn);
    QVERIFY(!form.Searching());
    // One box, from the second run alone, whose log is all the memo holds.
    QCOMPARE(boxes.seen.size(), 1);
    const QStringList lines = MemoLines(form);
    QCOMPARE(lines.size(), 31);
    QVERIFY2(IsSummary(lines.last(), 12, 6), qPrintable(lines.last()));
    ExpectOnlyStarsLeft(f);
}

void SolveTest::paintsDuringAWait()
{
    // A paint asked for during a slow pause's wait is done in that wait, not
    // with the next pause's events: a window uncovered then does not stay
    // blank for a second.
    TestForm form;
    form.delaybar->setValue(0);
    struct PaintWatch : QObject {
        const TestForm* form = nullptr;
        bool asked = false;
        int paintedInPause = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && asked && !paintedInPause)
                paintedInPause = form->pauses;
            return false;
        }
    } watch;
    watch.form = &form;
    form.Memo1->viewport()->installEventFilter(&watch);
    form.onPause = [&](int pause) {
        if (pause == 1) {
            // In the wait.
            EachTurn(&form, [&](int turn) {
                if (turn < 2)
                    return true;
                watch.asked = true;
                form.Memo1->viewport()->update();
                return false;
            });
        }
        if (pause == 2)
            form.ResetBtn->click();
    };
    ClickButton(form.SolveFwdBtn);
    QVERIFY(!form.Searching());
    QCOMPARE(watch.paintedInPause, 1);
}

void SolveTest::closeDuringARun_data()
{
    QTest::addColumn<int>("turn");
    // Closed while the pause handles its events, or later, during its wait
    // (the window manager's close is no user input, and is handled there).
    QTest::newRow("in the pause's events") << 1;
    QTest::newRow("during its wait") << 3;
}

void SolveTest::closeDuringARun()
{
    QFETCH(int, turn);
    TestForm form;
    form.delaybar->setValue(0); // a second a pause: the close must not wait them out
    MessageWatcher boxes;
    int linesAtTheClose = -1;
    int turnsAfterTheClose = 0;
    form.onPause = [&](int pause) {
        if (pause != 1)
            return;
        EachTurn(&form, [&](int n) {
            if (n < turn)
                return true;
            if (n > turn) {
                ++turnsAfterTheClose;
                return true;
            }
            linesAtTheClose = static_cast<int>(MemoLines(form).size());
            form.close();
            return true;
        });
    };
    ClickButton(form.SolveRevBtn);
    QVERIFY(!form.Searching());
    QVERIFY(!form.isVisible());
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(form.pauses, 1);
    // The pause ended with the close: its wait took not one more turn.
    QCOMPARE(turnsAfterTheClose, 0);
    // The stopped run wrote nothing after the close.
    QCOMPARE(static_cast<int>(MemoLines(form).size()), linesAtTheClose);
}

void SolveTest::animationOffPartWay_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("pause");
    QTest::newRow("forward, 3") << true << 3;
    QTest::newRow("forward, 10") << true << 10;
    QTest::newRow("reverse, 100") << false << 100;
    QTest::newRow("reverse, 1001") << false << 1001;
}

void SolveTest::animationOffPartWay()
{
    QFETCH(bool, forward);
    QFETCH(int, pause);
    WindowFixture f;
    TForm1& form = *f.form;
    form.delaybar->setValue(1000);
    MessageWatcher boxes;
    int linesWhenOff = 0;
    AtPause(form, pause, [&] {
        QTest::mouseClick(form.ProgressBox, Qt::LeftButton);
        linesWhenOff = static_cast<int>(MemoLines(form).size());
    });
    ClickButton(forward ? form.SolveFwdBtn : form.SolveRevBtn);
    QVERIFY(!form.ProgressBox->isChecked());
    QVERIFY(!form.Panel2->isVisible());
    QCOMPARE(boxes.seen.size(), 1);
    // Only the summary was added after animation went off.
    const QStringList lines = MemoLines(form);
    QCOMPARE(lines.size(), linesWhenOff + 1);
    ExpectOnlyStarsLeft(f);
}

void SolveTest::summaryUsesTheUsersDecimalSeparator()
{
    // Run again under LC_ALL=de_DE.UTF-8 by the test list: there a comma.
    const QString sep = QLocale::system().decimalPoint();
    if (qgetenv("LC_ALL").startsWith("de_DE"))
        QCOMPARE(sep, QString(","));
    WindowFixture f;
    f.form->ProgressBox->click();
    MessageWatcher boxes;
    ClickButton(f.form->SolveFwdBtn);
    const QString line = MemoLines(*f.form).value(0);
    QVERIFY2(line.contains(QString(" in 0%1").arg(sep)), qPrintable(line));
}

void SolveTest::pausesLastTheirSetTime_data()
{
    QTest::addColumn<int>("slider");
    QTest::newRow("900: 100 ms a pause") << 900;
    QTest::newRow("1000: no wait") << 1000;
}

void SolveTest::pausesLastTheirSetTime()
{
    QFETCH(int, slider);
    WindowFixture f;
    TForm1& form = *f.form;
    form.delaybar->setValue(slider);
    MessageWatcher boxes;
    QElapsedTimer clock;
    qint64 untilBox = -1;
    boxes.onBox = [&](QMessageBox*) { untilBox = clock.elapsed(); };
    clock.start();
    ClickButton(form.SolveFwdBtn);
    QCOMPARE(boxes.seen.size(), 1);
    const int pauses = 24;
    const qint64 waited = static_cast<qint64>(pauses) * (1000 - slider);
    QVERIFY2(untilBox >= waited, qPrintable(QString("%1 ms").arg(untilBox)));
    const QString summary = MemoLines(form).last();
    QVERIFY2(IsSummary(summary, 12, 6), qPrintable(summary));
    // The reported time covers the pauses too.
    const QString seconds = summary.section(u' ', -2, -2).replace(QLocale::system().decimalPoint(), ".");
    QVERIFY2(seconds.toDouble() * 1000 >= static_cast<double>(waited) - 0.5, qPrintable(summary));
}

void SolveTest::noSolutionFound_data()
{
    QTest::addColumn<bool>("animate");
    QTest::newRow("animated") << true;
    QTest::newRow("without animation") << false;
}

void SolveTest::noSolutionFound()
{
    QFETCH(bool, animate);
    WindowFixture w(MakeLayout(kNoSolution));
    TForm1& form = *w.form;
    form.delaybar->setValue(form.delaybar->maximum());
    form.ProgressBox->setChecked(animate);
    MessageWatcher boxes;
    bool hiddenAtTheBox = false;
    boxes.onBox = [&](QMessageBox*) { hiddenAtTheBox = form.FigNbrBox->isHidden(); };
    ClickButton(form.SolveFwdBtn);

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QString("No solution found"));
    QCOMPARE(boxes.seen[0].title, Platform::ApplicationTitle());
    QCOMPARE(boxes.seen[0].icon, QMessageBox::NoIcon);
    QVERIFY(boxes.seen[0].okIsDefaultAndEscape);
    QVERIFY(hiddenAtTheBox);
    QVERIFY(form.FigNbrBox->isVisible());
    // No summary; the board as rebuilt, its figures those of the layout.
    for (const QString& line : MemoLines(form))
        QVERIFY2(!line.startsWith("Solved"), qPrintable(line));
    QCOMPARE(MemoLines(form).isEmpty(), !animate);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(form.GridDef[c][r], kNoSolution[static_cast<size_t>(r * 6 + c)] - 1);
            QCOMPARE(form.Grid1->Cell(c, r).size(), 1);
        }
}

void SolveTest::solvePressedWhileTheBoxIsUp_data()
{
    QTest::addColumn<bool>("solvable");
    // The box of a solution is up inside the search, the other after it.
    QTest::newRow("solution") << true;
    QTest::newRow("no solution") << false;
}

void SolveTest::solvePressedWhileTheBoxIsUp()
{
    // An assistive tool's Press is no input: it reaches a solve button while
    // the box is up. That solve runs once the box is closed, not inside it.
    QFETCH(bool, solvable);
    WindowFixture w(solvable ? std::optional<TLayout>() : MakeLayout(kNoSolution));
    TForm1& form = *w.form;
    form.ProgressBox->setChecked(false);
    MessageWatcher boxes;
    QList<int> boxesUp;
    boxes.onBox = [&](QMessageBox*) {
        int up = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            up += qobject_cast<QMessageBox*>(window) && window->isVisible();
        boxesUp << up;
        if (boxesUp.size() == 1)
            form.SolveRevBtn->click();
    };
    ClickButton(form.SolveFwdBtn);

    QCOMPARE(boxesUp, QList<int>({1, 1}));
    QVERIFY(!form.Searching());
    QVERIFY(form.FigNbrBox->isVisible());
    const QStringList lines = MemoLines(form);
    if (solvable) {
        QCOMPARE(lines.size(), 1);
        QVERIFY2(IsSummary(lines.last(), 2112, 445), qPrintable(lines.last()));
    }
    else
        QVERIFY(lines.isEmpty());
}

void SolveTest::boxIsCentredOnTheScreen()
{
    WindowFixture f;
    TForm1& form = *f.form;
    // Away from the centre, so that a box centred on its owner would show.
    form.move(0, 0);
    form.ProgressBox->click();
    MessageWatcher boxes;
    QRect frame;
    QRect screen;
    boxes.onBox = [&](QMessageBox* box) {
        frame = box->frameGeometry();
        screen = box->screen()->availableGeometry();
    };
    ClickButton(form.SolveFwdBtn);
    QCOMPARE(boxes.seen.size(), 1);
    const QPoint off = frame.center() - screen.center();
    QVERIFY2(off.manhattanLength() <= 1,
             qPrintable(QString("box centre off by %1, %2").arg(off.x()).arg(off.y())));
}

void SolveTest::boxTakesNoInputFromTheWindow()
{
    WindowFixture f;
    TForm1& form = *f.form;
    form.ProgressBox->click();
    // A run that the input started anyway ends soon.
    form.delaybar->setValue(form.delaybar->maximum());
    MessageWatcher boxes;
    QString memoBefore;
    QString memoAfter;
    bool boxStillUp = false;
    bool probed = false;
    boxes.onBox = [&](QMessageBox* box) {
        // Once: input that got through might bring up boxes of its own.
        if (std::exchange(probed, true))
            return;
        memoBefore = form.Memo1->toPlainText();
        // Clicks and keys as the window system hands them to the window.
        ClickButton(form.ResetBtn);
        ClickButton(form.SolveRevBtn);
        QTest::mouseClick(form.ProgressBox, Qt::LeftButton);
        QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
        // Keys to the window: to its focus widget, the log, then a button.
        // None of them answers the box (see keysToTheWindowAnswerTheBox).
        form.Memo1->setFocus();
        for (Qt::Key key : {Qt::Key_Q, Qt::Key_X, Qt::Key_Backspace})
            QTest::keyClick(form.windowHandle(), key);
        form.SolveRevBtn->setFocus();
        for (Qt::Key key : {Qt::Key_A, Qt::Key_Tab})
            QTest::keyClick(form.windowHandle(), key);
        QApplication::processEvents();
        memoAfter = form.Memo1->toPlainText();
        boxStillUp = box->isVisible();
    };
    ClickButton(form.SolveFwdBtn);
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY(boxStillUp);
    QCOMPARE(memoAfter, memoBefore);
    QVERIFY(!form.ProgressBox->isChecked());
    ExpectOnlyStarsLeft(f);
    // Once the box has gone the window takes input again.
    ClickButton(form.ResetBtn);
    QCOMPARE(form.Memo1->toPlainText(), QString());
}

void SolveTest::keysToTheWindowAnswerTheBox_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
    QTest::newRow("Escape") << Qt::Key_Escape;
    QTest::newRow("Space") << Qt::Key_Space;
}

// Where the window system gives the keyboard to the window while the box is up
// (a click on the window, on Wayland), the box's keys still answer the box,
// and the window's focus widget never sees them.
void SolveTest::keysToTheWindowAnswerTheBox()
{
    QFETCH(Qt::Key, key);
    WindowFixture f;
    TForm1& form = *f.form;
    form.ProgressBox->click();
    MessageWatcher boxes;
    bool closedByTheKey = false;
    QString memoBefore;
    QString memoAfter;
    boxes.onBox = [&](QMessageBox* box) {
        if (boxes.seen.size() > 1)
            return;
        memoBefore = form.Memo1->toPlainText();
        // A key that the window took would start a reverse run.
        form.SolveRevBtn->setFocus();
        QTest::keyClick(form.windowHandle(), key);
        QApplication::processEvents();
        closedByTheKey = !box->isVisible();
        memoAfter = form.Memo1->toPlainText();
    };
    ClickButton(form.SolveFwdBtn);
    QVERIFY(closedByTheKey);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(memoAfter, memoBefore);
    ExpectOnlyStarsLeft(f);
}

void SolveTest::titleFromProgramName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("lower case") << "parcelot" << "parcelot";
    QTest::newRow("an extension") << "Parcelot.Bin" << "Parcelot";
    QTest::newRow("upper case, two dots") << "PARCELOT.X.Y" << "Parcelot";
    QTest::newRow("one letter each side") << "a.b" << "a";
    QTest::newRow("one letter") << "P" << "P";
    QTest::newRow("no dot, mixed case") << "ParceLot" << "Parcelot";
    QTest::newRow("folder") << "/usr/local/bin/PARCELOT.Bin" << "Parcelot";
    QTest::newRow("dot in the folder only") << "/opt/tools.d/Parcelot" << "Parcelot";
    QTest::newRow("relative") << "./parcelot" << "parcelot";
    QTest::newRow("not ASCII") << QString::fromUtf8("ÄRGER.bin") << QString::fromUtf8("Ärger");
    QTest::newRow("first character lower") << "pARCELOT" << "parcelot";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("starts with a dot") << ".parcelot" << "";
}

void SolveTest::titleFromProgramName()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QCOMPARE(Platform::TitleFromProgramName(name), title);
}

void SolveTest::captionIsTheNameStartedBy()
{
    // The test list also runs this through a link named Parcelot.Bin.
    const QString started = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    const QString expected = started == "Parcelot.Bin" ? QString("Parcelot") : QString("solve_test");
    WindowFixture f;
    f.form->ProgressBox->click();
    MessageWatcher boxes;
    ClickButton(f.form->SolveFwdBtn);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, expected);
}

void SolveTest::closeIsNotLost_data()
{
    QTest::addColumn<bool>("solvable");
    QTest::addColumn<bool>("duringTheRun");
    QTest::newRow("solution, close while the box is up") << true << false;
    QTest::newRow("solution, close during a run without animation") << true << true;
    QTest::newRow("no solution, close while the box is up") << false << false;
    QTest::newRow("no solution, close during a run without animation") << false << true;
}

void SolveTest::closeIsNotLost()
{
#ifndef PARCELOT_HAVE_QPA
    QSKIP("Needs Qt's platform headers (qt6-base-private-dev) to send a window system close");
#endif
    QFETCH(bool, solvable);
    QFETCH(bool, duringTheRun);
    WindowFixture w(solvable ? std::optional<TLayout>() : MakeLayout(kNoSolution));
    TestForm& form = *w.form;
    form.ProgressBox->click();
    int shown = 0;
    BoxShowSpy show([&](QMessageBox*) { ++shown; });
    MessageWatcher boxes;
    bool boxClosedByTheClose = false;
    if (duringTheRun) {
        form.closeWhenSearchStarts = true;
    }
    else {
        boxes.onBox = [&](QMessageBox* box) {
            TestForm::SystemClose(form.windowHandle(), true);
            boxClosedByTheClose = !box->isVisible();
        };
    }
    ClickButton(form.SolveFwdBtn);

    QCOMPARE(shown, 1);
    if (!duringTheRun)
        QVERIFY(boxClosedByTheClose);
    QVERIFY(!form.Searching());
    // One close was enough: the window is gone, and with it the program.
    QVERIFY(!form.isVisible());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

QTEST_MAIN(SolveTest)
#include "solve_test.moc"
