/*
 * Plays one puzzle: it keeps the marks, the move history, the rules broken at present, the hint on
 * offer and the time taken. Clicks, direct marks and applied hints become moves in Record; Record,
 * Undo and Redo all go through Play, which changes the marks, finds the mistakes afresh and tests
 * for the end. The constructor looks for the solution once, and checking, hints and guesses lean
 * on it only where it is the only one. Reason solves on from the current marks on a copy, so the
 * game itself does not move.
 */
#include "game.h"

#include "solutions.h"
#include "summary.h"
#include "textbuf.h"

#include <algorithm>
#include <utility>

namespace {

// Names the row first, though TPoint holds the column first; both numbers stay 0-based.
std::string CellName(TPoint cell)
{
    return "row " + std::to_string(cell.Y) + ", column " + std::to_string(cell.X);
}

std::string UnitName(UnitRef unit)
{
    const char* kind = unit.Kind == UnitKind::Row ? "Row " : unit.Kind == UnitKind::Column ? "Column " : "Figure ";
    return kind + std::to_string(unit.Index);
}

std::string Count(int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string MarkName(CellMark mark)
{
    return mark == CellMark::Star ? "star" : "dot";
}

// A strict order, row before column, as std::sort needs.
bool ReadingOrder(TPoint a, TPoint b)
{
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

} // namespace

// Members are initialised in the order of their declaration, so clock_ has to be declared before
// started_, which calls it.
Game::Game(const TLayout& layout, Clock clock)
    : layout_(layout), clock_(std::move(clock)), started_(clock_()), reasoner_(layout),
      marks_(BoardMarks::Empty(layout.Side))
{
    const int32_t n = layout_.Side;
    // Units are numbered rows first, then columns, then figures, n of each; RefOf turns a number
    // back. On the built-in 6 x 6 layout the cell at row 2, column 5 has table value 3, so it goes
    // into units 2, 6 + 5 = 11 and 12 + 3 - 1 = 14.
    units_.resize(static_cast<size_t>(3 * n));
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c) {
            units_[static_cast<size_t>(r)].push_back({c, r});
            units_[static_cast<size_t>(n + c)].push_back({c, r});
            units_[static_cast<size_t>(2 * n + layout_.Table[static_cast<size_t>(r * n + c)] - 1)].push_back({c, r});
        }
    solution_.assign(static_cast<size_t>(layout_.Side * layout_.Side), false);
    // The first placement counted is the solution, where there is one.
    bool kept = false;
    // A limit of 2 is enough to tell none, one and several apart. With several, solution_ holds
    // the first one reported, so code that judges marks by it must ask Solutions() first.
    solutions_ = CountLayoutSolutions(layout_, 2, [&](std::span<const TPoint> stars) {
        if (std::exchange(kept, true))
            return;
        for (const TPoint& star : stars)
            solution_[static_cast<size_t>(star.Y * layout_.Side + star.X)] = true;
    });
    // An empty board can already break a rule: a figure of one cell on a two-star board has too
    // few cells. Finding that now keeps the first move from reporting it as new.
    FindMistakes();
}

Game::~Game() = default;

// The marks go round: unknown, star, dot, unknown.
MoveReport Game::Cycle(TPoint cell)
{
    const CellMark now = At(cell);
    return Set(cell, now == CellMark::Unknown ? CellMark::Star
                     : now == CellMark::Star  ? CellMark::NoStar
                                              : CellMark::Unknown);
}

// A cell off the board or a mark already there gives an empty report and no history entry. The
// bounds are tested before At reads the cell.
MoveReport Game::Set(TPoint cell, CellMark mark)
{
    if (cell.X < 0 || cell.Y < 0 || cell.X >= Side() || cell.Y >= Side() || At(cell) == mark)
        return {};
    return Record({{cell, At(cell), mark}});
}

// done_ is the number of moves in effect: history_ before it can be undone, history_ from it on
// can be redone. A solved game allows neither.
bool Game::CanUndo() const
{
    return !Solved() && done_ > 0;
}

bool Game::CanRedo() const
{
    return !Solved() && done_ < history_.size();
}

MoveReport Game::Undo()
{
    if (!CanUndo())
        return {};
    // done_ goes down before the read, as the last move in effect is at done_ - 1; Redo reads at
    // done_ and then counts up.
    return Play(history_[--done_], false);
}

MoveReport Game::Redo()
{
    if (!CanRedo())
        return {};
    return Play(history_[done_++], true);
}

MoveReport Game::Record(Move move)
{
    if (Solved() || move.empty())
        return {};
    // A new move drops the undone ones. With five moves of which two are undone, done_ is 3: the
    // last two go, and the new move becomes the fourth.
    history_.resize(done_);
    history_.push_back(std::move(move));
    ++done_;
    return Play(history_.back(), true);
}

// Undoing swaps Before and After but runs through the changes in the same order, so a move must
// name a cell at most once.
MoveReport Game::Play(const Move& move, bool forward)
{
    MoveReport report;
    for (const CellChange& change : move) {
        const CellChange played = forward ? change : CellChange{change.Cell, change.After, change.Before};
        marks_.Set(played.Cell.Y, played.Cell.X, played.After);
        report.Changes.push_back(played);
    }
    // The hint was worked out for the marks as they were; the next request has to make a new one.
    hint_.reset();
    // The old list is set aside so that the report can tell which mistakes appeared and which went
    // away. FindMistakes clears mistakes_ before filling it, so its moved-from state does not
    // matter.
    const std::vector<Mistake> before = std::move(mistakes_);
    FindMistakes();
    for (const Mistake& m : mistakes_)
        if (std::find(before.begin(), before.end(), m) == before.end())
            report.Shown.push_back(m);
    for (const Mistake& m : before)
        if (std::find(mistakes_.begin(), mistakes_.end(), m) == mistakes_.end())
            report.Gone.push_back(m);

    // Solved: no rule broken, and every row, column and figure has its stars.
    const bool full = mistakes_.empty() && std::all_of(units_.begin(), units_.end(), [&](const Cells& unit) {
        return std::count_if(unit.begin(), unit.end(), [&](TPoint p) { return At(p) == CellMark::Star; }) ==
               layout_.Stars;
    });
    // The marks are not compared with solution_, so on a puzzle with several solutions any of them
    // ends the game. Cells without a mark do not stand in the way. The time is fixed here, and
    // TimeTaken stops growing.
    if (full) {
        solvedAt_ = clock_();
        report.Solved = true;
    }
    return report;
}

void Game::FindMistakes()
{
    mistakes_.clear();
    const int32_t n = Side();
    const int32_t k = layout_.Stars;
    // The bounds test lets the neighbours listed below lie past the board's edge; they count as no
    // star.
    auto star = [&](int32_t r, int32_t c) {
        return r >= 0 && c >= 0 && r < n && c < n && marks_.At(r, c) == CellMark::Star;
    };

    // Each touching pair once, from its first star in reading order; the
    // cells after a star that touch it are listed in reading order too.
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c) {
            if (!star(r, c))
                continue;
            const TPoint later[] = {{c + 1, r}, {c - 1, r + 1}, {c, r + 1}, {c + 1, r + 1}};
            for (const TPoint& other : later)
                if (star(other.Y, other.X))
                    mistakes_.push_back({MistakeKind::Touching, {}, {{c, r}, other},
                                         "The stars at " + CellName({c, r}) + " and " + CellName(other) +
                                             " touch"});
        }

