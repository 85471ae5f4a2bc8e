// The reasoning's whole explanation, sentences and all, of the hardest shared
// 10 x 10 two-star puzzle of tests/data (the highest grade, then the most
// steps: found when the benchmark starts), against its target of 20 ms (goal
// 5 ms); beside it the same without sentences (a generator's grade), one
// hint from the empty board, and every shared puzzle in turn.
#include "reasoning.h"
#include "shared_puzzles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Hardest {
    std::string name;
    TLayout layout;
    Grade grade;
};

const Hardest& HardestTenByTen()
{
    static const Hardest hardest = [] {
        Hardest h;
        for (const SharedPuzzle& p : SharedPuzzles()) {
            if (p.side != 10 || p.stars != 2)
                continue;
            const TLayout layout = LayoutOf(p);
            const Grade g = GradeLayout(layout);
            if (h.name.empty() || g.Tier > h.grade.Tier || (g.Tier == h.grade.Tier && g.Steps > h.grade.Steps))
                h = {p.name, layout, g};
        }
        return h;
    }();
    return hardest;
}

void BM_ExplainHardest(benchmark::State& state)
{
    const Hardest& h = HardestTenByTen();
    state.SetLabel(h.name + ", " + GradeText(h.grade));
    for (auto _ : state)
        benchmark::DoNotOptimize(Explain(h.layout));
}

void BM_GradeHardest(benchmark::State& state)
{
    const Hardest& h = HardestTenByTen();
    for (auto _ : state)
        benchmark::DoNotOptimize(GradeLayout(h.layout));
}

// A hint: the first deduction from the empty board.
void BM_FirstHintHardest(benchmark::State& state)
{
    const Hardest& h = HardestTenByTen();
    const Reasoner reasoner(h.layout);
    const BoardMarks empty = BoardMarks::Empty(h.layout.Side);
    for (auto _ : state) {
        Deduction d;
        benchmark::DoNotOptimize(reasoner.Next(empty, d));
    }
}

void BM_ExplainEveryShared(benchmark::State& state)
{
    std::vector<TLayout> layouts;
    for (const SharedPuzzle& p : SharedPuzzles())
        layouts.push_back(LayoutOf(p));
    for (auto _ : state)
        for (const TLayout& layout : layouts)
            benchmark::DoNotOptimize(Explain(layout));
}

} // namespace

BENCHMARK(BM_ExplainHardest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeHardest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstHintHardest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplainEveryShared)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + 1);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    for (std::string* arg : {&repetitions, &aggregates})
        args.push_back(arg->data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("target for BM_ExplainHardest (%s): 20 ms, goal 5 ms\n", HardestTenByTen().name.c_str());
    return 0;
}
