/*
 * Checks the main window from the outside: where its controls stand, what they hold at the start,
 * and what the board really shows. Tests that need a window build their own and drive it through
 * clicks, through direct writes to GridDef and the cell texts, or through a whole search with a
 * hook at its pauses. They then compare widget properties, or pixels read back from the window at
 * places taken from the grid's own cell rectangles. The pixel tests skip themselves where the
 * window cannot be read. The application's palette outlives each window, so the tests that change
 * it put it back before their first check.
 */
#include "Fonts.h"
#include "ReadableColour.h"
#include "WindowPlace.h"
#include "message_watcher.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <utility>

namespace {

// The layout is stored row by row and counts figures from 1, while GridDef and the digits on the
// board count from 0. Cell (2, 1) is entry 1 * 6 + 2 = 8, less one. Holds for the built-in six by
// six board alone; c and r must lie in 0 to 5.
int FigureAt(int c, int r)
{
    return FigureLayout[static_cast<size_t>(r * 6 + c)] - 1;
}

} // namespace

// Qt Test runs each private slot as a test and takes a slot of the same name ending in _data as
// the source of its rows. The pairing goes by name, so the two need not stand next to each other
// in the list.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void startingState();
    void tabOrderAndFocus();
    void outlinesFollowTheFigures();
    void outlinesOfNamedCells_data();
    void outlinesOfNamedCells();
    void markedCellShowsQuestionMarkWithSameOutline();
    void stepsPaintOneCellAsAFullPaintWould_data();
    void stepsPaintOneCellAsAFullPaintWould();
    void digitsOnlyWithFigureNumbers();
    void starOnStarMarkCell();
    void fontRule_data();
    void fontRule();
    void fontWaitsForTheNextRebuild();
    void boardFontIsHeavy();
    void startOverEmptiesTheMemo();
    void figureNumbersClearStars_data();
    void figureNumbersClearStars();
    void animationTogglesSpeedControls_data();
    void animationTogglesSpeedControls();
    void windowFollowsTheDesktopsColours();
    void blueStaysReadable_data();
    void fittedPlace_data();
    void fittedPlace();
    void blueStaysReadable();
    void activationBuildsOnce();
    void resizingKeepsEveryControlInPlace();
    void nothingOverlapsOrIsCutAtTheStartingSize();
};

// The name of each row is also the object name that controls() looks up, so a renamed widget needs
// its row renamed. Positions are relative to the parent named in the row: delaybar's (16, 36)
// counts from the corner of Panel2, not of the window.
void WindowTest::controls_data()
{
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Grid1") << "Panel1" << QRect(24, 24, 280, 280) << "";
    QTest::newRow("FigNbrBox") << "Panel1" << QRect(28, 336, 249, 17) << "Show figure numbers";
    QTest::newRow("ProgressBox") << "Panel1" << QRect(24, 360, 233, 25)
                                 << "Animate solving progress";
    QTest::newRow("ResetBtn") << "Panel1" << QRect(568, 400, 89, 25) << "Start over";
    QTest::newRow("SolveFwdBtn") << "Panel1" << QRect(328, 384, 233, 25)
                                 << "Solve it (Forward trial guesses)";
    QTest::newRow("Memo1") << "Panel1" << QRect(328, 32, 305, 345) << "";
    // The caption ends in a blank, and the comparison is exact, so the blank has to stay in both
    // places.
    QTest::newRow("SolveRevBtn") << "Panel1" << QRect(328, 424, 233, 25)
                                 << "Solve it (Reverse trial guesses) ";
    QTest::newRow("Panel2") << "Panel1" << QRect(24, 384, 281, 81) << "";
    QTest::newRow("delaybar") << "Panel2" << QRect(16, 36, 249, 45) << "";
    QTest::newRow("Panel1") << "Form1" << QRect(0, 0, 666, 472) << "";
    // The footer begins where Panel1 ends: 472 + 21 gives the window height of 493 that
    // startingState() expects.
    QTest::newRow("StaticText1") << "Form1" << QRect(0, 472, 666, 21) << "";
}

void WindowTest::controls()
{
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    WindowFixture f;
    // Finds the control by the name of the current row, at any depth below the form; the parent is
    // then checked on its own.
    auto* w = f.form->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parentName);
    QCOMPARE(w->geometry(), geometry);
    // The caption is compared for buttons and check boxes alone. For the other controls the empty
    // caption in the row is a filler that nothing reads.
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(button->text(), caption);
    // Captions fit their controls.
    if (auto* button = qobject_cast<QPushButton*>(w))
        QVERIFY2(button->sizeHint().width() <= w->width() + 8, qPrintable(button->text()));
}

