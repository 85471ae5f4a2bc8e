// The window on boards of every size: the board keeps its place and outer
// size with square cells as large as fit, or where those would be too small
// to read, grows with cells of the smallest readable size, the other
// controls making room in the same arrangement; drawn crisp at the screen's
// scale (run with QT_SCALE_FACTOR 1, 1.5 and 2); the accessible table and
// the keys span the board; a long run without animation answers the window.
#include "StringGrid.h"
#include "layout.h"
#include "memo_lines.h"
#include "plain_search.h"
#include "message_watcher.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QScreen>

#include <cmath>

namespace {

// Shared puzzles (tests/data/shared_puzzles.txt) and one-star layouts cut
// at random, as figure digits row by row, or a layout file of tests/data.
struct Board {
    int side;
    int stars;
    const char* digits;
    const char* file = nullptr;
};

const Board kFour{4, 1, "0112001233323332"};
const Board kSeven{7, 1, "0011222003111200311420535144555564466666446666644"};
const Board kEightTwo{8, 2, "0000011100000111220000032222000342223333445263334456667744556777"};
const Board kNineTwo{
    9, 2, "011100022011102222000103322400000332444055222666055772665555577666558877666688877"};
// shared03: 2367 cells tested forward.
const Board kTenTwo{10, 2,
                    "000112333311111222231144442223144444422315544552221555555667155885566799988"
                    "6666799988666679998877777"};
// shared04: about 35 million cells in reverse, a second or more.
const Board kTenTwoLong{10, 2,
                        "011223344401112235540011223354011112225401617722546661172254668817725469"
                        "9811722466988172246699812222"};

// Boards that grow: a 14 x 14 three-star and a 25 x 25 one-star layout.
const Board kSix{6, 1, "000001000111011112034442334542335522"};
const Board kFourteenThree{14, 3, nullptr, "layout-14x14-3stars.txt"};
const Board kTwentyFive{25, 1, nullptr, "layout-25x25-1star.txt"};

TLayout ToLayout(const Board& b)
{
    if (b.file) {
        QFile file(QStringLiteral(PARCELOT_TEST_DATA "/") + QLatin1String(b.file));
        TLayout layout;
        std::string reason;
        if (!file.open(QIODevice::ReadOnly) ||
            !ReadLayout(file.readAll().toStdString(), layout, reason))
            qFatal("%s: %s", b.file, reason.c_str());
        return layout;
    }
    TLayout layout{b.side, b.stars, {}};
    for (const char* d = b.digits; *d; ++d)
        layout.Table.push_back(*d - '0' + 1);
    return layout;
}

class SizedForm : public TForm1 {
public:
    explicit SizedForm(const Board& board) { BringLayout(ToLayout(board)); }
};

struct SizedWindow {
    SizedForm form;

    explicit SizedWindow(const Board& board) : form(board)
    {
        form.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&form);
    }

    int FigureAt(int c, int r) const
    {
        return StringGrid::FigureOf(form.Grid1->Cell(c, r)).toInt();
    }
};

// The geometry of the window's controls, in their parent's coordinates.
QHash<QString, QRect> Geometries(const TForm1& form)
{
    QHash<QString, QRect> places;
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             form.Panel1, form.Grid1, form.FigNbrBox, form.ProgressBox, form.ResetBtn,
             form.SolveFwdBtn, form.Memo1, form.SolveRevBtn, form.Panel2, form.Label1,
             form.delaybar, form.StaticText1})
        places[w->objectName()] = w->geometry();
    return places;
}

QRect Device(const QRect& logical, qreal scale)
{
    return QRectF(QPointF(logical.topLeft()) * scale, QSizeF(logical.size()) * scale).toRect();
}

} // namespace

class SizesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void boardKeepsItsPlaceWithSquareCells_data();
    void boardKeepsItsPlaceWithSquareCells();
    void controlsMakeRoomInTheSameArrangement_data();
    void controlsMakeRoomInTheSameArrangement();
    void outlinesAndMarksScaleCrisply_data();
    void outlinesAndMarksScaleCrisply();
    void tableAndKeysSpanTheBoard_data();
    void tableAndKeysSpanTheBoard();
    void logAtStartFitsTheBoard();
    void twoStarPuzzleWithoutAnimation();
    void longRunWithoutAnimationAnswers_data();
    void longRunWithoutAnimationAnswers();
    void builtInBoardAsBefore();
    void boardDescriptionNamesTheBoard_data();
    void boardDescriptionNamesTheBoard();
    void linkedPuzzleAtTheFastEnd();
};

