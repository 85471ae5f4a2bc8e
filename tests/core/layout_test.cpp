// The layout reader and writer, and the solution count.
#include "solutions.h"
#include "layout.h"
#include "recording_display.h"
#include "search.h"
#include "shared_puzzles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The digits after the last slash are borders, five to a digit, highest bit first: first those
// between columns, row by row, then those between rows. Row 0 of the table below, 111112, has its
// one border before the last cell, 00001, so the first digit is 1; row 2, 122223, gives 10001,
// which is 17, written h. Six digits serve each direction.
const std::string kBuiltInLink = "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a";
// The same board as the link above, with figures already numbered in the order a scan from the top
// left first meets them. The tests that compare a layout with its link read back rely on that
// numbering.
const std::string kBuiltInTable = "111112\n111222\n122223\n145553\n445653\n446633\n";

// Each row a figure: stars on a permutation of the columns whose
// neighbouring rows' stars stand two columns apart or more.
const std::string kStrips = "111111\n222222\n333333\n444444\n555555\n666666\n";
// Figures 1 and 2 share row 0 with figure 3: two stars there.
const std::string kNoSolution = "112233\n333333\n444444\n555555\n666666\n666666\n";

// For texts that must be readable. The check is an EXPECT because a gtest ASSERT cannot stand in a
// function that returns a value, so after a failure the test goes on with whatever layout holds.
TLayout Read(const std::string& text)
{
    TLayout layout;
    std::string reason;
    EXPECT_TRUE(ReadLayout(text, layout, reason)) << text << ": " << reason;
    return layout;
}

// One way of writing the built-in board. The name becomes part of the test's name, so it must be
// unique in its suite and hold only letters, digits and underscores.
struct Form {
    const char* name;
    std::string text;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Form. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const Form& f, std::ostream* os)
{
    *os << f.name;
}

class BuiltInForms : public testing::TestWithParam<Form> {};

// Every form gives the built-in board, and with it the built-in runs.
TEST_P(BuiltInForms, GiveTheBuiltInLayoutAndItsRuns)
{
    // The layout is compared first and the test ends if it differs, since the run counts below
    // belong to this one board.
    const TLayout layout = Read(GetParam().text);
    ASSERT_EQ(layout, MakeLayout());

    RecordingDisplay display;
    TGridDef grid;
    TFigLocs figLocs;
    // Both directions go through the same grid and figLocs, so the board is built again for each;
    // otherwise the second run would begin on what the first left there.
    for (const bool forward : {true, false}) {
        BuildBoard(display, grid, figLocs, layout);
        display.animating = false;
        SearchRun run(display, grid, figLocs);
        run.SearchForward = forward;
        ASSERT_TRUE(run.SolveFigure(0, grid));
        // Exact counts, not bounds: they pin the order in which the search tries cells and
        // placements. A change that still finds the solution but visits cells in another order
        // fails here. On this board the backward run tests 2112 cells against 12 forward.
        EXPECT_EQ(run.CellsTested, forward ? 12 : 2112);
        EXPECT_EQ(run.PlacementTrials, forward ? 6 : 445);
    }
}

// Between them the tables cover no separators, spaces, tabs, commas, comments inside the table, a
// last line without an end, a byte order mark, and CR, LF and CR LF line ends. The links vary
// scheme, host, port, page name and the case of the digits, none of which may change the board.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltInForms,
    testing::Values(
        Form{"TableUnseparated", kBuiltInTable},
        Form{"TableSpacedWithCommentsBlankLinesAndCrLf",
             "# the built-in puzzle\r\n\r\n1 1 1 1 1 2\r\n1 1 1 2 2 2\r\n  1,2,2,2,2,3\r\n"
             "\t1 4 5 5 5 3\n# half way\n4 4 5 6 5 3\n4 4 6 6 3 3"},
        Form{"TableAfterByteOrderMark", "\xEF\xBB\xBF" + kBuiltInTable},
        Form{"TableWithLoneCrLineEnds", "# old Mac\r111112\r111222\r122223\r145553\r445653\r446633\r"},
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
    // Compared as a whole string, so the writer must choose this host, page and lower-case digits
    // whichever form the layout was read from.
    EXPECT_EQ(LayoutLink(MakeLayout()), kBuiltInLink);

    // A table numbers its figures as it likes; its link numbers them in
    // scan order, and reading that back gives the same cells to each.
    const TLayout shuffled = Read("333332\n333222\n322221\n354441\n554641\n556611\n");
    // The table above is the built-in board with figures 1 and 3 swapped, and 4 and 5. Borders
    // carry no numbers, so the link loses the swap: the top left figure, 3 in the table, comes
    // back as 1.
    const TLayout back = Read(LayoutLink(shuffled));
    EXPECT_EQ(back, MakeLayout());
    EXPECT_EQ(LayoutLink(back), kBuiltInLink);

    // Both tables are numbered in scan order already, so here the layout read back must be equal,
    // numbers included, and not merely cut the same way.
    for (const std::string& table : {kStrips, kNoSolution}) {
        const TLayout layout = Read(table);
        EXPECT_EQ(Read(LayoutLink(layout)), layout) << table;
    }
}

