// The program's one window: the board, its options, the solve buttons, the
// speed slider and the step log.
#pragma once

#include "board.h"
#include "display.h"
#include "layout.h"
#include "reasoning_show.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class AccessibleUpdates;
class GameCommand;
class LayoutCommands;
class QAction;
class SolveCommand;
class StepLog;
class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class StringGrid;
enum class CellState;
// A cell's part in the reasoning step shown on the board.
enum class StepRole : uint8_t { None, RestsOn, Concludes };

class TForm1 : public QWidget, public DisplayOps, public StepBoard {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QFrame* Panel1;
    StringGrid* Grid1;
    QCheckBox* FigNbrBox;
    QCheckBox* ProgressBox;
    QPushButton* ResetBtn;
    QPushButton* SolveFwdBtn;
    QPlainTextEdit* Memo1;
    QLabel* StaticText1;
    QPushButton* SolveRevBtn;
    QFrame* Panel2;
    QLabel* Label1;
    QSlider* delaybar;

    // The board's context menu; paste and copy are also its keys, and
    // Ctrl+N the window's.
    QAction* NewPuzzleAction;
    QAction* OpenLayoutAction;
    QAction* PasteLayoutAction;
    QAction* CopyLayoutAction;
    QAction* BuiltInLayoutAction;

    TGridDef GridDef;
    TFigLocs FigLocs;

    void FormActivate(QObject* sender);
    void Grid1DrawCell(QObject* sender, int column, int row, const QRect& rect);
    void ResetBtnClick(QObject* sender);
    void SolveFwdBtnClick(QObject* sender);
    void FigNbrBoxClick(QObject* sender);
    void ProgressBoxClick(QObject* sender);
    // "Solve it by reasoning" (the board's menu, Ctrl+R): the deductions from
    // the board as it stands, shown step by step as a search is.
    void ReasonClick();

    void InitBoard();

    // A left click on a cell, or Space on the current one: a move of the
    // game, when one is on.
    void Grid1CellPressed(int column, int row);
    // The user's game on the board, its menu entries and keys.
    GameCommand& GameCmd() { return *game_; }
    const GameCommand& GameCmd() const { return *game_; }

    // The board's context menu, at a point of the board.
    void Grid1ContextPopup(const QPoint& at);
    // The box with the program's name, version, licence and attribution.
    void ShowAbout();

    // What cell (c, r) shows beside its figure, as Grid1DrawCell draws it.
    CellState Grid1CellState(int c, int r) const;
    // Its part in the reasoning step shown on the board.
    StepRole Grid1StepRole(int c, int r) const;
    // What assistive tools hear of the cell beyond its state: its part in
    // the reasoning step shown, or the game's notes on it.
    QString Grid1CellNote(int c, int r) const;

    // The game played on the board, if one is on: the reasoning starts from
    // its marks.
    const Game* GameOnBoard() const;
    // What "Solve it by reasoning" shows: from the game's marks, or from the
    // empty board of the board's layout. The game ends: the run takes the
    // board over, as a solve button's does.
    ReasoningStart ReasoningFromBoard(std::string_view decimalSeparator);

    // Makes layout the board's, for this and every later rebuild. Once the
    // board is up, this is Start over with the new layout: a running search
    // is stopped, the log emptied and the board rebuilt.
    void BringLayout(const TLayout& layout);
    // The board's layout, as the link "Copy layout as link" gives.
    QString LayoutLinkText() const;

    // Whether a search is running (it may be waiting in a pause or in its
    // result box).
    bool Searching() const;
    // Whether a box of the window (the result box, the About box, a
    // refusal), its file dialog, the dialog of "New puzzle…" or the board's
    // menu is up.
    bool BoxUp() const;
    // Asks the running search to stop and drops a solve waiting for it.
    void RequestStop();

    // Display operations for the puzzle core.
    void ApplyDrawingFont() override;
    bool Animating() const override;
    void ShowProgress(std::string_view text) override;
    void Append(std::string_view text) override;
    std::string GetCellText(int column, int row) const override;
    void SetCellText(int column, int row, std::string_view text) override;
    void RepaintNow() override;
    void Invalidate() override;
    void AnimationPause() override;
    void CaretToTop() override;
    void Message(std::string_view text) override;

    // The reasoning's marks and step on the board: stars in GridDef, dots and
    // the step's cells beside it, until the next rebuild.
    void ShowStep(const BoardMarks& marks, const Deduction* step) override;

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    // Ctrl+Q and Ctrl+W close the window, F1 shows the About box.
    void CreateShortcuts();
    // The window's own colour from the desktop's palette, now and whenever
    // that palette changes.
    void FollowDesktopColours();
    // The footer's blue, or where the window's face is too dark for it, the
    // same blue lighter, as far as text needs to be read.
    void KeepFooterReadable();
    // Names and descriptions of the controls for assistive tools.
    void DescribeControls();
    // The board's description for assistive tools: its side and its stars,
    // and in a game, the game's news.
    void DescribeBoard(const TLayout& layout);

    // Room for a figure number of two digits in a cell, and the font that
    // fits it there (ApplyDrawingFont).
    int NumberRoom() const;
    QFont numberFont_;
    // The least cell size of a side x side board in this window: the
    // readable one (StringGrid::MinCellSize) where the window with the board
    // fits the room on its screen (RoomOnScreen), or as much less as it needs
    // to, down to StringGrid::SmallestCellSize.
    int LeastCellFor(int side) const;
    // Gives the grid the side, with cells as large as LeastCellFor allows,
    // and makes room for the board where it grows (StringGrid::Growth): the
    // controls move, and the window grows, by as much.
    void FitToBoard(int side);
    int growth_ = 0;
    // The places of the controls that move, as designed.
    QHash<const QWidget*, QRect> designed_;

    bool activated_ = false;
    // The layout of the board's last rebuild: its side and its stars.
    TLayout builtLayout_;
    // What the reasoning shows beside the stars, cell by cell (row * kMaxSide
    // + column): its dots, and the step's cells. Emptied by every rebuild.
    std::array<bool, kMaxSide * kMaxSide> dots_{};
    std::array<StepRole, kMaxSide * kMaxSide> roles_{};
    // The solve buttons' runs, with their run state and the window's modal
    // loops.
    std::unique_ptr<SolveCommand> solve_;
    // The layouts the user brings, and the board's menu.
    std::unique_ptr<LayoutCommands> layouts_;
    // The user's game on the board.
    std::unique_ptr<GameCommand> game_;
    // Tells assistive tools of the board's and the log's changes, in batches.
    AccessibleUpdates* updates_ = nullptr;
    // Every line of the log, and its emptying.
    StepLog* log_ = nullptr;
};