void SizesWindowTest::boardKeepsItsPlaceWithSquareCells_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("4 x 4") << 0;
    QTest::newRow("7 x 7") << 1;
    QTest::newRow("8 x 8, two stars") << 2;
    QTest::newRow("9 x 9, two stars") << 3;
    QTest::newRow("10 x 10, two stars") << 4;
    QTest::newRow("14 x 14, three stars") << 5;
    QTest::newRow("25 x 25") << 6;
    QTest::newRow("6 x 6, built in") << 7;
}

const Board* const kBoards[] = {&kFour,   &kSeven,         &kEightTwo,   &kNineTwo,
                                &kTenTwo, &kFourteenThree, &kTwentyFive, &kSix};

void SizesWindowTest::boardKeepsItsPlaceWithSquareCells()
{
    QFETCH(int, which);
    const Board& board = *kBoards[which];
    const TLayout layout = ToLayout(board);
    WindowFixture builtIn;
    SizedWindow w(board);
    StringGrid* grid = w.form.Grid1;
    QCOMPARE(grid->Side(), board.side);
    const int pitch = grid->CellSize() + StringGrid::GridLineWidth;
    const int growth = grid->Growth();
    if (6 * 45 / board.side - 1 >= StringGrid::MinCellSize) {
        // As large as the 6 x 6 board's cells and lines allow.
        QCOMPARE(growth, 0);
        QVERIFY(pitch * board.side <= 6 * 45);
        QVERIFY((pitch + 1) * board.side > 6 * 45);
    } else {
        // Cells no smaller than the smallest that reads, the board grown by
        // as much as they take beyond the 6 x 6 board's; where the screen
        // cannot hold the window with them (the offscreen platform's 800 x
        // 600 screen, less at a larger scale factor), as large as let it be
        // held, down to the smallest that still shows a star.
        const int cell = grid->CellSize();
        const QSize frame = w.form.frameGeometry().size() - w.form.size();
        const QSize room = w.form.screen()->availableGeometry().size() - frame;
        const auto fits = [&](int size) {
            const int grown = std::max(0, board.side * (size + 1) - 6 * 45);
            const QSize window = builtIn.form->size() + QSize(grown, grown);
            return window.width() <= room.width() && window.height() <= room.height();
        };
        QVERIFY(cell >= StringGrid::SmallestCellSize && cell <= StringGrid::MinCellSize);
        if (cell < StringGrid::MinCellSize)
            QVERIFY(!fits(cell + 1));
        QVERIFY(cell == StringGrid::SmallestCellSize || fits(cell));
        QCOMPARE(growth, std::max(0, pitch * board.side - 6 * 45));
    }
    QCOMPARE(grid->geometry(), builtIn.grid()->geometry().adjusted(0, 0, growth, growth));
    const QRect area = grid->contentsRect();
    QVERIFY(area.contains(grid->CellRect(board.side - 1, board.side - 1)));
    for (int r = 0; r < board.side; ++r)
        for (int c = 0; c < board.side; ++c) {
            const QRect cell = grid->CellRect(c, r);
            QCOMPARE(cell.width(), cell.height());
            QCOMPARE(cell.topLeft(), area.topLeft() + QPoint(c, r) * pitch);
            QCOMPARE(w.form.GetCellText(c, r),
                     std::to_string(layout.Table[static_cast<size_t>(r * board.side + c)] - 1));
        }
}

void SizesWindowTest::controlsMakeRoomInTheSameArrangement_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("10 x 10, two stars: no growth") << 4;
    QTest::newRow("14 x 14, three stars") << 5;
    QTest::newRow("25 x 25") << 6;
}

