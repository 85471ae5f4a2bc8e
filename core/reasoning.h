// Solving as a person does: deductions by named techniques of rising
// difficulty (tiers 1 to 5), each with the cells it concludes, the cells and
// the rows, columns and figures it rests on, and a sentence that names them;
// guesses, named as such, where no technique applies; and a grade.
//
// Step by step: a Reasoner is made once per layout; Next takes what is known
// of the board (any partial state of marks, such as a player's) and gives the
// easiest deduction from it, which Apply puts on the marks. Explain runs that
// from the empty board to the end; GradeLayout does the same without
// sentences, for grading many layouts.
//
// Every deduction holds in every solution that agrees with the marks it was
// drawn from. Nothing looks further ahead than one step from a supposed star
// (the tier 3 contradiction), and nothing rests on the puzzle having a single
// solution: a layout with several leaves the reasoning stuck.
#pragma once

#include "board.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The largest board side the reasoning takes.
inline constexpr int32_t kReasoningMaxSide = 25;

enum class CellMark : uint8_t { Unknown, Star, NoStar };

// What is known of a board, one mark a cell, row by row.
struct BoardMarks {
    int32_t Side = 0;
    std::vector<CellMark> Cells;

    static BoardMarks Empty(int32_t side)
    {
        return {side, std::vector<CellMark>(static_cast<size_t>(side * side), CellMark::Unknown)};
    }
    CellMark At(int32_t row, int32_t column) const { return Cells[static_cast<size_t>(row * Side + column)]; }
    void Set(int32_t row, int32_t column, CellMark mark) { Cells[static_cast<size_t>(row * Side + column)] = mark; }
    friend bool operator==(const BoardMarks&, const BoardMarks&) = default;
};

enum class UnitKind : uint8_t { Row, Column, Figure };

// A row, column or figure, numbered from 0.
struct UnitRef {
    UnitKind Kind = UnitKind::Row;
    int32_t Index = 0;
    friend bool operator==(const UnitRef&, const UnitRef&) = default;
};

// The techniques, tier by tier, in the order they are tried; then the two
// entries that are no technique.
enum class TechniqueId : uint8_t {
    // tier 1
    Neighbours,         // the neighbours of a star hold no star
    AllStarsPlaced,     // a row, column or figure with all its stars holds no more
    LastCells,          // a unit whose cells left are the stars it needs takes them all
    // tier 2
    FigureInOneLine,    // a figure's cells left in one row or column take that line's stars
    LineInOneFigure,    // a line's cells left in one figure take that figure's stars
    CommonNeighbours,   // cells touching every cell left of a unit that needs a star
    SeparateParts,      // a unit's cells left in parts apart, each with its room bounded
    PressuredExclusion, // a star that would leave a unit too little room
    // tier 3
    PartOfAUnit,        // a part known to hold m stars leaves the rest at most k - m
    Tiling,             // a unit covered by as many 2 x 2 blocks as it needs stars
    BandCount,          // consecutive lines counted against the figures in them
    OneStepContradiction, // a star that breaks a rule after one round of tiers 1 and 2
    // tier 4
    Undercounting,      // n figures within n lines
    Overcounting,       // n lines within n figures
    Squeeze,            // two neighbouring lines tiled by 2 x 2 blocks
    // tier 5
    AllPlacements,      // every way a small group of units can take its stars
    // no technique
    Guess,              // a cell tried, and where it led (tier 6)
    Contradiction,      // the marks break a rule (tier 0): what Next reports
};

struct TechniqueInfo {
    TechniqueId Id;
    int32_t Tier;
    // The name the step lines and the JSON give, e.g. "2 × 2 tiling".
    const char* Name;
    // The same for the grade, e.g. "a 2 × 2 tiling".
    const char* Grade;
};

// Every entry of TechniqueId, in its order.
std::span<const TechniqueInfo> Techniques();
const TechniqueInfo& InfoOf(TechniqueId id);

struct Deduction {
    TechniqueId Technique = TechniqueId::Neighbours;
    int32_t Tier = 1;
    // The cells it concludes (X the column, Y the row).
    std::vector<TPoint> Stars;
    std::vector<TPoint> NoStars;
    // The cells and the units it rests on.
    std::vector<TPoint> Because;
    std::vector<UnitRef> Units;
    // One sentence, rows, columns and figures numbered from 0.
    std::string Text;
};

enum class ReasonStatus {
    Deduced,       // a deduction
    Solved,        // every cell known, every rule kept
    Stuck,         // no technique applies
    Contradiction, // the marks break a rule, or leave a unit without room
};

// A set of techniques, one bit a TechniqueId.
inline constexpr uint32_t TechniqueBit(TechniqueId id)
{
    return 1u << static_cast<uint32_t>(id);
}

struct ReasonOptions {
    // Techniques of higher tiers are left out.
    int32_t MaxTier = 5;
    // Sentences are built; off for grading many layouts.
    bool Texts = true;
    // Techniques left out (TechniqueBit of each), for instance to grade by
    // a chosen set.
    uint32_t LeftOut = 0;
};

class Reasoner {
public:
    // The layout's side is 1 to kReasoningMaxSide, its table figure numbers
    // 1 to the side (as the layout reader gives).
    explicit Reasoner(const TLayout& layout);
    ~Reasoner();
    Reasoner(const Reasoner&) = delete;
    Reasoner& operator=(const Reasoner&) = delete;

    int32_t Side() const;
    int32_t StarsPerUnit() const;

    // The easiest deduction from marks (of the layout's side) into out, with
    // Deduced. With Contradiction, out says what is broken (its technique is
    // TechniqueId::Contradiction, its cells and units those involved).
    ReasonStatus Next(const BoardMarks& marks, Deduction& out, const ReasonOptions& options = {}) const;

    // Puts a deduction's conclusions on marks.
    static void Apply(const Deduction& deduction, BoardMarks& marks);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

enum class ExplainResult {
    Solved,           // by deductions alone
    SolvedByGuessing, // with one guess or more
    Stuck,            // no technique applies and no guess was asked for (or
                      // one could not be followed to its end: on big boards
                      // with many solutions)
    Contradiction,    // the layout has no solution, and the reasoning found why
};

struct ExplainOptions {
    // Past a stuck point, go on with guesses.
    bool Guess = false;
    bool Texts = true;
    int32_t MaxTier = 5;
    uint32_t LeftOut = 0;
};

// A grade: the highest tier the steps needed and how many there were.
struct Grade {
    ExplainResult Result = ExplainResult::Stuck;
    // The highest tier among the steps, 6 where a guess was needed.
    int32_t Tier = 0;
    // The first technique of that tier.
    TechniqueId Hardest = TechniqueId::Neighbours;
    int32_t Steps = 0;
    int32_t Guesses = 0;
};

struct Explanation {
    std::vector<Deduction> Steps;
    Grade Grading;
    // At the end: the solution, or the cells known where it stuck.
    BoardMarks Marks;
    // With Result Contradiction: what is broken.
    Deduction Broken;
};

// From the empty board to the end.
Explanation Explain(const TLayout& layout, const ExplainOptions& options = {});
// The same where the caller has counted the layout's solutions already:
// solution the stars of one of them, none where it has none. What the
// explanation finds is the same; it only need not look for one itself.
Explanation Explain(const TLayout& layout, const ExplainOptions& options, std::span<const TPoint> solution);
// The same without sentences or steps kept: for grading many layouts.
Grade GradeLayout(const TLayout& layout, const ExplainOptions& options = {});

// "grade 3 (a 2 × 2 tiling), 38 steps"; for a stuck or broken end, what was
// reached.
std::string GradeText(const Grade& grade);
