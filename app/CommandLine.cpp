#include "CommandLine.h"

#include "DecimalSeparator.h"
#include "FileUrl.h"
#include "ExplainCommand.h"
#include "GenerateCommand.h"
#include "LayoutFile.h"
#include "display.h"
#include "search.h"
#include "solutions.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <signal.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr char kUsage[] =
    "Usage: parcelot [LAYOUT]\n"
    "       parcelot --solve [--reverse] [LAYOUT]\n"
    "       parcelot --count [LAYOUT]\n"
    "       parcelot --explain [--guess] [--json] [LAYOUT]\n"
    "       parcelot --grade [--guess] [LAYOUT]\n"
    "       parcelot --generate N K [--grade G] [--seed S] [--count M] [--table]\n"
    "       parcelot --help | --version\n"
    "\n"
    "Opens the Parcelot window, where a star-placement puzzle is solved by trial\n"
    "and error, every step shown on the board and in the log.\n"
    "\n"
    "LAYOUT is a puzzle to solve instead of the built-in 6 x 6 one: N x N cells\n"
    "in N figures, N from 4 to 25, with k stars in every row, column and figure,\n"
    "for every k that can stand on N x N cells without touching:\n"
    "  N  4 to 7: 1 star     N 12 to 15: 1 to 3     N 20 to 23: 1 to 5\n"
    "  N  8 to 11: 1 or 2    N 16 to 19: 1 to 4     N 24 and 25: 1 to 6\n"
    "It is a file that holds a table (N lines of N figure numbers 1 to N,\n"
    "separated by spaces or commas from N = 10 on, after a line \"2 stars\" for\n"
    "two) or a star-battle link, such a link itself, for example\n"
    "  https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a\n"
    "or - for standard input.\n"
    "\n"
    "  --solve      solve without a window: print the solved board, a line a row\n"
    "               (* a star, otherwise the cell's figure 0 to N - 1; from\n"
    "               N = 11 on two characters a cell, a space between), then the\n"
    "               summary line; Ctrl+C or a termination signal stops it, with\n"
    "               a line on standard error that tells how far it got\n"
    "  --reverse    with --solve: try each figure's cells in reverse order\n"
    "  --count      count every solution without a window; the last line is\n"
    "               \"Solutions: N\"\n"
    "  --explain    solve by reasoning, as a person does, without a window: a\n"
    "               numbered line per deduction (its technique, its tier 1 to 5\n"
    "               and why), the board, and the grade, for example\n"
    "               \"grade 3 (a 2 x 2 tiling), 38 steps\"\n"
    "  --guess      with --explain or --grade: go on past a stuck point with\n"
    "               guesses, each named as one\n"
    "  --json       with --explain: the same as JSON Lines, an object a step\n"
    "               and a last one with the result and the grade\n"
    "  --grade      print the grade alone\n"
    "  --generate N K\n"
    "               make a new N x N puzzle with K stars in every row, column\n"
    "               and figure, which has one solution and is solved by\n"
    "               reasoning without a guess, and print its link; standard\n"
    "               error tells its seed, grade and the candidates it took\n"
    "    --grade G  of grade G (1 to 5; 1 only with one star); any grade\n"
    "               without it\n"
    "    --seed S   from seed S (0 to 18446744073709551615): the same N, K,\n"
    "               G and S make the same puzzle; a new seed without it\n"
    "    --count M  make M different puzzles, one a line, from seeds S, S + 1\n"
    "               and on (a seed that repeats a puzzle passed over)\n"
    "    --table    print each puzzle's table below its link\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the name and version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed; --solve solved the puzzle; --count found\n"
    "     exactly one solution; --explain or --grade solved it by reasoning\n"
    "  1  --solve, --count, --explain or --grade found no solution\n"
    "  2  a bad layout or command line, or no display to open the window on\n"
    "  3  --count, --explain or --grade found more than one solution\n"
    "  4  the answer could not be written (standard output full or closed)\n"
    "  5  --explain or --grade: the reasoning got stuck before the end (with\n"
    "     --guess, guesses took it on)\n"
    "  --generate: 0 every puzzle made; 1 none found within the bound on the\n"
    "  work, or fewer different ones than asked; 2 a bad command line, or a\n"
    "  size or grade it does not make\n"
    "  A --solve stopped by a signal ends as that signal ends a program (130\n"
    "  for Ctrl+C, 143 for a termination, as a shell reports them).\n"
    "\n"
    "Qt's own options go with the window and are left to Qt (for example\n"
    "-platform xcb, -style Fusion); --solve, --count, --explain, --grade and\n"
    "--generate open no window and take none of them.\n";

