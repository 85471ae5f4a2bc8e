#include "ExplainCommand.h"

#include "reasoning.h"
#include "solutions.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
    bool explain = false;
    bool grade = false;
    bool guess = false;
    bool json = false;
    const char* layout = nullptr;
};

// How the puzzle ends, from its solutions and the reasoning.
enum class End { Solved, Stuck, NoSolution, Several };

End EndOf(int64_t solutions, const Grade& grade)
{
    if (solutions == 0)
        return End::NoSolution;
    if (solutions > 1)
        return End::Several;
    return grade.Result == ExplainResult::Solved ? End::Solved : End::Stuck;
}

int Status(End end)
{
    switch (end) {
    case End::Solved:
        return 0;
    case End::NoSolution:
        return 1;
    case End::Several:
        return 3;
    case End::Stuck:
        break;
    }
    return kExitStuck;
}

// The line that ends the answer, and --grade's only line.
std::string EndLine(End end, const Explanation& e)
{
    switch (end) {
    case End::NoSolution:
        return e.Grading.Result == ExplainResult::Contradiction
                   ? "No solution: " + e.Broken.Text
                   : "No solution: the reasoning stops after " + std::to_string(e.Grading.Steps) + " steps.";
    case End::Several:
        return "Several solutions: the reasoning stops where they part" +
               std::string(e.Grading.Guesses ? ", and guesses go on to one of them." : ".");
    case End::Solved:
    case End::Stuck:
        break;
    }
    return GradeText(e.Grading);
}

const char* EndName(End end)
{
    switch (end) {
    case End::Solved:
        return "solved";
    case End::NoSolution:
        return "no solution";
    case End::Several:
        return "several solutions";
    case End::Stuck:
        break;
    }
    return "stuck";
}

// A cell of the board as --solve writes it: * a star, ? not known, otherwise
// the cell's figure, 0 to 9 then a to o.
char CellChar(const TLayout& layout, const BoardMarks& marks, int r, int c)
{
    const CellMark mark = marks.At(r, c);
    if (mark == CellMark::Star)
        return '*';
    if (mark == CellMark::Unknown)
        return '?';
    const int figure = layout.Table[static_cast<size_t>(r * layout.Side + c)] - 1;
    return static_cast<char>(figure < 10 ? '0' + figure : 'a' + figure - 10);
}

