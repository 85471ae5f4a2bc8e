// The search without animation, on the built-in board.
#include "board.h"
#include "display.h"
#include "search.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

// A window that shows nothing and never animates.
class NullDisplay final : public DisplayOps {
public:
    void ApplyDrawingFont() override {}
    bool Animating() const override { return false; }
    void ShowProgress(std::string_view) override {}
    void Append(std::string_view) override {}
    std::string GetCellText(int, int) const override { return {}; }
    void SetCellText(int, int, std::string_view) override {}
    void RepaintNow() override {}
    void Invalidate() override {}
    void AnimationPause() override {}
    void CaretToTop() override {}
    void Message(std::string_view) override {}
};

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

void BM_SearchForward(benchmark::State& state) { RunSearch(state, true); }
void BM_SearchReverse(benchmark::State& state) { RunSearch(state, false); }

} // namespace

BENCHMARK(BM_SearchForward);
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

BENCHMARK_MAIN();