// Beside the grown board the log and the buttons move right, below it the
// check boxes and the speed controls move down; the log grows as high as the
// board, so that the buttons keep their places below it, and the window as
// wide and high. Back on the built-in board, everything is as designed.
void SizesWindowTest::controlsMakeRoomInTheSameArrangement()
{
    QFETCH(int, which);
    const Board& board = *kBoards[which];
    WindowFixture f;
    TForm1& form = *f.form;
    const QHash<QString, QRect> designed = Geometries(form);
    const QSize designedSize = form.size();
    form.BringLayout(ToLayout(board));
    QApplication::processEvents();
    const int g = form.Grid1->Growth();
    const QHash<QString, QRect> grown = Geometries(form);
    QCOMPARE(grown.keys().size(), designed.keys().size());
    for (auto it = designed.cbegin(); it != designed.cend(); ++it) {
        const QString& name = it.key();
        QRect want = it.value();
        if (name == "Grid1")
            want.adjust(0, 0, g, g);
        else if (name == "FigNbrBox" || name == "ProgressBox" || name == "Panel2")
            want.translate(0, g);
        else if (name == "Memo1")
            want = want.translated(g, 0).adjusted(0, 0, 0, g);
        else if (name == "ResetBtn" || name == "SolveFwdBtn" || name == "SolveRevBtn")
            want.translate(g, g);
        else if (name == "Panel1")
            want.adjust(0, 0, g, g);
        else if (name == "StaticText1") // the footer, below the panel
            want = want.translated(0, g).adjusted(0, 0, g, 0);
        // (The speed controls keep their places in Panel2.)
        QVERIFY2(grown[name] == want, qPrintable(name));
    }
    QCOMPARE(form.size(), designedSize + QSize(g, g));
    QCOMPARE(form.minimumSize(), designedSize + QSize(g, g));
    // Whole on the screen along a side where it fits, centred along one
    // where it does not (offscreen, 800 x 600 at a scale factor of 1: the
    // 14 x 14 window fits, the 25 x 25 one does not).
    const QRect screen = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    // (Centred to within the frame's own width: the offscreen platform
    // puts a window's inside where its frame was to go.)
    const int margins = frame.width() - form.width();
    const auto placed = [margins](int start, int length, int from, int size) {
        if (size <= length)
            return from >= start && from + size <= start + length;
        return std::abs((from - start) - (start + length - (from + size))) <= 2 * margins + 1;
    };
    QVERIFY2(placed(screen.left(), screen.width(), frame.left(), frame.width()),
             qPrintable(QString("%1 wide at %2").arg(frame.width()).arg(frame.left())));
    QVERIFY2(placed(screen.top(), screen.height(), frame.top(), frame.height()),
             qPrintable(QString("%1 high at %2").arg(frame.height()).arg(frame.top())));

    // The built-in board again: the designed window, the designed places.
    form.BringLayout(MakeLayout());
    QApplication::processEvents();
    QCOMPARE(Geometries(form), designed);
    QCOMPARE(form.size(), designedSize);
    QCOMPARE(form.minimumSize(), designedSize);
}

void SizesWindowTest::outlinesAndMarksScaleCrisply_data()
{
    boardKeepsItsPlaceWithSquareCells_data();
}