void WindowTest::startingState()
{
    WindowFixture f;
    TForm1& form = *f.form;
    QCOMPARE(form.windowTitle(), QString("Parcelot  Versiom 3.0"));
    QCOMPARE(form.objectName(), QString("Form1"));
    QCOMPARE(form.size(), QSize(666, 493));
    QVERIFY(!form.FigNbrBox->isChecked());
    QVERIFY(form.ProgressBox->isChecked());
    QVERIFY(form.Panel2->isVisible());
    QCOMPARE(form.Label1->text(), QString("Slow<------- Animate Speed ---------->Fast"));
    QVERIFY(form.Label1->width() >= form.Label1->sizeHint().width());
    QCOMPARE(form.delaybar->minimum(), 0);
    QCOMPARE(form.delaybar->maximum(), 1000);
    QCOMPARE(form.delaybar->value(), 500);
    QCOMPARE(form.delaybar->singleStep(), 100);
    QCOMPARE(form.delaybar->pageStep(), 50);
    QCOMPARE(form.delaybar->tickInterval(), 100);
    QCOMPARE(form.Memo1->palette().color(QPalette::Base), QColor(255, 255, 213));
    QVERIFY(!form.Memo1->isReadOnly());
    QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Counts the lines of the opening text, blank ones included. figureNumbersClearStars() uses
    // the same 18 to tell that the memo was not touched, so a change to the text has to reach both
    // tests.
    const QStringList intro = form.Memo1->toPlainText().split(u'\n');
    QCOMPARE(intro.size(), 18);
    QCOMPARE(intro.count(QString()), 2);
    QVERIFY(!form.StaticText1->text().isEmpty());
    QCOMPARE(form.StaticText1->alignment(), Qt::AlignCenter);
    QVERIFY(form.StaticText1->font().underline());
    QCOMPARE(form.StaticText1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // The board is built and empty.
    for (int c = 0; c < 6; ++c) {
        // GridDef is indexed column first, as Cell() is. An untouched cell holds its figure's
        // number, and its text is that number in decimal, even while the digits are not shown.
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(form.GridDef[c][r], FigureAt(c, r));
            QCOMPARE(form.Grid1->Cell(c, r), QString::number(FigureAt(c, r)));
        }
    }
}

void WindowTest::tabOrderAndFocus()
{
    WindowFixture f;
    // A Wayland client cannot activate its own window: the compositor gives
    // the focus (a headless one, without a keyboard, never does).
    if (OnWayland() && !f.form->isActiveWindow())
        QCOMPARE(f.form->focusWidget(), f.form->Grid1);
    else {
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        QCOMPARE(QApplication::focusWidget(), f.form->Grid1);
    }
    const QStringList expected = {"Grid1",       "FigNbrBox", "ProgressBox", "ResetBtn",
                                  "SolveFwdBtn", "Memo1",     "SolveRevBtn", "delaybar"};
    // Walks Qt's focus chain, which is a ring, from the grid and notes one name per stop. After as
    // many steps as there are expected names the walk must be back at the grid; a further control
    // in the chain would leave it elsewhere.
    QStringList order;
    QWidget* w = f.form->Grid1;
    for (int i = 0; i < expected.size(); ++i) {
        order << w->objectName();
        // Steps at least once, then passes over whatever Tab would not stop at and over widgets
        // without a name, such as the inner parts Qt gives its own controls.
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisible() ||
               w->objectName().isEmpty());
    }
    QCOMPARE(order, expected);
    QCOMPARE(w, f.form->Grid1); // and round again
}

// Derives every expected line from the figures: a border is thick where the cells on its two sides
// belong to different figures, or where the board ends. Each cell checks its left and top border
// only, which covers all the inner borders once; the right and bottom edges of the board follow in
// a loop of their own.
void WindowTest::outlinesFollowTheFigures()
{
    SKIP_UNLESS_SHOWN_READABLE();
    WindowFixture f;
    const QImage board = f.Board();
    const StringGrid* g = f.grid();
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            const QRect cell = g->CellRect(c, r);
            const int midX = cell.left() + cell.width() / 2;
            const int midY = cell.top() + cell.height() / 2;
            // The boundary with the cell on the left: a thick blue line three
            // pixels wide over the grid line, or the thin silver grid line.
            const QColor left = board.pixelColor(cell.left() - 1, midY);
            // The test for column 0 must come first: it keeps FigureAt() from being asked for
            // column -1. The same goes for row 0 below.
            const bool thickLeft = c == 0 || FigureAt(c - 1, r) != FigureAt(c, r);
            if (thickLeft) {
                QCOMPARE(board.pixelColor(cell.left(), midY), kBlue);
                QCOMPARE(board.pixelColor(cell.left() + 1, midY), kBlue);
            }
            // Column 0 has no neighbour on the left and so no grid line there to compare; its
            // outline is checked by the two pixels inside the cell.
            if (c > 0)
                QCOMPARE(left, thickLeft ? kBlue : kSilver);
            const QColor top = board.pixelColor(midX, cell.top() - 1);
            const bool thickTop = r == 0 || FigureAt(c, r - 1) != FigureAt(c, r);
            if (thickTop)
                QCOMPARE(board.pixelColor(midX, cell.top() + 1), kBlue);
            if (r > 0)
                QCOMPARE(top, thickTop ? kBlue : kSilver);
            // Inside, away from the edges: the background, no mark.
            QCOMPARE(board.pixelColor(midX, midY), QColor(Qt::white));
        }
    }
    // The outer right and bottom edges.
    for (int i = 0; i < 6; ++i) {
        // QRect::right() is the last pixel inside the cell. Left plus width is one further, on the
        // line that closes the board.
        const QRect right = g->CellRect(5, i);
        QCOMPARE(board.pixelColor(right.left() + right.width(), right.center().y()), kBlue);
        const QRect bottom = g->CellRect(i, 5);
        QCOMPARE(board.pixelColor(bottom.center().x(), bottom.top() + bottom.height()), kBlue);
    }
}

