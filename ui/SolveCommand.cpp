#include "SolveCommand.h"

#include "Platform.h"
#include "display.h"
#include "search.h"

#include <QDialog>
#include <QLocale>
#include <QMessageBox>
#include <QWidget>

#include <utility>

namespace {

// The user's decimal separator, from the locale named by the environment.
std::string UserDecimalSeparator()
{
    return QLocale::system().decimalPoint().toStdString();
}

} // namespace

SolveCommand::SolveCommand(QWidget& window, DisplayOps& display, Hooks hooks)
    : window_(window), display_(display), hooks_(std::move(hooks))
{
}

void SolveCommand::Press(RunState::Solve solve)
{
    if (!runState_.SolvePressed(solve))
        return;
    RunState::Next next{solve};
    while (next.solve) {
        if (*next.solve == RunState::Solve::Reasoning)
            RunReasoning();
        else
            RunSearch(*next.solve);
        next = runState_.Finished();
    }
    if (next.close)
        window_.close();
}

void SolveCommand::RunSearch(RunState::Solve solve)
{
    const Board board = hooks_.prepare();

    SearchRun run(display_, board.grid, board.figLocs);
    PrepareRun(run, solve == RunState::Solve::Forward, board.stars, UserDecimalSeparator());

    search_ = &run;
    const bool solved = run.SolveFigure(0, board.grid);
    search_ = nullptr;
    if (!solved && !runState_.StopAsked())
        display_.Message("No solution found");

    hooks_.finished();
}

void SolveCommand::RunReasoning()
{
    const ReasoningStart start = hooks_.reasoning(UserDecimalSeparator());
    hooks_.prepare();

    ReasoningShow show(display_, *hooks_.steps);
    reasoning_ = &show;
    show.Play(start);
    reasoning_ = nullptr;

    hooks_.finished();
}

void SolveCommand::PassStop()
{
    if (!runState_.StopAsked())
        return;
    if (search_)
        search_->StopRequested = true;
    if (reasoning_)
        reasoning_->StopRequested = true;
}

bool SolveCommand::ShowBox(const QString& text, const QString& caption)
{
    return WhileModal([&](const ModalOpened& opened) {
        Platform::ShowMessage(&window_, text, caption, [&](QMessageBox& box) { opened(box); });
    });
}

bool SolveCommand::WhileModal(const std::function<void(const ModalOpened& opened)>& run)
{
    if (!runState_.ModalOpens())
        return false;
    const size_t below = modals_.size();
    run([this](QWidget& modal) { modals_.emplace_back(&modal); });
    modals_.resize(below);
    return runState_.ModalCloses();
}

bool SolveCommand::CloseNow()
{
    // The search runs inside the window's handlers, and a box, a dialog or
    // the menu inside the search, the solve handler or another handler: they
    // close, the handlers unwind, and then the window closes (Press,
    // WhileModal's callers).
    if (runState_.CloseAsked())
        return true;
    CloseModals();
    return false;
}

void SolveCommand::CloseModals()
{
    // Copied: closing one may end the loops of those opened inside it.
    const std::vector<QPointer<QWidget>> up = modals_;
    for (auto it = up.rbegin(); it != up.rend(); ++it) {
        QWidget* modal = *it;
        if (!modal)
            continue;
        // A box that waits, unshown, for its minimised window ends too.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
}
