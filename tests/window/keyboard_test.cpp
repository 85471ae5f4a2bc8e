// Everything the mouse does in the window, done from the keyboard. Keys go to
// the widget that has the focus, as a user's do.
#include "StringGrid.h"
#include "board.h"
#include "memo_lines.h"
#include "message_watcher.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTimer>

#ifdef PARCELOT_HAVE_QPA
#include <qpa/qwindowsysteminterface.h>
#endif

namespace {

// Each entry is (column, row), listed by row from 0 to 5, and each column also occurs once. The
// forward run compares it with GridDef[c][r], so the coordinates must stay in that order.
const QList<QPoint> kSolution = {{0, 0}, {3, 1}, {5, 2}, {1, 3}, {4, 4}, {2, 5}};

// The target is looked up at the moment of the call, so the same key can reach different widgets
// as the focus moves. The click is handled before Press returns: a key that starts a run or opens
// a box keeps the caller here until that is over. Whatever is to answer the box must therefore be
// set up before the call.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // There is no focus widget while no window of the program is active, which is why the tests
    // wait for activation first. The check leaves this helper, not the test that called it; the
    // test goes on to its next line.
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

// Gives a name even without a focus widget, so that a failed comparison prints "(none)" beside the
// expected name.
QString Focused()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString("(none)");
}

// The pixels of a one-pixel square.
QList<QPoint> RingPixels(const QRect& ring)
{
    // QRect's right() and bottom() are the last pixels inside the rectangle, hence the inclusive
    // loop over x.
    QList<QPoint> pixels;
    for (int x = ring.left(); x <= ring.right(); ++x)
        pixels << QPoint(x, ring.top()) << QPoint(x, ring.bottom());
    // The sides leave out the top and bottom rows, whose corners are listed already. A ring of 4 x
    // 4 gives 8 pixels from the rows and 4 from the sides, 12 in total.
    for (int y = ring.top() + 1; y < ring.bottom(); ++y)
        pixels << QPoint(ring.left(), y) << QPoint(ring.right(), y);
    return pixels;
}

// The cells where the board now shows a focus mark, against the board
// without one: a mark is its square in the text colour, and nothing else of
// the board may differ.
QList<QPoint> FocusMarks(const QImage& now, const QImage& without, const StringGrid* grid)
{
    // Marks are collected row by row, so an expected list with several cells would have to be in
    // that order. The two pictures must be of the same board at the same size, as the same pixel
    // positions are read in both.
    QList<QPoint> marks;
    // A copy from which the marks found are wiped. What still differs from the old picture at the
    // end cannot be explained by a whole mark.
    QImage rest = now;
    const QColor text = grid->palette().color(QPalette::WindowText);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            const QList<QPoint> ring = RingPixels(grid->FocusMarkRect(c, r));
            // The ring must be in the text colour now and must not have been so before at any of
            // its pixels. A ring drawn in part does not count as a mark; its pixels stay in the
            // copy and give the result for another change.
            const bool marked = std::all_of(ring.begin(), ring.end(), [&](const QPoint& p) {
                return now.pixelColor(p) == text && without.pixelColor(p) != text;
            });
            if (!marked)
                continue;
            marks << QPoint(c, r);
            // Puts the old pixels back under the mark, so that the final comparison sees the board
            // as it would be without it.
            for (const QPoint& p : ring)
                rest.setPixelColor(p, without.pixelColor(p));
        }
    }
    // The cell (-1, -1) does not exist, so this result equals no expected list, not even the empty
    // one. A stray change thus fails the callers' comparisons without a check of its own.
    if (rest != without)
        return {QPoint(-1, -1)}; // some other change
    return marks;
}

// The cast makes the count an int like the test data's columns, since QCOMPARE wants both sides of
// one type.
int MemoLineCount(const TForm1& form)
{
    return static_cast<int>(MemoLines(form.Memo1).size());
}

// Answers the program's message boxes from the keyboard: Return, to the box's
// focus widget. A box that the key does not close is closed after a while, so
// that the test fails instead of waiting for ever.
class KeyAnswerer : public QObject {
public:
    // The texts of the boxes in the order they came up, each entered once however often the timer
    // finds its box.
    QStringList seen;
    // Set when a box had to be closed by a click because Return left it open. A test has to check
    // it, as the run itself ends normally in that case too.
    bool stuck = false;

    KeyAnswerer()
    {
        // While a box is up the test is still inside the call that opened it, so the answer has to
        // come from the box's own event loop. A timer fires there; 5 ms keeps the delay per box
        // small.
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &KeyAnswerer::Poll);
        timer_.start();
    }