// The expected sides are written out by hand here, not worked out from FigureLayout, so a mistake
// in the layout itself shows up as well. In the first row, no line on the right or below means
// that the figure of (0, 0) goes on both ways.
void WindowTest::outlinesOfNamedCells_data()
{
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("r");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("bottom");
    QTest::newRow("(0,0)") << 0 << 0 << true << true << false << false;
    QTest::newRow("(5,0)") << 5 << 0 << true << true << true << false;
    QTest::newRow("(5,5)") << 5 << 5 << false << false << true << true;
}

void WindowTest::outlinesOfNamedCells()
{
    SKIP_UNLESS_SHOWN_READABLE();
    QFETCH(int, c);
    QFETCH(int, r);
    QFETCH(bool, left);
    QFETCH(bool, top);
    QFETCH(bool, right);
    QFETCH(bool, bottom);
    WindowFixture f;
    const QImage board = f.Board();
    const QRect cell = f.grid()->CellRect(c, r);
    const int midX = cell.left() + cell.width() / 2;
    const int midY = cell.top() + cell.height() / 2;
    const int rightX = cell.left() + cell.width();
    const int bottomY = cell.top() + cell.height();
    // One pixel inside the cell on each side: blue only where a line is drawn.
    QCOMPARE(board.pixelColor(cell.left() + 1, midY) == kBlue, left);
    QCOMPARE(board.pixelColor(midX, cell.top() + 1) == kBlue, top);
    QCOMPARE(board.pixelColor(rightX - 1, midY) == kBlue, right);
    QCOMPARE(board.pixelColor(midX, bottomY - 1) == kBlue, bottom);
    // One pixel past the cell, on the grid line itself: blue if the outline covers it. With the
    // pixel inside checked above, this sees a line drawn on one side of the border only.
    QCOMPARE(board.pixelColor(rightX, midY) == kBlue, right);
    QCOMPARE(board.pixelColor(midX, bottomY) == kBlue, bottom);
}

void WindowTest::markedCellShowsQuestionMarkWithSameOutline()
{
    SKIP_UNLESS_SHOWN_READABLE();
    WindowFixture f;
    TForm1& form = *f.form;
    const QImage before = f.Board();
    // (5, 0) and (1, 3) have outlines on three sides; (2, 1) on none of its own.
    for (const QPoint cell : {QPoint(5, 0), QPoint(1, 3), QPoint(2, 1), QPoint(5, 5)}) {
        // Keeps the cell's own digit in front of the "?", and repaints after each mark, so that
        // the outlines have to survive several paints one after the other and not just one.
        form.SetCellText(cell.x(), cell.y(), std::to_string(FigureAt(cell.x(), cell.y())) + "?");
        form.RepaintNow();
    }
    const QImage marked = f.Board();
    for (const QPoint cell : {QPoint(5, 0), QPoint(1, 3), QPoint(2, 1), QPoint(5, 5)})
        QVERIFY(WindowFixture::HasMark(marked, f.grid(), cell.x(), cell.y()));
    // An unmarked cell must stay empty, or HasMark() would prove nothing about the four others.
    QVERIFY(!WindowFixture::HasMark(marked, f.grid(), 0, 0));
    // Outside the cells' insides nothing changed.
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            // A pixel counts as inside if it lies at least three pixels in from the edge of some
            // cell, the same margin that HasMark() and MarkOf() use. The outlines and grid lines
            // fall outside it and must be the same in both pictures.
            bool inside = false;
            for (int c = 0; c < 6 && !inside; ++c)
                for (int r = 0; r < 6 && !inside; ++r)
                    inside = f.grid()->CellRect(c, r).adjusted(3, 3, -3, -3).contains(x, y);
            if (!inside && before.pixel(x, y) != marked.pixel(x, y))
                QFAIL(qPrintable(QString("pixel %1,%2 changed").arg(x).arg(y)));
        }
    }
    // The mark is a "?" whatever the digit, even with figure numbers shown.
    form.FigNbrBox->click();
    // Set after the click, because ticking the box rebuilds the board and replaces the cell texts.
    // The two cells get different digits on purpose: equal pictures then mean that the digit is
    // not drawn. The unmarked cell (4, 1), which shows its plain digit, must look different.
    form.SetCellText(5, 0, "1?");
    form.SetCellText(2, 1, "0?");
    form.RepaintNow();
    const QImage withDigits = f.Board();
    QCOMPARE(WindowFixture::MarkOf(withDigits, f.grid(), 5, 0),
             WindowFixture::MarkOf(withDigits, f.grid(), 2, 1));
    QVERIFY(WindowFixture::MarkOf(withDigits, f.grid(), 5, 0) !=
            WindowFixture::MarkOf(withDigits, f.grid(), 4, 1));
}