void SizesWindowTest::outlinesAndMarksScaleCrisply()
{
    QFETCH(int, which);
    const Board& board = *kBoards[which];
    SizedWindow w(board);
    StringGrid* grid = w.form.Grid1;
    const qreal scale = w.form.devicePixelRatioF();
    // Without marks the board holds only the background, the grid lines and
    // the outlines, each a pure colour: nothing is blended, at any scale.
    const QImage plain = grid->grab().toImage();
    const QRect inside = Device(grid->contentsRect(), scale);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor colour = plain.pixelColor(x, y);
            QVERIFY2(colour == QColor(Qt::white) || colour == kSilver || colour == kBlue,
                     qPrintable(QString("%1 at %2,%3").arg(colour.name()).arg(x).arg(y)));
        }
    // On each boundary with the left neighbour, mid-cell, the grid line's
    // pixel: the outline covers it in pure blue, or it is silver.
    const int width = grid->OutlineWidth();
    QVERIFY(width >= 2);
    for (int r = 0; r < board.side; ++r)
        for (int c = 1; c < board.side; ++c) {
            const QRect cell = grid->CellRect(c, r);
            const int y = static_cast<int>(std::floor((cell.top() + cell.height() / 2) * scale));
            const int x = static_cast<int>(std::floor((cell.left() - 0.5) * scale));
            const bool thick = w.FigureAt(c - 1, r) != w.FigureAt(c, r);
            QCOMPARE(plain.pixelColor(x, y), thick ? kBlue : kSilver);
        }

    // The figure numbers and a star: one mark in every cell, inside it, as
    // high as the cell in the 6 x 6 board's proportion.
    w.form.FigNbrBox->click();
    w.form.GridDef[0][0] = StarMarkFor(board.side);
    w.form.Invalidate();
    const QImage marked = grid->grab().toImage();
    for (int r = 0; r < board.side; ++r)
        for (int c = 0; c < board.side; ++c) {
            const QRect cell = Device(grid->CellRect(c, r), scale);
            QRect ink;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (marked.pixelColor(x, y).lightness() < 100 &&
                        marked.pixelColor(x, y) != kBlue)
                        ink |= QRect(x, y, 1, 1);
            QVERIFY2(!ink.isEmpty(), qPrintable(QString("no mark in %1,%2").arg(c).arg(r)));
            QVERIFY(cell.adjusted(1, 1, -1, -1).contains(ink));
            if (c || r) // a digit: on 6 x 6 its height is about half the cell's
                QVERIFY2(ink.height() > cell.height() / 4 && ink.height() < cell.height() * 3 / 4,
                         qPrintable(QString("%1 in %2").arg(ink.height()).arg(cell.height())));
        }

    // The star and the "?" without figure numbers, and the focus mark once
    // the keys have moved on the board: each in the cell's proportion as on
    // 6 x 6 (the built-in board's star is 16 pixels wide in a 44-pixel cell,
    // its "?" 26 high), no smaller than reads (a star 6 pixels across at the
    // least), and clear of the outlines.
    w.form.FigNbrBox->click();
    w.form.GridDef[0][0] = StarMarkFor(board.side);
    w.form.SetCellText(1, 1, w.form.GetCellText(1, 1) + "?");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(QPoint(grid->CurrentColumn(), grid->CurrentRow()), QPoint(2, 1));
    QVERIFY(grid->FocusMarkShown());
    w.form.Invalidate();
    const QImage shown = grid->grab().toImage();
    const auto inkOf = [&](int c, int r) {
        const QRect cell = Device(grid->CellRect(c, r), scale);
        QRect ink;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (shown.pixelColor(x, y).lightness() < 100 && shown.pixelColor(x, y) != kBlue)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const double cellDevice = grid->CellSize() * scale;
    const QRect star = inkOf(0, 0);
    const QRect test = inkOf(1, 1);
    qInfo("cells of %d: star %d x %d, \"?\" %d x %d device pixels", grid->CellSize(), star.width(),
          star.height(), test.width(), test.height());
    QVERIFY2(star.width() >= 6 * scale && star.height() >= 6 * scale,
             qPrintable(QString("a star of %1 x %2").arg(star.width()).arg(star.height())));
    QVERIFY(std::abs(star.width() / cellDevice - 16.0 / 44) < 0.08);
    QVERIFY(std::abs(test.height() / cellDevice - 26.0 / 44) < 0.08);
    const int clear = static_cast<int>(std::ceil((grid->OutlineWidth() + 1) / 2 * scale));
    QVERIFY(Device(grid->CellRect(0, 0), scale).adjusted(clear, clear, -clear, -clear).contains(star));
    QVERIFY(Device(grid->CellRect(1, 1), scale).adjusted(clear, clear, -clear, -clear).contains(test));
    // The focus mark: a square of the window's text colour inside the
    // current cell, clear of the outlines.
    const QRect mark = grid->FocusMarkRect(2, 1);
    const QRect cell = grid->CellRect(2, 1);
    QVERIFY(cell.adjusted(grid->OutlineWidth() / 2 + 1, grid->OutlineWidth() / 2 + 1,
                          -(grid->OutlineWidth() / 2 + 1), -(grid->OutlineWidth() / 2 + 1))
                .contains(mark));
    const QRect deviceMark = Device(mark, scale);
    const QColor text = grid->palette().color(QPalette::WindowText);
    for (const QPoint p : {QPoint(deviceMark.center().x(), deviceMark.top()),
                           QPoint(deviceMark.center().x(), deviceMark.bottom()),
                           QPoint(deviceMark.left(), deviceMark.center().y()),
                           QPoint(deviceMark.right(), deviceMark.center().y())})
        QVERIFY2(shown.pixelColor(p) == text, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    QVERIFY(shown.pixelColor(deviceMark.center()) != text);
}

void SizesWindowTest::tableAndKeysSpanTheBoard_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("10 x 10, two stars") << 4;
    QTest::newRow("14 x 14, three stars") << 5;
    QTest::newRow("25 x 25") << 6;
}

