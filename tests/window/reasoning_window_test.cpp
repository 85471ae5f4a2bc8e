// "Solve it by reasoning" in the real window on the offscreen platform: the
// steps shown one at a time (the step's cells on the board, told apart, and
// its sentence in the log), the summary and the box; the run stopped in a
// pause by Start over, a solve button and a close; the end where the
// reasoning is stuck; the board's menu entry and its key.
#include "GameCommand.h"
#include "StringGridAccessible.h"
#include "game.h"
#include "memo_lines.h"
#include "message_watcher.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

namespace {

const QList<QPoint> kSolution = {{0, 0}, {3, 1}, {5, 2}, {1, 3}, {4, 4}, {2, 5}};

// 9 x 9, two stars, one solution, where no technique gets further at some
// point.
TLayout Stuck()
{
    const char* rows[] = {"688877777", "688811777", "668811173", "662811133", "622255533",
                          "642255553", "444299955", "442299955", "442299999"};
    TLayout layout{9, 2, {}};
    for (const char* row : rows)
        for (const char* f = row; *f; ++f)
            layout.Table.push_back(*f - '0');
    return layout;
}

ReasoningRun Expected(const TLayout& layout)
{
    return Game(layout).Reason(QLocale::system().decimalPoint().toStdString(), ReasonGuesses::None);
}

QStringList Texts(const ReasoningRun& run)
{
    QStringList lines;
    for (const Deduction& step : run.Steps)
        lines << QString::fromStdString(step.Text);
    return lines;
}

// The summary line but its time, which depends on the machine.
QString SummaryBeforeTime(const ReasoningRun& run)
{
    const QString summary = QString::fromStdString(run.Summary);
    return summary.left(summary.lastIndexOf(QStringLiteral(", in ")) + 5);
}

void PressReasonKey(TForm1& form)
{
    QTest::keyClick(form.Grid1, Qt::Key_R, Qt::ControlModifier);
}

// How many of a cell's pixels are of the step's frames' teal (the hints'):
// a solid thick frame on what the step concludes, a dashed thin one on what
// it rests on, so many more on the first.
int StepPixels(const QImage& board, const StringGrid* grid, int c, int r)
{
    const QRect cell = grid->CellRect(c, r);
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor p = board.pixelColor(x, y);
            count += p.green() > p.red() + 60 && p.blue() > p.red() + 60 && std::abs(p.green() - p.blue()) < 40;
        }
    return count;
}