private:
    // Runs on each tick and treats a box in two stages: at first sight it notes the text and sends
    // one Return, and on later ticks it just measures how long the box has stayed. Ticks without a
    // visible message box do nothing.
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The flag is kept as a property of the box, so a later box starts without it and gets its
        // own Return. After more than 2000 ms the click on OK lets the blocked run go on.
        if (box->property("answered").toBool()) {
            if (since_.elapsed() > 2000) {
                stuck = true;
                box->button(QMessageBox::Ok)->click();
            }
            return;
        }
        // The flag, the clock and the text are dealt with before the key, since the key may close
        // the box. Sending the key comes last so that nothing here depends on the box afterwards.
        box->setProperty("answered", true);
        since_.start();
        seen << box->text();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    }

    QTimer timer_;
    // Time since the last Return was sent. It is read just for a box already marked as answered,
    // so it has been started by then.
    QElapsedTimer since_;
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name without the ending, which then runs once per row. Each test
// builds its own form, so no row depends on the state another row left in a window.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void forwardRunFromTheKeyboardAlone();
    void tabWalksTheTabOrder();
    void keysMoveTheCurrentCell();
    void focusMarkForTheKeyboardOnly();
    void focusMarkIsClearOfMarksAndOutlines_data();
    void focusMarkIsClearOfMarksAndOutlines();
    void spaceTogglesCheckBoxes_data();
    void spaceTogglesCheckBoxes();
    void arrowsAndPagesMoveTheSlider_data();
    void arrowsAndPagesMoveTheSlider();
    void buttonsAnswerSpaceAndReturn_data();
    void buttonsAnswerSpaceAndReturn();
    void keysDuringARun_data();
    void keysDuringARun();
    void keysDuringAWaitWaitForTheNextPause();
    void quitKeysClose_data();
    void quitKeysClose();
    void aboutBox_data();
    void aboutBox();
    void windowKeysWaitForTheBox_data();
    void windowKeysWaitForTheBox();
    void keysToAnOuterBoxGoToTheInnerOne();
};

// One unbroken session: Shift+Tab goes back from the board round to the slider, End takes it to
// 1000, five Tabs lead on to SolveFwdBtn, and Return runs the search. The focus is checked after
// each move, so a changed tab order fails there and not later as a wrong run.
void KeyboardTest::forwardRunFromTheKeyboardAlone()
{
    WindowFixture f;
    TForm1& form = *f.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(Focused(), QString("Grid1"));

    // Back round to the slider, and to its fast end.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focused(), QString("delaybar"));
    Press(Qt::Key_End);
    QCOMPARE(form.delaybar->value(), 1000);

    for (const char* next : {"Grid1", "FigNbrBox", "ProgressBox", "ResetBtn", "SolveFwdBtn"}) {
        Press(Qt::Key_Tab);
        QCOMPARE(Focused(), QString(next));
    }
    // Must exist before Return is pressed: that call comes back after the run has ended and its
    // result box has been answered.
    KeyAnswerer boxes;
    Press(Qt::Key_Return);

    QVERIFY(!form.Searching());
    QCOMPARE(boxes.seen, QStringList{"We have a solution!"});
    QVERIFY(!boxes.stuck);
    // A complete forward run leaves 31 lines, the number the other tests expect too. The last line
    // is compared by its beginning, which leaves whatever follows the counts open.
    const QStringList lines = MemoLines(form.Memo1);
    QCOMPARE(lines.size(), 31);
    QVERIFY2(lines.last().startsWith("Solved after 12 cells tested and 6 placement trials"),
             qPrintable(lines.last()));
    // Compares in both directions: a star missing from a solution cell fails, and so does a star
    // in one of the other 30 cells.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            QCOMPARE(form.GridDef[c][r] == StarMark, kSolution.contains(QPoint(c, r)));
    // Back in the window, the keyboard is where it was. (Giving the window
    // back its activation is the desktop's part.)
    QCOMPARE(form.focusWidget(), form.SolveFwdBtn);
}

// The steps form one walk, each starting where the one before ended, so a step put in or taken out
// changes what the later ones must expect.
void KeyboardTest::keysMoveTheCurrentCell()
{
    WindowFixture f;
    TForm1& form = *f.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(Focused(), QString("Grid1"));
    // Taken before the first key, while the board shows no focus mark, so it can serve as the
    // picture without one.
    const QImage before = f.Board();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int column, row;
    };
    // Home and End move within the row, and with Ctrl to the first and last cell of the board.
    // Page Down from (5, 1) reaches the last row, (5, 5); Home then gives (0, 5) and Page Up (0,
    // 0). The Up step carries the keypad modifier, as an arrow key on the number pad does, and
    // must work the same.
    const Step steps[] = {
        {Qt::Key_Left, Qt::NoModifier, 0, 0}, // held at the edge
        {Qt::Key_Right, Qt::NoModifier, 1, 0},
        {Qt::Key_Down, Qt::NoModifier, 1, 1},
        {Qt::Key_End, Qt::NoModifier, 5, 1},
        {Qt::Key_Right, Qt::NoModifier, 5, 1},
        {Qt::Key_PageDown, Qt::NoModifier, 5, 5},
        {Qt::Key_Home, Qt::NoModifier, 0, 5},
        {Qt::Key_PageUp, Qt::NoModifier, 0, 0},
        {Qt::Key_End, Qt::ControlModifier, 5, 5},
        {Qt::Key_Up, Qt::KeypadModifier, 5, 4},
        {Qt::Key_Home, Qt::ControlModifier, 0, 0},
    };
    for (const Step& step : steps) {
        Press(step.key, step.modifiers);
        // Column and row are compared as one point, so a failure shows both.
        QCOMPARE(QPoint(form.Grid1->CurrentColumn(), form.Grid1->CurrentRow()),
                 QPoint(step.column, step.row));
    }
    // The keys leave the board alone but for the focus mark.
    QCOMPARE(FocusMarks(f.Board(), before, form.Grid1), QList<QPoint>{QPoint(0, 0)});
    QCOMPARE(Focused(), QString("Grid1"));
}

