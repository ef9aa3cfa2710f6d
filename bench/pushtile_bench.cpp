// The push-tile rules: dealing a clearable 12 x 12 layout (the solver runs on every draw), the
// greedy solver on one, and the hint scan a board asks for on every tap.
//
//   build/bench/pushtile_bench
//
// BM_LegalLayout12x12Seeds deals 1,000 seeds and reports the median and the worst deal in ms
// and the draws a deal took on average and at most.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "pushtile/CardHelp.h"
#include "pushtile/CardRandom.h"

namespace {

using pushtile::CardGrid;
using pushtile::CardHelp;
using pushtile::CardRandom;

const std::vector<int> kDescription{12, 12, 12, 0, 0};

void Prepare() {
    static const bool ready = [] {
        engine::Log::SetQuiet(true);
        engine::PlayerPrefs::UseInMemory();
        return true;
    }();
    (void)ready;
}

int DrawsOf(const engine::ScopedLogCapture& log) {
    for (const auto& [level, line] : log.Lines()) {
        const std::size_t at = line.find("总共随了：");
        if (at != std::string::npos) return std::stoi(line.substr(at + std::string("总共随了：").size()));
    }
    return 0;
}

void BM_LegalLayout12x12Seeds(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        std::vector<double> ms;
        double draws = 0;
        int mostDraws = 0;
        int refused = 0;
        for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
            CardRandom::Seed(seed);
            engine::ScopedLogCapture log;
            const auto start = std::chrono::steady_clock::now();
            const CardGrid grid = CardHelp::GetCardArrange(kDescription);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (grid.IsEmpty()) ++refused;
            const int n = DrawsOf(log);
            draws += n;
            mostDraws = std::max(mostDraws, n);
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
        state.counters["worst_ms"] = ms.back();
        state.counters["mean_draws"] = draws / 1000.0;
        state.counters["most_draws"] = mostDraws;
        state.counters["refused"] = refused;
    }
}
BENCHMARK(BM_LegalLayout12x12Seeds)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LegalLayout12x12(benchmark::State& state) {
    Prepare();
    std::uint32_t seed = 1;
    for (auto _ : state) {
        CardRandom::Seed(seed++);
        benchmark::DoNotOptimize(CardHelp::GetCardArrange(kDescription));
    }
}
BENCHMARK(BM_LegalLayout12x12)->Unit(benchmark::kMillisecond);

CardGrid DealtLayout() {
    Prepare();
    CardRandom::Seed(42);
    return CardHelp::GetCardArrange(kDescription);
}

void BM_Solver12x12(benchmark::State& state) {
    const CardGrid grid = DealtLayout();
    for (auto _ : state) benchmark::DoNotOptimize(CardHelp::CheckAllayUnbind(grid));
}
BENCHMARK(BM_Solver12x12)->Unit(benchmark::kMicrosecond);

void BM_GetHintPair12x12(benchmark::State& state) {
    const CardGrid grid = DealtLayout();
    const bool onePair = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(CardHelp::GetHintPair(grid, onePair));
}
BENCHMARK(BM_GetHintPair12x12)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Halfway through a game the board has room to push in, so every tile tries every way.
void BM_GetHintPair12x12HalfCleared(benchmark::State& state) {
    CardGrid grid = DealtLayout();
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if ((x * 7 + y * 5) % 2 == 0) grid.Take(x, y);
    for (auto _ : state) benchmark::DoNotOptimize(CardHelp::GetHintPair(grid, false));
}
BENCHMARK(BM_GetHintPair12x12HalfCleared)->Unit(benchmark::kMicrosecond);

}  // namespace
