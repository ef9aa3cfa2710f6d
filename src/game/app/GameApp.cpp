#include "game/app/GameApp.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/res/TextAsset.h"
#include "framework/FrameworkComponents.h"
#include "framework/res/LoadResourcesMgr.h"
#include "game/core/DataPathConstant.h"
#include "game/core/DynamicData.h"

namespace game {

GameApp::GameApp(CommandLine options) : m_options(std::move(options)) {}

bool GameApp::PrepareDataDir() {
    std::string dir = m_options.dataDir.empty() ? engine::Paths::DefaultDataDir("cubepairs") : m_options.dataDir;
    if (!engine::FileSystem::CreateDirectories(dir)) {
        engine::Log::Error("cannot use the data folder " + dir);
        return false;
    }
    engine::Paths::SetDataDir(dir);
    engine::Paths::SetCacheDir(engine::Paths::DefaultCacheDir("cubepairs"));
    engine::Log::OpenFile(dir + "/cubepairs.log");
    return true;
}

void GameApp::LoadContent() {
    // The hall screen owns this load once it exists; until then the game state is filled here so
    // headless runs and scripts see the same levels a player would.
    auto shapes = Vudura::LoadResourcesMgr::Ins().LoadJson(DataPathConstant::SHAPE_JSON_PATH);
    if (!shapes) {
        engine::Log::Error(std::string(DataPathConstant::SHAPE_JSON_PATH) + " is missing: no levels to play");
        return;
    }
    DynamicData::Ins().LoadFromText(shapes->text(), DataPathConstant::SHAPE_JSON_PATH);
}

int GameApp::Run() {
    if (!PrepareDataDir()) return 1;
    engine::Log::Info(engine::Log::Green("Cube Pairs " CUBEPAIRS_VERSION " starting; data in " + engine::Paths::DataDir()));

    Vudura::RegisterFrameworkComponents();
    engine::Engine engine;  // headless: the window front end arrives with the renderer
    LoadContent();

    if (m_options.frames) {
        engine.StepFrames(*m_options.frames, 1.0f / 60.0f);
        return 0;
    }
    engine::Engine::InstallSignalHandlers();
    engine::Log::Info("running headless at " + std::to_string(engine::Time::targetFrameRate()) +
                      " frames a second; Ctrl-C stops");
    return engine.Run();
}

}  // namespace game