// The mark must follow the way the user last worked on the board: keys and Tab bring it up, a
// mouse click hides it without losing the current cell. The steps run in one window and build on
// each other, so their order is part of the test.
void KeyboardTest::focusMarkForTheKeyboardOnly()
{
    WindowFixture f;
    TForm1& form = *f.form;
    StringGrid* grid = form.Grid1;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(Focused(), QString("Grid1"));
    // At start-up the board has the focus and shows no mark: every cell's
    // inside is the background where a mark would go.
    const QImage plain = f.Board();
    // Covers the rings of all 36 cells, which makes this picture a sound reference for the steps
    // below.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            for (const QPoint& p : RingPixels(grid->FocusMarkRect(c, r)))
                QCOMPARE(plain.pixelColor(p), QColor(Qt::white));
    const auto click = [&](int c, int r) {
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->CellRect(c, r).center());
    };
    // A second top-level window to take the activation away. It is declared ahead of the steps
    // because they capture it by reference.
    QWidget other;
    struct Step {
        const char* what;
        std::function<void()> act;
        QList<QPoint> marks;
    };
    // The marks also show where the current cell is. Right, Right, Down leads from (0, 0) to (2,
    // 1). The click makes (4, 4) current with no mark, and the following Down shows it at (4, 5).
    // After the click on (1, 1), Home and Page Up give (0, 0). The last step needs eight Tabs
    // because the tab order has eight stops, so the eighth is the board again.
    const Step steps[] = {
        {"Right, Right, Down", [] { Press(Qt::Key_Right); Press(Qt::Key_Right); Press(Qt::Key_Down); },
         {{2, 1}}},
        {"a click on a cell", [&] { click(4, 4); }, {}},
        {"a key after the click", [] { Press(Qt::Key_Down); }, {{4, 5}}},
        {"Tab away", [] { Press(Qt::Key_Tab); }, {}},
        {"Shift+Tab back", [] { Press(Qt::Key_Backtab, Qt::ShiftModifier); }, {{4, 5}}},
        {"another window active", [&] {
             other.show();
             QApplication::setActiveWindow(&other);
         }, {}},
        {"back to the window", [&] { QApplication::setActiveWindow(&form); }, {{4, 5}}},
        {"a click in the log", [&] { QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton); },
         {}},
        {"a click back on the board", [&] { click(1, 1); }, {}},
        {"Home, Page Up", [] { Press(Qt::Key_Home); Press(Qt::Key_PageUp); }, {{0, 0}}},
        {"a key that moves nothing", [] { Press(Qt::Key_Up); }, {{0, 0}}},
        {"a click on the current cell", [&] { click(0, 0); }, {}},
        {"Tab round to the board", [] {
             for (int i = 0; i < 8; ++i)
                 Press(Qt::Key_Tab);
         }, {{0, 0}}},
    };
    for (const Step& step : steps) {
        step.act();
        // Lets events still waiting after the step be handled before the picture is taken, so that
        // it shows the step's final state.
        QApplication::processEvents();
        const QList<QPoint> marks = FocusMarks(f.Board(), plain, grid);
        QVERIFY2(marks == step.marks, step.what);
    }
}

// What the cells hold while the focus mark is drawn over them; the test fills the whole board with
// one kind per row of data.
enum class CellsShow { LargeDigits, SmallDigits, Stars, UnderTest };
// Lets the type be a column of test data. The macro specialises a Qt template, so it has to stand
// at global scope, outside functions and namespaces.
Q_DECLARE_METATYPE(CellsShow)

void KeyboardTest::focusMarkIsClearOfMarksAndOutlines_data()
{
    QTest::addColumn<CellsShow>("show");
    QTest::newRow("figure digits, large font") << CellsShow::LargeDigits;
    QTest::newRow("figure digits, small font") << CellsShow::SmallDigits;
    QTest::newRow("stars") << CellsShow::Stars;
    QTest::newRow("cells under test") << CellsShow::UnderTest;
}

// Each of the 36 cells is pictured without and with the mark. The first check is that the mark's
// ring is the one change; the second, that the ring lies on plain background with a free pixel all
// round.
void KeyboardTest::focusMarkIsClearOfMarksAndOutlines()
{
    QFETCH(CellsShow, show);
    WindowFixture f;
    TForm1& form = *f.form;
    StringGrid* grid = form.Grid1;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The digits need FigNbrBox on in both digit rows; turning ProgressBox off as well is what
    // selects the row with the small font.
    if (show == CellsShow::SmallDigits)
        form.ProgressBox->setChecked(false);
    if (show == CellsShow::LargeDigits || show == CellsShow::SmallDigits)
        form.FigNbrBox->setChecked(true);
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 6; ++r) {
            if (show == CellsShow::Stars)
                form.GridDef[c][r] = StarMark;
            // Appends to whatever text the cell already has, as the search's mark for a cell under
            // test would otherwise replace it.
            if (show == CellsShow::UnderTest)
                grid->SetCell(c, r, grid->Cell(c, r) + "?");
        }
    }
    // The cells were changed directly rather than by a click or a run, so the grid is asked to
    // redraw before the first picture.
    grid->Invalidate();
    const QColor background = grid->palette().color(QPalette::Base);
    // Every cell, whatever its outlines: the mark takes only pixels of the
    // background that have nothing but background round them.
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 6; ++r) {
            // The focus has to leave the board first: the previous round ended with the mark
            // showing, and the picture without it would already contain one. FigNbrBox is the next
            // stop after the board, so a single Shift+Tab returns there, and by keyboard, which is
            // what shows the mark.
            form.FigNbrBox->setFocus(Qt::TabFocusReason);
            grid->SetCurrent(c, r);
            const QImage without = f.Board();
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focused(), QString("Grid1"));
            const QImage with = f.Board();
            const QString cell = QString("cell %1, %2").arg(c).arg(r);
            QVERIFY2((FocusMarks(with, without, grid) == QList<QPoint>{QPoint(c, r)}),
                     qPrintable(cell));
            // Looks at the 3 x 3 pixels round each ring pixel, so a digit, star or outline
            // touching the ring even at a corner fails. The picture without the mark is used
            // because in the other one the ring itself is not background.
            for (const QPoint& p : RingPixels(grid->FocusMarkRect(c, r)))
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        QVERIFY2(without.pixelColor(p + QPoint(dx, dy)) == background,
                                 qPrintable(cell));
        }
    }
}