    for (size_t u = 0; u < units_.size(); ++u) {
        const UnitRef unit = RefOf(u);
        std::vector<TPoint> stars;
        std::vector<TPoint> dots;
        for (const TPoint& cell : units_[u]) {
            if (At(cell) == CellMark::Star)
                stars.push_back(cell);
            else if (At(cell) == CellMark::NoStar)
                dots.push_back(cell);
        }
        const int32_t held = static_cast<int32_t>(stars.size());
        // Stars and unknown cells both count as room. With two stars to a row of six, five dots
        // leave 1, which is too few. Room is at least the stars held, so a unit never has both
        // mistakes.
        const int32_t left = static_cast<int32_t>(units_[u].size() - dots.size());
        if (held > k) {
            mistakes_.push_back({MistakeKind::TooManyStars, unit, stars,
                                 UnitName(unit) + " holds " + std::to_string(held) + " stars, " +
                                     std::to_string(k) + " allowed"});
        } else if (left < k) {
            const std::string room = left == 0 ? "no cell" : Count(left, "cell", "cells");
            mistakes_.push_back({MistakeKind::TooFewCells, unit, dots,
                                 UnitName(unit) + " has " + room + " left for its " +
                                     (k == 1 ? std::string("star") : std::to_string(k) + " stars")});
        }
    }
}

