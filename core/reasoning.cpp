// The reasoning engine: the puzzle as cell sets, the techniques in tier
// order, what breaks a rule, the step from marks to the next deduction, and
// the whole explanation with its guesses and grade.
#include "reasoning_internal.h"
#include "solutions.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr TechniqueInfo kTechniques[] = {
    {TechniqueId::Neighbours, 1, "neighbours of a star", "the neighbours of a star"},
    {TechniqueId::AllStarsPlaced, 1, "all stars placed", "a unit with all its stars"},
    {TechniqueId::LastCells, 1, "last cells", "last cells"},
    {TechniqueId::FigureInOneLine, 2, "figure in one line", "a figure in one line"},
    {TechniqueId::LineInOneFigure, 2, "line in one figure", "a line in one figure"},
    {TechniqueId::CommonNeighbours, 2, "common neighbours", "common neighbours"},
    {TechniqueId::SeparateParts, 2, "separate parts", "separate parts"},
    {TechniqueId::PressuredExclusion, 2, "pressured exclusion", "a pressured exclusion"},
    {TechniqueId::PartOfAUnit, 3, "part of a unit", "a part of a unit"},
    {TechniqueId::Tiling, 3, "2 × 2 tiling", "a 2 × 2 tiling"},
    {TechniqueId::BandCount, 3, "band count", "a band count"},
    {TechniqueId::OneStepContradiction, 3, "one-step contradiction", "a one-step contradiction"},
    {TechniqueId::Undercounting, 4, "undercounting", "undercounting"},
    {TechniqueId::Overcounting, 4, "overcounting", "overcounting"},
    {TechniqueId::Squeeze, 4, "squeeze", "a squeeze"},
    {TechniqueId::AllPlacements, 5, "all placements", "all placements of a group"},
    {TechniqueId::Guess, 6, "guess", "a guess"},
    {TechniqueId::Contradiction, 0, "contradiction", "a contradiction"},
};

struct Entry {
    TechniqueId Id;
    TechniqueFn Fn;
};

// The order they are tried in: easiest first.
constexpr Entry kOrder[] = {
    {TechniqueId::Neighbours, FindNeighbours},
    {TechniqueId::AllStarsPlaced, FindAllStarsPlaced},
    {TechniqueId::LastCells, FindLastCells},
    {TechniqueId::FigureInOneLine, FindFigureInOneLine},
    {TechniqueId::LineInOneFigure, FindLineInOneFigure},
    {TechniqueId::CommonNeighbours, FindCommonNeighbours},
    {TechniqueId::SeparateParts, FindSeparateParts},
    {TechniqueId::PressuredExclusion, FindPressuredExclusion},
    {TechniqueId::PartOfAUnit, FindPartOfAUnit},
    {TechniqueId::Tiling, FindTiling},
    {TechniqueId::BandCount, FindBandCount},
    {TechniqueId::OneStepContradiction, FindOneStepContradiction},
    {TechniqueId::Undercounting, FindUndercounting},
    {TechniqueId::Overcounting, FindOvercounting},
    {TechniqueId::Squeeze, FindSqueeze},
    {TechniqueId::AllPlacements, FindAllPlacements},
};

// Keeps the first deduction handed to it.
class FirstSink : public Sink {
public:
    using Sink::Sink;
    Found Kept;
    bool found = false;
    bool Take(Found& f) override
    {
        Kept = std::move(f);
        found = true;
        return true;
    }
};

} // namespace

std::span<const TechniqueInfo> Techniques()
{
    return kTechniques;
}

const TechniqueInfo& InfoOf(TechniqueId id)
{
    return kTechniques[static_cast<size_t>(id)];
}

void BuildPuzzle(const TLayout& layout, Puzzle& p)
{
    p = Puzzle{};
    const int n = std::clamp(layout.Side, 0, kReasonMaxSide);
    p.N = n;
    p.K = layout.Stars;
    p.Units = 3 * n;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const size_t at = static_cast<size_t>(r * layout.Side + c);
            int figure = at < layout.Table.size() ? layout.Table[at] - 1 : 0;
            figure = std::clamp(figure, 0, n - 1);
            p.FigureOf[r][c] = static_cast<uint8_t>(figure);
            p.Unit[p.RowUnit(r)].Set(r, c);
            p.Unit[p.ColumnUnit(c)].Set(r, c);
            p.Unit[p.FigureUnit(figure)].Set(r, c);
            p.All.Set(r, c);
        }
    for (int u = 0; u < p.Units; ++u) {
        int first = n;
        int last = -1;
        for (int r = 0; r < n; ++r)
            if (p.Unit[u].Row[r]) {
                first = std::min(first, r);
                last = r;
            }
        p.FirstRow[u] = static_cast<uint8_t>(last < 0 ? 0 : first);
        p.LastRow[u] = static_cast<uint8_t>(last < 0 ? 0 : last);
    }
}