std::string Json(std::string_view text)
{
    std::string out = "\"";
    for (const char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string JsonCells(const std::vector<TPoint>& cells)
{
    std::string out = "[";
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            out += ',';
        out += '[';
        out += std::to_string(cells[i].Y);
        out += ',';
        out += std::to_string(cells[i].X);
        out += ']';
    }
    return out + "]";
}

std::string JsonUnit(const UnitRef& u)
{
    const char* kind = u.Kind == UnitKind::Row ? "row " : u.Kind == UnitKind::Column ? "column " : "figure ";
    return Json(kind + std::to_string(u.Index));
}

std::vector<TPoint> Marked(const BoardMarks& marks, CellMark mark)
{
    std::vector<TPoint> cells;
    for (int r = 0; r < marks.Side; ++r)
        for (int c = 0; c < marks.Side; ++c)
            if (marks.At(r, c) == mark)
                cells.push_back({c, r});
    return cells;
}

void PrintJson(const Explanation& e, End end)
{
    int step = 0;
    for (const Deduction& d : e.Steps) {
        std::string units = "[";
        for (size_t i = 0; i < d.Units.size(); ++i) {
            if (i)
                units += ',';
            units += JsonUnit(d.Units[i]);
        }
        units += "]";
        std::printf("{\"step\":%d,\"technique\":%s,\"tier\":%d,\"stars\":%s,\"empty\":%s,\"because\":%s,"
                    "\"units\":%s,\"text\":%s}\n",
                    ++step, Json(InfoOf(d.Technique).Name).c_str(), d.Tier, JsonCells(d.Stars).c_str(),
                    JsonCells(d.NoStars).c_str(), JsonCells(d.Because).c_str(), units.c_str(), Json(d.Text).c_str());
    }
    const Grade& g = e.Grading;
    const bool graded = g.Result == ExplainResult::Solved || g.Result == ExplainResult::SolvedByGuessing;
    std::printf("{\"result\":%s,\"grade\":%s,\"hardest\":%s,\"steps\":%d,\"guesses\":%d,\"stars\":%s,\"empty\":%s,"
                "\"text\":%s}\n",
                Json(EndName(end)).c_str(), graded ? std::to_string(g.Tier).c_str() : "null",
                graded ? Json(g.Guesses ? "guess" : InfoOf(g.Hardest).Name).c_str() : "null", g.Steps, g.Guesses,
                JsonCells(Marked(e.Marks, CellMark::Star)).c_str(),
                JsonCells(Marked(e.Marks, CellMark::NoStar)).c_str(), Json(EndLine(end, e)).c_str());
}

void PrintText(const TLayout& layout, const Explanation& e, End end)
{
    int step = 0;
    for (const Deduction& d : e.Steps) {
        if (d.Technique == TechniqueId::Guess)
            std::printf("%d. Guess: %s\n", ++step, d.Text.c_str());
        else
            std::printf("%d. %s (tier %d): %s\n", ++step, InfoOf(d.Technique).Name, d.Tier, d.Text.c_str());
    }
    const bool whole = e.Grading.Result == ExplainResult::Solved || e.Grading.Result == ExplainResult::SolvedByGuessing;
    if (!whole)
        std::printf("%s after %d steps. The cells known so far (? not known):\n",
                    e.Grading.Result == ExplainResult::Contradiction ? "A rule is broken" : "No technique applies",
                    e.Grading.Steps);
    std::string board;
    for (int r = 0; r < layout.Side; ++r) {
        for (int c = 0; c < layout.Side; ++c)
            board += CellChar(layout, e.Marks, r, c);
        board += '\n';
    }
    std::fputs(board.c_str(), stdout);
    std::printf("%s\n", EndLine(end, e).c_str());
}

} // namespace

std::optional<int> HandleExplainCommand(int argc, char* argv[], LayoutArgumentReader read,
                                        UsageErrorReporter usageError)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--version")
            return std::nullopt;
        o.explain = o.explain || arg == "--explain";
        o.grade = o.grade || arg == "--grade";
        o.guess = o.guess || arg == "--guess";
        o.json = o.json || arg == "--json";
    }
    if (!o.explain && !o.grade) {
        if (o.guess || o.json)
            return usageError(std::string(o.guess ? "--guess" : "--json") + " goes with --explain" +
                              (o.guess ? " or --grade" : ""));
        return std::nullopt;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--explain" || arg == "--grade")
            continue;
        if (arg == "--guess" || arg == "--json")
            continue;
        if (arg == "--solve" || arg == "--count" || arg == "--reverse")
            return usageError(std::string(arg) + " does not go with " + (o.explain ? "--explain" : "--grade"));
        if (arg.size() > 1 && arg[0] == '-')
            return usageError("unknown option " + std::string(arg));
        if (o.layout)
            return usageError("one layout at a time");
        o.layout = argv[i];
    }
    if (o.explain && o.grade)
        return usageError("--explain and --grade go alone");
    if (o.json && !o.explain)
        return usageError("--json goes with --explain");

    TLayout layout = MakeLayout();
    if (o.layout) {
        std::string reason;
        if (!read(o.layout, layout, reason)) {
            std::fprintf(stderr, "parcelot: %s\n", reason.c_str());
            return 2;
        }
    }
    // The first solution counted is the explanation's too.
    std::vector<TPoint> first;
    const int64_t solutions = CountLayoutSolutions(layout, 2, [&](std::span<const TPoint> stars) {
        if (first.empty())
            first.assign(stars.begin(), stars.end());
    });
    // Guesses only where there is something to find.
    const Explanation e = Explain(layout, {o.guess && solutions > 0, true, 5, 0}, first);
    const End end = EndOf(solutions, e.Grading);
    if (o.grade)
        std::printf("%s\n", EndLine(end, e).c_str());
    else if (o.json)
        PrintJson(e, end);
    else
        PrintText(layout, e, end);
    // A full disk or a closed pipe is an error, not a silent success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return 1;
    return Status(end);
}