// The reverse of the numbering in the constructor: on a 6 x 6 board unit 14 is figure 14 % 6 = 2.
UnitRef Game::RefOf(size_t unit) const
{
    const int32_t u = static_cast<int32_t>(unit);
    const int32_t n = Side();
    return {u < n ? UnitKind::Row : u < 2 * n ? UnitKind::Column : UnitKind::Figure, u % n};
}

SolutionCount Game::Solutions() const
{
    return solutions_ == 0 ? SolutionCount::None : solutions_ == 1 ? SolutionCount::One : SolutionCount::Several;
}

bool Game::SolutionStar(TPoint cell) const
{
    return solution_[static_cast<size_t>(cell.Y * Side() + cell.X)];
}

// With several solutions a mark may disagree with the one kept and still fit another, so no mark
// is called wrong unless the solution is the only one.
std::optional<TPoint> Game::FirstWrongMark() const
{
    if (Solutions() != SolutionCount::One)
        return std::nullopt;
    for (int32_t r = 0; r < Side(); ++r)
        for (int32_t c = 0; c < Side(); ++c) {
            const CellMark mark = marks_.At(r, c);
            if (mark != CellMark::Unknown && (mark == CellMark::Star) != SolutionStar({c, r}))
                return TPoint{c, r};
        }
    return std::nullopt;
}

CheckResult Game::Check() const
{
    CheckResult check;
    switch (Solutions()) {
    case SolutionCount::None:
        check.Result = CheckResult::Outcome::NoSolution;
        check.Text = "This puzzle has no solution to check against";
        return check;
    case SolutionCount::Several:
        check.Result = CheckResult::Outcome::SeveralSolutions;
        check.Text = "This puzzle has more than one solution, so there is none to check against";
        return check;
    case SolutionCount::One:
        break;
    }
    if (const std::optional<TPoint> wrong = FirstWrongMark()) {
        check.Result = CheckResult::Outcome::Disagrees;
        check.Cell = *wrong;
        check.Mark = At(*wrong);
        check.Text = "The " + MarkName(check.Mark) + " at " + CellName(*wrong) + " does not agree with the solution";
        return check;
    }
    check.Text = "Every star and dot so far agrees with the solution";
    return check;
}

// Takes the marks as a parameter because Reason guesses on its own copy. Needs solution_ to be
// filled, and gives false when no unit that lacks stars has an unknown cell with a solution star.
bool Game::GuessCell(const BoardMarks& marks, Deduction& guess) const
{
    // As the reasoning guesses: in the unit with the fewest cells to spare
    // for the stars it needs, its first cell left that holds a star.
    int32_t best = -1;
    int32_t bestSpare = 0;
    std::vector<TPoint> bestOpen;
    for (size_t u = 0; u < units_.size(); ++u) {
        std::vector<TPoint> open;
        int32_t need = layout_.Stars;
        for (const TPoint& cell : units_[u]) {
            const CellMark mark = marks.At(cell.Y, cell.X);
            need -= mark == CellMark::Star ? 1 : 0;
            if (mark == CellMark::Unknown)
                open.push_back(cell);
        }
        if (need <= 0 || std::none_of(open.begin(), open.end(), [&](TPoint p) { return SolutionStar(p); }))
            continue;
        // A unit with three open cells that needs two stars has 1 to spare and goes before one
        // with four cells that needs one, with 3 to spare. On a tie the earlier unit stays: rows,
        // then columns, then figures.
        const int32_t spare = static_cast<int32_t>(open.size()) - need;
        if (best < 0 || spare < bestSpare) {
            best = static_cast<int32_t>(u);
            bestSpare = spare;
            bestOpen = std::move(open);
        }
    }
    if (best < 0)
        return false;
    const std::vector<TPoint>& cells = bestOpen;
    // The search finds a cell, since units without a solution star among their open cells were
    // passed over above.
    const TPoint cell = *std::find_if(cells.begin(), cells.end(), [&](TPoint p) { return SolutionStar(p); });
    // Starts from an empty step, as the caller's may hold what the reasoner left in it.
    guess = Deduction{};
    guess.Technique = TechniqueId::Guess;
    guess.Tier = InfoOf(TechniqueId::Guess).Tier;
    guess.Stars = {cell};
    guess.Because = cells;
    guess.Units = {RefOf(static_cast<size_t>(best))};
    guess.Text = "No technique applies here: guess a star at " + CellName(cell) + ", where the solution has one.";
    return true;
}

