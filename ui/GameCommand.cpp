/*
 * Runs one game on the board and turns its results into log lines, per-cell notes and enabled menu
 * entries. A move goes from an action or a cell press to the Game object, and a report that lists
 * changes goes through Tell, which logs it and calls Changed. Changed rebuilds the per-cell caches
 * from the game and the hint, refreshes the actions and then calls the window's hook. The queries
 * at the end read those caches and the game, so whatever alters the game or the hint must reach
 * Changed before the board asks again.
 */
#include "GameCommand.h"

#include "SolveCommand.h"
#include "StepLog.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <utility>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Coordinates are printed as stored, counted from 0: the cell with X 3 and Y 2 gives "row 2,
// column 3", and the top left cell is "row 0, column 0".
QString CellName(TPoint cell)
{
    return QStringLiteral("row %1, column %2").arg(cell.Y).arg(cell.X);
}

// The index is printed as it stands, from 0, so the figure that the layout's table marks with 1 is
// called "figure 0" here.
QString UnitName(UnitRef unit)
{
    const char* kind = unit.Kind == UnitKind::Row      ? "row"
                       : unit.Kind == UnitKind::Column ? "column"
                                                       : "figure";
    return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(unit.Index);
}

// "star at row 2, column 3", "no star at ...", "row 2, column 3 cleared".
QString ChangeText(const CellChange& change)
{
    switch (change.After) {
    case CellMark::Star:
        return QStringLiteral("star at ") + CellName(change.Cell);
    case CellMark::NoStar:
        return QStringLiteral("no star at ") + CellName(change.Cell);
    case CellMark::Unknown:
        break;
    }
    return CellName(change.Cell) + QStringLiteral(" cleared");
}

// The changes of a move, in its order: "star at row 2, column 3; no star at ...".
QString ChangesText(const MoveReport& report)
{
    QStringList changes;
    for (const CellChange& change : report.Changes)
        changes << ChangeText(change);
    return changes.join(QStringLiteral("; "));
}

// The empty check comes first because an empty string has no character 0 to replace.
QString Capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Unlike the mistake's own Text, which goes to the log, this is worded for one cell. TooFewCells
// leaves the switch for the last return, so every path yields a note.
QString MistakeNote(const Mistake& mistake)
{
    switch (mistake.Kind) {
    case MistakeKind::Touching:
        return QStringLiteral("mistake: touches another star");
    case MistakeKind::TooManyStars:
        return QStringLiteral("mistake: %1 holds too many stars").arg(UnitName(mistake.Unit));
    case MistakeKind::TooFewCells:
        break;
    }
    return QStringLiteral("mistake: %1 has too few cells left").arg(UnitName(mistake.Unit));
}

// None gives an empty string, which CellNote takes as nothing to add.
QString HintNote(GameCommand::HintRole role)
{
    switch (role) {
    case GameCommand::HintRole::RestsOn:
        return QStringLiteral("the hint rests on it");
    case GameCommand::HintRole::Star:
        return QStringLiteral("the hint puts a star here");
    case GameCommand::HintRole::NoStar:
        return QStringLiteral("the hint rules a star out here");
    case GameCommand::HintRole::TakeAway:
        return QStringLiteral("the hint takes this mark away");
    case GameCommand::HintRole::None:
        break;
    }
    return QString();
}

// The board owns the action as its parent. Adding it to the board as well is what makes its keys
// work there, since a shortcut needs a widget to belong to.
QAction* MakeAction(QWidget& board, const char* text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(QString::fromUtf8(text), &board);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    board.addAction(action);
    return action;
}

} // namespace