// "every" is how many pauses lie between two comparisons of the whole board, which are slow. An
// empty layout name keeps the built-in board.
void WindowTest::stepsPaintOneCellAsAFullPaintWould_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("figureNumbers");
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("layout");
    QTest::newRow("forward") << true << false << 1 << QString();
    QTest::newRow("forward, figure numbers") << true << true << 1 << QString();
    QTest::newRow("reverse, every 37th step") << false << false << 37 << QString();
    // A grown board with stars three to a figure and figure numbers of two
    // digits, for its first 600 steps.
    QTest::newRow("14 x 14, three stars, figure numbers, every 7th step")
        << true << true << 7 << "layout-14x14-3stars.txt";
}

// Runs a real search and stops in at each pause. The hook runs before the pause handles any event,
// so it sees just what the step itself painted. Two things are checked: that a step draws a single
// cell, and that the window then looks as if the whole board had been drawn afresh.
void WindowTest::stepsPaintOneCellAsAFullPaintWould()
{
    SKIP_UNLESS_SHOWN_READABLE();
    QFETCH(bool, forward);
    QFETCH(bool, figureNumbers);
    QFETCH(int, every);
    QFETCH(QString, layout);
    TestForm form;
    if (!layout.isEmpty()) {
        QFile file(QStringLiteral(PARCELOT_TEST_DATA "/") + layout);
        QVERIFY(file.open(QIODevice::ReadOnly));
        TLayout read;
        std::string reason;
        QVERIFY2(ReadLayout(file.readAll().toStdString(), read, reason), reason.c_str());
        form.BringLayout(read);
        QCOMPARE(form.Grid1->Side(), read.Side);
    }
    form.FigNbrBox->setChecked(figureNumbers);
    // Setting a check box to the state it already has runs no handler, so the board is rebuilt
    // here whatever the row asks for.
    form.InitBoard();
    // The end of the slider that its label calls Fast, to keep the many pauses short.
    form.delaybar->setValue(form.delaybar->maximum());
    QApplication::processEvents();
    int drawn = 0;
    // A copy, taken before the handler is replaced. The wrapper below counts and then calls it, so
    // the cells are still painted; calling OnDrawCell from inside the wrapper would call the
    // wrapper itself without end.
    const auto draw = form.Grid1->OnDrawCell;
    form.Grid1->OnDrawCell = [&](int c, int r, const QRect& rect) {
        ++drawn;
        draw(c, r, rect);
    };
    int checked = 0;
    form.onPause = [&](int pause) {
        // Each step marks, stars or clears one cell and paints it at once;
        // the first also paints the board the run rebuilt.
        // Taken before any check, so that a failed one leaves the next
        // step's count its own.
        const int drawnThisStep = std::exchange(drawn, 0);
        // A failed check returns from this hook only. The failure is recorded, and the search goes
        // on to its next pause.
        if (pause > 1)
            QCOMPARE(drawnThisStep, 1);
        if (pause % every == 0) {
            // What the backing store holds after the partial paints, against
            // the board painted whole afresh.
            QImage shown = WindowFixture::Shown(&form, form.Grid1)
                               .convertToFormat(QImage::Format_RGB32);
            // grab() draws every cell through the same counting handler, so it has to come after
            // the window has been read and before the counter is set back to zero.
            const QImage whole = form.Grid1->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Shown() always hands back a ratio of 1, and QCOMPARE on images compares the ratio
            // and the format as well as the pixels. Hence this line and the conversion of both
            // pictures to RGB32.
            shown.setDevicePixelRatio(whole.devicePixelRatio());
            QCOMPARE(shown, whole);
            ++checked;
        }
        // Grabbing the board above drew it whole.
        drawn = 0;
        // By pause 600 the row with every 7th step has made 85 comparisons, from pause 7 to pause
        // 595, well over the 20 demanded below.
        if (!layout.isEmpty() && pause == 600)
            form.RequestStop();
    };
    MessageWatcher box;
    (forward ? form.SolveFwdBtn : form.SolveRevBtn)->click();
    // The click has run the search by now. These floors keep the test from passing when the hook
    // was hardly called: the reverse row, which compares at every 37th pause, needs at least 21 *
    // 37 = 777 pauses.
    QVERIFY(form.pauses > 20);
    QVERIFY(checked > 20);
}