// Goes once round in each direction, naming the focus widget at every stop.
void KeyboardTest::tabWalksTheTabOrder()
{
    WindowFixture f;
    TForm1& form = *f.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QString memo = form.Memo1->toPlainText();
    const QStringList order = {"Grid1",       "FigNbrBox", "ProgressBox", "ResetBtn",
                               "SolveFwdBtn", "Memo1",     "SolveRevBtn", "delaybar"};
    QCOMPARE(Focused(), order[0]);
    // Runs to 8 inclusive: the index modulo 8 makes the eighth Tab expect order[0], so the way
    // round from the slider to the board is tested as well.
    for (qsizetype i = 1; i <= order.size(); ++i) {
        Press(Qt::Key_Tab);
        QCOMPARE(Focused(), order[i % order.size()]);
    }
    // Starts from the board again, so the first Shift+Tab must wrap to the last entry, delaybar,
    // and the last one ends on Grid1.
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focused(), order[i]);
    }
    // The memo passed the tabs on rather than typing them.
    QCOMPARE(form.Memo1->toPlainText(), memo);
}

void KeyboardTest::spaceTogglesCheckBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("Show figure numbers") << "FigNbrBox";
    QTest::newRow("Animate solving progress") << "ProgressBox";
}

// Checks the box's state and what the window shows for it, so a box that toggles without its
// effect fails. Two presses, off and on or the reverse, show that Space works both ways.
void KeyboardTest::spaceTogglesCheckBoxes()
{
    QFETCH(QString, box);
    WindowFixture f;
    TForm1& form = *f.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* check = form.findChild<QCheckBox*>(box);
    // findChild gives null when no check box has that name; stopping here keeps the lines below
    // from using it.
    QVERIFY(check);
    // What the box does when clicked, which Space must do too.
    const auto effect = [&] {
        if (check == form.ProgressBox)
            return form.Panel2->isVisible();
        return WindowFixture::HasMark(f.Board(), form.Grid1, 1, 4); // a figure digit
    };
    // The starting state is read, not assumed, and the effect must agree with it before any key.
    // The loop then expects the opposite state first and the starting state second.
    const bool checked = check->isChecked();
    QCOMPARE(effect(), checked);
    check->setFocus(Qt::TabFocusReason);
    for (const bool expected : {!checked, checked}) {
        Press(Qt::Key_Space);
        QCOMPARE(check->isChecked(), expected);
        QCOMPARE(effect(), expected);
    }
}

// The values are absolute and start from 500. An arrow key moves by 100, to 600 or 400, and a page
// key by 50, to 550 or 450, so here the pages are the smaller step. Home and End go to the ends, 0
// and 1000.
void KeyboardTest::arrowsAndPagesMoveTheSlider_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("value");
    QTest::newRow("Right") << Qt::Key_Right << 600;
    QTest::newRow("Left") << Qt::Key_Left << 400;
    QTest::newRow("Up") << Qt::Key_Up << 600;
    QTest::newRow("Down") << Qt::Key_Down << 400;
    QTest::newRow("Page Up") << Qt::Key_PageUp << 550;
    QTest::newRow("Page Down") << Qt::Key_PageDown << 450;
    QTest::newRow("Home") << Qt::Key_Home << 0;
    QTest::newRow("End") << Qt::Key_End << 1000;
}

void KeyboardTest::arrowsAndPagesMoveTheSlider()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, value);
    WindowFixture f;
    TForm1& form = *f.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The table holds results, not distances, so a different starting value must fail here and not
    // look like a wrong step.
    QCOMPARE(form.delaybar->value(), 500);
    form.delaybar->setFocus(Qt::TabFocusReason);
    Press(key);
    QCOMPARE(form.delaybar->value(), value);
}

// The log's length and the number of boxes tell which button really acted: nothing and no box for
// Start over, 31 lines and a box for a forward run, 5109 lines and a box for a reverse one.
void KeyboardTest::buttonsAnswerSpaceAndReturn_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("boxes");
    // Qt names the key on the number pad Key_Enter and the main one Key_Return; the first arrives
    // with the keypad modifier, so its rows carry it.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // Start over empties the log, which holds the introduction to begin with.
    QTest::newRow("Start over, Space") << "ResetBtn" << Qt::Key_Space << none << 0 << 0;
    QTest::newRow("Start over, Return") << "ResetBtn" << Qt::Key_Return << none << 0 << 0;
    QTest::newRow("Start over, Enter") << "ResetBtn" << Qt::Key_Enter << keypad << 0 << 0;
    QTest::newRow("Solve forward, Space") << "SolveFwdBtn" << Qt::Key_Space << none << 31 << 1;
    QTest::newRow("Solve forward, Return") << "SolveFwdBtn" << Qt::Key_Return << none << 31 << 1;
    QTest::newRow("Solve reverse, Enter") << "SolveRevBtn" << Qt::Key_Enter << keypad << 5109 << 1;
}