void View::Build(const Puzzle& puzzle, const State& state)
{
    P = &puzzle;
    S = state;
    Unknown = puzzle.All - state.Star - state.NoStar;
    for (int u = 0; u < puzzle.Units; ++u) {
        Cand[u] = puzzle.Unit[u] & Unknown;
        Need[u] = static_cast<int8_t>(puzzle.K - (puzzle.Unit[u] & state.Star).Count());
    }
    Focus = {~0ull, ~0ull};
}

namespace {

// Two stars that touch: one pair, as (r, c) and (r2, c2).
bool TouchingStars(const CellMask& stars, int n, int& r, int& c, int& r2, int& c2)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t row = stars.Row[i];
        if (!row)
            continue;
        if (const uint32_t side = row & (row << 1)) {
            r = r2 = i;
            c = std::countr_zero(side);
            c2 = c - 1;
            return true;
        }
        if (i + 1 < n) {
            const uint32_t below = stars.Row[i + 1];
            for (uint32_t bits = row & (below | (below << 1) | (below >> 1)); bits;) {
                r = i;
                c = std::countr_zero(bits);
                r2 = i + 1;
                for (int dc = -1; dc <= 1; ++dc)
                    if (c + dc >= 0 && ((below >> (c + dc)) & 1u)) {
                        c2 = c + dc;
                        return true;
                    }
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool StarsTouch(const CellMask& stars, int n)
{
    int r = 0, c = 0, r2 = 0, c2 = 0;
    return TouchingStars(stars, n, r, c, r2, c2);
}

bool IsBroken(const View& v)
{
    const Puzzle& p = *v.P;
    int r = 0, c = 0, r2 = 0, c2 = 0;
    if (TouchingStars(v.S.Star, p.N, r, c, r2, c2))
        return true;
    for (int u = 0; u < p.Units; ++u) {
        const int need = v.Need[u];
        if (need < 0 || (need > 0 && RoomFor(v.Cand[u], need, p.N) < need))
            return true;
    }
    return false;
}

bool FindBroken(const View& v, bool texts, Found& broken)
{
    const Puzzle& p = *v.P;
    broken = Found{};
    broken.Tech = TechniqueId::Contradiction;
    int r = 0, c = 0, r2 = 0, c2 = 0;
    if (TouchingStars(v.S.Star, p.N, r, c, r2, c2)) {
        broken.Because = CellMask::Cell(r, c) | CellMask::Cell(r2, c2);
        if (texts)
            broken.Text = "The stars at " + CellName(r2 < r || (r2 == r && c2 < c) ? r2 : r,
                                                      r2 < r || (r2 == r && c2 < c) ? c2 : c) +
                          " and " + CellName(r2 < r || (r2 == r && c2 < c) ? r : r2,
                                             r2 < r || (r2 == r && c2 < c) ? c : c2) + " touch.";
        return true;
    }
    for (int u = 0; u < p.Units; ++u) {
        const int need = v.Need[u];
        if (need < 0) {
            broken.Because = p.Unit[u] & v.S.Star;
            broken.AddUnit(u);
            if (texts)
                broken.Text = Capitalised(UnitName(p, u)) + " has " + StarCount(p.K - need) + ", more than " +
                              std::to_string(p.K) + ".";
            return true;
        }
        if (need == 0)
            continue;
        const int room = RoomFor(v.Cand[u], need, p.N);
        if (room >= need)
            continue;
        broken.Because = v.Cand[u];
        broken.AddUnit(u);
        if (texts) {
            const std::string un = UnitName(p, u);
            const std::string stars = need == 1 ? "the star" : "the " + StarCount(need);
            if (!v.Cand[u].Any())
                broken.Text = Capitalised(un) + " has no cell left for " + stars + " it needs.";
            else if (v.Cand[u].Count() < need)
                broken.Text = Capitalised(un) + " has only " + CellsName(v.Cand[u]) + " left for " + stars +
                              " it needs.";
            else
                broken.Text = Capitalised(un) + " has only " + CellsName(v.Cand[u]) + " left, room for " +
                              StarCount(room) + " in 2 × 2 blocks, for " + stars + " it needs.";
        }
        return true;
    }
    return false;
}


struct Reasoner::Impl {
    Puzzle P;
};

namespace {

// What the steps from one state on keep for the steps after them, to find
// each sooner: the scans that found nothing (which a step passes over while
// the marks around them stay), the figures' shares of runs of lines, what
// the counts of lines against figures found nothing with, the placements of
// all placements' groups, and a solution, whose stars the supposing
// techniques pass over while the marks agree with it (the last four change
// nothing a step finds).
struct StepMemo {
    ScanMemo Scans;
    RunShares Shares;
    LineSetMemo LineSets;
    PlacementMemo Placements;
    // The explanation's solution, where it seeks one.
    SolutionMemo* Solution = nullptr;
};

// One step from a state: Deduced with the deduction in found, or what else.
ReasonStatus Step(const Puzzle& p, const State& state, const ReasonOptions& options, Found& found,
                  StepMemo* kept = nullptr)
{
    View v;
    v.Build(p, state);
    ScanMemo* const memo = kept ? &kept->Scans : nullptr;
    v.Memo = memo;
    v.Shares = kept ? &kept->Shares : nullptr;
    v.LineSets = kept ? &kept->LineSets : nullptr;
    v.Placements = kept ? &kept->Placements : nullptr;
    v.Solution = kept ? kept->Solution : nullptr;
    std::unique_ptr<BreakCheck> checks;
    v.Checks = &checks;
    if (memo)
        memo->TakeSkipped();
    if (FindBroken(v, options.Texts, found))
        return ReasonStatus::Contradiction;
    if (!v.Unknown.Any())
        return ReasonStatus::Solved;
    for (const Entry& e : kOrder) {
        if (InfoOf(e.Id).Tier > options.MaxTier)
            break;
        if (options.LeftOut & TechniqueBit(e.Id))
            continue;
        FirstSink sink(options.Texts);
        if (e.Fn(v, sink)) {
            found = std::move(sink.Kept);
            return ReasonStatus::Deduced;
        }
        v.Passed |= TechniqueBit(e.Id);
    }
    if (memo && !memo->Off() && memo->TakeSkipped()) {
        // Nothing new where the memo let the scans look: once more, everywhere.
        memo->SetOff(true);
        const ReasonStatus again = Step(p, state, options, found, kept);
        memo->SetOff(false);
        return again;
    }
    return ReasonStatus::Stuck;
}

void Put(const Found& f, State& s)
{
    s.Star |= f.Stars;
    s.NoStar |= f.NoStars;
}

std::vector<TPoint> Points(const CellMask& m)
{
    std::vector<TPoint> points;
    m.ForEach([&](int r, int c) { points.push_back({c, r}); });
    return points;
}

Deduction ToDeduction(const Puzzle& p, const Found& f)
{
    Deduction d;
    d.Technique = f.Tech;
    d.Tier = InfoOf(f.Tech).Tier;
    d.Stars = Points(f.Stars);
    d.NoStars = Points(f.NoStars);
    d.Because = Points(f.Because);
    for (int i = 0; i < f.UnitCount; ++i)
        d.Units.push_back(p.Ref(f.Units[i]));
    d.Text = f.Text;
    return d;
}

State ToState(const Puzzle& p, const BoardMarks& marks)
{
    State s;
    for (int r = 0; r < p.N && r < marks.Side; ++r)
        for (int c = 0; c < p.N && c < marks.Side; ++c) {
            const size_t at = static_cast<size_t>(r * marks.Side + c);
            if (at >= marks.Cells.size())
                continue;
            if (marks.Cells[at] == CellMark::Star)
                s.Star.Set(r, c);
            else if (marks.Cells[at] == CellMark::NoStar)
                s.NoStar.Set(r, c);
        }
    return s;
}

BoardMarks ToMarks(const Puzzle& p, const State& s)
{
    BoardMarks marks = BoardMarks::Empty(p.N);
    for (int r = 0; r < p.N; ++r)
        for (int c = 0; c < p.N; ++c)
            marks.Set(r, c, s.Star.Has(r, c) ? CellMark::Star : s.NoStar.Has(r, c) ? CellMark::NoStar : CellMark::Unknown);
    return marks;
}

} // namespace

Reasoner::Reasoner(const TLayout& layout) : impl_(std::make_unique<Impl>())
{
    BuildPuzzle(layout, impl_->P);
}

Reasoner::~Reasoner() = default;

int32_t Reasoner::Side() const
{
    return impl_->P.N;
}

int32_t Reasoner::StarsPerUnit() const
{
    return impl_->P.K;
}

ReasonStatus Reasoner::Next(const BoardMarks& marks, Deduction& out, const ReasonOptions& options) const
{
    Found found;
    const ReasonStatus status = Step(impl_->P, ToState(impl_->P, marks), options, found);
    if (status == ReasonStatus::Deduced || status == ReasonStatus::Contradiction)
        out = ToDeduction(impl_->P, found);
    return status;
}

void Reasoner::Apply(const Deduction& deduction, BoardMarks& marks)
{
    for (const TPoint& cell : deduction.Stars)
        marks.Set(cell.Y, cell.X, CellMark::Star);
    for (const TPoint& cell : deduction.NoStars)
        marks.Set(cell.Y, cell.X, CellMark::NoStar);
}

namespace {

// The cell a guess tries: the first cell left of the unit with the fewest
// cells left for the stars it needs.
bool GuessCell(const View& v, int& r, int& c)
{
    const Puzzle& p = *v.P;
    int best = -1;
    int bestSpare = 0;
    for (int u = 0; u < p.Units; ++u) {
        if (v.Need[u] <= 0)
            continue;
        const int spare = v.Cand[u].Count() - v.Need[u];
        if (best < 0 || spare < bestSpare) {
            best = u;
            bestSpare = spare;
        }
    }
    return best >= 0 && v.Cand[best].First(r, c);
}

enum class Trial { Solves, Breaks, TooLong };

// Where a state leads by deductions and, where they stop, guesses: to a
// solution (in state) or to a broken rule, or past budget steps (on a big
// board with many solutions a wrong guess can take longer to refute than
// anyone waits). Steps counts what it took.
Trial Settle(const Puzzle& p, State& state, const ReasonOptions& options, int& steps, int budget,
             SolutionMemo* solution)
{
    StepMemo kept;
    kept.Solution = solution;
    for (;;) {
        if (steps > budget)
            return Trial::TooLong;
        Found found;
        switch (Step(p, state, options, found, &kept)) {
        case ReasonStatus::Deduced:
            ++steps;
            Put(found, state);
            continue;
        case ReasonStatus::Solved:
            return Trial::Solves;
        case ReasonStatus::Contradiction:
            return Trial::Breaks;
        case ReasonStatus::Stuck:
            break;
        }
        View v;
        v.Build(p, state);
        int r = 0;
        int c = 0;
        if (!GuessCell(v, r, c))
            return Trial::Breaks;
        State trial = state;
        trial.Star.Set(r, c);
        ++steps;
        const Trial inner = Settle(p, trial, options, steps, budget, solution);
        if (inner != Trial::Breaks) {
            state = trial;
            return inner;
        }
        state.NoStar.Set(r, c);
    }
}

// A guess is given up, and the explanation stuck, past this many steps a
// cell of the board.
constexpr int kGuessStepsPerCell = 20;

// The explanation's loop, with or without the steps kept.
void Run(const Puzzle& p, SolutionMemo* solution, const ExplainOptions& options, Explanation* out, Grade& grade)
{
    State state;
    const ReasonOptions step{options.MaxTier, options.Texts && out, options.LeftOut};
    // A guess is followed to its end by the quick techniques alone (and
    // guesses of its own): where it leads does not depend on which.
    const ReasonOptions quiet{std::min(options.MaxTier, 2), false, options.LeftOut};
    grade = Grade{};
    auto record = [&](const Found& f) {
        const TechniqueInfo& info = InfoOf(f.Tech);
        if (info.Tier > grade.Tier) {
            grade.Tier = info.Tier;
            grade.Hardest = f.Tech;
        }
        ++grade.Steps;
        if (out)
            out->Steps.push_back(ToDeduction(p, f));
    };
    StepMemo kept;
    kept.Solution = solution;
    for (;;) {
        Found found;
        const ReasonStatus status = Step(p, state, step, found, &kept);
        if (status == ReasonStatus::Deduced) {
            record(found);
            Put(found, state);
            continue;
        }
        if (status == ReasonStatus::Solved) {
            grade.Result = grade.Guesses ? ExplainResult::SolvedByGuessing : ExplainResult::Solved;
            break;
        }
        if (status == ReasonStatus::Contradiction) {
            grade.Result = ExplainResult::Contradiction;
            if (out)
                out->Broken = ToDeduction(p, found);
            break;
        }
        View v;
        v.Build(p, state);
        int r = 0;
        int c = 0;
        if (!options.Guess || !GuessCell(v, r, c)) {
            grade.Result = ExplainResult::Stuck;
            break;
        }
        // A guess: the star tried, followed to its end.
        State trial = state;
        trial.Star.Set(r, c);
        int steps = 0;
        const Trial led = Settle(p, trial, quiet, steps, kGuessStepsPerCell * p.N * p.N, solution);
        if (led == Trial::TooLong) {
            grade.Result = ExplainResult::Stuck;
            break;
        }
        const bool solves = led == Trial::Solves;
        Found guess;
        guess.Tech = TechniqueId::Guess;
        guess.Because = CellMask::Cell(r, c);
        if (solves)
            guess.Stars = guess.Because;
        else
            guess.NoStars = guess.Because;
        if (step.Texts) {
            std::string where;
            if (!solves) {
                View end;
                end.Build(p, trial);
                Found broken;
                FindBroken(end, true, broken);
                where = Clause(broken.Text);
            }
            // The trial's steps are its own, of the quick techniques, not
            // those the explanation goes on with.
            const std::string followed = std::to_string(steps) + (steps == 1 ? " step" : " steps") +
                                         (quiet.MaxTier == 1 ? " of tier 1" : " of tiers 1 and 2");
            guess.Text = "No technique applies: guess a star at " + CellName(r, c) + ". " +
                         (solves ? "It leads to a solution in " + followed + ": keep it."
                                 : "It leads in " + followed + " to a broken rule (" + where + "): no star there.");
        }
        ++grade.Guesses;
        record(guess);
        Put(guess, state);
    }
    if (out) {
        out->Grading = grade;
        out->Marks = ToMarks(p, state);
    }
}

} // namespace

const CellMask* SolutionMemo::Agreeing(const State& s, bool seek)
{
    if (!sought_ && seek) {
        sought_ = true;
        if (CountableLayout(*layout_))
            found_ = CountLayoutSolutions(*layout_, 1, [&](std::span<const TPoint> stars) {
                         for (const TPoint& star : stars)
                             stars_.Set(star.Y, star.X);
                     }) > 0;
    }
    return found_ && s.Star.SubsetOf(stars_) && !s.NoStar.Intersects(stars_) ? &stars_ : nullptr;
}

namespace {

Explanation Explained(const TLayout& layout, const ExplainOptions& options, SolutionMemo& solution)
{
    Puzzle p;
    BuildPuzzle(layout, p);
    Explanation e;
    Grade grade;
    Run(p, &solution, options, &e, grade);
    return e;
}

} // namespace

Explanation Explain(const TLayout& layout, const ExplainOptions& options)
{
    SolutionMemo solution(layout);
    return Explained(layout, options, solution);
}

Explanation Explain(const TLayout& layout, const ExplainOptions& options, std::span<const TPoint> solution)
{
    SolutionMemo known(layout, solution);
    return Explained(layout, options, known);
}

Grade GradeLayout(const TLayout& layout, const ExplainOptions& options)
{
    Puzzle p;
    BuildPuzzle(layout, p);
    Grade grade;
    SolutionMemo solution(layout);
    Run(p, &solution, options, nullptr, grade);
    return grade;
}

std::string GradeText(const Grade& grade)
{
    const std::string steps = std::to_string(grade.Steps) + (grade.Steps == 1 ? " step" : " steps");
    switch (grade.Result) {
    case ExplainResult::Solved:
        return "grade " + std::to_string(grade.Tier) + " (" + InfoOf(grade.Hardest).Grade + "), " + steps;
    case ExplainResult::SolvedByGuessing:
        return "grade " + std::to_string(grade.Tier) + " (" +
               (grade.Guesses == 1 ? std::string("a guess") : std::to_string(grade.Guesses) + " guesses") + "), " +
               steps;
    case ExplainResult::Stuck:
        return "no grade: stuck after " + steps + (grade.Tier ? ", tier " + std::to_string(grade.Tier) + " reached" : "");
    case ExplainResult::Contradiction:
        return "no grade: no solution, a broken rule after " + steps;
    }
    return {};
}