void WindowTest::digitsOnlyWithFigureNumbers()
{
    SKIP_UNLESS_SHOWN_READABLE();
    WindowFixture f;
    const QImage hidden = f.Board();
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            QVERIFY(!WindowFixture::HasMark(hidden, f.grid(), c, r));
    f.form->FigNbrBox->click();
    const QImage shown = f.Board();
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            QVERIFY(WindowFixture::HasMark(shown, f.grid(), c, r));
    // Cells of the same figure show the same digit; of another figure, another.
    QCOMPARE(WindowFixture::MarkOf(shown, f.grid(), 0, 0), WindowFixture::MarkOf(shown, f.grid(), 0, 3));
    // (0, 0) and (0, 3) lie in one figure and (5, 0) in another, so this also rules out that all
    // the cells show the same mark.
    QVERIFY(WindowFixture::MarkOf(shown, f.grid(), 0, 0) != WindowFixture::MarkOf(shown, f.grid(), 5, 0));
}

void WindowTest::starOnStarMarkCell()
{
    SKIP_UNLESS_SHOWN_READABLE();
    WindowFixture f;
    TForm1& form = *f.form;
    // Written straight into the array, which asks for no repaint, so the board has to be
    // invalidated by hand. SetCellText() further down needs only RepaintNow().
    form.GridDef[3][1] = StarMark;
    form.Invalidate();
    form.RepaintNow();
    QImage board = f.Board();
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            QCOMPARE(WindowFixture::HasMark(board, f.grid(), c, r), c == 3 && r == 1);
    // A star hides a "?" left on its cell, and differs from it.
    const QImage star = WindowFixture::MarkOf(board, f.grid(), 3, 1);
    // The same text goes on the star's cell and on a plain one beside it. The first must look as
    // before, and the second shows that the text would have been visible without the star.
    form.SetCellText(3, 1, "1?");
    form.SetCellText(4, 1, "1?");
    form.RepaintNow();
    board = f.Board();
    QCOMPARE(WindowFixture::MarkOf(board, f.grid(), 3, 1), star);
    QVERIFY(WindowFixture::MarkOf(board, f.grid(), 4, 1) != star);
}

// Only figure numbers without animation get the small font; the three other combinations get the
// large one.
void WindowTest::fontRule_data()
{
    QTest::addColumn<bool>("figureNumbers");
    QTest::addColumn<bool>("animate");
    QTest::addColumn<int>("points");
    QTest::newRow("numbers, no animation") << true << false << 16;
    QTest::newRow("numbers, animation") << true << true << 30;
    QTest::newRow("no numbers, no animation") << false << false << 30;
    QTest::newRow("no numbers, animation") << false << true << 30;
}

void WindowTest::fontRule()
{
    QFETCH(bool, figureNumbers);
    QFETCH(bool, animate);
    QFETCH(int, points);
    WindowFixture f;
    TForm1& form = *f.form;
    form.ProgressBox->setChecked(animate);
    form.FigNbrBox->setChecked(figureNumbers);
    // Changing ProgressBox does not rebuild the board, and the font is chosen at a rebuild, so one
    // is forced once both boxes are set.
    form.InitBoard();
    // A point is 1/72 inch: at 96 dots per inch 16 points make 21.3 pixels, so 21, and 30 points
    // make 40.
    const int target = PointsToPixels(points, form.Grid1);
    if (form.Grid1->logicalDpiY() == 96)
        QCOMPARE(target, points == 16 ? 21 : 40);
    const QFontMetrics metrics(form.Grid1->DrawingCanvas().Font, form.Grid1);
    // The height of a line of text must fit the target and may fall short of it by two pixels at
    // most: 38 to 40 for the large font at 96 dots per inch.
    QVERIFY2(metrics.height() <= target && metrics.height() >= target - 2,
             qPrintable(QString::number(metrics.height())));
    QCOMPARE(form.Grid1->font(), form.Grid1->DrawingCanvas().Font);
}

void WindowTest::fontWaitsForTheNextRebuild()
{
    WindowFixture f;
    TForm1& form = *f.form;
    form.FigNbrBox->click(); // rebuilds: numbers with animation, large
    const QFont large = form.Grid1->DrawingCanvas().Font;
    form.ProgressBox->click(); // animation off: no rebuild, font stays
    QCOMPARE(form.Grid1->DrawingCanvas().Font, large);
    form.ResetBtn->click(); // rebuilds: numbers without animation, small
    // pixelSize() is -1 for a font set in points, so this comparison relies on the board's font
    // being set in pixels.
    QVERIFY(form.Grid1->DrawingCanvas().Font.pixelSize() < large.pixelSize());
}

