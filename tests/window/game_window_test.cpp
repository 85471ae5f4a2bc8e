// The game on the board, in the window on the offscreen platform: started
// from the keys, played to the end with clicks and keys, undone and redone
// back to its start, each kind of mistake shown and gone, hints on a fresh
// board and after a wrong mark, the check, the menu's entries, and the ends
// of a game (Start over, a solve button, a layout brought). What is seen is
// read off the board's pixels, what is heard off the cells' names, the
// board's description and the log.
#include "GameCommand.h"
#include "StringGrid.h"
#include "StringGridAccessible.h"
#include "memo_lines.h"
#include "message_watcher.h"
#include "solutions.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QSlider>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <span>
#include <vector>

// Each test gets a window and a solution of its own from init, sends moves to the grid as
// synthetic mouse and key events, and then compares what the grid, the game and the log hold. A
// game has to be running before moves count, so nearly every test goes through StartGame first.
// Moves are picked relative to the computed solution, which tells the tests whether a cell should
// end as a star or a dot. Pixel comparisons run only where CheckShown allows them, while states,
// names and text are compared regardless. The declaration below lets lists of cells travel through
// the data columns that QFETCH reads.
Q_DECLARE_METATYPE(std::vector<TPoint>)

namespace {

const QPoint kNoPoint{-1, -1};

// Asks the solver for one solution and keeps the stars it reports. The result stays empty if the
// callback never runs, which init catches by its size.
std::vector<TPoint> Solution(const TLayout& layout)
{
    std::vector<TPoint> solution;
    CountLayoutSolutions(layout, 1, [&](std::span<const TPoint> stars) {
        // The span only views the solver's stars, so they are copied out while the callback runs.
        solution.assign(stars.begin(), stars.end());
    });
    return solution;
}

bool IsSolutionStar(const std::vector<TPoint>& solution, TPoint cell)
{
    return std::find(solution.begin(), solution.end(), cell) != solution.end();
}

// Pixels of a cell's inside of about a hue, clearly coloured.
int HuePixels(const QImage& board, const StringGrid* grid, TPoint cell, int hue)
{
    // Three pixels are taken off each side so that grid lines and the colours of neighbouring
    // cells are not counted.
    const QRect inside = grid->CellRect(cell.X, cell.Y).adjusted(3, 3, -3, -3);
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor colour = board.pixelColor(x, y);
            // Grey, black and white have no hue (Qt gives -1), and pale colours have an unsteady
            // one, so both are passed over before hues are compared.
            if (colour.hsvSaturation() < 120 || colour.hsvHue() < 0)
                continue;
            // Hue is a circle, so the shorter way round counts. For red at 0, a pixel of hue 350
            // is 350 off one way and 10 the other, and 10 is within the 20 allowed.
            const int off = std::abs(colour.hsvHue() - hue);
            count += std::min(off, 360 - off) <= 20 ? 1 : 0;
        }
    return count;
}

// Hues in degrees for HuePixels: this one is looked for on cells in a mistake, the next on cells
// of a hint. They lie 180 apart, so with a tolerance of 20 no pixel counts as both.
constexpr int kRed = 0;
constexpr int kTeal = 180;

class GameWindowTest : public QObject {
    Q_OBJECT

private:
    // Owns the window; form_ below only borrows it and is valid from init until cleanup.
    std::unique_ptr<WindowFixture> fixture_;
    TestForm* form_ = nullptr;
    std::vector<TPoint> solution_;