void KeyboardTest::buttonsAnswerSpaceAndReturn()
{
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, lines);
    QFETCH(int, boxes);
    WindowFixture f;
    TForm1& form = *f.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The fast end of the slider, without which the reverse run with its 5109 lines would take
    // very long.
    form.delaybar->setValue(form.delaybar->maximum());
    // The rows that expect 0 lines prove something only if the log holds text beforehand.
    QVERIFY(MemoLineCount(form) > 0);
    // In place before the key, because Press returns once the run is over and its box has been
    // answered.
    MessageWatcher watcher;
    form.findChild<QPushButton*>(button)->setFocus(Qt::TabFocusReason);
    Press(key, modifiers);
    QVERIFY(!form.Searching());
    QCOMPARE(watcher.seen.size(), boxes);
    QCOMPARE(MemoLineCount(form), lines);
}

// The key comes in the middle of a reverse run. 31 lines and one box mean that a forward run took
// its place and the reverse run's result was not announced; 5109 lines mean that the reverse run
// went to its end undisturbed; 0 lines and no box mean that it was stopped and the log emptied.
void KeyboardTest::keysDuringARun_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("boxes");
    QTest::newRow("Return on Solve forward: that run instead")
        << "SolveFwdBtn" << Qt::Key_Return << false << 31 << 1;
    QTest::newRow("Return held on Solve forward: its repeats ignored")
        << "SolveFwdBtn" << Qt::Key_Return << true << 5109 << 1;
    QTest::newRow("Space on Start over: stopped")
        << "ResetBtn" << Qt::Key_Space << false << 0 << 0;
    QTest::newRow("Return on Start over: stopped")
        << "ResetBtn" << Qt::Key_Return << false << 0 << 0;
}

// Return starts the reverse run, and the second key is sent from inside its pause 40, so the
// program handles it while the run is still on the call stack. The checks come after the first
// Press has returned, when both are finished.
void KeyboardTest::keysDuringARun()
{
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    QFETCH(bool, held);
    QFETCH(int, lines);
    QFETCH(int, boxes);
    TestForm form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.delaybar->setValue(form.delaybar->maximum());
    auto* target = form.findChild<QPushButton*>(button);
    form.onPause = [&](int pause) {
        if (pause != 40)
            return;
        target->setFocus(Qt::TabFocusReason);
        // Press would send a fresh press and a release, which is the other case. The last argument
        // of the event marks it as an auto-repeat, and no release follows, since the key is still
        // down.
        if (held) {
            // A key held down sends repeats of its press.
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(target, &repeat);
        } else {
            Press(key);
        }
    };
    MessageWatcher watcher;
    form.SolveRevBtn->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    QVERIFY(!form.Searching());
    QCOMPARE(watcher.seen.size(), boxes);
    QCOMPARE(MemoLineCount(form), lines);
}

// A key that arrives in the middle of a pause's wait must stay queued until the next pause handles
// events. The test queues it during pause 3 and notes in which pause the button's click comes out.
void KeyboardTest::keysDuringAWaitWaitForTheNextPause()
{
#ifndef PARCELOT_HAVE_QPA
    QSKIP("needs Qt's platform headers (qt6-base-private-dev) to queue keys as a desktop does");
#else
    TestForm form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.delaybar->setValue(700); // 300 ms waits
    form.ResetBtn->setFocus(Qt::TabFocusReason);
    int pressedAt = 0;
    bool pressedInAPause = false;
    // Both values are taken at the moment of the click, as the run is over and the counters may
    // say something else by the time they are checked.
    connect(form.ResetBtn, &QPushButton::clicked, [&] {
        pressedAt = form.pauses;
        pressedInAPause = form.pausing;
    });
    form.onPause = [&](int pause) {
        if (pause != 3)
            return;
        // Space on "Start over" as the desktop delivers it, arriving while
        // this pause waits; it stops the run once handled.
        QTimer::singleShot(100, &form, [&] {
            QWindow* window = form.windowHandle();
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            // The release is needed too: a Qt push button reports its click when Space is let go,
            // not when it is pressed.
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        });
    };
    form.SolveFwdBtn->click();
    QVERIFY(!form.Searching());
    // Handled with the events of the next pause, not inside the wait.
    QCOMPARE(pressedAt, 4);
    QVERIFY(pressedInAPause);
    QCOMPARE(MemoLineCount(form), 0);
#endif
}

// Where the user is when pressing Ctrl+Q or Ctrl+W.
enum class QuitWhere { Board, Log, Pause, Wait, ResultBox, AboutBox };
Q_DECLARE_METATYPE(QuitWhere)