void WindowTest::boardFontIsHeavy()
{
    // Whatever the machine substitutes for the board's font, the marks stay heavy.
    WindowFixture f;
    // QFontInfo describes the font the system really found, whereas QFont would only repeat what
    // was asked for.
    const QFontInfo info(f.form->Grid1->DrawingCanvas().Font);
    QVERIFY2(info.weight() >= QFont::Bold, qPrintable(info.family()));
}

void WindowTest::startOverEmptiesTheMemo()
{
    WindowFixture f;
    // The memo must hold text first, or finding it empty afterwards would prove nothing.
    QVERIFY(!f.form->Memo1->toPlainText().isEmpty());
    f.form->ResetBtn->click();
    QCOMPARE(f.form->Memo1->toPlainText(), QString());
}

namespace {

// A check box changed by a click, or by toggle() alone, as an assistive
// tool's Toggle action does: the box's handler runs either way.
void TickData()
{
    QTest::addColumn<bool>("click");
    QTest::newRow("clicked") << true;
    QTest::newRow("toggled") << false;
}

void ChangeTick(QCheckBox* box, bool click)
{
    if (click)
        box->click();
    else
        box->toggle();
}

} // namespace

void WindowTest::figureNumbersClearStars_data()
{
    TickData();
}

void WindowTest::figureNumbersClearStars()
{
    QFETCH(bool, click);
    WindowFixture f;
    TForm1& form = *f.form;
    // Leaves both traces of a search on one cell, a star in GridDef and a "?" in its text. The
    // rebuild must turn them back into the figure's number, 0.
    form.GridDef[0][0] = StarMark;
    form.SetCellText(0, 0, "0?");
    ChangeTick(form.FigNbrBox, click);
    QCOMPARE(form.GridDef[0][0], 0);
    QCOMPARE(form.Grid1->Cell(0, 0), QString("0"));
    // The checks above hold without any pixels, so where the window cannot be read only this part
    // is left out. (1, 0) belongs to the same figure and was never touched, so both must show the
    // same digit.
    if (CheckShown()) {
        const QImage board = f.Board();
        QVERIFY(WindowFixture::MarkOf(board, f.grid(), 0, 0) ==
                WindowFixture::MarkOf(board, f.grid(), 1, 0));
    }
    // The memo is left alone.
    QCOMPARE(form.Memo1->toPlainText().split(u'\n').size(), 18);
}

void WindowTest::animationTogglesSpeedControls_data()
{
    TickData();
}

void WindowTest::animationTogglesSpeedControls()
{
    QFETCH(bool, click);
    WindowFixture f;
    TForm1& form = *f.form;
    ChangeTick(form.ProgressBox, click);
    // isVisible() is false for a child of a hidden widget, so the slider inside Panel2 follows the
    // panel. The second change must bring both back.
    QVERIFY(!form.Panel2->isVisible());
    QVERIFY(!form.delaybar->isVisible());
    ChangeTick(form.ProgressBox, click);
    QVERIFY(form.Panel2->isVisible());
    QVERIFY(form.delaybar->isVisible());
}

void WindowTest::windowFollowsTheDesktopsColours()
{
    WindowFixture f;
    TForm1& form = *f.form;
    const QPalette light = QApplication::palette();
    // A desktop switching to a dark palette while the program runs.
    QPalette dark = light;
    // Button and Window get different colours so that the check below can tell which of the two
    // the form takes for its background.
    dark.setColor(QPalette::Button, QColor(66, 66, 69));
    dark.setColor(QPalette::Window, QColor(34, 32, 32));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(61, 61, 61));
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);
    QApplication::processEvents();
    // Copied while the dark palette is in force. The light one is put back before the first check,
    // because a failed check leaves the function at once and the tests after it would run in the
    // dark.
    const QPalette now = form.palette();
    QApplication::setPalette(light);
    QCOMPARE(now.color(QPalette::Window), QColor(66, 66, 69)); // the button face
    QCOMPARE(now.color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(form.Grid1->palette().color(QPalette::Base), QColor(61, 61, 61));
    // The log keeps its cream, with dark text on it.
    const QPalette log = form.Memo1->palette();
    QCOMPARE(log.color(QPalette::Base), QColor(255, 255, 213));
    QVERIFY(log.color(QPalette::Text).lightness() < 80);
}