    StringGrid* Grid() const { return form_->Grid1; }
    GameCommand& Game() const { return form_->GameCmd(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Grid(), key, modifiers);
    }
    // Clicks the middle of the cell. X is the column and Y the row, as everywhere in these tests.
    void Click(TPoint cell, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Grid(), button, Qt::NoModifier, Grid()->CellRect(cell.X, cell.Y).center());
    }
    // Space on the cell, reached with the arrow keys from the top left.
    void SpaceOn(TPoint cell)
    {
        // Control and Home puts the cursor at column 0, row 0 wherever it stood, so the arrow
        // counts equal the cell's coordinates: {2, 1} takes two Rights and one Down.
        Key(Qt::Key_Home, Qt::ControlModifier);
        for (int c = 0; c < cell.X; ++c)
            Key(Qt::Key_Right);
        for (int r = 0; r < cell.Y; ++r)
            Key(Qt::Key_Down);
        Key(Qt::Key_Space);
    }
    CellState State(TPoint cell) const { return Grid()->State(cell.X, cell.Y); }
    QString Name(TPoint cell) const { return CellAccessibleName(*Grid(), cell.X, cell.Y); }
    QString Log() const { return form_->Memo1->toPlainText(); }
    QString LastLine() const
    {
        const QStringList lines = MemoLines(form_->Memo1);
        // An empty log gives an empty string, so a comparison fails with a message where last() on
        // an empty list would assert.
        return lines.isEmpty() ? QString() : lines.last();
    }
    // Cycled to the mark by clicks.
    void ClickTo(TPoint cell, CellState state)
    {
        // The cycle has three marks, so three clicks reach any of them and a cell that takes no
        // moves cannot loop for ever. A cell already at the mark gets no click; an unknown one
        // passes through star on its way to no star, which adds a move to undo and lines to the
        // log.
        for (int i = 0; i < 3 && State(cell) != state; ++i)
            Click(cell);
        // A failed comparison in a helper returns from the helper only; the test that called it
        // goes on, already marked as failed.
        QCOMPARE(State(cell), state);
    }
    // Reads the game's own marks, not the states the grid shows, so it tells that the undo history
    // really led back to the start.
    bool AllUnknown() const
    {
        for (int r = 0; r < Grid()->Side(); ++r)
            for (int c = 0; c < Grid()->Side(); ++c)
                if (Game().MarkAt(c, r) != CellMark::Unknown)
                    return false;
        return true;
    }
    void StartGame()
    {
        Key(Qt::Key_G, Qt::ControlModifier);
        QVERIFY(Game().Playing());
        QCOMPARE(QApplication::focusWidget(), Grid());
        // The log has to begin with the game's line, so text left by an earlier search would fail
        // here.
        QVERIFY(Log().startsWith(QStringLiteral("Your game: ")));
    }