constexpr char kShortUsage[] =
    "Usage: parcelot [LAYOUT] | --solve [--reverse] [LAYOUT] | --count [LAYOUT]\n"
    "       | --explain [--guess] [--json] [LAYOUT] | --grade [--guess] [LAYOUT]\n"
    "       | --generate N K [--grade G] [--seed S] [--count M] [--table]\n"
    "       | --help | --version\n";

// Options of Qt's own that take a value (-style Fusion, -style=Fusion), and
// those that do not; Qt also reads them with two dashes.
constexpr std::array<std::string_view, 15> kQtWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "display", "geometry",
    "title", "name", "visual", "style", "stylesheet"};
constexpr std::array<std::string_view, 7> kQtFlags = {
    "reverse", "nograb", "dograb", "sync", "widgetcount", "testability", "qmljsdebugger"};

enum class Mode { Window, Solve, Count };

// The exit status of an answer that could not be written: none of the
// answers' own statuses, which a script would take for one.
constexpr int kNotWritten = 4;

// Writes text to standard output; the first failure's errno is kept for
// Written.
int writeError = 0;
void Put(std::string_view text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && writeError == 0)
        writeError = errno != 0 ? errno : EIO;
}

// Status 0 once everything Put is out, otherwise kNotWritten with the reason
// on standard error: a full disk or a closed standard output is an error, not
// a silent success, nor an answer.
int Written()
{
    errno = 0;
    if (std::fflush(stdout) != 0 && writeError == 0)
        writeError = errno != 0 ? errno : EIO;
    if (writeError == 0 && std::ferror(stdout))
        writeError = EIO;
    if (writeError == 0)
        return 0;
    std::fprintf(stderr, "parcelot: cannot write to standard output: %s\n",
                 std::strerror(writeError));
    return kNotWritten;
}

int UsageError(const std::string& what)
{
    std::fprintf(stderr, "parcelot: %s\n%s", what.c_str(), kShortUsage);
    return 2;
}

int LayoutError(const std::string& reason)
{
    std::fprintf(stderr, "parcelot: %s\n", reason.c_str());
    return 2;
}

// The argument's layout: "-" is standard input, a file: URL (as a desktop
// hands one over) or a name without "?" a file, anything else a link.
bool ArgumentLayout(const char* argument, TLayout& layout, std::string& reason)
{
    const std::string arg = argument;
    std::string path;
    if (IsFileUrl(arg)) {
        if (!FileUrlPath(arg, path, reason))
            return false;
    } else if (arg == "-" || arg.find('?') == std::string::npos) {
        path = arg;
    }
    if (path.empty())
        return ReadLayout(arg, layout, reason);
    std::string text;
    if (!ReadLayoutFile(path, text, reason, FifoRead::WaitForWriter))
        return false;
    if (ReadLayout(text, layout, reason))
        return true;
    reason = LayoutFileName(path) + ": " + reason;
    return false;
}

// The signal that asks a --solve to stop (SIGINT, SIGTERM), once one came.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int signal)
{
    gStopSignal = signal;
}

// Solves without a window: the search of the solve buttons, animation off.
// Its pauses (without animation, every few milliseconds of a long run)
// pass a stop signal on to the search, which then unwinds.
class ConsoleDisplay : public NullDisplay {
public:
    std::string summary;
    SearchRun* run = nullptr;
    void Append(std::string_view text) override { summary = text; }
    void AnimationPause() override
    {
        if (gStopSignal != 0 && run)
            run->StopRequested = true;
    }
};

// A cell of the solved board as --solve prints it: one character up to 10
// figures (figure indexes 0 to 9), two and a space between them from 11 on.
std::string CellText(int32_t state, int32_t side)
{
    const std::string text = state == StarMarkFor(side) ? "*" : std::to_string(state);
    return side <= 10 ? text : std::string(2 - text.size(), ' ') + text;
}

