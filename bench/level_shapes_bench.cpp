// Loading and checking the level-shape file, the work the hall does once per build.
// The file is generated here: 200 levels of 20 to 384 blocks on the editor's grid, every level
// valid, so each one runs every check (the overlap test being the one that grows with size).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/LevelShapeLoader.h"

namespace {

using game::LevelDataModel;
using game::LevelShapeLoader;

// A fixed generator, so the file is the same on every machine and library.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }

private:
    std::uint32_t m_state;
};

LevelDataModel MakeLevel(int id, int blocks) {
    Lcg rng(static_cast<std::uint32_t>(id) * 7919u);
    // Blocks sit face to face on the 16 x 16 x 12 editor grid; odd levels are shifted half a block.
    std::vector<LevelDataModel::Cell> lattice;
    const int shift = id % 2;
    for (int z = 0; z < 12; z += 2) {
        for (int y = 0; y < 16; y += 2) {
            for (int x = 0; x < 16; x += 2) lattice.push_back({x + shift, y + shift, z});
        }
    }
    for (std::size_t i = lattice.size() - 1; i > 0; --i) std::swap(lattice[i], lattice[rng.Next() % (i + 1)]);
    lattice.resize(static_cast<std::size_t>(blocks));

    std::vector<int> codes;
    for (int pair = 0; pair < blocks / 2; ++pair) {
        const int set = static_cast<int>(rng.Next() % 3);
        const int pictures[] = {90, 60, 30};
        const int code = set * 100 + 1 + static_cast<int>(rng.Next() % static_cast<std::uint32_t>(pictures[set]));
        codes.push_back(code);
        codes.push_back(code);
    }
    for (std::size_t i = codes.size() - 1; i > 0; --i) std::swap(codes[i], codes[rng.Next() % (i + 1)]);

    LevelDataModel level;
    level.id = id;
    level.tipCount = 10;
    level.allTime = 200;
    level.refreshCount = 10;
    level.shapePos = std::move(lattice);
    level.shapePosColor = std::move(codes);
    level.allCard3DNum = std::vector<int>{1, 2, 3};
    level.disLevel = 1;
    level.allDisLevel = 8;
    level.propNum = 10;
    return level;
}

std::string MakeFile(int levels) {
    std::vector<LevelDataModel> records;
    for (int id = 1; id <= levels; ++id) records.push_back(MakeLevel(id, 20 + 2 * ((id * 53) % 183)));
    return LevelShapeLoader::ToFileText(records);
}

void BM_LoadShapeFile200Levels(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const std::string text = MakeFile(200);
    std::size_t loaded = 0;
    for (auto _ : state) {
        auto levels = LevelShapeLoader::Parse(text, "Config/Shape");
        loaded = levels.size();
        benchmark::DoNotOptimize(levels);
    }
    if (loaded != 200) state.SkipWithError("generated levels were rejected");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["file_kB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_LoadShapeFile200Levels)->Unit(benchmark::kMillisecond);

// The same file behind a byte-order mark, which the quick pass leaves to the JSON library: what a
// file costs that was saved by another tool.
void BM_LoadShapeFile200LevelsThroughLibrary(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const std::string text = "\xEF\xBB\xBF" + MakeFile(200);
    std::size_t loaded = 0;
    for (auto _ : state) {
        auto levels = LevelShapeLoader::Parse(text, "Config/Shape");
        loaded = levels.size();
        benchmark::DoNotOptimize(levels);
    }
    if (loaded != 200) state.SkipWithError("generated levels were rejected");
}
BENCHMARK(BM_LoadShapeFile200LevelsThroughLibrary)->Unit(benchmark::kMillisecond);

// The largest level the editor grid holds, every cell of it filled.
void BM_LoadFullGridLevel(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const std::string text = LevelShapeLoader::ToFileText({MakeLevel(1, 384)});
    for (auto _ : state) {
        auto levels = LevelShapeLoader::Parse(text, "Config/Shape");
        if (levels.size() != 1) state.SkipWithError("generated level was rejected");
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(BM_LoadFullGridLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
