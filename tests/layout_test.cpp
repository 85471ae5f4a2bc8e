// The layout reader and writer, and the solution count.
#include "count.h"
#include "layout.h"
#include "recording_display.h"
#include "search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kBuiltInLink = "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a";
const std::string kBuiltInTable = "111112\n111222\n122223\n145553\n445653\n446633\n";

// Each row a figure: stars on a permutation of the columns whose
// neighbouring rows' stars stand two columns apart or more.
const std::string kStrips = "111111\n222222\n333333\n444444\n555555\n666666\n";
// Figures 1 and 2 share row 0 with figure 3: two stars there.
const std::string kNoSolution = "112233\n333333\n444444\n555555\n666666\n666666\n";

TLayout Read(const std::string& text)
{
    TLayout layout;
    std::string reason;
    EXPECT_TRUE(ReadLayout(text, layout, reason)) << text << ": " << reason;
    return layout;
}

struct Form {
    const char* name;
    std::string text;
};

void PrintTo(const Form& f, std::ostream* os)
{
    *os << f.name;
}

class BuiltInForms : public testing::TestWithParam<Form> {};

// Every form gives the built-in board, and with it the built-in runs.
TEST_P(BuiltInForms, GiveTheBuiltInLayoutAndItsRuns)
{
    const TLayout layout = Read(GetParam().text);
    ASSERT_EQ(layout, BuiltInLayout());

    RecordingDisplay display;
    TGridDef grid;
    TFigLocs figLocs;
    for (const bool forward : {true, false}) {
        BuildBoard(display, grid, figLocs, layout);
        display.animating = false;
        SearchRun run(display, grid, figLocs);
        run.SearchForward = forward;
        ASSERT_TRUE(run.SolveFigure(0, grid));
        EXPECT_EQ(run.CellsTested, forward ? 12 : 2112);
        EXPECT_EQ(run.PlacementTrials, forward ? 6 : 445);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltInForms,
    testing::Values(
        Form{"TableUnseparated", kBuiltInTable},
        Form{"TableSpacedWithCommentsBlankLinesAndCrLf",
             "# the built-in puzzle\r\n\r\n1 1 1 1 1 2\r\n1 1 1 2 2 2\r\n  1,2,2,2,2,3\r\n"
             "\t1 4 5 5 5 3\n# half way\n4 4 5 6 5 3\n4 4 6 6 3 3"},
        Form{"TableAfterByteOrderMark", "\xEF\xBB\xBF" + kBuiltInTable},
        Form{"LinkHttps", kBuiltInLink},
        Form{"LinkHttpOldHostPageHtml", "http://pzv.jp/p.html?starbattle/6/6/1/14hpfa36bq8a"},
        Form{"LinkWithoutScheme", "puzz.link/p?starbattle/6/6/1/14hpfa36bq8a"},
        Form{"LinkOtherHostWithPortAndPath",
             "HTTPS://mirror.example:8080/editor/p.html?starbattle/6/6/1/14hpfa36bq8a"},
        Form{"LinkOnItsOwnLineAmongComments", "# from a puzzle page\n  " + kBuiltInLink + "  \n"},
        Form{"LinkUpperCaseDigits", "https://puzz.link/p?starbattle/6/6/1/14HPFA36BQ8A"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LayoutLink, IsTheEditorsLinkAndReadsBackAsTheSameFigures)
{
    EXPECT_EQ(LayoutLink(BuiltInLayout()), kBuiltInLink);

    // A table numbers its figures as it likes; its link numbers them in
    // scan order, and reading that back gives the same cells to each.
    const TLayout shuffled = Read("333332\n333222\n322221\n354441\n554641\n556611\n");
    const TLayout back = Read(LayoutLink(shuffled));
    EXPECT_EQ(back, BuiltInLayout());
    EXPECT_EQ(LayoutLink(back), kBuiltInLink);

    for (const std::string& table : {kStrips, kNoSolution}) {
        const TLayout layout = Read(table);
        EXPECT_EQ(Read(LayoutLink(layout)), layout) << table;
    }
}

struct Bad {
    const char* name;
    std::string text;
    std::string reason;
};

void PrintTo(const Bad& b, std::ostream* os)
{
    *os << b.name;
}

// The built-in layout with a cell of its bottom row cut off as a figure of its own.
std::string SevenFigureLink()
{
    TLayout layout = BuiltInLayout();
    layout.Table[5 * 6 + 4] = 7;
    return LayoutLink(layout);
}

class BadLayouts : public testing::TestWithParam<Bad> {};

TEST_P(BadLayouts, AreRefusedWithTheirPlaceAndRule)
{
    TLayout layout = BuiltInLayout();
    std::string reason;
    EXPECT_FALSE(ReadLayout(GetParam().text, layout, reason));
    EXPECT_EQ(reason, GetParam().reason);
    EXPECT_EQ(layout, BuiltInLayout()) << "a refused layout leaves the one given untouched";
}

const std::string kSizeRule = ": Parcelot solves 6 × 6 puzzles with one star per row, column and figure";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayouts,
    testing::Values(
        Bad{"Empty", "", "there is no layout: neither a table of figure numbers nor a link"},
        Bad{"OnlyComments", "# nothing\n\n  \n#", "there is no layout: neither a table of figure numbers nor a link"},
        Bad{"ShortLine", "111112\n111222\n12222\n145553\n445653\n446633\n",
            "line 3 has 5 figure numbers, 6 expected"},
        Bad{"LongLineAfterComment", "# x\n111112\n1112222\n122223\n145553\n445653\n446633\n",
            "line 3 has 7 figure numbers, 6 expected"},
        Bad{"FigureInTwoPieces", "111112\n111222\n122223\n145553\n445653\n446613\n",
            "figure 1 is in two pieces: a figure's cells are joined side to side, and line 6, "
            "number 5 is apart from line 1, number 1"},
        Bad{"FigureApartFromItsFirstCell", "111112\n111222\n122224\n145553\n445653\n446633\n",
            "figure 4 is in two pieces: a figure's cells are joined side to side, and line 4, "
            "number 2 is apart from line 3, number 6"},
        Bad{"CornersDoNotJoin", "121111\n213333\n444444\n555555\n666666\n666666\n",
            "figure 1 is in three pieces: a figure's cells are joined side to side, and line 1, "
            "number 3 is apart from line 1, number 1"},
        Bad{"FigureNumberTooHigh", "111112\n111222\n122223\n145553\n445653\n446673\n",
            "line 6, number 5 is 7: figure numbers run from 1 to 6"},
        Bad{"FigureNumberZero", "011112\n111222\n122223\n145553\n445653\n446633\n",
            "line 1, number 1 is 0: figure numbers run from 1 to 6"},
        Bad{"FiveFigures", "111112\n111222\n122223\n145553\n445553\n445533\n",
            "there are 5 figures, 6 expected: no cell has figure number 6"},
        Bad{"NotANumber", "111112\n111222\n12x223\n145553\n445653\n446633\n",
            "line 3 holds 'x' at position 3: a table holds only figure numbers"},
        Bad{"ControlCharacter", "111112\n111222\n12\x01" "223\n145553\n445653\n446633\n",
            "line 3 holds a byte 0x01 at position 3: a table holds only figure numbers"},
        Bad{"TableTooBig", "11111111\n11111111\n11111111\n11111111\n11111111\n11111111\n11111111\n11111111\n",
            "this puzzle is 8 × 8 with 1 star" + kSizeRule},
        Bad{"TableNotSquare", "111\n111\n111\n111\n111\n111\n", "this puzzle is 3 × 6 with 1 star" + kSizeRule},
        Bad{"LinkTooBig", "https://puzz.link/p?starbattle/8/8/1/0000000000000000000000",
            "this puzzle is 8 × 8 with 1 star" + kSizeRule},
        Bad{"LinkTwoStars", "https://puzz.link/p?starbattle/6/6/2/14hpfa36bq8a",
            "this puzzle is 6 × 6 with 2 stars" + kSizeRule},
        Bad{"LinkHugeSize", "https://puzz.link/p?starbattle/999999999/6/1/1",
            "this puzzle is 999999999 × 6 with 1 star" + kSizeRule},
        Bad{"OtherPuzzle", "https://puzz.link/p?slither/6/6/14hpfa36bq8a",
            "not a star-battle link: it is a link to \"slither\""},
        Bad{"Text", "hello", "not a star-battle link, nor a table of figure numbers"},
        Bad{"OtherLink", "https://example.org/puzzles", "not a star-battle link: a link has the puzzle after \"p?\" or \"p.html?\""},
        Bad{"OtherPage", "https://puzz.link/list?starbattle/6/6/1/14hpfa36bq8a",
            "not a star-battle link: a link has the puzzle after \"p?\" or \"p.html?\""},
        Bad{"OtherScheme", "ftp://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a",
            "not a star-battle link: only https and http links are read"},
        Bad{"NoHost", "https:///p?starbattle/6/6/1/14hpfa36bq8a", "not a star-battle link: the link names no host"},
        Bad{"Spaces", "https://puzz.link/p?starbattle/6/6/1/14hpfa 36bq8a",
            "not a star-battle link: a link holds no spaces"},
        Bad{"BordersShort", "https://puzz.link/p?starbattle/6/6/1/14hpfa36b",
            "the link's borders are 3 digits short: a 6 × 6 board has 12"},
        Bad{"BordersLong", "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a0",
            "the link's borders are 1 digit too long: a 6 × 6 board has 12"},
        Bad{"BorderDigit", "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8w",
            "the link's borders hold 'w' at digit 12: border digits are 0 to 9 and a to v"},
        Bad{"NoBorders", "https://puzz.link/p?starbattle/6/6/1", "the link ends before its borders"},
        Bad{"NoSize", "https://puzz.link/p?starbattle", "the link ends before its width"},
        Bad{"MoreAfterBorders", "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a/",
            "the link goes on after its borders"},
        Bad{"SizeNotANumber", "https://puzz.link/p?starbattle/6/six/1/14hpfa36bq8a",
            "the link's height \"six\" is not a whole number"},
        Bad{"NoBordersOneFigure", "https://puzz.link/p?starbattle/6/6/1/000000000000",
            "the link's borders make 1 figure, 6 expected"},
        Bad{"SevenFigures", SevenFigureLink(), "the link's borders make 7 figures, 6 expected"},
        Bad{"OverTheLimit", std::string(kMaxLayoutBytes + 1, '1'),
            "the text is over 64 KiB: no layout is that long"}),
    [](const auto& p) { return std::string(p.param.name); });

// The count from an independent enumeration: every permutation of columns
// over the rows, kept when no two stars touch and every figure has one.
int64_t Enumerated(const TLayout& layout)
{
    std::array<int, 6> column{};
    std::iota(column.begin(), column.end(), 0);
    int64_t count = 0;
    do {
        bool ok = true;
        std::array<int, 7> perFigure{};
        for (int r = 0; r < 6 && ok; ++r) {
            if (r > 0 && std::abs(column[r] - column[r - 1]) < 2)
                ok = false;
            ++perFigure[static_cast<size_t>(layout.Table[static_cast<size_t>(r * 6 + column[r])])];
        }
        ok = ok && std::all_of(perFigure.begin() + 1, perFigure.end(), [](int n) { return n == 1; });
        count += ok ? 1 : 0;
    } while (std::next_permutation(column.begin(), column.end()));
    return count;
}

TEST(CountSolutions, CountsEverySolutionAndLeavesTheBoard)
{
    for (const std::string& table : {kBuiltInTable, kStrips, kNoSolution,
                                     std::string("112222\n112222\n333444\n333444\n555666\n555666\n")}) {
        const TLayout layout = Read(table);
        RecordingDisplay display;
        TGridDef grid;
        TFigLocs figLocs;
        BuildBoard(display, grid, figLocs, layout);
        const TGridDef before = grid;
        EXPECT_EQ(CountSolutions(grid, figLocs), Enumerated(layout)) << table;
        EXPECT_EQ(grid, before);
    }
    EXPECT_EQ(Enumerated(Read(kBuiltInTable)), 1);
    EXPECT_EQ(Enumerated(Read(kNoSolution)), 0);
    EXPECT_GE(Enumerated(Read(kStrips)), 2);
}

} // namespace
