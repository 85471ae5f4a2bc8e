// Reading a layout, in each form, and writing its link: each should take
// well under a millisecond (the figures are per read).
#include "layout.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kTable = "# the built-in puzzle\n"
                           "1 1 1 1 1 2\n1 1 1 2 2 2\n1 2 2 2 2 3\n"
                           "1 4 5 5 5 3\n4 4 5 6 5 3\n4 4 6 6 3 3\n";
const std::string kLink = "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a";

void Read(benchmark::State& state, const std::string& text)
{
    TLayout layout;
    std::string reason;
    for (auto _ : state) {
        if (!ReadLayout(text, layout, reason)) {
            state.SkipWithError(reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(layout);
    }
}

void BM_ReadLayoutTable(benchmark::State& state) { Read(state, kTable); }
void BM_ReadLayoutLink(benchmark::State& state) { Read(state, kLink); }
// The longest text read: 64 KiB of comment lines before the table.
void BM_ReadLayoutLongest(benchmark::State& state)
{
    std::string text;
    while (text.size() + 80 + kTable.size() <= kMaxLayoutBytes)
        text += "# " + std::string(77, '-') + "\n";
    Read(state, text + kTable);
}

void BM_LayoutLink(benchmark::State& state)
{
    const TLayout layout = MakeLayout();
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutLink(layout));
}

} // namespace

BENCHMARK(BM_ReadLayoutTable);
BENCHMARK(BM_ReadLayoutLink);
BENCHMARK(BM_ReadLayoutLongest);
BENCHMARK(BM_LayoutLink);
BENCHMARK_MAIN();