void SizesWindowTest::tableAndKeysSpanTheBoard()
{
    QFETCH(int, which);
    const Board& board = *kBoards[which];
    const TLayout layout = ToLayout(board);
    const int n = board.side;
    SizedWindow w(board);
    StringGrid* grid = w.form.Grid1;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->rowCount(), n);
    QCOMPARE(table->tableInterface()->columnCount(), n);
    QCOMPARE(table->childCount(), n * n);
    // Every cell by its place and its figure, as the board shows them; a
    // cell under test and a star as they are drawn.
    w.form.SetCellText(n - 1, 0, w.form.GetCellText(n - 1, 0) + "?");
    w.form.GridDef[0][n - 1] = StarMarkFor(n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            QAccessibleInterface* cell = table->tableInterface()->cellAt(r, c);
            QVERIFY(cell);
            const char* state = c == n - 1 && r == 0 ? "under test"
                                : c == 0 && r == n - 1 ? "star"
                                                       : "empty";
            QCOMPARE(cell->text(QAccessible::Name),
                     QStringLiteral("Row %1, column %2, figure %3: %4")
                         .arg(r)
                         .arg(c)
                         .arg(layout.Table[static_cast<size_t>(r * n + c)] - 1)
                         .arg(QLatin1String(state)));
            QCOMPARE(table->indexOfChild(cell), r * n + c);
            QCOMPARE(table->child(r * n + c), cell);
            QCOMPARE(cell->rect(), QRect(grid->mapToGlobal(grid->CellRect(c, r).topLeft()),
                                         grid->CellRect(c, r).size()));
        }
    const QRect last = grid->CellRect(n - 1, n - 1);
    QCOMPARE(table->childAt(grid->mapToGlobal(last.center()).x(), grid->mapToGlobal(last.center()).y()),
             table->tableInterface()->cellAt(n - 1, n - 1));
    QCOMPARE(table->tableInterface()->cellAt(n, 0), nullptr);
    QCOMPARE(table->tableInterface()->cellAt(0, n), nullptr);

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(QPoint(grid->CurrentColumn(), grid->CurrentRow()), QPoint(n - 1, n - 1));
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(QPoint(grid->CurrentColumn(), grid->CurrentRow()), QPoint(n - 1, n - 1));
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(QPoint(grid->CurrentColumn(), grid->CurrentRow()), QPoint(0, n - 1));
    QTest::keyClick(grid, Qt::Key_PageUp);
    QCOMPARE(QPoint(grid->CurrentColumn(), grid->CurrentRow()), QPoint(0, 0));
    // A click on the last cell makes it the current one.
    QTest::mouseClick(grid, Qt::LeftButton, {}, last.center());
    QCOMPARE(QPoint(grid->CurrentColumn(), grid->CurrentRow()), QPoint(n - 1, n - 1));
}

// The introduction speaks of the built-in puzzle: the window opened on it
// (also when it is given as a layout) shows it; opened on another layout,
// as the command line's is brought before the window shows, the log starts
// empty, as when one is brought later.
void SizesWindowTest::logAtStartFitsTheBoard()
{
    const int introLines = [] {
        WindowFixture f;
        return static_cast<int>(MemoLines(f.form->Memo1).size());
    }();
    QCOMPARE(introLines, 18);
    for (const TLayout& layout : {MakeLayout(), ToLayout(kTenTwo), ToLayout(kTwentyFive)}) {
        TForm1 form;
        form.BringLayout(layout);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.Grid1->Side(), layout.Side);
        QCOMPARE(MemoLines(form.Memo1).size(), layout == MakeLayout() ? introLines : 0);
    }
}