Hint Game::MakeHint() const
{
    Hint hint;
    if (Solved()) {
        hint.Step.Text = "The puzzle is solved.";
        return hint;
    }
    // Comes before the reasoner, which works from the marks: a wrong one could lead it to wrong
    // deductions.
    if (const std::optional<TPoint> wrong = FirstWrongMark()) {
        hint.Kind = HintKind::WrongMark;
        hint.Clear = {*wrong};
        hint.Step.Technique = TechniqueId::Contradiction;
        hint.Step.Tier = 0;
        hint.Step.Because = {*wrong};
        hint.Step.Text = "The " + MarkName(At(*wrong)) + " at " + CellName(*wrong) +
                         " does not agree with the solution: take it away first.";
        return hint;
    }
    switch (reasoner_.Next(marks_, hint.Step)) {
    case ReasonStatus::Deduced:
        hint.Kind = HintKind::Deduction;
        return hint;
    case ReasonStatus::Contradiction:
        hint.Kind = HintKind::Broken;
        return hint;
    case ReasonStatus::Solved:
        hint.Step.Text = "The puzzle is solved.";
        return hint;
    case ReasonStatus::Stuck:
        break;
    }
    // With no technique left, a guess is offered only where the single solution can back it.
    if (Solutions() == SolutionCount::One && GuessCell(marks_, hint.Step)) {
        hint.Kind = HintKind::Guess;
        return hint;
    }
    hint.Kind = HintKind::Stuck;
    hint.Step = Deduction{};
    hint.Step.Text = Solutions() == SolutionCount::None
                         ? "No technique applies here, and the puzzle has no solution to guess from."
                         : "No technique applies here, and the puzzle has more than one solution to guess from.";
    return hint;
}

// The hint is kept until the next move, so asking again on the same board neither works it out nor
// counts it twice. Undo does not lower the count, and the message for a solved puzzle is not
// counted.
const Hint& Game::GiveHint()
{
    if (!hint_) {
        hint_ = MakeHint();
        if (hint_->Kind != HintKind::Solved)
            ++hintsUsed_;
    }
    return *hint_;
}

MoveReport Game::ApplyHint()
{
    // Goes through GiveHint, so applying a hint that was never shown counts as using it. It is
    // copied because Play drops hint_.
    const Hint hint = GiveHint();
    Move move;
    auto put = [&](TPoint cell, CellMark mark) {
        // Cells that already carry the mark are left out. A hint that changes nothing gives an
        // empty move, which Record ignores.
        if (At(cell) != mark)
            move.push_back({cell, At(cell), mark});
    };
    for (const TPoint& cell : hint.Clear)
        put(cell, CellMark::Unknown);
    if (hint.Kind == HintKind::Deduction || hint.Kind == HintKind::Guess) {
        for (const TPoint& cell : hint.Step.Stars)
            put(cell, CellMark::Star);
        for (const TPoint& cell : hint.Step.NoStars)
            put(cell, CellMark::NoStar);
    }
    std::sort(move.begin(), move.end(), [](const CellChange& a, const CellChange& b) {
        return ReadingOrder(a.Cell, b.Cell);
    });
    return Record(std::move(move));
}

