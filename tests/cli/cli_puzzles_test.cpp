// Shared puzzles of every size through the command line: --solve forward
// and reverse prints the board of N lines of N characters and the summary
// with the counts of the plain search (written in the test,
// tests/core/plain_search.h), --count finds the one solution; exit statuses as the
// manual gives them.
#include "plain_search.h"
#include "shared_puzzles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Output {
    int status = -1;
    std::vector<std::string> lines;
};

Output Parcelot(const std::string& args)
{
    Output out;
    const std::string command = std::string("'") + PARCELOT_BINARY + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::string text;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        text.append(buffer.data(), n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        out.lines.push_back(line);
    return out;
}

// The plain search's reach on these puzzles: up to 10^8 cells on some, and
// far more on the bigger boards. The runs of the table are those it goes
// through in well under a second.
constexpr int kMaxCellsToRun = 3'000'000;

} // namespace

class CliPuzzles : public testing::TestWithParam<SharedPuzzle> {};

TEST_P(CliPuzzles, SolveBothWaysAndCount)
{
    const SharedPuzzle& p = GetParam();
    const TLayout layout = LayoutOf(p);
    const Output count = Parcelot("--count '" + p.link + "'");
    EXPECT_EQ(count.status, 0);
    ASSERT_FALSE(count.lines.empty());
    EXPECT_EQ(count.lines.back(), "Solutions: 1");

    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "reverse");
        Reference ref(layout, forward);
        ref.logging = false;
        ref.cellLimit = kMaxCellsToRun;
        const bool solved = ref.Level(0);
        if (ref.cut)
            continue;
        ASSERT_TRUE(solved);
        const Output solve = Parcelot(std::string("--solve ") + (forward ? "" : "--reverse ") + "'" +
                                 p.link + "'");
        EXPECT_EQ(solve.status, 0);
        ASSERT_EQ(solve.lines.size(), static_cast<size_t>(p.side + 1));
        for (int r = 0; r < p.side; ++r) {
            // A character a cell up to 10 figures, then two and a space between.
            std::string expected;
            for (int c = 0; c < p.side; ++c) {
                const int figure = FigureOfChar(p.digits[static_cast<size_t>(r * p.side + c)]);
                const std::string cell = ref.star[r][c] ? "*" : std::to_string(figure);
                if (p.side > 10)
                    expected.append(c ? 3 - cell.size() : 2 - cell.size(), ' ');
                expected += cell;
            }
            EXPECT_EQ(solve.lines[static_cast<size_t>(r)], expected) << "row " << r;
        }
        const std::string summary = "Solved after " + std::to_string(ref.cells) +
                                    " cells tested and " + std::to_string(ref.trials) +
                                    " placement trials in ";
        EXPECT_TRUE(solve.lines.back().starts_with(summary)) << solve.lines.back();
    }
}

INSTANTIATE_TEST_SUITE_P(Shared, CliPuzzles, testing::ValuesIn(SharedPuzzles()),
                         [](const auto& p) { return p.param.name; });