private slots:
    void init()
    {
        fixture_ = std::make_unique<WindowFixture>();
        form_ = fixture_->form.get();
        // Shortcuts such as Control and G need an active window with the focus in it, so both are
        // set before a test sends its first key.
        form_->activateWindow();
        Grid()->setFocus();
        solution_ = Solution(MakeLayout());
        // Tests take stars by fixed index and walk a board of six by six, so a solution of another
        // size stops the test here.
        QCOMPARE(solution_.size(), size_t(6));
    }
    // Runs after a failed test too, so no window or game carries over to the next one.
    void cleanup() { fixture_.reset(); }

    // Outside a game the board takes no move, and the game's keys do nothing.
    void noGameNoMoves()
    {
        Click(solution_[0]);
        Key(Qt::Key_Space);
        Key(Qt::Key_H);
        Key(Qt::Key_C);
        QCOMPARE(State(solution_[0]), CellState::Empty);
        QVERIFY(!Game().Playing());
        QVERIFY(!Log().contains(QStringLiteral("Hint")));
    }

    void playedToTheEndWithClicksAndKeys()
    {
        // A cell in the first star's row but in another column: column 0, or column 1 when the
        // star is in column 0. With one star to a row it cannot belong to the solution.
        StartGame();
        // A click cycles unknown, star, no star, unknown; so does Space.
        const TPoint wrong{solution_[0].X == 0 ? 1 : 0, solution_[0].Y};
        // Taken before any mark, as the picture the dot is compared with below.
        const QImage empty = fixture_->Board();
        Click(wrong);
        QCOMPARE(State(wrong), CellState::Star);
        QVERIFY(Name(wrong).endsWith(QStringLiteral(": star")));
        QCOMPARE(LastLine(), QStringLiteral("Star at row %1, column %2.").arg(wrong.Y).arg(wrong.X));
        Click(wrong);
        QCOMPARE(State(wrong), CellState::NoStar);
        QVERIFY(Name(wrong).endsWith(QStringLiteral(": no star")));
        if (CheckShown()) {
            // A small dot in the middle, nothing at the star's place.
            const QImage board = fixture_->Board();
            const QPoint middle = Grid()->CellRect(wrong.X, wrong.Y).center();
            QVERIFY(board.pixelColor(middle).lightness() < 100);
            QVERIFY(fixture_->MarkOf(board, Grid(), wrong.X, wrong.Y) !=
                    fixture_->MarkOf(empty, Grid(), wrong.X, wrong.Y));
            // The pixel 6 by 6 into the cell is the same as on the blank board, so the dot has not
            // touched it.
            QCOMPARE(fixture_->At(board, Grid(), wrong.X, wrong.Y, 6, 6),
                     fixture_->At(empty, Grid(), wrong.X, wrong.Y, 6, 6));
        }
        // The third step of the cycle, by key this time: both ways of moving act on the same mark.
        SpaceOn(wrong);
        QCOMPARE(State(wrong), CellState::Empty);
        QCOMPARE(LastLine(), QStringLiteral("Row %1, column %2 cleared.").arg(wrong.Y).arg(wrong.X));

        // The right click opens the menu and moves nothing.
        QTimer::singleShot(0, [] {
            // The timer is set before the click because the menu may hold the click until it
            // closes; the event loop then gets here and closes it.
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        });
        Click(solution_[1], Qt::RightButton);
        QCOMPARE(State(solution_[1]), CellState::Empty);

        // Half the stars by clicks, half by Space; a dot on the way.
        SpaceOn(wrong);
        SpaceOn(wrong);
        // This dot stays for the rest of the game, which shows that marks beside the stars do not
        // keep it from being solved.
        QCOMPARE(State(wrong), CellState::NoStar);
        for (size_t i = 0; i < solution_.size(); ++i) {
            // Stars 0, 2 and 4 are set by Space, 1, 3 and 5 by a click. Each cell is still
            // unknown, so one move makes it a star, and the sixth ends the game.
            if (i % 2)
                Click(solution_[i]);
            else
                SpaceOn(solution_[i]);
            QCOMPARE(State(solution_[i]), CellState::Star);
        }
        if (CheckShown()) {
            // The stars look as the search's do.
            const QImage board = fixture_->Board();
            for (const TPoint& star : solution_)
                QVERIFY(fixture_->HasMark(board, Grid(), star.X, star.Y));
        }
        QVERIFY2(LastLine().startsWith(QStringLiteral("Solved in ")), qPrintable(LastLine()));
        QVERIFY(LastLine().endsWith(QStringLiteral(" with no hint.")));
        QVERIFY(Grid()->accessibleDescription().contains(QStringLiteral("Solved in ")));
        // Over: no more moves, undo or hint.
        const QString log = Log();
        // An equal log afterwards shows that these moves are not merely refused but leave no line
        // either.
        Click(wrong);
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_H);
        QCOMPARE(State(wrong), CellState::NoStar);
        QCOMPARE(Log(), log);
    }

    void undoAndRedoBackToTheStart()
    {
        StartGame();
        // The first star's cell comes twice, so it ends as no star. Undo then has to bring back a
        // mark in between, not just clear cells.
        const std::vector<TPoint> moves = {solution_[0], solution_[1], solution_[0], solution_[2]};
        for (const TPoint& cell : moves)
            Click(cell);
        QCOMPARE(State(solution_[0]), CellState::NoStar);
        for (size_t i = 0; i < moves.size(); ++i) {
            QVERIFY(Game().UndoAction->isEnabled());
            Key(Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(LastLine().startsWith(QStringLiteral("Undone: ")));
        }
        QVERIFY(AllUnknown());
        QVERIFY(!Game().UndoAction->isEnabled());
        const QString log = Log();
        // With nothing left to undo, the key adds no line to the log.
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Log(), log);

        // Both redo keys, all the way.
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        // Only the first of the four moves is back, so the cell is a star again; its second move
        // comes with the third redo.
        QCOMPARE(State(solution_[0]), CellState::Star);
        QVERIFY(LastLine().startsWith(QStringLiteral("Redone: star at ")));
        Key(Qt::Key_Y, Qt::ControlModifier);
        Key(Qt::Key_Y, Qt::ControlModifier);
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(State(solution_[0]), CellState::NoStar);
        QCOMPARE(State(solution_[2]), CellState::Star);
        QVERIFY(!Game().RedoAction->isEnabled());

        // A new move after an undo cuts off the redo.
        Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(Game().RedoAction->isEnabled());
        // The undo took away the last move, the star at solution_[2]. This click starts another
        // branch from there, so that star cannot be redone and its cell stays empty.
        Click(solution_[3]);
        QVERIFY(!Game().RedoAction->isEnabled());
        QCOMPARE(State(solution_[2]), CellState::Empty);
    }

    void mistakeShownAndGone_data()
    {
        QTest::addColumn<std::vector<TPoint>>("stars");
        QTest::addColumn<std::vector<TPoint>>("dots");
        QTest::addColumn<std::vector<TPoint>>("marked");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("note");
        QTest::newRow("touching") << std::vector<TPoint>{{0, 0}, {1, 1}} << std::vector<TPoint>{}
                                  << std::vector<TPoint>{{0, 0}, {1, 1}}
                                  << "Mistake: The stars at row 0, column 0 and row 1, column 1 touch."
                                  << "mistake: touches another star";
        // Same column, but two rows apart, so the stars do not touch and the column is what the
        // message names.
        QTest::newRow("too many stars") << std::vector<TPoint>{{0, 0}, {0, 2}} << std::vector<TPoint>{}
                                        << std::vector<TPoint>{{0, 0}, {0, 2}}
                                        << "Mistake: Column 0 holds 2 stars, 1 allowed."
                                        << "mistake: column 0 holds too many stars";
        // All six cells of the last row. Five dots would still leave the star a place; the sixth
        // brings the mistake.
        std::vector<TPoint> row5;
        for (int c = 0; c < 6; ++c)
            row5.push_back({c, 5});
        QTest::newRow("too few cells") << std::vector<TPoint>{} << row5 << row5
                                       << "Mistake: Row 5 has no cell left for its star."
                                       << "mistake: row 5 has too few cells left";
    }

    void mistakeShownAndGone()
    {
        QFETCH(std::vector<TPoint>, stars);
        QFETCH(std::vector<TPoint>, dots);
        QFETCH(std::vector<TPoint>, marked);
        QFETCH(QString, line);
        QFETCH(QString, note);
        StartGame();
        for (const TPoint& cell : stars)
            ClickTo(cell, CellState::Star);
        for (const TPoint& cell : dots)
            ClickTo(cell, CellState::NoStar);
        // The whole log is searched, as setting the marks can write further lines around the
        // mistake's.
        QVERIFY2(Log().contains(line), qPrintable(Log()));
        QVERIFY(Grid()->accessibleDescription().contains(line.mid(QStringLiteral("Mistake: ").size())));
        const QImage board = fixture_->Board();
        for (const TPoint& cell : marked) {
            QVERIFY(Game().InMistake(cell.X, cell.Y));
            QVERIFY2(Name(cell).contains(note), qPrintable(Name(cell)));
            if (CheckShown())
                QVERIFY(HuePixels(board, Grid(), cell, kRed) > 20);
        }
        // Nothing of it on the other cells.
        const TPoint other{3, 2};
        // Column 3, row 2 is marked in none of the three cases.
        QVERIFY(!Game().InMistake(other.X, other.Y));
        if (CheckShown())
            QCOMPARE(HuePixels(board, Grid(), other, kRed), 0);

        // The last move undone ends it, seen and heard.
        Key(Qt::Key_Z, Qt::ControlModifier);
        // One undo is enough in each case. The second star goes back to unknown, and the last dot
        // in row 5 goes back to star, which gives the row its star. The 9 characters cut off are
        // "Mistake: ".
        QVERIFY2(Log().contains(QStringLiteral("Mistake gone: ") + line.mid(9)), qPrintable(Log()));
        const QImage after = fixture_->Board();
        for (const TPoint& cell : marked) {
            QVERIFY(!Game().InMistake(cell.X, cell.Y));
            QVERIFY(!Name(cell).contains(QStringLiteral("mistake")));
            if (CheckShown())
                QCOMPARE(HuePixels(after, Grid(), cell, kRed), 0);
        }
        QVERIFY(!Grid()->accessibleDescription().contains(line.mid(9)));
    }

    void hintOnAFreshBoard()
    {
        StartGame();
        Key(Qt::Key_H);
        QVERIFY2(LastLine().startsWith(QStringLiteral("Hint: ")), qPrintable(LastLine()));
        QVERIFY(LastLine().endsWith(QStringLiteral("(H again applies it.)")));
        QVERIFY(Grid()->accessibleDescription().contains(QStringLiteral("Hint: ")));
        // What it concludes, shown and named on its cells.
        std::vector<TPoint> concluded;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                // The cells are gathered while the hint stands, because applying it clears the
                // roles. Cells with any other role are left out, as they take no mark from it.
                const GameCommand::HintRole role = Game().HintAt(c, r);
                if (role == GameCommand::HintRole::Star || role == GameCommand::HintRole::NoStar)
                    concluded.push_back({c, r});
            }
        QVERIFY(!concluded.empty());
        const QImage board = fixture_->Board();
        for (const TPoint& cell : concluded) {
            QVERIFY(Name(cell).contains(QStringLiteral("the hint ")));
            if (CheckShown())
                QVERIFY(HuePixels(board, Grid(), cell, kTeal) > 20);
        }
        // H again applies it: the concluded cells take their marks.
        Key(Qt::Key_H);
        QVERIFY2(LastLine().startsWith(QStringLiteral("Hint applied: ")), qPrintable(LastLine()));
        for (const TPoint& cell : concluded) {
            // The marks are held against the solution, so a hint that concludes something false
            // fails even if it is applied as announced.
            QCOMPARE(State(cell), IsSolutionStar(solution_, cell) ? CellState::Star : CellState::NoStar);
            QCOMPARE(Game().HintAt(cell.X, cell.Y), GameCommand::HintRole::None);
        }
        if (CheckShown())
            QCOMPARE(HuePixels(fixture_->Board(), Grid(), concluded.front(), kTeal), 0);
        // Hints to the end, through the menu's entry: solved with them counted.
        for (int i = 0; i < 100 && !Game().Current()->Solved(); ++i)
            Game().ApplyHintAction->trigger();
        // The loop above stops after 100 rounds, so hints that lead nowhere fail here and do not
        // hang the test.
        QVERIFY(Game().Current()->Solved());
        QVERIFY2(LastLine().startsWith(QStringLiteral("Solved in ")), qPrintable(LastLine()));
        // The number comes from the game's own count, as how many hints it takes depends on the
        // deductions found.
        QVERIFY(LastLine().endsWith(
            QStringLiteral(" with %1 hints.").arg(Game().Current()->HintsUsed())));
    }

    void hintAfterAWrongMark()
    {
        StartGame();
        // A star where the solution has none, after one where it has one.
        TPoint wrong{0, 0};
        // Walks along row 0 to the first cell without a solution star. A row has one star, so this
        // takes one step at most.
        while (IsSolutionStar(solution_, wrong))
            ++wrong.X;
        ClickTo(solution_[0], CellState::Star);
        ClickTo(wrong, CellState::Star);
        Key(Qt::Key_H);
        // The right star was set first, so the hint has to single out the wrong one and not just
        // the earliest mark.
        QCOMPARE(LastLine(), QStringLiteral("Hint: The star at row %1, column %2 does not agree with "
                                            "the solution: take it away first. (H again applies it.)")
                                 .arg(wrong.Y)
                                 .arg(wrong.X));
        QCOMPARE(Game().HintAt(wrong.X, wrong.Y), GameCommand::HintRole::TakeAway);
        QVERIFY(Name(wrong).contains(QStringLiteral("the hint takes this mark away")));
        if (CheckShown())
            QVERIFY(HuePixels(fixture_->Board(), Grid(), wrong, kTeal) > 20);
        Key(Qt::Key_H);
        QCOMPARE(State(wrong), CellState::Empty);
        // Only the wrong star went away; the one that agrees stays.
        QCOMPARE(State(solution_[0]), CellState::Star);
        // The next hint is a deduction from the star that agrees.
        Key(Qt::Key_H);
        QVERIFY(LastLine().startsWith(QStringLiteral("Hint: ")));
        QVERIFY(!LastLine().contains(QStringLiteral("does not agree")));
    }

    void checkSaysWhereTheFirstWrongMarkIs()
    {
        StartGame();
        ClickTo(solution_[0], CellState::Star);
        Key(Qt::Key_C);
        // Cells still unknown do not count against the player: one right star on an otherwise
        // blank board agrees.
        QCOMPARE(LastLine(), QStringLiteral("Check: Every star and dot so far agrees with the solution."));
        ClickTo(solution_[1], CellState::NoStar);
        Key(Qt::Key_C);
        QCOMPARE(LastLine(), QStringLiteral("Check: The dot at row %1, column %2 does not agree with "
                                            "the solution.")
                                 .arg(solution_[1].Y)
                                 .arg(solution_[1].X));
    }

    // The menu: the game's entries first, each enabled as the game stands.
    void menuHasTheGameEntries()
    {
        QStringList texts;
        QList<bool> enabled;
        // Meant to run from a timer while the menu is open. It copies the entries out and closes
        // the menu, which lets the popup call return. The lists are cleared first, so if no menu
        // opens the comparisons meet empty lists and not those of the reading before.
        const auto read = [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            texts.clear();
            enabled.clear();
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
                enabled << action->isEnabled();
            }
            menu->close();
        };
        QTimer::singleShot(0, read);
        form_->Grid1ContextPopup(QPoint(10, 10));
        QCOMPARE(texts.mid(0, 7), (QStringList{"Solve it yourself", "Check", "Hint", "Apply hint",
                                               "Undo", "Redo", "-"}));
        // Outside a game only the entry that starts one is enabled.
        QCOMPARE(enabled.mid(0, 6), (QList<bool>{true, false, false, false, false, false}));
        QVERIFY(texts.contains(QStringLiteral("Paste layout")));

        // (The offscreen platform leaves the window inactive after a popup.)
        form_->activateWindow();
        // Control and G in StartGame needs the window active again, and activation arrives later
        // through the event loop.
        QVERIFY(QTest::qWaitForWindowActive(form_));
        Grid()->setFocus();
        StartGame();
        Click(solution_[0]);
        QTimer::singleShot(0, read);
        form_->Grid1ContextPopup(QPoint(10, 10));
        // After one star there is something to undo but nothing to redo, so only the last of the
        // six is disabled.
        QCOMPARE(enabled.mid(0, 6), (QList<bool>{true, true, true, true, true, false}));
    }

    // A search owns the board until it has unwound: no game starts in its
    // pauses, from the key or the menu.
    void noGameDuringASearch()
    {
        form_->delaybar->setValue(1000);
        bool tried = false;
        // Called from inside the solve button's click below. A failed QVERIFY in here leaves only
        // this function, so the outer test looks at the outcome again afterwards.
        form_->onPause = [&](int pause) {
            if (pause != 3)
                return;
            tried = true;
            Key(Qt::Key_G, Qt::ControlModifier);
            // Brings the enabled states up to date, so the next line reads them as they are in the
            // middle of the search.
            Game().UpdateActions();
            QVERIFY(!Game().StartAction->isEnabled());
            // A disabled action ignores trigger, so the menu's way in is closed as well as the
            // key's.
            Game().StartAction->trigger();
            QVERIFY(!Game().Playing());
            // Ends the search from within its pause, so the click on the solve button can return.
            form_->ResetBtn->click();
        };
        form_->SolveRevBtn->click();
        // Without this the test would pass even if the search never got to the third pause and
        // nothing was tried.
        QVERIFY(tried);
        QVERIFY(!Game().Playing());
        // The function holds a reference to the local flag and the form outlives this test's body,
        // so it is taken off before the flag goes.
        form_->onPause = nullptr;
        StartGame();
    }

    void gameEnds_data()
    {
        QTest::addColumn<int>("how");
        // The number picks the case in the switch of gameEnds; 1 is also the one after which stars
        // are expected on the board.
        QTest::newRow("Start over") << 0;
        QTest::newRow("a solve button") << 1;
        QTest::newRow("a layout brought") << 2;
    }

    void gameEnds()
    {
        QFETCH(int, how);
        StartGame();
        TPoint dot{0, 0};
        while (IsSolutionStar(solution_, dot))
            ++dot.X;
        ClickTo(solution_[0], CellState::Star);
        ClickTo(dot, CellState::NoStar);
        form_->ProgressBox->setChecked(false);
        // Has to exist before the solve button is clicked, as the message comes up during that
        // click.
        MessageWatcher boxes;
        switch (how) {
        case 0:
            form_->ResetBtn->click();
            break;
        case 1:
            form_->SolveFwdBtn->click();
            QCOMPARE(boxes.seen.size(), qsizetype(1));
            break;
        default:
            form_->BringLayout(MakeLayout());
            break;
        }
        QVERIFY(!Game().Playing());
        // Empty after a solve too, since the dot was put where the solution has no star.
        QCOMPARE(State(dot), CellState::Empty);
        QVERIFY(!Name(dot).contains(QStringLiteral("no star")));
        // The search's own board afterwards: its stars after a solve, none
        // otherwise.
        QCOMPARE(State(solution_[0]), how == 1 ? CellState::Star : CellState::Empty);
        // Shows that clicks no longer move. In a game this one would turn the solved star into no
        // star, or the empty cell into a star; here both stay as they are.
        Click(solution_[2]);
        QCOMPARE(State(solution_[2]), how == 1 ? CellState::Star : CellState::Empty);
        QVERIFY(!Grid()->accessibleDescription().contains(QStringLiteral("Mistake")));
    }
};

} // namespace

QTEST_MAIN(GameWindowTest)
#include "game_window_test.moc"