void WindowTest::blueStaysReadable_data()
{
    // The desktop's button face (the window's) and its base (the board's cells).
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("base");
    QTest::newRow("qt6ct darker") << QColor(0x42, 0x42, 0x45) << QColor(0x3d, 0x3d, 0x3d);
    QTest::newRow("black") << QColor(0, 0, 0) << QColor(0, 0, 0);
    QTest::newRow("dark face, light cells") << QColor(0x30, 0x30, 0x30) << QColor(Qt::white);
    // Too light for pure blue to stand out, too dark for any lighter blue:
    // the same blue darker.
    QTest::newRow("mid grey") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80);
}

// Puts the desktop colours of the row in force, reads the footer's and the outline's blue, and
// restores the palette before checking. Where pure blue has too little contrast, the outline may
// be lighter or darker, but only just enough: a step of 5 percent back towards pure blue must
// bring it below 3.0 again.
void WindowTest::blueStaysReadable()
{
    SKIP_UNLESS_SHOWN_READABLE();
    QFETCH(QColor, face);
    QFETCH(QColor, base);
    WindowFixture f;
    TForm1& form = *f.form;
    const QPalette light = QApplication::palette();
    const QImage lightBoard = f.Board();
    const QImage lightFooter = WindowFixture::Shown(&form, form.StaticText1);
    QPalette desktop = light;
    desktop.setColor(QPalette::Button, face);
    desktop.setColor(QPalette::Base, base);
    // Text that suits the face: white on a dark one, black otherwise. The mid grey row has a grey
    // value of exactly 128, which is not below the limit, and so gets black.
    desktop.setColor(QPalette::WindowText, qGray(face.rgb()) < 128 ? Qt::white : Qt::black);
    QApplication::setPalette(desktop);
    QApplication::processEvents();
    const QImage board = f.Board();
    const QColor footer = form.StaticText1->palette().color(QPalette::WindowText);
    // Column 0 has an outline on its left in every row, so the cell's first pixel, 20 down and
    // clear of the corner, is on the line. The point (20, 20) is inside the same cell, which is
    // empty, and gives its background.
    const QColor outline = WindowFixture::At(board, form.Grid1, 0, 2, 0, 20);
    const QColor cell = WindowFixture::At(board, form.Grid1, 0, 2, 20, 20);
    QApplication::setPalette(light);
    QApplication::processEvents();

    QCOMPARE(cell, base);
    // Blue's hue: blue with as much red as green, lighter or darker.
    for (const QColor& c : {footer, outline})
        QVERIFY2(c.red() == c.green() && c.blue() > c.red() && (c.blue() == 255 || c.red() == 0),
                 qPrintable(c.name()));
    // Each blue is measured against what lies behind it: the footer against the window's face, the
    // outline against the cells. The footer is text and has to reach the higher ratio.
    QVERIFY2(ContrastRatio(footer, face) >= 4.5, qPrintable(footer.name()));
    QVERIFY2(ContrastRatio(outline, base) >= 3.0, qPrintable(outline.name()));
    // Pure blue where it can be seen, and otherwise no further from it than
    // it has to be.
    if (ContrastRatio(kBlue, base) >= 3.0)
        QCOMPARE(outline, kBlue);
    else
        QVERIFY(ContrastRatio(outline.lightness() > 128 ? outline.darker(105) : outline.lighter(105),
                              base) < 3.0);
    // Back on the light palette, every pixel as it was.
    QCOMPARE(form.StaticText1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(f.Board(), lightBoard);
    QCOMPARE(WindowFixture::Shown(&form, form.StaticText1), lightFooter);
}

// The place moves only as far as it must. Too far right gives 1024 - 668 = 356, and too far down
// 600 - 518 = 82. Where the frame is larger than the room it is centred, (640 - 668) / 2 = -14,
// and each direction is settled on its own. The exact fit is 416 + 668 = 1084 by 128 + 518 = 646.
void WindowTest::fittedPlace_data()
{
    // The frame of 668 x 518 that openbox puts round the window, at 416, 128.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("fits where designed") << QRect(0, 0, 1280, 800) << QPoint(416, 128);
    QTest::newRow("fits exactly where designed") << QRect(0, 0, 1084, 646) << QPoint(416, 128);
    QTest::newRow("too far right") << QRect(0, 0, 1024, 768) << QPoint(356, 128);
    QTest::newRow("too far down") << QRect(0, 0, 1280, 600) << QPoint(416, 82);
    QTest::newRow("a panel on the left and on top")
        << QRect(500, 200, 1000, 700) << QPoint(500, 200);
    QTest::newRow("a second screen on the left")
        << QRect(-1024, 0, 1024, 768) << QPoint(-668, 128);
    QTest::newRow("too narrow: centred across, nearest down")
        << QRect(0, 0, 640, 600) << QPoint(-14, 82);
    QTest::newRow("too small: centred") << QRect(0, 0, 640, 480) << QPoint(-14, -19);
}

void WindowTest::fittedPlace()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    QCOMPARE(FittedPlace(available, QSize(668, 518), QPoint(416, 128)), place);
}