void SizesWindowTest::twoStarPuzzleWithoutAnimation()
{
    SizedWindow w(kTenTwo);
    w.form.ProgressBox->click();
    MessageWatcher boxes;
    w.form.SolveFwdBtn->click();
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QStringLiteral("We have a solution!"));
    const QStringList lines = MemoLines(w.form.Memo1);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith("Solved after 2367 cells tested and 478 placement trials in "),
             qPrintable(lines[0]));
    for (int i = 0; i < 10; ++i) {
        int inRow = 0;
        int inColumn = 0;
        for (int j = 0; j < 10; ++j) {
            inRow += w.form.GridDef[j][i] == StarMarkFor(10);
            inColumn += w.form.GridDef[i][j] == StarMarkFor(10);
        }
        QCOMPARE(inRow, 2);
        QCOMPARE(inColumn, 2);
    }
}

void SizesWindowTest::longRunWithoutAnimationAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("which");
    // In reverse: shared04, a second or more; the 14 x 14 three-star
    // layout, minutes.
    for (const auto& [board, which] : {std::pair{"10 x 10", -1}, std::pair{"14 x 14", 5}}) {
        QTest::addRow("%s, Start over", board) << "reset" << which;
        QTest::addRow("%s, close", board) << "close" << which;
        QTest::addRow("%s, animation on", board) << "animate" << which;
    }
}

// The run would take a second or more; the action comes at 150 ms, and the
// run must have ended (or, with animation switched on, be showing its steps)
// a pause later. Meanwhile the board paints what it is asked to.
void SizesWindowTest::longRunWithoutAnimationAnswers()
{
    QFETCH(QString, action);
    QFETCH(int, which);
    SizedWindow w(which < 0 ? kTenTwoLong : *kBoards[which]);
    w.form.ProgressBox->click();
    MessageWatcher boxes;
    int paints = 0;
    struct PaintCounter : QObject {
        int* paints;
        bool eventFilter(QObject*, QEvent* e) override
        {
            *paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    counter.paints = &paints;
    w.form.Grid1->installEventFilter(&counter);
    QElapsedTimer sinceAction;
    bool acted = false;
    QTimer::singleShot(100, &w.form, [&] { w.form.Grid1->update(); });
    QTimer::singleShot(150, &w.form, [&] {
        acted = true;
        sinceAction.start();
        QCOMPARE(w.form.Searching(), true);
        if (action == "reset")
            w.form.ResetBtn->click();
        else if (action == "close")
            w.form.close();
        else {
            w.form.delaybar->setValue(w.form.delaybar->maximum());
            w.form.ProgressBox->click();
        }
    });
    int stepLines = 0;
    if (action == "animate") {
        // Once steps are shown, Start over ends the run.
        QTimer::singleShot(400, &w.form, [&] {
            stepLines = static_cast<int>(MemoLines(w.form.Memo1).size());
            w.form.ResetBtn->click();
        });
    }
    w.form.SolveRevBtn->click();
    QVERIFY(acted);
    QVERIFY(paints > 0);
    QVERIFY(!w.form.Searching());
    if (action == "animate") {
        QVERIFY2(stepLines > 10, qPrintable(QString::number(stepLines)));
    } else {
        QVERIFY2(sinceAction.elapsed() < 500, qPrintable(QString::number(sinceAction.elapsed())));
        QVERIFY(MemoLines(w.form.Memo1).isEmpty());
    }
    QCOMPARE(boxes.seen.size(), 0);
    QCOMPARE(w.form.isVisible(), action != "close");
}

// On a real X server: the 6 x 6 board at start, with and without its figure
// numbers, pixel for pixel as the program showed it before boards of other
// sizes (pictures taken then, tests/data/board-6x6*.png).
void SizesWindowTest::builtInBoardAsBefore()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the pictures are of a board on an X server");
    const QString data = qEnvironmentVariable("PARCELOT_TEST_DATA");
    WindowFixture f;
    QTest::qWait(300);
    for (const char* picture : {"board-6x6.png", "board-6x6-numbers.png"}) {
        if (QLatin1String(picture) == QLatin1String("board-6x6-numbers.png")) {
            f.form->FigNbrBox->click();
            QTest::qWait(300);
        }
        const QImage expected = QImage(data + "/" + picture).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!expected.isNull(), picture);
        const QImage shown = f.Board().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), expected.size());
        int differ = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differ += shown.pixel(x, y) != expected.pixel(x, y);
        QVERIFY2(differ == 0, qPrintable(QString("%1: %2 pixels differ").arg(picture).arg(differ)));
    }
}

