// A game on the board: the user's own marks on a layout, moved by clicks and
// keys, with undo and redo back to the start; the mistakes the rules show as
// they happen; a check against the puzzle's solution; hints from the
// reasoning; and the end, with the time taken and the hints used.
//
// The mistakes come from the rules alone, never from the solution, so that
// they give nothing away. The check, the hint and its guess know the
// solution, which the game finds when it starts (CountLayoutSolutions).
#pragma once

#include "board.h"
#include "reasoning.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class MistakeKind : uint8_t {
    Touching,     // two stars touch
    TooManyStars, // a row, column or figure holds more than its stars
    TooFewCells,  // one with fewer cells left (unknown or star) than its stars
};

struct Mistake {
    MistakeKind Kind = MistakeKind::Touching;
    // The row, column or figure; not for Touching.
    UnitRef Unit;
    // Touching: the two stars, in reading order. TooManyStars: the unit's
    // stars; TooFewCells: its dots. Row by row.
    std::vector<TPoint> Cells;
    // e.g. "Row 3 holds 3 stars, 2 allowed".
    std::string Text;
    friend bool operator==(const Mistake&, const Mistake&) = default;
};

// One cell of a move, X the column and Y the row.
struct CellChange {
    TPoint Cell;
    CellMark Before = CellMark::Unknown;
    CellMark After = CellMark::Unknown;
    friend bool operator==(const CellChange&, const CellChange&) = default;
};

// What a move, an undo, a redo or an applied hint did.
struct MoveReport {
    // The cells it changed; none when it did nothing.
    std::vector<CellChange> Changes;
    // The mistakes it brought and the ones it ended.
    std::vector<Mistake> Shown;
    std::vector<Mistake> Gone;
    // This move solved the puzzle: the game is over.
    bool Solved = false;
};

// How many solutions the layout has, as far as it matters here.
enum class SolutionCount : uint8_t { None, One, Several };

struct CheckResult {
    enum class Outcome : uint8_t {
        Agrees,           // every star and dot so far is the solution's
        Disagrees,        // Cell is the first that is not, in reading order
        NoSolution,       // nothing to check against
        SeveralSolutions, // likewise
    };
    Outcome Result = Outcome::Agrees;
    TPoint Cell;
    CellMark Mark = CellMark::Unknown;
    std::string Text;
};

enum class HintKind : uint8_t {
    Deduction, // Step: the next deduction from the user's marks
    WrongMark, // the first mark, in reading order, that contradicts the solution:
               // in Clear (and Step.Because), to be taken away
    Guess,     // no technique applies: Step.Stars holds a star of the solution to try
    Stuck,     // no technique applies, and no solution to guess from
    Broken,    // the marks break a rule, on a puzzle without one solution
    Solved,    // nothing left to hint
};

struct Hint {
    HintKind Kind = HintKind::Solved;
    // What it rests on (Because, Units) and concludes (Stars, NoStars);
    // Step.Text is the hint's sentence.
    Deduction Step;
    // WrongMark: the mark to take away.
    std::vector<TPoint> Clear;
};

// The deductions from a board as it stands, one after another to the end.
struct ReasoningRun {
    // Deductions, then guesses where no technique applies (Technique Guess).
    std::vector<Deduction> Steps;
    // The user's marks it left out, which contradict the solution.
    std::vector<TPoint> LeftOut;
    // Where it ended, the steps and the hardest tier.
    Grade Grading;
    // With Result Contradiction: the rule the marks break.
    Deduction Broken;
    // The time the reasoning took, all steps found at once before any is shown.
    double Seconds = 0;
    // "Solved by reasoning, grade 3 (a 2 × 2 tiling), 38 steps, in 0.0021
    // seconds"; "Reasoning stopped, " and the grade's text where it did not
    // reach a solution.
    std::string Summary;
};

// Where a reasoning run finds no technique: a star of the solution guessed
// (where there is one solution), or the run ends there, stuck.
enum class ReasonGuesses : uint8_t { FromSolution, None };

class Game {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Starts the game on an empty board and its clock (read again when the
    // puzzle is solved). The layout is one the layout reader gives.
    explicit Game(const TLayout& layout, Clock clock = std::chrono::steady_clock::now);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    const TLayout& Layout() const { return layout_; }
    int32_t Side() const { return layout_.Side; }
    const BoardMarks& Marks() const { return marks_; }
    CellMark At(TPoint cell) const { return marks_.At(cell.Y, cell.X); }

    // A click or Space: unknown -> star -> no star -> unknown.
    MoveReport Cycle(TPoint cell);
    // A cell set directly (from the keyboard); nothing when it already is.
    MoveReport Set(TPoint cell, CellMark mark);

    // Every move back to the start; a new move cuts off what could be redone.
    bool CanUndo() const;
    bool CanRedo() const;
    MoveReport Undo();
    MoveReport Redo();

    // The rules' mistakes on the board now: touching stars in reading order,
    // then rows, columns and figures.
    const std::vector<Mistake>& Mistakes() const { return mistakes_; }

    SolutionCount Solutions() const;
    // Whether every star and dot so far is the solution's.
    CheckResult Check() const;

    // The hint for the board now, kept until the next move. Asked again
    // before a move, it is the same hint and counts once.
    const Hint& GiveHint();
    // Applies the hint for the board now as one move (asking for it first
    // when it has not been given).
    MoveReport ApplyHint();
    int32_t HintsUsed() const { return hintsUsed_; }

    // The deductions from the board now (the marks that contradict the
    // solution left out), with guesses from the solution where no technique
    // applies; decimalSeparator goes into the summary's time.
    ReasoningRun Reason(std::string_view decimalSeparator = ".") const;
    // The same, guessing past a stuck point or not.
    ReasoningRun Reason(std::string_view decimalSeparator, ReasonGuesses guesses) const;

    // The user's stars solve the puzzle: every rule holds and every row,
    // column and figure has its stars. From then on the game takes no move.
    bool Solved() const { return solvedAt_.has_value(); }
    std::chrono::steady_clock::duration TimeTaken() const;
    // "Solved in 3 minutes 12 seconds with 2 hints".
    std::string DoneText() const;

private:
    using Move = std::vector<CellChange>;
    using Cells = std::vector<TPoint>;

    MoveReport Play(const Move& move, bool forward);
    MoveReport Record(Move move);
    void FindMistakes();
    Hint MakeHint() const;
    std::optional<TPoint> FirstWrongMark() const;
    bool SolutionStar(TPoint cell) const;
    bool GuessCell(const BoardMarks& marks, Deduction& guess) const;
    UnitRef RefOf(size_t unit) const;

    TLayout layout_;
    Clock clock_;
    std::chrono::steady_clock::time_point started_;
    std::optional<std::chrono::steady_clock::time_point> solvedAt_;
    Reasoner reasoner_;
    // The rows, then the columns, then the figures: their cells, row by row.
    std::vector<Cells> units_;
    BoardMarks marks_;
    // Solutions counted up to 2, and the first one's stars, row by row.
    int64_t solutions_ = 0;
    std::vector<bool> solution_;
    std::vector<Move> history_;
    size_t done_ = 0; // moves of history_ in effect
    std::vector<Mistake> mistakes_;
    std::optional<Hint> hint_; // given for the board as it stands
    int32_t hintsUsed_ = 0;
};