// A text that must be refused, with the full message expected. The message is compared exactly, so
// any change of wording in the reader has to be made here too.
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
    // Row 5, column 4 belongs to figure 3, whose other four cells stay joined down the last
    // column. Only the count of figures is wrong, then, and no figure falls in two pieces. The
    // number 7 itself never reaches the reader, which sees just the extra borders.
    TLayout layout = MakeLayout();
    layout.Table[5 * 6 + 4] = 7;
    return LayoutLink(layout);
}

class BadLayouts : public testing::TestWithParam<Bad> {};

TEST_P(BadLayouts, AreRefusedWithTheirPlaceAndRule)
{
    // Starts from a known board, not an empty one, so that a reader which stores part of a layout
    // before it finds the mistake is caught by the last check.
    TLayout layout = MakeLayout();
    std::string reason;
    EXPECT_FALSE(ReadLayout(GetParam().text, layout, reason));
    EXPECT_EQ(reason, GetParam().reason);
    EXPECT_EQ(layout, MakeLayout()) << "a refused layout leaves the one given untouched";
}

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
            "the link goes on after its borders: \"/\""},
        Bad{"PartsAfterBorders", "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a/x/y",
            "the link goes on after its borders: \"/x/y\""},
        Bad{"QueryAfterBorders", "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a&x=1",
            "the link goes on after its borders: \"&x=1\""},
        Bad{"FragmentAfterBorders", "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a#top",
            "the link goes on after its borders: \"#top\""},
        Bad{"SecondQuestionMark", "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a?embed",
            "the link goes on after its borders: \"?embed\""},
        Bad{"LongTextAfterBorders",
            "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a#" + std::string(30, 'x'),
            "the link goes on after its borders: \"#" + std::string(23, 'x') + "...\""},
        Bad{"FullwidthDigitInLink", "https://puzz.link/p?starbattle/\uFF16/6/1/14hpfa36bq8a",
            "the link's width \"\uFF16\" is not a whole number"},
        Bad{"FullwidthLetterInBorders", "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8\uFF41",
            "the link's borders hold '\uFF41' at digit 12: border digits are 0 to 9 and a to v"},
        Bad{"OtherPuzzleNotAscii", "https://puzz.link/p?\u30B9\u30BF\u30FC/6/6/1",
            "not a star-battle link: it is a link to \"\u30B9\u30BF\u30FC\""},
        Bad{"ControlAndStrayBytesInLink", "https://puzz.link/p?star\x01\xff\xc2\x85/6/6/1",
            "not a star-battle link: it is a link to \"star????\""},
        Bad{"FullwidthDigitInTable", "\uFF11\uFF11\uFF11\uFF11\uFF11\uFF12\n111222\n122223\n145553\n445653\n446633\n",
            "line 1 holds '\uFF11' at position 1: a table holds only figure numbers"},
        Bad{"LinkThenASecondLine", "# from a page\n" + kBuiltInLink + "\n\n111112\n",
            "line 4 follows the link on line 2: a layout holds one link or one table"},
        Bad{"TableThenALink", kBuiltInTable + kBuiltInLink + "\n",
            "line 7 holds a link below line 1: a layout holds one link or one table"},
        Bad{"TenByTenWithoutSeparators",
            "1111111111\n2222222222\n3333333333\n4444444444\n5555555555\n6666666666\n"
            "7777777777\n8888888888\n9999999999\n10101010101010101010\n",
            "line 1 holds 10 digits without spaces or commas: a table of 10 or more figures "
            "needs spaces or commas between its numbers"},
        Bad{"LoneCrLineEndsNumberTheLines", "111112\r111222\r12222\r145553\r445653\r446633\r",
            "line 3 has 5 figure numbers, 6 expected"},
        Bad{"CrLfIsOneLineEnd", "111112\r\n111222\r\n12222\r\n145553\r\n445653\r\n446633\r\n",
            "line 3 has 5 figure numbers, 6 expected"},
        Bad{"SizeNotANumber", "https://puzz.link/p?starbattle/6/six/1/14hpfa36bq8a",
            "the link's height \"six\" is not a whole number"},
        Bad{"NoBordersOneFigure", "https://puzz.link/p?starbattle/6/6/1/000000000000",
            "the link's borders make 1 figure, 6 expected"},
        Bad{"SevenFigures", SevenFigureLink(), "the link's borders make 7 figures, 6 expected"},
        Bad{"OverTheLimit", std::string(kMaxLayoutBytes + 1, '1'),
            "the text is over 64 KiB: no layout is that long"}),
    [](const auto& p) { return std::string(p.param.name); });


