// The game command: the user's own game on the board (core/game.h), started
// from the board's menu or Ctrl+G and played with clicks and keys; its menu
// entries and keys, what the board draws of it, what assistive tools hear of
// its cells, and its lines in the step log.
#pragma once

#include "game.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QWidget;
class SolveCommand;
class StepLog;

class GameCommand {
public:
    // What the command asks of the window.
    struct Hooks {
        // A game starts: the log emptied and the board rebuilt; the layout
        // the board was built from.
        std::function<TLayout()> start;
        // The game changed what the board shows, or it ended: the board is
        // to be drawn again and told anew to assistive tools.
        std::function<void()> changed;
    };

    // What a cell shows of a hint.
    enum class HintRole { None, RestsOn, Star, NoStar, TakeAway };

    // The actions are the board's, their keys work while it has the focus
    // (StartAction's in the whole window). Lines go to log. No game starts
    // while solve runs a search.
    GameCommand(QWidget& board, StepLog& log, const SolveCommand& solve, Hooks hooks);
    ~GameCommand();
    GameCommand(const GameCommand&) = delete;
    GameCommand& operator=(const GameCommand&) = delete;

    QAction* StartAction;     // "Solve it yourself", Ctrl+G
    QAction* CheckAction;     // "Check", C
    QAction* HintAction;      // "Hint", H; H again applies the hint shown
    QAction* ApplyHintAction; // "Apply hint"
    QAction* UndoAction;      // "Undo", Ctrl+Z
    QAction* RedoAction;      // "Redo", Ctrl+Shift+Z and Ctrl+Y
    // The entries of the board's menu, in their order.
    QList<QAction*> MenuActions() const;
    // Enables each entry for the game as it stands and for a search that
    // runs: before the menu opens, and once a search is over.
    void UpdateActions();

    bool Playing() const { return game_ != nullptr; }
    const Game* Current() const { return game_.get(); }

    void Start();
    // Ends the game: the board shows no mark of it any longer.
    void End();

    // A left click on a cell, or Space on the current one.
    void CellPressed(int column, int row);
    void Check();
    // Shows the hint for the board as it stands, or applies the one shown.
    void Hint();
    void ApplyHint();
    void Undo();
    void Redo();

    // What the board shows of the game on a cell.
    CellMark MarkAt(int column, int row) const;
    // The cell takes part in a mistake the rules show.
    bool InMistake(int column, int row) const;
    HintRole HintAt(int column, int row) const;
    // What assistive tools hear of the cell beyond its mark: its mistakes and
    // its part in the hint shown.
    QString CellNote(int column, int row) const;
    // The game's news for the board's description: the end, the hint shown,
    // or the mistakes on the board.
    QString Status() const;

private:
    void Write(const QString& line);
    // Writes what a move did, with the mistakes it brought and ended and the
    // end of the game; the board follows.
    void Tell(const QString& what, const MoveReport& report);
    void Changed();
    // The cells a mistake is drawn on.
    std::vector<TPoint> CellsOf(const Mistake& mistake) const;

    QWidget& board_;
    StepLog& log_;
    const SolveCommand& solve_;
    Hooks hooks_;
    std::unique_ptr<Game> game_;
    // The hint shown on the board, until the next move.
    std::optional<::Hint> hint_;
    // Per cell, row by row: its mistakes' notes, and its part in the hint.
    std::vector<QStringList> mistakeNotes_;
    std::vector<HintRole> hintRoles_;
};