GameCommand::GameCommand(QWidget& board, StepLog& log, const SolveCommand& solve, Hooks hooks)
    : board_(board), log_(log), solve_(solve), hooks_(std::move(hooks))
{
    StartAction = MakeAction(board, "Solve it yourself", {QKeySequence(Qt::CTRL | Qt::Key_G)});
    // From anywhere in the window: the game then takes the board's focus.
    StartAction->setShortcutContext(Qt::WindowShortcut);
    CheckAction = MakeAction(board, "Check", {QKeySequence(Qt::Key_C)});
    HintAction = MakeAction(board, "Hint", {QKeySequence(Qt::Key_H)});
    ApplyHintAction = MakeAction(board, "Apply hint", {});
    UndoAction = MakeAction(board, "Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    RedoAction = MakeAction(board, "Redo",
                            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                             QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The lambdas hold this, while the connections last as long as the board and the actions do.
    // The command must therefore stay alive for as long as an action can still be triggered.
    QObject::connect(StartAction, &QAction::triggered, &board, [this] { Start(); });
    QObject::connect(CheckAction, &QAction::triggered, &board, [this] { Check(); });
    QObject::connect(HintAction, &QAction::triggered, &board, [this] { Hint(); });
    QObject::connect(ApplyHintAction, &QAction::triggered, &board, [this] { ApplyHint(); });
    QObject::connect(UndoAction, &QAction::triggered, &board, [this] { Undo(); });
    QObject::connect(RedoAction, &QAction::triggered, &board, [this] { Redo(); });
    // With no game yet, this leaves at most StartAction enabled. Changed is not used here, so the
    // window's hook is not called during construction.
    UpdateActions();
}

GameCommand::~GameCommand() = default;

QList<QAction*> GameCommand::MenuActions() const
{
    return {StartAction, CheckAction, HintAction, ApplyHintAction, UndoAction, RedoAction};
}

void GameCommand::UpdateActions()
{
    // False without a game as well as after a solved one. The undo and redo lines below test it
    // first, which keeps them from reaching through a null game_.
    const bool open = game_ && !game_->Solved();
    StartAction->setEnabled(!solve_.Searching() && !solve_.Reasoning());
    CheckAction->setEnabled(open);
    HintAction->setEnabled(open);
    ApplyHintAction->setEnabled(open);
    UndoAction->setEnabled(open && game_->CanUndo());
    RedoAction->setEnabled(open && game_->CanRedo());
}

void GameCommand::Start()
{
    // A search owns the board until it has unwound.
    if (!solve_.Idle() || solve_.Searching())
        return;
    // The old game goes before the hook rebuilds the board, so a query made during the rebuild
    // finds no game rather than marks for the previous layout.
    End();
    const TLayout layout = hooks_.start();
    game_ = std::make_unique<Game>(layout);
    Write(QStringLiteral("Your game: a click or Space on a cell puts a star, then a dot for no "
                         "star, then clears it. H gives a hint, C checks your marks, Ctrl+Z "
                         "undoes a move and Ctrl+Y redoes it."));
    // A layout can break the rules before the first move, for instance with a figure that has
    // fewer cells than stars, so mistakes are reported at once.
    for (const Mistake& mistake : game_->Mistakes())
        Write(QStringLiteral("Mistake: ") + Q(mistake.Text));
    board_.setFocus(Qt::OtherFocusReason);
    Changed();
}

void GameCommand::End()
{
    // Without a game nothing changes, and the hook is not called.
    if (!game_)
        return;
    game_.reset();
    hint_.reset();
    Changed();
}

void GameCommand::Write(const QString& line)
{
    log_.Append(line);
}

void GameCommand::CellPressed(int column, int row)
{
    if (!game_)
        return;
    const MoveReport report = game_->Cycle({column, row});
    // An empty report means the press altered nothing: no line is written and a hint on show
    // stays.
    if (report.Changes.empty())
        return;
    Tell(Capitalised(ChangeText(report.Changes.front())), report);
}

void GameCommand::Undo()
{
    if (!game_)
        return;
    const MoveReport report = game_->Undo();
    if (report.Changes.empty())
        return;
    // All the changes are listed, since one undone move may cover several cells.
    Tell(QStringLiteral("Undone: ") + ChangesText(report), report);
}

void GameCommand::Redo()
{
    if (!game_)
        return;
    const MoveReport report = game_->Redo();
    if (report.Changes.empty())
        return;
    Tell(QStringLiteral("Redone: ") + ChangesText(report), report);
}

void GameCommand::Check()
{
    if (!game_ || game_->Solved())
        return;
    // Only the log gets the answer. The marks and the hint stay as they are, so Changed is not
    // needed.
    Write(QStringLiteral("Check: ") + Q(game_->Check().Text) + u'.');
}

void GameCommand::Hint()
{
    if (!game_ || game_->Solved())
        return;
    // A hint already on show turns this press into its application, which is how the same key
    // serves both steps.
    if (hint_) {
        ApplyHint();
        return;
    }
    hint_ = game_->GiveHint();
    // Just these three kinds get the note about pressing H again. The hint is stored whatever its
    // kind, so the next press goes to ApplyHint in any case.
    const bool offered = hint_->Kind == HintKind::Deduction || hint_->Kind == HintKind::Guess ||
                         hint_->Kind == HintKind::WrongMark;
    Write(QStringLiteral("Hint: ") + Q(hint_->Step.Text) +
          (offered ? QStringLiteral(" (H again applies it.)") : QString()));
    Changed();
}

void GameCommand::ApplyHint()
{
    if (!game_ || game_->Solved())
        return;
    // The hint is given first where it was not shown: its sentence comes
    // before what it does.
    if (!hint_) {
        hint_ = game_->GiveHint();
        Write(QStringLiteral("Hint: ") + Q(hint_->Step.Text));
    }
    const MoveReport report = game_->ApplyHint();
    // No cell changed, so Tell is skipped and the hint is kept. Changed still runs because the
    // hint may have been fetched just above and the board has yet to show it.
    if (report.Changes.empty()) {
        Changed();
        return;
    }
    Tell(QStringLiteral("Hint applied: ") + ChangesText(report), report);
}

void GameCommand::Tell(const QString& what, const MoveReport& report)
{
    // Every move ends the hint shown: the next one is for the new board.
    hint_.reset();
    // The log order is fixed: the move, the mistakes it brought, those it ended, then the closing
    // text if the game is solved.
    Write(what + u'.');
    for (const Mistake& mistake : report.Shown)
        Write(QStringLiteral("Mistake: ") + Q(mistake.Text) + u'.');
    for (const Mistake& mistake : report.Gone)
        Write(QStringLiteral("Mistake gone: ") + Q(mistake.Text) + u'.');
    if (report.Solved)
        Write(Q(game_->DoneText()) + u'.');
    Changed();
}

std::vector<TPoint> GameCommand::CellsOf(const Mistake& mistake) const
{
    // A touching mistake returns its own list even when that is empty, because the search below
    // needs a unit to compare with.
    if (!mistake.Cells.empty() || mistake.Kind == MistakeKind::Touching)
        return mistake.Cells;
    // A unit without room that holds no dot (a figure smaller than its
    // stars): the whole unit.
    std::vector<TPoint> cells;
    const TLayout& layout = game_->Layout();
    for (int32_t r = 0; r < layout.Side; ++r)
        for (int32_t c = 0; c < layout.Side; ++c) {
            // The table numbers figures from 1 and Unit.Index counts from 0, hence the
            // subtraction: a table value of 3 matches index 2.
            const int32_t index = mistake.Unit.Kind == UnitKind::Row      ? r
                                  : mistake.Unit.Kind == UnitKind::Column ? c
                                  : layout.Table[static_cast<size_t>(r * layout.Side + c)] - 1;
            if (index == mistake.Unit.Index)
                cells.push_back({c, r});
        }
    return cells;
}

void GameCommand::Changed()
{
    // Both caches are rebuilt from nothing each time, so no note outlives its mistake. Without a
    // game they stay empty, and the queries test game_ before they index them.
    mistakeNotes_.clear();
    hintRoles_.clear();
    if (game_) {
        const auto cells = static_cast<size_t>(game_->Side() * game_->Side());
        mistakeNotes_.assign(cells, {});
        hintRoles_.assign(cells, HintRole::None);
        // Cells are numbered row by row: with a side of 5, column 3 of row 1 is entry 8.
        const auto at = [&](TPoint p) { return static_cast<size_t>(p.Y * game_->Side() + p.X); };
        for (const Mistake& mistake : game_->Mistakes()) {
            const QString note = MistakeNote(mistake);
            // A star that touches two others is in two mistakes with the same wording, and the
            // check keeps the note from appearing twice.
            for (const TPoint& cell : CellsOf(mistake))
                if (!mistakeNotes_[at(cell)].contains(note))
                    mistakeNotes_[at(cell)] << note;
        }
        if (hint_) {
            // What it concludes over what it rests on.
            for (const TPoint& cell : hint_->Step.Because)
                hintRoles_[at(cell)] = HintRole::RestsOn;
            // Later loops overwrite earlier ones, so a cell in several lists ends with the last
            // role: TakeAway over Star, Star over NoStar, NoStar over RestsOn.
            for (const TPoint& cell : hint_->Step.NoStars)
                hintRoles_[at(cell)] = HintRole::NoStar;
            for (const TPoint& cell : hint_->Step.Stars)
                hintRoles_[at(cell)] = HintRole::Star;
            for (const TPoint& cell : hint_->Clear)
                hintRoles_[at(cell)] = HintRole::TakeAway;
        }
    }
    UpdateActions();
    // Called last, since the hook may query the caches and the actions, which are up to date by
    // now.
    hooks_.changed();
}

CellMark GameCommand::MarkAt(int column, int row) const
{
    if (!game_ || column < 0 || row < 0 || column >= game_->Side() || row >= game_->Side())
        return CellMark::Unknown;
    return game_->At({column, row});
}

bool GameCommand::InMistake(int column, int row) const
{
    // Column and row are tested separately because the combined index would hide an overrun: with
    // a side of 5, column 5 of row 0 would read the first cell of row 1.
    if (!game_ || column < 0 || row < 0 || column >= game_->Side() || row >= game_->Side())
        return false;
    return !mistakeNotes_[static_cast<size_t>(row * game_->Side() + column)].isEmpty();
}

GameCommand::HintRole GameCommand::HintAt(int column, int row) const
{
    if (!game_ || column < 0 || row < 0 || column >= game_->Side() || row >= game_->Side())
        return HintRole::None;
    return hintRoles_[static_cast<size_t>(row * game_->Side() + column)];
}

QString GameCommand::CellNote(int column, int row) const
{
    if (!game_ || column < 0 || row < 0 || column >= game_->Side() || row >= game_->Side())
        return QString();
    // This is a copy, so adding the hint's note leaves the cached list as it was.
    QStringList notes = mistakeNotes_[static_cast<size_t>(row * game_->Side() + column)];
    if (const QString hint = HintNote(HintAt(column, row)); !hint.isEmpty())
        notes << hint;
    return notes.join(QStringLiteral("; "));
}

QString GameCommand::Status() const
{
    if (!game_)
        return QString();
    // The first state that applies wins: a solved game, then a hint, then the mistakes. While a
    // hint is shown, the mistakes are left out, and with none of the three the text is empty.
    if (game_->Solved())
        return Q(game_->DoneText()) + u'.';
    if (hint_)
        return QStringLiteral("Hint: ") + Q(hint_->Step.Text);
    QStringList mistakes;
    for (const Mistake& mistake : game_->Mistakes())
        mistakes << Q(mistake.Text) + u'.';
    return mistakes.join(u' ');
}