int Solve(const TLayout& layout, bool reverse)
{
    ConsoleDisplay display;
    TGridDef gridDef;
    TFigLocs figLocs;
    BuildBoard(display, gridDef, figLocs, layout);
    SearchRun run(display, gridDef, figLocs);
    display.run = &run;
    // A stop is seen within this, plus the cells tested between two looks
    // at the clock.
    run.QuietPauseEvery = std::chrono::milliseconds(20);
    // A signal the program was started to ignore (a run in the background
    // of a script, under nohup) stays ignored.
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction was = {};
        if (sigaction(signal, nullptr, &was) == 0 && was.sa_handler == SIG_IGN)
            continue;
        struct sigaction stop = {};
        stop.sa_handler = OnStopSignal;
        sigemptyset(&stop.sa_mask);
        sigaction(signal, &stop, nullptr);
    }
    PrepareRun(run, !reverse, layout.Stars, UserDecimalSeparator());
    const bool solved = run.SolveFigure(0, gridDef);
    if (run.Stopped) {
        const int signal = gStopSignal;
        long onBoard = 0;
        for (const auto& column : gridDef)
            onBoard += std::count(column.begin(), column.end(), StarMarkFor(layout.Side));
        std::fprintf(stderr,
                     "parcelot: stopped by %s after %lld cells tested and %lld placement trials, "
                     "%ld of %d stars on the board\n",
                     signal == SIGINT ? "SIGINT" : "SIGTERM", static_cast<long long>(run.CellsTested),
                     static_cast<long long>(run.PlacementTrials), onBoard, layout.Side * layout.Stars);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return 128 + signal;
    }
    if (!solved) {
        Put("No solution found\n");
        return Written() != 0 ? kNotWritten : 1;
    }
    const auto side = static_cast<int32_t>(gridDef.size());
    std::string board;
    for (int32_t r = 0; r < side; ++r) {
        for (int32_t c = 0; c < side; ++c) {
            if (c > 0 && side > 10)
                board += ' ';
            board += CellText(gridDef[static_cast<size_t>(c)][static_cast<size_t>(r)], side);
        }
        board += '\n';
    }
    Put(board);
    Put(display.summary + "\n");
    return Written();
}

int Count(const TLayout& layout)
{
    const int64_t solutions = CountLayoutSolutions(layout);
    Put("Solutions: " + std::to_string(solutions) + "\n");
    if (Written() != 0)
        return kNotWritten;
    return solutions == 1 ? 0 : solutions == 0 ? 1 : 3;
}

} // namespace

CommandLine HandleCommandLine(int argc, char* argv[])
{
    if (const std::optional<int> status = HandleGenerateCommand(argc, argv, UsageError)) {
        const int written = Written();
        return {written != 0 && *status != 2 ? written : *status, {}};
    }
    if (const std::optional<int> status = HandleExplainCommand(argc, argv, ArgumentLayout, UsageError)) {
        // An explanation that did not reach standard output is no answer.
        const int written = Written();
        return {written != 0 && *status != 2 ? written : *status, {}};
    }
    Mode mode = Mode::Window;
    bool reverse = false;
    const char* layoutArg = nullptr;
    // The first of Qt's options, which only the window takes.
    std::string qtOption;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            Put("parcelot " PARCELOT_VERSION "\n");
            return {Written(), {}};
        }
        if (arg == "--help" || arg == "-h") {
            Put(kUsage);
            return {Written(), {}};
        }
        if (arg == "--solve" || arg == "--count") {
            const Mode asked = arg == "--solve" ? Mode::Solve : Mode::Count;
            if (mode != Mode::Window && mode != asked)
                return {UsageError("--solve and --count go alone"), {}};
            mode = asked;
            continue;
        }
        if (arg == "--reverse") {
            reverse = true;
            continue;
        }
        if (arg == "--explain" || arg == "--grade" || arg == "--guess" || arg == "--json")
            continue; // here only beside --help or --version
        if (arg == "--generate" || arg == "--seed" || arg == "--table") {
            i += arg == "--generate" ? 2 : arg == "--seed" ? 1 : 0; // their values
            continue; // here only beside --help or --version
        }

        if (arg.size() > 1 && arg[0] == '-') {
            std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
            const size_t equals = name.find('=');
            const bool inlineValue = equals != std::string_view::npos;
            name = name.substr(0, equals);
            const bool withValue = std::find(kQtWithValue.begin(), kQtWithValue.end(), name) != kQtWithValue.end();
            if (withValue || std::find(kQtFlags.begin(), kQtFlags.end(), name) != kQtFlags.end()) {
                if (qtOption.empty())
                    qtOption = arg.substr(0, arg.find('='));
                if (withValue && !inlineValue)
                    ++i; // its value
                continue;
            }
            return {UsageError("unknown option " + std::string(arg)), {}};
        }
        if (layoutArg)
            return {UsageError("one layout at a time"), {}};
        layoutArg = argv[i];
    }
    if (reverse && mode != Mode::Solve)
        return {UsageError("--reverse goes with --solve"), {}};
    // Taken as Qt's, "-style FILE" would leave FILE out unseen.
    if (mode != Mode::Window && !qtOption.empty())
        return {UsageError("unknown option " + qtOption + ": Qt's options go with the window, and " +
                           (mode == Mode::Solve ? "--solve" : "--count") + " opens none"),
                {}};

    TLayout layout = MakeLayout();
    if (layoutArg) {
        std::string reason;
        if (!ArgumentLayout(layoutArg, layout, reason))
            return {LayoutError(reason), {}};
    }
    switch (mode) {
    case Mode::Solve:
        return {Solve(layout, reverse), {}};
    case Mode::Count:
        return {Count(layout), {}};
    case Mode::Window:
        break;
    }
    if (!layoutArg)
        return {};
    return {std::nullopt, layout};
}