ReasoningRun Game::Reason(std::string_view decimalSeparator) const
{
    return Reason(decimalSeparator, ReasonGuesses::FromSolution);
}

ReasoningRun Game::Reason(std::string_view decimalSeparator, ReasonGuesses guesses) const
{
    ReasoningRun run;
    const auto start = clock_();
    BoardMarks marks = marks_;
    // Marks that disagree with the only solution are taken off the copy and listed in LeftOut, so
    // the reasoning does not start from them.
    if (Solutions() == SolutionCount::One)
        for (int32_t r = 0; r < Side(); ++r)
            for (int32_t c = 0; c < Side(); ++c)
                if (marks.At(r, c) != CellMark::Unknown && (marks.At(r, c) == CellMark::Star) != SolutionStar({c, r})) {
                    run.LeftOut.push_back({c, r});
                    marks.Set(r, c, CellMark::Unknown);
                }
    Grade& grade = run.Grading;
    for (;;) {
        Deduction step;
        const ReasonStatus status = reasoner_.Next(marks, step);
        if (status == ReasonStatus::Solved) {
            grade.Result = grade.Guesses ? ExplainResult::SolvedByGuessing : ExplainResult::Solved;
            break;
        }
        if (status == ReasonStatus::Contradiction) {
            grade.Result = ExplainResult::Contradiction;
            run.Broken = std::move(step);
            break;
        }
        // A guess is used only if the caller allows it and the solution is the only one. It then
        // falls through and is graded, counted and applied like a deduced step.
        if (status == ReasonStatus::Stuck) {
            if (guesses == ReasonGuesses::None || Solutions() != SolutionCount::One || !GuessCell(marks, step)) {
                grade.Result = ExplainResult::Stuck;
                break;
            }
            ++grade.Guesses;
        }
        // Only a higher tier replaces the hardest step, so the first of equals stays: tiers 1, 3,
        // 2, 3 name the second step's technique.
        if (step.Tier > grade.Tier) {
            grade.Tier = step.Tier;
            grade.Hardest = step.Technique;
        }
        ++grade.Steps;
        // Each step is applied before the next is asked for, so that the next one builds on it,
        // and before it is moved into the list.
        Reasoner::Apply(step, marks);
        run.Steps.push_back(std::move(step));
    }
    run.Seconds = std::chrono::duration<double>(clock_() - start).count();

    const bool solved = grade.Result == ExplainResult::Solved || grade.Result == ExplainResult::SolvedByGuessing;
    TextBuf<64> time;
    // A separator longer than 8 bytes is replaced by a point, which bounds what goes into the
    // 64-character buffer.
    time.PutFixed(run.Seconds, SummaryPrecision(run.Seconds),
                  decimalSeparator.size() > 8 ? std::string_view(".") : decimalSeparator);
    run.Summary = std::string(solved ? "Solved by reasoning, " : "Reasoning stopped, ") + GradeText(grade) +
                  ", in " + std::string(time.View()) + " seconds";
    return run;
}

std::chrono::steady_clock::duration Game::TimeTaken() const
{
    // Runs on until the puzzle is solved, then stays at the time of the solving move.
    return solvedAt_.value_or(clock_()) - started_;
}

std::string Game::DoneText() const
{
    // Part seconds are cut off, not rounded. 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5
    // seconds. After an hour the minutes are shown even when 0, as the test is on the total.
    const int64_t total = std::chrono::duration_cast<std::chrono::seconds>(TimeTaken()).count();
    std::string time;
    if (total >= 3600)
        time += Count(total / 3600, "hour", "hours") + " ";
    if (total >= 60)
        time += Count(total / 60 % 60, "minute", "minutes") + " ";
    time += Count(total % 60, "second", "seconds");
    const std::string hints = hintsUsed_ == 0 ? "no hint" : Count(hintsUsed_, "hint", "hints");
    return "Solved in " + time + " with " + hints;
}
