// New puzzles: the median time to make one, over seeds 1 to R, for the
// requests the generator is measured on, beside its goal (10 x 10 under
// 1 s at every grade, 14 x 14 and 25 x 25 under 5 s), with the candidates
// and the reasoning runs each needed, and the slowest seed. A request the
// generator refuses (10 x 10 two-star grade 1) is shown with its reason.
// Usage: parcelot-generate-bench [SEEDS [SEEDS FOR 25 x 25]]
#include "generator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Case {
    int32_t side;
    int32_t stars;
    int32_t grade;
    double goalSeconds;
};

template <typename T>
T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 15;
    const int bigSeeds = argc > 2 ? std::atoi(argv[2]) : 3;
    const Case cases[] = {{10, 2, 1, 1}, {10, 2, 2, 1}, {10, 2, 3, 1}, {10, 2, 4, 1}, {10, 2, 5, 1}, {10, 1, 1, 1},
                          {10, 1, 3, 1}, {14, 3, 2, 5}, {25, 1, 2, 5}};
    std::printf("%-26s %5s %10s %10s %6s %11s %11s %9s %8s\n", "request", "made", "median s", "max s", "goal",
                "candidates", "(max)", "runs", "slowest");
    for (const Case& c : cases) {
        char request[64];
        std::snprintf(request, sizeof request, "%d x %d, %d star%s, grade %d", c.side, c.side, c.stars,
                      c.stars == 1 ? "" : "s", c.grade);
        if (const std::string refusal = PuzzleRefusal(c.side, c.stars, c.grade); !refusal.empty()) {
            std::printf("%-26s refused: %s\n", request, refusal.c_str());
            continue;
        }
        const int n = c.side > 20 ? bigSeeds : seeds;
        std::vector<double> times;
        std::vector<int32_t> candidates;
        std::vector<int64_t> runs;
        int made = 0;
        int slowest = 1;
        for (int seed = 1; seed <= n; ++seed) {
            const auto start = std::chrono::steady_clock::now();
            const GeneratedPuzzle puzzle =
                GeneratePuzzle({c.side, c.stars, c.grade, static_cast<uint64_t>(seed)});
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (times.back() > times[static_cast<size_t>(slowest - 1)])
                slowest = seed;
            candidates.push_back(puzzle.Candidates);
            runs.push_back(puzzle.Runs);
            made += puzzle.Made ? 1 : 0;
        }
        std::printf("%-26s %2d/%-2d %10.3f %10.3f %5.0fs %11d %11d %9lld %8d\n", request, made, n, Median(times),
                    *std::max_element(times.begin(), times.end()), c.goalSeconds, Median(candidates),
                    *std::max_element(candidates.begin(), candidates.end()),
                    static_cast<long long>(Median(runs)), slowest);
        std::fflush(stdout);
    }
    return 0;
}