// A side x side layout cut in strips, one figure a row, as a table: numbers
// one digit each up to 9 figures, separated from 10 on.
std::string StripsTable(int side, const std::string& separator = "")
{
    // With no separator this is readable only while each number is one digit, so callers with 10
    // or more rows must pass one. The separator goes before every number but the first, which
    // leaves none at the end of a line.
    std::string table;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c)
            table += (c ? separator : std::string()) + std::to_string(r + 1);
        table += '\n';
    }
    return table;
}

// The layout StripsTable describes, built without the reader so that it can serve as the expected
// value. Cell i lies in row i / side: at side 4, cell 7 is in row 1 and gets figure 2. Strips are
// in scan order, so they survive a round trip through a link unchanged.
TLayout Strips(int side, int stars)
{
    TLayout layout{side, stars, {}};
    for (int i = 0; i < side * side; ++i)
        layout.Table.push_back(i / side + 1);
    return layout;
}

// One text and what must come of it: either a strip layout of this side and star count, or a
// refusal with this reason. The name is a std::string because most of the names are put together
// in a loop.
struct SizeCase {
    std::string name;
    std::string text;
    int side;  // of the layout read; 0: refused
    int stars;
    std::string reason;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The default borders are a single 0, far too short for any board here. The refusals that use it
// expect a message about size or stars, so they also show that those are checked before the
// borders.
std::string LinkOf(int width, int height, int stars, const std::string& borders = "0")
{
    return "https://puzz.link/p?starbattle/" + std::to_string(width) + "/" +
           std::to_string(height) + "/" + std::to_string(stars) + "/" + borders;
}

std::vector<SizeCase> SizeCases()
{
    std::vector<SizeCase> cases;
    // Read: every side from 4 x 4 to 25 x 25 with one star and with as many
    // as stand without touching (MaxStarsFor), as links (the editors' own
    // encoding of each size) and as tables; refused: one star more.
    for (int side = 4; side <= 25; ++side) {
        // Worked out here and not asked of the code under test, so a wrong limit there shows.
        // Sides 4 to 7 give 1, side 8 gives 2 and side 25 gives 6.
        const int most = side / 4;
        // Where the most is 1 the list has one entry; listing 1 twice would make two cases of the
        // same name, which gtest rejects.
        for (int stars : most == 1 ? std::vector<int>{1} : std::vector<int>{1, most}) {
            const std::string n = std::to_string(side) + "x" + std::to_string(side) + "_" +
                                  std::to_string(stars);
            cases.push_back({"Link" + n, LayoutLink(Strips(side, stars)), side, stars, ""});
            // The line is left out for one star, which checks that a table without it is read as a
            // one-star puzzle.
            const std::string starsLine = stars > 1 ? std::to_string(stars) + " stars\n" : "";
            cases.push_back({"Table" + n, starsLine + StripsTable(side, side >= 10 ? " " : ""),
                             side, stars, ""});
        }
        // The article follows the spoken number: 8, 11 and 18 are the only sides from 4 to 25 that
        // take "an".
        const std::string board = std::string(side == 8 || side == 11 || side == 18 ? "an " : "a ") +
                                  std::to_string(side) + " × " + std::to_string(side);
        cases.push_back({"TooManyStars" + std::to_string(side), LinkOf(side, side, most + 1), 0, 0,
                         board + " board cannot hold " + std::to_string(most + 1) +
                             " stars in every row and column without touching"});
    }
    cases.push_back({"TenByTenWithCommas", StripsTable(10, ","), 10, 1, ""});
    cases.push_back({"TenByTenSpacedAndCommas", StripsTable(10, " , "), 10, 1, ""});
    cases.push_back({"OneStarLine", "1 star\n" + StripsTable(5), 5, 1, ""});
    cases.push_back({"StarsLineAnyCase", "# a shared one\n2 STARS\n" + StripsTable(9), 9, 2, ""});
    // Refused, with the reason.
    const std::string range = ": Parcelot solves boards from 4 × 4 to 25 × 25";
    // Complete, valid borders this time: a good drawing does not save a star count the board
    // cannot hold.
    cases.push_back({"TwoStarsOnSixBySix", LinkOf(6, 6, 2, "14hpfa36bq8a"), 0, 0,
                     "a 6 × 6 board cannot hold 2 stars in every row and column without touching"});
    cases.push_back({"NoStars", LinkOf(8, 8, 0), 0, 0,
                     "the puzzle asks for 0 stars in every row, column and figure: at least 1 is needed"});
    cases.push_back({"TwentySixByTwentySix", LinkOf(26, 26, 1), 0, 0, "this puzzle is 26 × 26" + range});
    cases.push_back({"ThreeByThree", LinkOf(3, 3, 1), 0, 0, "this puzzle is 3 × 3" + range});
    // The number of cells would be about 10^18, beyond 32 bits, so the sides have to be refused
    // before they are multiplied in that width.
    cases.push_back({"HugeLink", LinkOf(999999999, 999999999, 1), 0, 0,
                     "this puzzle is 999999999 × 999999999" + range});
    cases.push_back({"NotSquareLink", LinkOf(10, 9, 2), 0, 0,
                     "the puzzle is 10 wide and 9 high: boards are square"});
    // Also narrower than the smallest board, but the message expected is the one about shape, so
    // squareness is tested before the range of sides.
    cases.push_back({"NotSquareTable", "111\n111\n111\n111\n111\n111\n", 0, 0,
                     "the puzzle is 3 wide and 6 high: boards are square"});
    cases.push_back({"TwentySixByTwentySixTable", StripsTable(26, " "), 0, 0,
                     "this puzzle is 26 × 26" + range});
    cases.push_back({"TwoStarsTableOnSixBySix", "2 stars\n" + kBuiltInTable, 0, 0,
                     "a 6 × 6 board cannot hold 2 stars in every row and column without touching"});
    // A line of stars is content, so this gets its own reason and not the one for an empty text.
    cases.push_back({"StarsLineAlone", "# nothing\n3 stars\n\n", 0, 0,
                     "there is no layout: the line of stars has no table below it"});
    return cases;
}

class Sizes : public testing::TestWithParam<SizeCase> {};

// Every size the program takes is read, as a link and as a table, and its
// link, as Ctrl+C writes it, reads back as the same layout; every other size
// is refused with its reason, the layout given left as it was.
TEST_P(Sizes, AreReadOrRefusedWithTheirReason)
{
    // Side 0 marks a refusal, and the test then ends early: stars and the round trip mean nothing
    // without a layout.
    const SizeCase& c = GetParam();
    TLayout layout = MakeLayout();
    std::string reason;
    const bool read = ReadLayout(c.text, layout, reason);
    if (c.side == 0) {
        EXPECT_FALSE(read);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(layout, MakeLayout());
        return;
    }
    ASSERT_TRUE(read) << reason;
    EXPECT_EQ(layout, Strips(c.side, c.stars));
    // The round trip alone would not notice a width, height or star count written in the wrong
    // form if the reader accepted it, so the start of the link is checked as text as well.
    const std::string link = LayoutLink(layout);
    EXPECT_TRUE(link.starts_with("https://puzz.link/p?starbattle/" + std::to_string(c.side) + "/" +
                                 std::to_string(c.side) + "/" + std::to_string(c.stars) + "/"))
        << link;
    EXPECT_EQ(Read(link), layout);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sizes, testing::ValuesIn(SizeCases()),
                         [](const auto& p) { return p.param.name; });

// The shared puzzles' links give the boards their editors show (the
// figures in tests/data/shared_puzzles.txt), and Ctrl+C writes the links
// back with the same borders.
TEST(Sizes, SharedPuzzleLinksReadAndWriteBack)
{
    const std::vector<SharedPuzzle> puzzles = SharedPuzzles();
    for (const SharedPuzzle& p : puzzles) {
        SCOPED_TRACE(p.name);
        const TLayout layout = Read(p.link);
        EXPECT_EQ(layout.Side, p.side);
        EXPECT_EQ(layout.Stars, p.stars);
        std::string figures;
        // FigureChar is given figures counted from 0, while the table counts from 1.
        for (int32_t f : layout.Table)
            figures += FigureChar(f - 1);
        EXPECT_EQ(figures, p.digits);
        const std::string written = LayoutLink(layout);
        // From the last slash on is the borders alone. The rest may differ, since a shared link
        // can name another host or page than the one LayoutLink writes.
        EXPECT_EQ(written.substr(written.rfind('/')), p.link.substr(p.link.rfind('/')));
    }
    // Guards against a list that came back empty or short, with which the loop above would pass
    // having checked little or nothing.
    EXPECT_EQ(puzzles.size(), 17u);
}

// The count from an independent enumeration: every permutation of columns
// over the rows, kept when no two stars touch and every figure has one.
int64_t Enumerated(const TLayout& layout)
{
    // Works only for 6 × 6 boards with one star, whatever the layout says. column[r] is the column
    // of row r's star, so a permutation already gives each row and each column exactly one.
    std::array<int, 6> column{};
    // next_permutation stops after the last permutation in sorted order, so the start must be
    // ascending for all 720 to be visited.
    std::iota(column.begin(), column.end(), 0);
    int64_t count = 0;
    do {
        bool ok = true;
        // Indexed by figure number, 1 to 6; slot 0 stays unused and is skipped when the counts are
        // checked.
        std::array<int, 7> perFigure{};
        for (int r = 0; r < 6 && ok; ++r) {
            // Only neighbouring rows can hold touching stars, and their columns always differ, so
            // a difference of 1 is the one bad case: columns 2 and 3 meet at a corner, 2 and 4 do
            // not.
            if (r > 0 && std::abs(column[r] - column[r - 1]) < 2)
                ok = false;
            ++perFigure[static_cast<size_t>(layout.Table[static_cast<size_t>(r * 6 + column[r])])];
        }
        // Six stars over six figures: if one figure has two, another has none, and either breaks
        // the rule. A permutation already rejected for touching stays rejected, though its counts
        // may be incomplete.
        ok = ok && std::all_of(perFigure.begin() + 1, perFigure.end(), [](int n) { return n == 1; });
        count += ok ? 1 : 0;
    } while (std::next_permutation(column.begin(), column.end()));
    return count;
}

TEST(CountSolutions, CountsEverySolution)
{
    // The two counts are reached by separate code, so a mistake in one shows as a difference. The
    // tables include boards with no solution, with one and with several, which a counter that
    // stops early would not all get right.
    for (const std::string& table : {kBuiltInTable, kStrips, kNoSolution,
                                     std::string("112222\n112222\n333444\n333444\n555666\n555666\n")})
        EXPECT_EQ(CountLayoutSolutions(Read(table)), Enumerated(Read(table))) << table;
    // These pin the enumeration itself, so that two counts wrong in the same way cannot pass. The
    // strips have at least two solutions: columns 1 3 5 0 2 4 from the top row down, and the same
    // read backwards.
    EXPECT_EQ(Enumerated(Read(kBuiltInTable)), 1);
    EXPECT_EQ(Enumerated(Read(kNoSolution)), 0);
    EXPECT_GE(Enumerated(Read(kStrips)), 2);
}

} // namespace