void KeyboardTest::quitKeysClose_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QuitWhere>("where");
    // Two keys in six places give twelve rows. The name is made a QByteArray so that + joins the
    // texts.
    for (const auto& [key, name] : {std::pair{Qt::Key_Q, "Ctrl+Q"}, std::pair{Qt::Key_W, "Ctrl+W"}}) {
        const QByteArray k = name;
        QTest::newRow(k + ", on the board") << key << QuitWhere::Board;
        QTest::newRow(k + ", in the log") << key << QuitWhere::Log;
        QTest::newRow(k + ", in a pause's events") << key << QuitWhere::Pause;
        QTest::newRow(k + ", arriving during a wait") << key << QuitWhere::Wait;
        QTest::newRow(k + ", to the result box") << key << QuitWhere::ResultBox;
        QTest::newRow(k + ", to the About box") << key << QuitWhere::AboutBox;
    }
}

// Whatever the place, the key must end with no search running and no window left visible. The
// places differ in how the key is sent and in what may have happened on the way: a box that the
// key closed, or a run that stopped in a known pause.
void KeyboardTest::quitKeysClose()
{
    QFETCH(Qt::Key, key);
    QFETCH(QuitWhere, where);
#ifndef PARCELOT_HAVE_QPA
    if (where == QuitWhere::Wait)
        QSKIP("needs Qt's platform headers (qt6-base-private-dev) to queue keys as a desktop does");
#endif
    TestForm form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto quit = [&] { Press(key, Qt::ControlModifier); };
    MessageWatcher boxes;
    // Starts as false, and the line count as -1, so that a box or pause that does not come up
    // fails the checks at the end.
    bool boxClosedByTheKey = false;
    int linesAtTheKey = -1;
    // Works for the two box rows only. In the other rows a box is left to the watcher, and the
    // check that none was seen fails.
    boxes.onBox = [&](QMessageBox* box) {
        if (where != QuitWhere::ResultBox && where != QuitWhere::AboutBox)
            return;
        // The box has the keys while it is up.
        QVERIFY(QTest::qWaitForWindowActive(box));
        QCOMPARE(QApplication::focusWidget()->window(), box);
        quit();
        // Read straight after the key, before the watcher can answer the box, so a true value is
        // the key's doing.
        boxClosedByTheKey = !box->isVisible();
    };
    switch (where) {
    case QuitWhere::Board:
        quit();
        break;
    case QuitWhere::Log:
        form.Memo1->setFocus(Qt::TabFocusReason);
        quit();
        break;
    case QuitWhere::Pause:
    // Both cases press in pause 3. In a pause's events the key is handled there and then; sent 100
    // ms into the 300 ms wait, it stays queued until pause 4. That is why the log is counted in
    // pause 3 for one and pause 4 for the other.
    case QuitWhere::Wait:
        form.delaybar->setValue(700); // 300 ms waits
        form.onPause = [&](int pause) {
            // The pause whose events take the key.
            if (pause == (where == QuitWhere::Pause ? 3 : 4))
                linesAtTheKey = MemoLineCount(form);
            if (pause != 3)
                return;
            if (where == QuitWhere::Pause) {
                form.Grid1->setFocus();
                quit();
                return;
            }
#ifdef PARCELOT_HAVE_QPA
            // As the desktop delivers it, while the pause waits.
            QTimer::singleShot(100, &form, [&] {
                QWindow* window = form.windowHandle();
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    window, QEvent::KeyPress, key, Qt::ControlModifier);
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    window, QEvent::KeyRelease, key, Qt::ControlModifier);
            });
#endif
        };
        form.SolveFwdBtn->click();
        break;
    case QuitWhere::ResultBox:
        form.ProgressBox->click();
        form.SolveFwdBtn->click();
        break;
    case QuitWhere::AboutBox:
        Press(Qt::Key_F1);
        break;
    }
    QVERIFY(!form.Searching());
    QVERIFY(!form.isVisible());
    // Takes in the boxes as well as the form, since a message box is a top-level widget of its
    // own.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    if (where == QuitWhere::ResultBox || where == QuitWhere::AboutBox) {
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(boxClosedByTheKey);
    }
    else {
        QVERIFY(boxes.seen.isEmpty());
    }
    // The run stopped in the pause that handled the key (a key arriving
    // during a wait is handled with the next pause's events), and wrote no
    // more.
    if (where == QuitWhere::Pause || where == QuitWhere::Wait) {
        QCOMPARE(form.pauses, where == QuitWhere::Pause ? 3 : 4);
        QCOMPARE(MemoLineCount(form), linesAtTheKey);
    }
}

enum class AboutFrom { F1, MenuByMouse, MenuByKey, F1InAPause };
// The ways to the About box; the last one opens it while a search is under way, which must then
// stand still.
Q_DECLARE_METATYPE(AboutFrom)

void KeyboardTest::aboutBox_data()
{
    QTest::addColumn<AboutFrom>("from");
    QTest::newRow("F1") << AboutFrom::F1;
    QTest::newRow("board's menu, right click") << AboutFrom::MenuByMouse;
    QTest::newRow("board's menu, menu key") << AboutFrom::MenuByKey;
    QTest::newRow("F1 in a pause: the search waits") << AboutFrom::F1InAPause;
}

