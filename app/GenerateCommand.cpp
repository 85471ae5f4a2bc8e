#include "GenerateCommand.h"

#include "generator.h"
#include "layout.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

namespace {

// More puzzles than this at once are no request a person makes.
constexpr int64_t kMaxCount = 10'000;

// The digits of a whole number that fits, and nothing else.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

struct Options {
    int64_t side = 0;
    int64_t stars = 0;
    int64_t grade = 0;
    bool seeded = false;
    uint64_t seed = 0;
    int64_t count = 1;
    bool table = false;
};

// The layout as a table the layout reader takes back: a line "k stars"
// first where k is more than 1, then a line a row; figure numbers of two
// digits are separated and aligned.
std::string Table(const TLayout& layout)
{
    std::string text;
    if (layout.Stars > 1)
        text += std::to_string(layout.Stars) + " stars\n";
    for (int32_t r = 0; r < layout.Side; ++r) {
        for (int32_t c = 0; c < layout.Side; ++c) {
            const int32_t figure = layout.Table[static_cast<size_t>(r * layout.Side + c)];
            if (layout.Side >= 10)
                text += c == 0 ? (figure < 10 ? " " : "") : (figure < 10 ? "  " : " ");
            text += std::to_string(figure);
        }
        text += '\n';
    }
    return text;
}

std::string Candidates(int32_t n)
{
    return std::to_string(n) + (n == 1 ? " candidate" : " candidates");
}

} // namespace

std::optional<int> HandleGenerateCommand(int argc, char* argv[], int (*usageError)(const std::string& what))
{
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--version")
            return std::nullopt;
        asked = asked || arg == "--generate";
    }
    if (!asked)
        return std::nullopt;

    Options o;
    bool generate = false;
    bool grade = false;
    bool count = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--generate") {
            if (generate)
                return usageError("one --generate at a time");
            generate = true;
            const char* stars = i + 2 < argc ? argv[i + 2] : "";
            if (!ReadNumber(value, o.side) || !ReadNumber(stars, o.stars))
                return usageError("--generate needs the side and the stars, for example --generate 10 2");
            i += 2;
        } else if (arg == "--grade") {
            if (grade)
                return usageError("one --grade at a time");
            if (!ReadNumber(value, o.grade) || o.grade == 0)
                return usageError("--grade needs a grade from " + std::to_string(kMinGrade) + " to " +
                                  std::to_string(kMaxGrade));
            grade = true;
            ++i;
        } else if (arg == "--seed") {
            if (o.seeded)
                return usageError("one --seed at a time");
            if (!ReadNumber(value, o.seed))
                return usageError("--seed needs a number from 0 to " + std::to_string(UINT64_MAX));
            o.seeded = true;
            ++i;
        } else if (arg == "--count") {
            if (count)
                return usageError("one --count at a time");
            if (!ReadNumber(value, o.count) || o.count < 1 || o.count > kMaxCount)
                return usageError("--count with --generate needs a number of puzzles from 1 to " +
                                  std::to_string(kMaxCount));
            count = true;
            ++i;
        } else if (arg == "--table") {
            o.table = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError(std::string(arg) + " does not go with --generate");
        } else {
            return usageError("--generate makes its own layout: " + std::string(arg));
        }
    }
    if (const std::string refusal = PuzzleRefusal(o.side, o.stars, o.grade); !refusal.empty()) {
        std::fprintf(stderr, "parcelot: %s\n", refusal.c_str());
        return 2;
    }

    // Puzzle i comes from the seed after puzzle i - 1's, seeds that give a
    // puzzle made already passed over: the same seed gives the same list.
    const uint64_t first = o.seeded ? o.seed : FreshSeed();
    const int64_t tries = 4 * o.count + 16;
    std::set<std::string> made;
    int64_t tried = 0;
    for (uint64_t seed = first; static_cast<int64_t>(made.size()) < o.count; ++seed) {
        if (tried++ == tries) {
            std::fprintf(stderr, "parcelot: %lld different puzzles found in %lld tries, %lld asked for\n",
                         static_cast<long long>(made.size()), static_cast<long long>(tries),
                         static_cast<long long>(o.count));
            return 1;
        }
        PuzzleRequest request;
        request.Side = static_cast<int32_t>(o.side);
        request.Stars = static_cast<int32_t>(o.stars);
        request.Grade = static_cast<int32_t>(o.grade);
        request.Seed = seed;
        const GeneratedPuzzle puzzle = GeneratePuzzle(request);
        if (!puzzle.Made) {
            std::fprintf(stderr, "parcelot: seed %llu: %s\n", static_cast<unsigned long long>(seed),
                         puzzle.Reason.c_str());
            return 1;
        }
        const std::string link = LayoutLink(puzzle.Layout);
        if (!made.insert(link).second)
            continue;
        std::string text = link + "\n";
        if (o.table)
            text = (made.size() > 1 ? "\n" : "") + text + Table(puzzle.Layout);
        // A full disk or a closed standard output ends the work: the
        // command line reports it (exit status 4) once this returns.
        if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
            return 1;
        std::fprintf(stderr, "parcelot: seed %llu, grade %d, %s\n", static_cast<unsigned long long>(seed),
                     puzzle.Grade, Candidates(puzzle.Candidates).c_str());
    }
    return 0;
}
