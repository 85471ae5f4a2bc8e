// The search without animation, on the built-in board, beside its floor: a
// bitmask backtracking solver of the same board that tries the cells in the
// same orders and so counts the same cells and placement trials.
#include "board.h"
#include "display.h"
#include "search.h"
#include "summary.h"

#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <new>


namespace {

std::atomic<long> allocations{0};

void RunSearch(benchmark::State& state, bool forward)
{
    NullDisplay display;
    TGridDef empty;
    TFigLocs figLocs;
    BuildBoard(display, empty, figLocs);
    TGridDef grid = empty;
    int64_t cells = 0;
    long allocated = 0;
    for (auto _ : state) {
        // Copying into the same shape reuses the board's storage.
        grid = empty;
        const long before = allocations.load(std::memory_order_relaxed);
        SearchRun run(display, grid, figLocs);
        run.SearchForward = forward;
        run.Frequency = QueryPerformanceFrequency();
        run.StartCount = QueryPerformanceCounter();
        benchmark::DoNotOptimize(run.SolveFigure(0, grid));
        allocated += allocations.load(std::memory_order_relaxed) - before;
        cells += run.CellsTested;
    }
    state.counters["cells_per_second"] =
        benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
    // Heap blocks taken per run, the summary line included.
    state.counters["allocs_per_run"] = benchmark::Counter(
        static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

// The floor: the board as a 36-bit set of stars, each cell's conflicts (row,
// column, diagonal neighbours) precomputed, one figure per level.
class BitmaskSolver {
public:
    explicit BitmaskSolver(const TFigureLayout& layout)
    {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                const int figure = layout[static_cast<size_t>(r * 6 + c)] - 1;
                Figure& f = figures_[static_cast<size_t>(figure)];
                f.cells[f.count++] = static_cast<uint8_t>(r * 6 + c);
                uint64_t m = 0;
                for (int i = 0; i < 6; ++i)
                    m |= Bit(i, r) | Bit(c, i);
                for (int dc : {-1, 1})
                    for (int dr : {-1, 1})
                        if (c + dc >= 0 && c + dc < 6 && r + dr >= 0 && r + dr < 6)
                            m |= Bit(c + dc, r + dr);
                conflicts_[static_cast<size_t>(r * 6 + c)] = m & ~Bit(c, r);
            }
    }

    struct Result {
        bool solved;
        int32_t cells;
        int32_t trials;
        uint64_t stars;
    };

    // stars: what the board holds when the run starts.
    Result Solve(bool forward, uint64_t stars)
    {
        forward_ = forward;
        cells_ = 0;
        trials_ = 0;
        const bool solved = Place(0, stars);
        return {solved, cells_, trials_, solution_};
    }

    static constexpr uint64_t Bit(int c, int r) { return uint64_t{1} << (r * 6 + c); }

private:
    struct Figure {
        std::array<uint8_t, 36> cells{};
        int count = 0;
    };

    bool Place(int n, uint64_t stars)
    {
        if (n == 6) {
            solution_ = stars;
            return true;
        }
        const Figure& f = figures_[static_cast<size_t>(n)];
        for (int k = 0; k < f.count; ++k) {
            const unsigned cell = f.cells[static_cast<size_t>(forward_ ? k : f.count - 1 - k)];
            ++cells_;
            // A candidate's own cell is no conflict, so a star left there
            // from before the run is replaced, not counted against it.
            const uint64_t others = stars & ~(uint64_t{1} << cell);
            if ((others & conflicts_[cell]) == 0) {
                ++trials_;
                if (Place(n + 1, others | (uint64_t{1} << cell)))
                    return true;
            }
            stars = others;
        }
        return false;
    }

    std::array<Figure, 6> figures_{};
    std::array<uint64_t, 36> conflicts_{};
    bool forward_ = true;
    int32_t cells_ = 0;
    int32_t trials_ = 0;
    uint64_t solution_ = 0;
};

void RunBitmask(benchmark::State& state, bool forward)
{
    BitmaskSolver solver(FigureLayout);
    // The counts the window's runs report: the floor must do the same work.
    const BitmaskSolver::Result check = solver.Solve(forward, 0);
    const int32_t cells = forward ? 12 : 2112;
    const int32_t trials = forward ? 6 : 445;
    if (!check.solved || check.cells != cells || check.trials != trials) {
        state.SkipWithError("the bitmask solver's counts differ from the search's");
        std::fprintf(stderr, "bitmask %s: %d cells, %d trials; expected %d, %d\n",
                     forward ? "forward" : "reverse", check.cells, check.trials, cells, trials);
        std::abort();
    }
    // The same job as a run of the search, from a board to its summary: the
    // board's stars read in at the start, the solution's stars written back
    // and the time taken in the summary line.
    const std::array<int32_t, 36> empty = [] {
        std::array<int32_t, 36> figures{};
        for (size_t i = 0; i < figures.size(); ++i)
            figures[i] = FigureLayout[i] - 1;
        return figures;
    }();
    std::array<int32_t, 36> board{};
    const int64_t frequency = QueryPerformanceFrequency();
    int64_t tested = 0;
    for (auto _ : state) {
        board = empty;
        const int64_t start = QueryPerformanceCounter();
        uint64_t stars = 0;
        for (size_t i = 0; i < board.size(); ++i)
            if (board[i] > 5)
                stars |= uint64_t{1} << i;
        const BitmaskSolver::Result res = solver.Solve(forward, stars);
        for (uint64_t s = res.stars; s != 0; s &= s - 1)
            board[static_cast<size_t>(std::countr_zero(s))] = StarMark;
        const double elapsed = static_cast<double>(QueryPerformanceCounter() - start) /
                               static_cast<double>(frequency);
        benchmark::DoNotOptimize(FormatSummary(res.cells, res.trials, elapsed, "."));
        benchmark::DoNotOptimize(board);
        tested += res.cells;
    }
    state.counters["cells_per_second"] =
        benchmark::Counter(static_cast<double>(tested), benchmark::Counter::kIsRate);
}

void BM_SearchForward(benchmark::State& state) { RunSearch(state, true); }
void BM_SearchReverse(benchmark::State& state) { RunSearch(state, false); }
void BM_BitmaskForward(benchmark::State& state) { RunBitmask(state, true); }
void BM_BitmaskReverse(benchmark::State& state) { RunBitmask(state, false); }

} // namespace

BENCHMARK(BM_BitmaskForward);
BENCHMARK(BM_SearchForward);
BENCHMARK(BM_BitmaskReverse);
BENCHMARK(BM_SearchReverse);

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The report the command line asks for (--benchmark_format and the other
// flags of the library's own reporter), then each search's median time over
// the floor's median, from repetitions run interleaved so that a slow spell
// of the machine falls on both. The ratios follow the console's table on
// standard output, and go to standard error beside JSON or CSV.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    explicit RatioReporter(benchmark::BenchmarkReporter& shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_.ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        shown_.ReportRuns(runs);
    }

    void Finalize() override
    {
        shown_.Finalize();
        std::FILE* out = dynamic_cast<benchmark::ConsoleReporter*>(&shown_) ? stdout : stderr;
        std::fflush(stdout);
        for (const char* order : {"Forward", "Reverse"}) {
            const auto search = medians_.find(std::string("BM_Search") + order);
            const auto floor = medians_.find(std::string("BM_Bitmask") + order);
            if (search != medians_.end() && floor != medians_.end() && floor->second > 0)
                std::fprintf(out, "ratio BM_Search%s / BM_Bitmask%s: %.2f\n", order, order,
                             search->second / floor->second);
        }
    }

private:
    benchmark::BenchmarkReporter& shown_;
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    // Enough interleaved repetitions for stable medians, unless the command
    // line says otherwise: a flag given there comes later and wins.
    std::vector<char*> args(argv, argv + 1);
    std::string repetitions = "--benchmark_repetitions=15";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string minTime = "--benchmark_min_time=0.03";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    for (std::string* arg : {&repetitions, &interleave, &minTime, &aggregates})
        args.push_back(arg->data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
