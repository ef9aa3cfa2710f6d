// The preferences store on a real file: what one committed set, one get and one record save or
// load cost, the latter at the size of a finished game (every level unlocked).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/messaging/Singleton.h"
#include "game/progress/LocalDataMgr.h"
#include "game/progress/OrderedIntMap.h"
#include "game/progress/PrefsHelper.h"
#include "game/progress/RecordItem.h"

namespace {

class BenchDir {
public:
    explicit BenchDir(const std::string& name)
        : m_dir(std::filesystem::temp_directory_path() / ("cubepairs_bench_" + name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string File() const { return (m_dir / "prefs.sqlite").string(); }

private:
    std::filesystem::path m_dir;
};

game::OrderedIntMap<game::RecordItem> Progress(int levels) {
    game::OrderedIntMap<game::RecordItem> map;
    for (int id = 1; id <= levels; ++id) map.Add(id, game::RecordItem{3, id < levels, id == levels, id % 3 == 0});
    return map;
}

// Each value differs from the last: SQLite skips writing a value identical to the stored one.
void BM_SetIntCommitted(benchmark::State& state) {
    BenchDir dir("set");
    auto store = engine::PrefsStore::Open(dir.File());
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->SetInt("KovarinHintCount", ++value));
}
BENCHMARK(BM_SetIntCommitted)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    BenchDir dir("get");
    auto store = engine::PrefsStore::Open(dir.File());
    for (int n = 0; n < 20; ++n) store->SetInt("key" + std::to_string(n), n);
    const std::string key = "key7";
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key, -1));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

void BM_SaveLevelRecords(benchmark::State& state) {
    BenchDir dir("save");
    engine::PlayerPrefs::OpenAt(dir.File());
    auto map = Progress(static_cast<int>(state.range(0)));
    // A text identical to the stored one costs no write at all, so each save changes a record.
    int stars = 0;
    for (auto _ : state) {
        map.Find(1)->iStarNum = ++stars % 4;
        game::PrefsHelper::SaveObj("LevelPassRecord", map);
    }
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_SaveLevelRecords)->Arg(1)->Arg(90)->Unit(benchmark::kMicrosecond);

void BM_LoadLevelRecords(benchmark::State& state) {
    BenchDir dir("load");
    engine::PlayerPrefs::OpenAt(dir.File());
    game::PrefsHelper::SaveObj("LevelPassRecord", Progress(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(game::PrefsHelper::GetObj<game::OrderedIntMap<game::RecordItem>>("LevelPassRecord"));
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_LoadLevelRecords)->Arg(1)->Arg(90)->Unit(benchmark::kMicrosecond);

// A whole changing operation as the victory screen makes it: load, change, store.
void BM_ChangeStarNum(benchmark::State& state) {
    BenchDir dir("stars");
    engine::PlayerPrefs::OpenAt(dir.File());
    Vudura::SingletonRegistry::ResetAllForTesting();
    game::PrefsHelper::SaveObj("LevelPassRecord", Progress(90));
    auto& mgr = game::LocalDataMgr::Ins();
    int stars = 0;
    for (auto _ : state) mgr.ChangeStarNum(45, ++stars % 4);
    Vudura::SingletonRegistry::ResetAllForTesting();
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_ChangeStarNum)->Unit(benchmark::kMicrosecond);

}  // namespace