// A shared 10 x 10 two-star puzzle brought as its link, solved with
// animation at the fast end: every step shown, the box, and the summary's
// counts as the plain search's.
void SizesWindowTest::linkedPuzzleAtTheFastEnd()
{
    const std::string link =
        "https://puzz.link/p?starbattle/10/10/2/5g252c2qkgbakk98igse7g88cp3730so000u";
    TLayout layout;
    std::string reason;
    QVERIFY2(ReadLayout(link, layout, reason), reason.c_str());
    WindowFixture f;
    TForm1& form = *f.form;
    form.BringLayout(layout);
    QCOMPARE(form.Grid1->Side(), 10);
    QCOMPARE(form.LayoutLinkText(), QString::fromStdString(link));
    form.delaybar->setValue(form.delaybar->maximum());
    QVERIFY(form.ProgressBox->isChecked());
    Reference ref(layout, true);
    QVERIFY(ref.Level(0));
    MessageWatcher boxes;
    QElapsedTimer took;
    took.start();
    form.SolveFwdBtn->click();
    qInfo("animated at the fast end: %d cells in %lld ms", ref.cells, took.elapsed());
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QStringLiteral("We have a solution!"));
    const QStringList lines = MemoLines(form.Memo1);
    QCOMPARE(lines.size(), static_cast<qsizetype>(ref.log.size() + 1));
    QCOMPARE(lines.front(), QStringLiteral("Trying stars for figure 0"));
    const QString summary = QStringLiteral("Solved after %1 cells tested and %2 placement trials in ")
                                .arg(ref.cells)
                                .arg(ref.trials);
    QVERIFY2(lines.back().startsWith(summary), qPrintable(lines.back()));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            QCOMPARE(form.GridDef[c][r] == StarMarkFor(10), bool(ref.star[r][c]));
}

void SizesWindowTest::boardDescriptionNamesTheBoard_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("board");
    QTest::newRow("4 x 4") << 0 << "Four rows by four columns cut into four outlined figures. "
                                   "Every row, column and figure takes one star,";
    QTest::newRow("7 x 7") << 1 << "Seven rows by seven columns cut into seven outlined figures. "
                                   "Every row, column and figure takes one star,";
    QTest::newRow("8 x 8, two stars")
        << 2 << "Eight rows by eight columns cut into eight outlined figures. Every row, column "
                "and figure takes two stars,";
    QTest::newRow("10 x 10, two stars")
        << 4 << "Ten rows by ten columns cut into ten outlined figures. Every row, column and "
                "figure takes two stars,";
}

// Assistive tools are told of the board in place, and of the built-in one in
// the words they always were.
void SizesWindowTest::boardDescriptionNamesTheBoard()
{
    QFETCH(int, which);
    QFETCH(QString, board);
    const QString builtIn =
        "Six rows by six columns cut into six outlined figures. Every row, column and figure "
        "takes one star, and no two stars touch. While solving, the cell under test is marked "
        "and the stars appear here.";
    WindowFixture f;
    const auto description = [&] {
        return QAccessible::queryAccessibleInterface(f.grid())->text(QAccessible::Description);
    };
    QCOMPARE(description(), builtIn);
    f.form->BringLayout(ToLayout(*kBoards[which]));
    QVERIFY2(description().startsWith(board), qPrintable(description()));
    QVERIFY(description().endsWith(builtIn.mid(builtIn.indexOf(" and no two stars"))));
    f.form->BringLayout(MakeLayout());
    QCOMPARE(description(), builtIn);
}

QTEST_MAIN(SizesWindowTest)
#include "sizes_window_test.moc"
