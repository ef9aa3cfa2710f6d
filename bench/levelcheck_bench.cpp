// Proving levels clearable: the checker on shapes of the size of the biggest shipped levels.
// A solid 5 x 6 x 10 box (300 blocks, 48 of them buried at the start) is the hardest case for
// its size: every round of pairs has to look again at the hidden blocks. The ball is rounder,
// with more buried blocks per block on the surface.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/LevelChecker.h"
#include "editor/PictureAssignment.h"
#include "engine/core/Log.h"

namespace {

using Cell = editor::PictureAssignment::Cell;

std::vector<Cell> Box(int nx, int ny, int nz) {
    std::vector<Cell> cells;
    for (int z = 0; z < nz; ++z) {
        for (int y = 0; y < ny; ++y) {
            for (int x = 0; x < nx; ++x) cells.push_back({2 * x, 2 * y, 2 * z});
        }
    }
    return cells;
}

std::vector<Cell> Ball() {
    std::vector<Cell> cells;
    for (int x = -5; x <= 5; ++x) {
        for (int y = -5; y <= 5; ++y) {
            for (int z = -5; z <= 5; ++z) {
                const double r2 = (x + 0.5) * (x + 0.5) + (y + 0.5) * (y + 0.5) + (z + 0.5) * (z + 0.5);
                if (r2 <= 4.1 * 4.1) cells.push_back({2 * x + 12, 2 * y + 12, 2 * z + 12});
            }
        }
    }
    return cells;
}

// 89 pictures, as many as a deal can choose, dealt at the given difficulty.
game::LevelDataModel Dealt(const std::vector<Cell>& cells, int disLevel) {
    editor::PictureAssignment::Input input;
    for (const Cell& c : cells) input.cellKeys.push_back(editor::PictureAssignment::CellKey(c));
    const int pairs = static_cast<int>(cells.size()) / 2;
    std::vector<int> counts(89, pairs / 89);
    for (int i = 0; i < pairs % 89; ++i) ++counts[static_cast<std::size_t>(i)];
    input.pairCounts[0] = counts;
    input.iDisLevel = disLevel;
    engine::Log::SetQuiet(true);
    const auto result = editor::PictureAssignment(editor::PictureAssignment::FixedSeed(11)).CreateFinishedProduct(input);
    game::LevelDataModel level;
    level.id = 1;
    level.shapePos = result->listFinalCardPos;
    level.shapePosColor = result->listCardColor;
    return level;
}

void Check(benchmark::State& state, const game::LevelDataModel& level) {
    for (auto _ : state) {
        const auto verdict = editor::LevelChecker::Check(level);
        if (!verdict.solvable) state.SkipWithError("the level should be solvable");
        benchmark::DoNotOptimize(verdict.removals.data());
    }
    state.counters["blocks"] = static_cast<double>(level.BlockCount());
}

void BM_CheckBox300Random(benchmark::State& state) { Check(state, Dealt(Box(5, 6, 10), 7)); }
void BM_CheckBox300Near(benchmark::State& state) { Check(state, Dealt(Box(5, 6, 10), 1)); }
void BM_CheckBall304Random(benchmark::State& state) { Check(state, Dealt(Ball(), 8)); }

// Dealing itself, for the level builder's budget.
void BM_DealBox300(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Dealt(Box(5, 6, 10), static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_CheckBox300Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckBox300Near)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckBall304Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealBox300)->Arg(1)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);
