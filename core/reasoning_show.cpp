#include "reasoning_show.h"

#include "display.h"

#include <string>

namespace {

std::string LeftOutText(CellMark mark, TPoint cell)
{
    return std::string(mark == CellMark::Star ? "The star" : "The dot") + " at row " + std::to_string(cell.Y) +
           ", column " + std::to_string(cell.X) + " does not agree with the solution: the reasoning leaves it out.";
}

} // namespace

ReasoningStart ReasonFrom(const Game* game, const TLayout& layout, std::string_view decimalSeparator)
{
    if (game)
        return {game->Marks(), game->Reason(decimalSeparator, ReasonGuesses::None)};
    const Game fresh(layout);
    return {fresh.Marks(), fresh.Reason(decimalSeparator, ReasonGuesses::None)};
}

bool ReasoningShow::Play(const ReasoningStart& start)
{
    const ReasoningRun& run = start.Run;
    BoardMarks marks = start.Marks;
    bool animating = Window.Animating();
    for (const TPoint& cell : run.LeftOut) {
        if (animating)
            Window.ShowProgress(LeftOutText(marks.At(cell.Y, cell.X), cell));
        marks.Set(cell.Y, cell.X, CellMark::Unknown);
    }
    if (animating) {
        Board.ShowStep(marks, nullptr);
        Window.RepaintNow();
    }
    for (const Deduction& step : run.Steps) {
        Reasoner::Apply(step, marks);
        if (!animating)
            continue;
        Board.ShowStep(marks, &step);
        Window.ShowProgress(step.Text);
        Window.RepaintNow();
        Window.AnimationPause();
        if (StopRequested) {
            Stopped = true;
            return false;
        }
        animating = Window.Animating();
    }

    const ExplainResult result = run.Grading.Result;
    const bool solved = result == ExplainResult::Solved || result == ExplainResult::SolvedByGuessing;
    // A broken rule keeps its cells shown.
    Board.ShowStep(marks, result == ExplainResult::Contradiction ? &run.Broken : nullptr);
    Window.Invalidate();
    Window.CaretToTop();
    if (result == ExplainResult::Stuck)
        Window.Append("No technique applies here: the reasoning is stuck.");
    else if (result == ExplainResult::Contradiction)
        Window.Append(run.Broken.Text);
    Window.Append(run.Summary);
    if (solved)
        Window.Message("We have a solution!");
    return solved;
}