void WindowTest::activationBuildsOnce()
{
    WindowFixture f;
    TForm1& form = *f.form;
    // The star serves as a tell-tale: a rebuild would put the figure's number back in this cell.
    // It has to outlast a direct call, an event sent to the form, and hiding and showing the
    // window.
    form.GridDef[2][5] = StarMark;
    // Losing and regaining the focus, hiding and showing again: the star stays.
    form.FormActivate(&form);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    form.hide();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.GridDef[2][5], StarMark);
}

namespace {

// Takes the widgets at every depth, each with its place relative to its own parent. Unnamed ones
// and those whose names begin with qt_ are Qt's inner parts, not controls of the form, and are
// left out.
QMap<QString, QRect> NamedGeometries(const TForm1& form)
{
    QMap<QString, QRect> map;
    for (const QWidget* w : form.findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            map.insert(w->objectName(), w->geometry());
    return map;
}

// What a control shows: a check box's indicator and caption, or the whole control.
QRect VisibleRect(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        // The style gives the area in the box's own coordinates. Moving it by the box's position
        // puts it in the parent's, like the geometry() returned for other controls, so that the
        // rectangles can be compared.
        const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, box);
        return r.translated(box->pos());
    }
    if (const auto* slider = qobject_cast<const QSlider*>(w)) {
        // Starts as a null rectangle, which adds nothing to a union, and grows to cover groove,
        // handle and tick marks.
        QRect r;
        for (const auto part : {QStyle::SC_SliderGroove, QStyle::SC_SliderHandle, QStyle::SC_SliderTickmarks})
            r |= SliderPart(slider, part);
        return r.translated(slider->pos());
    }
    return w->geometry();
}

} // namespace

void WindowTest::resizingKeepsEveryControlInPlace()
{
    WindowFixture f;
    TForm1& form = *f.form;
    const QMap<QString, QRect> before = NamedGeometries(form);
    // The third size is below the minimum, so the window must refuse it and stay at 666 x 493 or
    // more. The last is the starting size again.
    for (const QSize size : {QSize(1000, 700), QSize(700, 500), QSize(300, 200), QSize(666, 493)}) {
        form.resize(size);
        QApplication::processEvents();
        QVERIFY(form.width() >= 666 && form.height() >= 493);
        // take() reads an entry and removes it. Once the two widgets that follow the window are
        // gone, everything left must match the first picture exactly. At 1000 x 700 the panel is
        // 679 high and the footer starts at 679.
        QMap<QString, QRect> after = NamedGeometries(form);
        // The panel fills the window above the footer, which stays at the bottom.
        QCOMPARE(after.take("Panel1"), QRect(0, 0, form.width(), form.height() - 21));
        QCOMPARE(after.take("StaticText1"), QRect(0, form.height() - 21, form.width(), 21));
        QMap<QString, QRect> expected = before;
        expected.remove("Panel1");
        expected.remove("StaticText1");
        QCOMPARE(after, expected);
    }
}

void WindowTest::nothingOverlapsOrIsCutAtTheStartingSize()
{
    WindowFixture f;
    TForm1& form = *f.form;
    // Looks at the direct children only, since their rectangles share one set of coordinates. In
    // the first round Panel2 counts as one control of Panel1; its own contents get the second
    // round.
    for (const QWidget* parent : {static_cast<QWidget*>(form.Panel1), static_cast<QWidget*>(form.Panel2)}) {
        QList<const QWidget*> controls;
        for (const QObject* o : parent->children())
            if (auto* w = qobject_cast<const QWidget*>(o); w && !w->objectName().isEmpty())
                controls << w;
        for (const QWidget* w : controls) {
            QVERIFY2(parent->contentsRect().contains(VisibleRect(w)), qPrintable(w->objectName()));
            for (const QWidget* other : controls)
                if (other != w)
                    QVERIFY2(!VisibleRect(w).intersects(VisibleRect(other)),
                             qPrintable(w->objectName() + " / " + other->objectName()));
        }
    }
    // Captions fit.
    for (QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
        // Trimmed, since a blank at the end of a caption takes room but shows nothing. A check box
        // may use all the width that its indicator and caption take up; a push button must leave 8
        // pixels over for its frame.
        const int text = b->fontMetrics().horizontalAdvance(b->text().trimmed());
        const int room = qobject_cast<QCheckBox*>(b) ? VisibleRect(b).width() : b->width() - 8;
        QVERIFY2(text <= room, qPrintable(b->objectName()));
    }
    for (QLabel* l : form.findChildren<QLabel*>())
        QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(l->objectName()));
}

// Makes the main function, with a QApplication, that runs the tests. The class with Q_OBJECT is
// defined in a source file, so the code moc generates for it has to be included after it.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