void ClickButton(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class ReasoningWindowTest : public QObject {
    Q_OBJECT

private slots:
    void animatedToTheBox();
    void withoutAnimation();
    void stoppedInAPause_data();
    void stoppedInAPause();
    void searchStoppedByIt();
    void fromAGame();
    void stuck();
    void fromTheBoardsMenu();
};

// Ctrl+R at the fast end: one pause a step, and in each the step's cells on
// the board (what it rests on in a dashed frame, what it concludes in a
// solid one, named so to tools), its sentence the log's last line; then the
// summary, the box, and the solution with a dot in every other cell.
void ReasoningWindowTest::animatedToTheBox()
{
    WindowFixture f;
    TestForm& form = *f.form;
    form.delaybar->setValue(form.delaybar->maximum());
    const ReasoningRun expected = Expected(MakeLayout());
    MessageWatcher boxes;
    int checked = 0;
    int restsOnLeast = 1 << 20, restsOnMost = 0, concludesLeast = 1 << 20, concludesMost = 0;
    form.onPause = [&](int pause) {
        const Deduction& step = expected.Steps[static_cast<size_t>(pause - 1)];
        QCOMPARE(MemoLines(form.Memo1).size(), pause);
        QCOMPARE(MemoLines(form.Memo1).last(), QString::fromStdString(step.Text));
        const QImage board = CheckShown() ? f.Board() : QImage();
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                const TPoint p{c, r};
                const auto in = [&](const std::vector<TPoint>& cells) {
                    return std::find(cells.begin(), cells.end(), p) != cells.end();
                };
                const StepRole role = in(step.Stars) || in(step.NoStars) ? StepRole::Concludes
                                      : in(step.Because)                ? StepRole::RestsOn
                                                                        : StepRole::None;
                QCOMPARE(form.Grid1StepRole(c, r), role);
                if (in(step.Stars))
                    QCOMPARE(form.Grid1->State(c, r), CellState::Star);
                if (in(step.NoStars))
                    QCOMPARE(form.Grid1->State(c, r), CellState::NoStar);
                const QString name = CellAccessibleName(*form.Grid1, c, r);
                QCOMPARE(name.endsWith(QStringLiteral("; the step concludes it")), role == StepRole::Concludes);
                QCOMPARE(name.endsWith(QStringLiteral("; the step rests on it")), role == StepRole::RestsOn);
                if (!board.isNull()) {
                    const int pixels = StepPixels(board, form.Grid1, c, r);
                    if (role == StepRole::None)
                        QVERIFY2(pixels == 0, qPrintable(name));
                    else
                        QVERIFY2(pixels > 0, qPrintable(name));
                    int& most = role == StepRole::RestsOn ? restsOnMost : concludesMost;
                    int& least = role == StepRole::RestsOn ? restsOnLeast : concludesLeast;
                    if (role != StepRole::None) {
                        most = std::max(most, pixels);
                        least = std::min(least, pixels);
                    }
                }
            }
        ++checked;
    };
    PressReasonKey(form);
    QCOMPARE(checked, static_cast<int>(expected.Steps.size()));
    // The solid frames have more of the colour than the dashed ones.
    if (CheckShown())
        QVERIFY2(concludesLeast > restsOnMost, qPrintable(QStringLiteral("solid %1 to %2, dashed %3 to %4")
                                                              .arg(concludesLeast).arg(concludesMost)
                                                              .arg(restsOnLeast).arg(restsOnMost)));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QStringLiteral("We have a solution!"));
    const QStringList lines = MemoLines(form.Memo1);
    QCOMPARE(lines.mid(0, lines.size() - 1), Texts(expected));
    QVERIFY2(lines.last().startsWith(SummaryBeforeTime(expected)), qPrintable(lines.last()));
    QVERIFY(lines.last().startsWith(QStringLiteral("Solved by reasoning, grade ")));
    QVERIFY(form.FigNbrBox->isVisible());
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const bool star = kSolution.contains(QPoint(c, r));
            QCOMPARE(form.Grid1->State(c, r), star ? CellState::Star : CellState::NoStar);
            QCOMPARE(form.Grid1StepRole(c, r), StepRole::None);
            QCOMPARE(form.GridDef[c][r] == StarMark, star);
        }
    // Start over clears the dots with the stars.
    ClickButton(form.ResetBtn);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            QCOMPARE(form.Grid1->State(c, r), CellState::Empty);
}

// With animation off, as a search: the summary alone, then the box over the
// solved board.
void ReasoningWindowTest::withoutAnimation()
{
    WindowFixture f;
    TestForm& form = *f.form;
    form.ProgressBox->setChecked(false);
    MessageWatcher boxes;
    PressReasonKey(form);
    QCOMPARE(form.pauses, 0);
    QCOMPARE(boxes.seen.size(), 1);
    const QStringList lines = MemoLines(form.Memo1);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(SummaryBeforeTime(Expected(MakeLayout()))), qPrintable(lines[0]));
    for (const QPoint& star : kSolution)
        QCOMPARE(form.Grid1->State(star.x(), star.y()), CellState::Star);
}

void ReasoningWindowTest::stoppedInAPause_data()
{
    QTest::addColumn<QString>("by");
    QTest::newRow("Start over") << QStringLiteral("Start over");
    QTest::newRow("a solve button") << QStringLiteral("solve");
    QTest::newRow("a close") << QStringLiteral("close");
}