// However the box is opened, it must come up once with the same content. Two helpers act from
// inside the nested loops: a timer that chooses the menu's entry, and the watcher's handler that
// examines the box before it is answered.
void KeyboardTest::aboutBox()
{
    QFETCH(AboutFrom, from);
    TestForm form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The menu's entry, chosen as a user does once the menu is up.
    QStringList menuEntries;
    QTimer menuAnswerer;
    menuAnswerer.setInterval(5);
    // The menu runs its own event loop while it is open, so the choice has to come from a timer,
    // as the test's next line is not reached until the menu closes.
    connect(&menuAnswerer, &QTimer::timeout, &form, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        for (const QAction* action : menu->actions())
            menuEntries << action->text();
        // A missing entry gives index -1, for which value() returns a null pointer. Escape then
        // closes the menu, so the test fails on its list of entries instead of hanging.
        QAction* about = menu->actions().value(menuEntries.indexOf("About Parcelot"));
        if (about)
            menu->setActiveAction(about);
        QTest::keyClick(menu, about ? Qt::Key_Return : Qt::Key_Escape);
    });
    menuAnswerer.start();

    MessageWatcher boxes;
    bool knownToTheWindow = false;
    int linesWhenUp = -1;
    int pausesWhenUp = -1;
    boxes.onBox = [&](QMessageBox* box) {
        // The search in the last row ends with a result box of its own, which must not overwrite
        // what was noted for the About box.
        if (box->windowTitle() != "About Parcelot")
            return;
        knownToTheWindow = form.BoxUp();
        linesWhenUp = MemoLineCount(form);
        pausesWhenUp = form.pauses;
        // Held for a while: a search in a pause stays where it is.
        QTest::qWait(300);
        QCOMPARE(MemoLineCount(form), linesWhenUp);
        QCOMPARE(form.pauses, pausesWhenUp);
    };
    const QPoint inCell = form.Grid1->CellRect(2, 1).center();
    switch (from) {
    case AboutFrom::F1:
        Press(Qt::Key_F1);
        break;
    case AboutFrom::MenuByMouse: {
        // Both menu rows send the event straight to the grid at the same point and differ in the
        // reason alone. The call returns when the menu, and the box opened from it, are closed.
        QContextMenuEvent click(QContextMenuEvent::Mouse, inCell, form.Grid1->mapToGlobal(inCell));
        QApplication::sendEvent(form.Grid1, &click);
        break;
    }
    case AboutFrom::MenuByKey: {
        QContextMenuEvent key(QContextMenuEvent::Keyboard, inCell, form.Grid1->mapToGlobal(inCell));
        QApplication::sendEvent(form.Grid1, &key);
        break;
    }
    case AboutFrom::F1InAPause:
        form.delaybar->setValue(form.delaybar->maximum());
        // Press blocks inside pause 5 for as long as the box is up, which is what holds the
        // search; 5 is also the pause count the handler must have noted.
        form.onPause = [&](int pause) {
            if (pause == 5)
                Press(Qt::Key_F1);
        };
        form.SolveFwdBtn->click();
        break;
    }
    QVERIFY(!form.Searching());
    QVERIFY(form.isVisible());
    if (from == AboutFrom::MenuByMouse || from == AboutFrom::MenuByKey)
        QVERIFY2(menuEntries.contains("About Parcelot"), qPrintable(menuEntries.join(", ")));
    // Built in the order of boxes.seen, so an index found in the titles is valid there too.
    const QStringList titles = [&] {
        QStringList t;
        for (const MessageWatcher::Seen& seen : boxes.seen)
            t << seen.title;
        return t;
    }();
    QCOMPARE(titles.count("About Parcelot"), 1);
    const MessageWatcher::Seen& about = boxes.seen[titles.indexOf("About Parcelot")];
    QVERIFY(knownToTheWindow);
    QVERIFY(about.okIsDefaultAndEscape);
    // The version is joined to the text before it by the compiler, which needs PARCELOT_VERSION to
    // be a string literal.
    for (const QString& part : {QString("Parcelot"), QString("Version " PARCELOT_VERSION),
                                QString("MIT License"), form.StaticText1->text(),
                                QString("a calendar of logic puzzles")})
        QVERIFY2(about.text.contains(part), qPrintable(about.text));
    if (from == AboutFrom::F1InAPause) {
        // The search went on once the box was closed, to its end.
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.last().text, QString("We have a solution!"));
        QCOMPARE(MemoLineCount(form), 31);
        QCOMPARE(pausesWhenUp, 5);
    }
    else {
        QCOMPARE(boxes.seen.size(), 1);
    }
}

// The box that is up while the user goes on with the main window.
enum class BoxKind { About, Result, Refusal };
Q_DECLARE_METATYPE(BoxKind)

// A 7 x 7 layout on the clipboard, which a paste on the board would bring.
const QString kSevenTable = QStringLiteral(
    "1122333\n1142223\n1142253\n1646255\n6666755\n7777755\n7777755\n");

// Three boxes with four keys each give twelve rows. Ctrl+Q is the one key that must act; the other
// three must do nothing.
void KeyboardTest::windowKeysWaitForTheBox_data()
{
    QTest::addColumn<BoxKind>("box");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    const std::pair<BoxKind, const char*> boxes[] = {{BoxKind::About, "the About box"},
                                                     {BoxKind::Result, "the result box"},
                                                     {BoxKind::Refusal, "a refusal"}};
    for (const auto& [box, name] : boxes) {
        const QByteArray under = QByteArray(" under ") + name;
        QTest::newRow("Ctrl+V" + under) << box << Qt::Key_V << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Ctrl+C" + under) << box << Qt::Key_C << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("F1" + under) << box << Qt::Key_F1 << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+Q" + under) << box << Qt::Key_Q << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
}

