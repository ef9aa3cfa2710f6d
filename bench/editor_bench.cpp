// The level editor's costs: a click on a frame (placing or removing a block with its
// neighbours' frames), a frame of "GameEditor" with every frame built and 500 blocks in both
// views (headless: the scene's own work; windowed: drawn as the designer sees it, with the
// median and the 95th percentile of the frame times), and saving a 200-level file.
// The windowed figures are quoted as bench/run_editor_bench.sh runs them; their counters say
// where a frame's pixels went (views drawn or copied, the interface's picture redrawn or only
// laid on the window) and how long the main thread spent issuing the drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "editor/EditorComponents.h"
#include "editor/EditorDynamicData.h"
#include "editor/LevelFile.h"
#include "editor/LevelSaver.h"
#include "editor/UIControl.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/io/Paths.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/res/EngineComponents.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/render2d/Renderer2D.h"
#include "engine/ui/UiComponents.h"
#include "editor/app/EditorApp.h"
#include "framework/FrameworkComponents.h"

namespace {

const std::string ASSETS = std::string(CUBEPAIRS_BENCH_DIR) + "/../assets";
constexpr float FRAME = 1.0f / 60.0f;

std::string Folder() {
    static const std::string dir = [] {
        const auto path = std::filesystem::temp_directory_path() / ("cubepairs_editor_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return dir;
}

// A level of `blocks` blocks on distinct cells, the way a loaded level may pack them.
game::LevelDataModel Level(int id, int blocks) {
    game::LevelDataModel level;
    level.id = id;
    level.allTime = 200;
    level.disLevel = 1;
    level.allDisLevel = 8;
    std::vector<game::LevelDataModel::Cell> cells;
    std::vector<int> codes;
    for (int i = 0; i < blocks; ++i) {
        const int cell = (i * 7) % 3072;
        cells.push_back({(cell / 16) % 16, cell % 16, cell / 256});
        codes.push_back(1 + (i / 2) % 60);
    }
    level.shapePos = cells;
    level.shapePosColor = codes;
    level.allCard3DNum = std::vector<int>{blocks / 2};
    return level;
}

struct EditorScene {
    std::unique_ptr<engine::Engine> engine;
    editor::UIControl* control = nullptr;

    // `windowed`: a hidden 1280 x 800 window with vsync off, drawn every frame.
    explicit EditorScene(int loadedBlocks, bool windowed = false) {
        engine::Log::SetQuiet(true);
        engine::RegisterEngineComponents();
        engine::RegisterUiComponents();
        Vudura::RegisterFrameworkComponents();
        editor::RegisterEditorComponents();
        engine::Paths::SetDataDir(Folder());
        engine::EngineConfig config;
        if (windowed) {
            engine::SdlBackendOptions options = editor::EditorApp::WindowOptions(1280, 800, false);
            options.hidden = true;
            config.backend = engine::SdlBackend::Create(options);
            if (!config.backend) return;
        }
        engine = std::make_unique<engine::Engine>(std::move(config));
        if (windowed) engine->GetService<engine::Renderer>();
        engine::Screen::Set(1280, 800);
        engine->GetService<engine::Resources>().SetRoot(ASSETS);
        const std::string file = Folder() + "/bench_levels.json";
        std::string error;
        editor::LevelFile::Write(file, {Level(1, loadedBlocks)}, error);
        editor::EditorDynamicData::Ins().ChooseFile(file, error);
        editor::EditorDynamicData::Ins().iLevelID = loadedBlocks > 0 ? 1 : 2;
        engine->GetService<engine::SceneManager>().LoadScene("GameEditor");
        for (int i = 0; i < 10; ++i) engine->Step(FRAME);
        control = engine::GameObject::Find("UIControl")->GetComponent<editor::UIControl>();
        if (loadedBlocks > 0) control->InitLevel();
        // The designer has answered the offer to load the level: the grid is in view.
        if (engine::GameObject* panel = control->Control("InheritDataPanel")) panel->SetActive(false);
        engine->Step(FRAME);
    }
};

void BM_EditorFrameClick(benchmark::State& state) {
    EditorScene scene(0);
    // A block in the middle of a layer, so each click moves the most frames (26).
    const editor::UIControl::Cell cell{7, 7, 5};
    for (auto _ : state) {
        scene.control->ClickCell(cell);
        benchmark::DoNotOptimize(scene.control->PlacedCount());
    }
    state.SetLabel("place or remove, with the 26 frames around");
}
BENCHMARK(BM_EditorFrameClick)->Unit(benchmark::kMicrosecond);

void BM_EditorSceneFrame(benchmark::State& state) {
    EditorScene scene(500);
    for (auto _ : state) scene.engine->Step(FRAME);
    state.counters["placed"] = scene.control->PlacedCount();
    state.counters["dealt"] = double(scene.control->FinalBlocks().size());
}
BENCHMARK(BM_EditorSceneFrame)->Unit(benchmark::kMillisecond);

// The same frame drawn in a window: every built frame, N blocks placed and N dealt; with
// `turning` both views turn a little each frame as under a drag, without it they stand still
// as while the designer types or looks. Needs a display (Xvfb will do).
void BM_EditorWindowedFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run (bench/run_editor_bench.sh)");
        return;
    }
    EditorScene scene(int(state.range(0)), true);
    if (!scene.engine) {
        state.SkipWithError("no GL 3.3 window could be opened");
        return;
    }
    const bool turning = state.range(1) != 0;
    std::vector<double> frames;
    int redrawn = 0, kept = 0;
    // What the interface's picture did: frames it stood unchanged, pixels drawn into it again and
    // pixels laid from it onto the window.
    double uiSkipped = 0, uiRedrawnPixels = 0, uiCompositedPixels = 0;
    double renderCpu = 0;  // the main thread's share of the drawing, ms
    double enclosed = 0;   // blocks left out of a view as boxed in by neighbours
    for (auto _ : state) {
        if (turning)
            for (engine::GameObject* area : {scene.control->GameArea(), scene.control->FinalArea()})
                area->transform()->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), 0.5f, engine::Space::World);
        const auto start = std::chrono::steady_clock::now();
        scene.engine->Step(FRAME);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        const engine::RenderStats& stats = scene.engine->GetService<engine::Renderer>().stats();
        redrawn += stats.picturesRedrawn;
        kept += stats.picturesKept;
        renderCpu += stats.cpuMs;
        enclosed += stats.enclosed;
        if (engine::Renderer2D* overlay = engine::Renderer2D::Current()) {
            const engine::Renderer2DStats& ui = overlay->Stats();
            uiSkipped += ui.skipped ? 1 : 0;
            uiRedrawnPixels += double(ui.redrawnPixels);
            uiCompositedPixels += double(ui.compositedPixels);
        }
    }
    std::sort(frames.begin(), frames.end());
    if (frames.empty()) return;
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    state.counters["placed"] = scene.control->PlacedCount();
    state.counters["dealt"] = double(scene.control->FinalBlocks().size());
    // Views drawn again and views only copied, a frame.
    state.counters["views_drawn"] = double(redrawn) / double(frames.size());
    state.counters["views_kept"] = double(kept) / double(frames.size());
    if (engine::Renderer2D* overlay = engine::Renderer2D::Current()) state.counters["draws2d"] = overlay->Stats().drawCalls;
    const double n = double(frames.size());
    state.counters["ui_still"] = uiSkipped / n;
    state.counters["draw_cpu_ms"] = renderCpu / n;
    state.counters["enclosed"] = enclosed / n;
    state.counters["ui_redrawn_kpx"] = uiRedrawnPixels / n / 1000.0;
    state.counters["ui_laid_kpx"] = uiCompositedPixels / n / 1000.0;
}
// The empty grid; 500 blocks standing still (the figure quoted); 500 blocks under a drag.
BENCHMARK(BM_EditorWindowedFrame)
    ->ArgNames({"blocks", "turning"})
    ->Args({0, 0})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_EditorSave200Levels(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    std::vector<game::LevelDataModel> records;
    for (int id = 1; id <= 199; ++id) records.push_back(Level(id, 60 + id % 40));
    const std::string file = Folder() + "/bench_save.json";
    std::string error;
    editor::LevelFile::Write(file, records, error);
    editor::LevelSaver::Input in;
    in.iLevelID = 200;
    const game::LevelDataModel level = Level(200, 120);
    in.listFinalCardPos = *level.shapePos;
    in.listCardColor = *level.shapePosColor;
    for (auto _ : state) {
        std::vector<int> work;
        std::vector<game::LevelDataModel> copy = records;
        if (!editor::LevelSaver::SaveCurLevelData(in, file, copy, work, error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_EditorSave200Levels)->Unit(benchmark::kMillisecond);

}  // namespace