// In its third pause, at the slowest speed: the run stops there, shows and
// writes nothing more, and comes to no box. Start over empties the log and
// the board; a solve button's search runs next, on a rebuilt board; a close
// is done once the run has unwound.
void ReasoningWindowTest::stoppedInAPause()
{
    QFETCH(QString, by);
    WindowFixture f;
    TestForm& form = *f.form;
    form.delaybar->setValue(0);
    MessageWatcher boxes;
    int linesAtTheStop = -1;
    form.onPause = [&](int pause) {
        if (pause != 3)
            return;
        linesAtTheStop = static_cast<int>(MemoLines(form.Memo1).size());
        if (by == QLatin1String("Start over"))
            ClickButton(form.ResetBtn);
        else if (by == QLatin1String("solve")) {
            ClickButton(form.SolveFwdBtn);
            form.delaybar->setValue(form.delaybar->maximum());
        }
        else
            form.close();
    };
    PressReasonKey(form);
    QVERIFY(!form.Searching());
    const QStringList lines = MemoLines(form.Memo1);
    if (by == QLatin1String("Start over")) {
        QCOMPARE(form.pauses, 3);
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY(lines.isEmpty());
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                QCOMPARE(form.Grid1->State(c, r), CellState::Empty);
                QCOMPARE(form.Grid1StepRole(c, r), StepRole::None);
            }
        QVERIFY(form.FigNbrBox->isVisible());
    } else if (by == QLatin1String("solve")) {
        // The forward search's 24 pauses after the reasoning's 3, its 30
        // lines and summary, its box; its board has no dot left.
        QCOMPARE(form.pauses, 3 + 24);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(lines.size(), 31);
        QVERIFY2(lines.last().startsWith(QStringLiteral("Solved after 12 cells tested")), qPrintable(lines.last()));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                QCOMPARE(form.Grid1->State(c, r), kSolution.contains(QPoint(c, r)) ? CellState::Star : CellState::Empty);
    } else {
        QCOMPARE(form.pauses, 3);
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY(!form.isVisible());
        QCOMPARE(static_cast<int>(lines.size()), linesAtTheStop);
    }
}

// Ctrl+R in a search's pause, as a solve button there: the search stops,
// and the reasoning runs on the rebuilt board once it has unwound.
void ReasoningWindowTest::searchStoppedByIt()
{
    WindowFixture f;
    TestForm& form = *f.form;
    form.delaybar->setValue(0);
    MessageWatcher boxes;
    form.onPause = [&](int pause) {
        if (pause == 3) {
            PressReasonKey(form);
            form.delaybar->setValue(form.delaybar->maximum());
        }
    };
    ClickButton(form.SolveRevBtn);
    QVERIFY(!form.Searching());
    const ReasoningRun expected = Expected(MakeLayout());
    QCOMPARE(form.pauses, 3 + static_cast<int>(expected.Steps.size()));
    QCOMPARE(boxes.seen.size(), 1);
    const QStringList lines = MemoLines(form.Memo1);
    QCOMPARE(lines.mid(0, lines.size() - 1), Texts(expected));
    QVERIFY2(lines.last().startsWith(SummaryBeforeTime(expected)), qPrintable(lines.last()));
}