// The window's keys act under a box as its clicks do: not at all, until the
// box is answered. The user clicked the main window, which the window system
// made active for a moment, with the board's focus; keys that come then are
// the board's shortcuts. (Random sessions showed them bringing a layout under
// a box, taking the clipboard, and opening a box inside a box.) Only the
// close keys, the application's own, act anywhere.
void KeyboardTest::windowKeysWaitForTheBox()
{
    QFETCH(BoxKind, box);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
#ifndef PARCELOT_HAVE_QPA
    QSKIP("needs Qt's platform headers (qt6-base-private-dev) to activate a window as a desktop does");
#else
    TestForm form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The layout as text before anything happens, to compare with at the end.
    const QString link = form.LayoutLinkText();
    MessageWatcher boxes;
    bool pressed = false;
    bool upAfterTheKey = false;
    QString clipboardBefore;
    boxes.onBox = [&](QMessageBox* up) {
        // The key under test might itself bring up a box, and this handler would then run for that
        // one too. The flag is set before the wait below, which handles events, so the key is sent
        // once.
        if (pressed)
            return;
        pressed = true;
        QVERIFY(QTest::qWaitForWindowActive(up));
        // Set once the box is up, because the refusal row needs unreadable text on the clipboard
        // to get its box. From here on a paste that did act would bring a 7 x 7 board. The text is
        // read back so that the later comparison is between two readings of the clipboard.
        clipboard->setText(kSevenTable);
        clipboardBefore = clipboard->text();
        // Synchronous delivery makes the form the active window before the call returns. The focus
        // set next is then the application's focus, as the comparison after it confirms, and the
        // key finds the board as it would after a user's click.
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            form.windowHandle(), Qt::MouseFocusReason);
        form.Grid1->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.Grid1);
        QTest::keyClick(form.Grid1, key, modifiers);
        // Noted at once, since the box will be answered soon after this handler ends.
        upAfterTheKey = up->isVisible();
    };
    switch (box) {
    case BoxKind::About:
        Press(Qt::Key_F1);
        break;
    case BoxKind::Result:
        form.ProgressBox->click();
        form.SolveFwdBtn->click();
        break;
    case BoxKind::Refusal:
        clipboard->setText(QStringLiteral("qx"));
        Press(Qt::Key_V, Qt::ControlModifier);
        break;
    }
    QVERIFY(pressed);
    QVERIFY(!form.Searching());
    // Two boxes here would mean that F1 or a refused paste had opened one on top of the other.
    QCOMPARE(boxes.seen.size(), 1);
    if (key == Qt::Key_Q) {
        QVERIFY(!upAfterTheKey);
        QVERIFY(!form.isVisible());
        return;
    }
    QVERIFY(upAfterTheKey);
    QVERIFY(form.isVisible());
    // Each check belongs to a key: the layout and the side of 6 would change if Ctrl+V had pasted,
    // the clipboard if Ctrl+C had copied.
    QCOMPARE(form.LayoutLinkText(), link);
    QCOMPARE(form.Grid1->Side(), 6);
    QCOMPARE(clipboard->text(), clipboardBefore);
#endif
}

// Boxes may be up inside each other's loops (here the board's paste, run by
// its action as an assistive tool runs it, under the About box). A key that
// reaches the outer box goes to the inner one, which answers it: random
// sessions ended in a stack overflow, the two boxes handing each key to each
// other without end.
void KeyboardTest::keysToAnOuterBoxGoToTheInnerOne()
{
    TestForm form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QGuiApplication::clipboard()->setText(QStringLiteral("qx"));
    MessageWatcher boxes;
    QString innerText;
    bool innerClosedByTheKey = false;
    bool outerUp = false;
    boxes.onBox = [&](QMessageBox* outer) {
        // The watcher's own timer does not fire inside its handler.
        QTimer inner;
        inner.setInterval(5);
        connect(&inner, &QTimer::timeout, [&] {
            auto* up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Skips the outer box, which is the active one until the refusal appears, and does
            // nothing more once the inner text has been noted, so the key is sent a single time.
            if (!up || up == outer || !up->isVisible() || !innerText.isEmpty())
                return;
            innerText = up->text();
            QVERIFY(form.BoxUp());
            QTest::keyClick(outer, Qt::Key_Return);
            innerClosedByTheKey = !up->isVisible();
            // Closes the inner box if the key did not, since trigger() below cannot return while
            // it is up. The result was noted first, so the test still fails.
            if (!innerClosedByTheKey)
                up->done(QDialog::Rejected);
        });
        inner.start();
        // Blocks until the inner box is closed; the timer started just before does its work during
        // this call. The outer box must still be visible afterwards.
        form.PasteLayoutAction->trigger();
        outerUp = outer->isVisible();
    };
    Press(Qt::Key_F1);
    // The watcher is busy in its handler while the inner box is up, so its list holds the About
    // box alone.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QString("About Parcelot"));
    QVERIFY2(innerText.startsWith("This layout cannot be read"), qPrintable(innerText));
    QVERIFY(innerClosedByTheKey);
    QVERIFY(outerUp);
    // With both boxes closed the form must no longer count one as open, or its keys would stay
    // blocked.
    QVERIFY(!form.BoxUp());
    QVERIFY(form.isVisible());
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