// During a game: the run starts from the user's marks, the one that
// disagrees with the solution named and left out, and the game ends.
void ReasoningWindowTest::fromAGame()
{
    WindowFixture f;
    TestForm& form = *f.form;
    form.delaybar->setValue(form.delaybar->maximum());
    MessageWatcher boxes;
    form.GameCmd().Start();
    QVERIFY(form.GameCmd().Playing());
    form.GameCmd().CellPressed(3, 1); // a star, the solution's
    form.GameCmd().CellPressed(4, 0); // a star, not the solution's
    Game game(MakeLayout());
    game.Set({3, 1}, CellMark::Star);
    game.Set({4, 0}, CellMark::Star);
    const ReasoningRun expected =
        game.Reason(QLocale::system().decimalPoint().toStdString(), ReasonGuesses::None);
    int firstPauseLines = -1;
    form.onPause = [&](int pause) {
        if (pause == 1)
            firstPauseLines = static_cast<int>(MemoLines(form.Memo1).size());
    };
    PressReasonKey(form);
    QVERIFY(!form.GameCmd().Playing());
    QCOMPARE(boxes.seen.size(), 1);
    const QStringList lines = MemoLines(form.Memo1);
    QCOMPARE(lines.value(0), QStringLiteral("The star at row 0, column 4 does not agree with the solution: the "
                                            "reasoning leaves it out."));
    QCOMPARE(firstPauseLines, 2);
    QCOMPARE(lines.mid(1, lines.size() - 2), Texts(expected));
    QCOMPARE(form.pauses, static_cast<int>(expected.Steps.size()));
    QCOMPARE(form.Grid1->State(4, 0), CellState::NoStar);
    QCOMPARE(form.Grid1->State(3, 1), CellState::Star);
}

// Where no technique applies: the steps up to there, a line that says so,
// the summary of how far it got, and no box; the board keeps what was found.
void ReasoningWindowTest::stuck()
{
    const TLayout layout = Stuck();
    WindowFixture f(layout);
    TestForm& form = *f.form;
    form.delaybar->setValue(form.delaybar->maximum());
    const ReasoningRun expected = Expected(layout);
    QCOMPARE(expected.Grading.Result, ExplainResult::Stuck);
    MessageWatcher boxes;
    PressReasonKey(form);
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(form.pauses, static_cast<int>(expected.Steps.size()));
    const QStringList lines = MemoLines(form.Memo1);
    QCOMPARE(lines.mid(0, lines.size() - 2), Texts(expected));
    QCOMPARE(lines[lines.size() - 2], QStringLiteral("No technique applies here: the reasoning is stuck."));
    QVERIFY2(lines.last().startsWith(QStringLiteral("Reasoning stopped, no grade: stuck after %1 steps")
                                         .arg(expected.Steps.size())),
             qPrintable(lines.last()));
    int known = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            known += form.Grid1->State(c, r) != CellState::Empty;
    QVERIFY(known > 0 && known < 81);
}

// The board's menu has the entry after the game's, with its key; chosen,
// the run starts once the menu has closed (no modal loop is up during it).
void ReasoningWindowTest::fromTheBoardsMenu()
{
    TestForm form;
    form.delaybar->setValue(form.delaybar->maximum());
    MessageWatcher boxes;
    QStringList entries;
    QString keys;
    bool menuUpInTheRun = true;
    form.onPause = [&](int) { menuUpInTheRun = form.BoxUp(); };
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QAction* reasoning = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Solve it by reasoning"))
                reasoning = action;
        QVERIFY(reasoning);
        keys = reasoning->shortcut().toString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(reasoning).center());
    });
    const QPoint inCell = form.Grid1->CellRect(2, 1).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, inCell, form.Grid1->mapToGlobal(inCell));
    QApplication::sendEvent(form.Grid1, &click);
    // After the game's entries, a group of its own before "New puzzle…".
    const qsizetype at = entries.indexOf(QStringLiteral("Solve it by reasoning"));
    QVERIFY2(at > 0, qPrintable(entries.join(", ")));
    QCOMPARE(entries.value(0), QStringLiteral("Solve it yourself"));
    QCOMPARE(entries.value(at - 1), QStringLiteral("-"));
    QCOMPARE(entries.value(at + 1), QStringLiteral("-"));
    QCOMPARE(entries.value(at + 2), QString::fromUtf8("New puzzle…"));
    QCOMPARE(keys, QStringLiteral("Ctrl+R"));
    QVERIFY(form.pauses > 0);
    QVERIFY(!menuUpInTheRun);
    QCOMPARE(boxes.seen.size(), 1);
}

QTEST_MAIN(ReasoningWindowTest)
#include "reasoning_window_test.moc"
