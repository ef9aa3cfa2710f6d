#include "game/app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>
#include <utility>

#include "engine/core/CrashReporter.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/i18n/I18n.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/Component.h"
#include "engine/platform/SdlBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenshotRun.h"
#include "engine/res/EngineComponents.h"
#include "engine/res/Resources.h"
#include "engine/res/TextAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiComponents.h"
#include "framework/FrameworkComponents.h"
#include "framework/res/UpdateHelper.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/res/LoadResourcesMgr.h"
#include "game/GameComponents.h"
#include "game/app/BoardAutoPlayer.h"
#include "game/app/CrashDrill.h"
#include "game/app/GameAutoPlayer.h"
#include "game/core/BoardStage.h"
#include "game/core/DataPathConstant.h"
#include "game/core/DynamicData.h"
#include "game/core/ShapeSource.h"
#include "game/demo/DemoBoard.h"
#include "game/demo/UiDemo.h"
#include "game/startup/ResourceMode.h"
#include "game/startup/Startup.h"
#include "game/startup/StartupSettings.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIViewIDConstants.h"

namespace game {
namespace {

constexpr int DEFAULT_SCREENSHOT_FRAMES = 60;
// A phone held upright: what the screens are laid out for.
constexpr int PORTRAIT_WIDTH = 540;
constexpr int PORTRAIT_HEIGHT = 960;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

std::string AutoplayReport(int level, const BoardAutoPlayer::Result& result) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", result.seconds);
    return "level " + std::to_string(level) +
           (result.won ? std::string(": won in ") + seconds + " s" : ": stuck: " + result.reason);
}

std::string LevelReport(const GameAutoPlayer::LevelResult& result) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", result.secondsLeft);
    const std::string head = "level " + std::to_string(result.level);
    if (!result.won) return head + ": lost, " + result.reason;
    return head + ": won, " + std::to_string(result.stars) + (result.stars == 1 ? " star, " : " stars, ") + seconds +
           " s left";
}

}  // namespace

GameApp::GameApp(CommandLine options) : m_options(std::move(options)), m_started(std::chrono::steady_clock::now()) {}

bool GameApp::PrepareDataDir() {
    std::string dir = m_options.dataDir.empty() ? engine::Paths::DefaultDataDir("cubepairs") : m_options.dataDir;
    if (!engine::FileSystem::CreateDirectories(dir)) {
        engine::Log::Error("cannot use the data folder " + dir);
        return false;
    }
    engine::Paths::SetDataDir(dir);
    engine::Paths::SetCacheDir(engine::Paths::DefaultCacheDir("cubepairs"));
    engine::Log::OpenFile(dir + "/cubepairs.log");
    // Opened now rather than on first use, so a damaged store is set aside and reported at start.
    engine::PlayerPrefs::Store();
    return true;
}

std::unique_ptr<engine::Backend> GameApp::MakeBackend() {
    const int width = m_options.windowWidth > 0 ? m_options.windowWidth : PORTRAIT_WIDTH;
    const int height = m_options.windowHeight > 0 ? m_options.windowHeight : PORTRAIT_HEIGHT;
    if (m_options.headless) {
        // Screen maths (ray casts, layouts) behave as in a default window.
        engine::Screen::Set(width, height);
        return nullptr;
    }
    engine::SdlBackendOptions window;
    window.width = width;
    window.height = height;
    window.vsync = m_options.vsync;
    window.fullScreen = m_options.fullScreen;
    // The portrait default shrinks to the screen it opens on; a size asked for is kept.
    window.fitDisplay = m_options.windowWidth == 0;
    std::unique_ptr<engine::Backend> backend = engine::SdlBackend::Create(window);
    if (!backend) engine::Screen::Set(width, height);
    return backend;
}

void GameApp::LoadContent() {
    // Only for a board opened without the screens: in the game the hall loads the levels when it
    // is built.
    std::optional<ShapeSource::Text> shapes = ShapeSource::Load();
    if (!shapes) {
        engine::Log::Error("no levels to play");
        return;
    }
    DynamicData::Ins().LoadFromText(shapes->text, shapes->sourceName);
}

int GameApp::RunScreenshot(engine::Engine& engine) {
    return engine::RunScreenshot(engine, m_options.frames.value_or(DEFAULT_SCREENSHOT_FRAMES), FRAME_SECONDS,
                                 m_options.screenshot)
               ? 0
               : 1;
}

BoardStage GameApp::OpenLevel(int level) {
    // The board as a level starts it, without the screens around it: no clock is started.
    BoardStage stage = BoardStage::Build();
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(level)});
    // Without it the board's first frame builds the block program, uploads every picture of the
    // level and opens the sound device the first pair plays on: a tenth of a second on llvmpipe.
    if (engine::Engine* engine = engine::Engine::Current()) Startup::WarmUp(*engine);
    return stage;
}

int GameApp::RunAutoplay(engine::Engine& engine, const BoardStage& stage, bool windowed) {
    const int level = *m_options.level;
    auto* bot = engine::GameObject::Create("AutoPlayer")->AddComponent<BoardAutoPlayer>();
    int exitCode = 1;
    bot->Play(stage.control, stage.cardMgr, [&](const BoardAutoPlayer::Result& result) {
        engine::Log::Info("autoplay: " + std::to_string(result.turns) + " turns of the board");
        std::cout << AutoplayReport(level, result) << std::endl;
        exitCode = result.won ? 0 : 1;
        if (windowed) engine.Quit(exitCode);
    });
    if (windowed) {
        engine::Engine::InstallSignalHandlers();
        engine.Run();
        if (!bot->Finished()) std::cout << "level " << level << ": stuck: stopped before the end" << std::endl;
        return exitCode;
    }
    while (!bot->Finished() && !engine.QuitRequested()) engine.Step(FRAME_SECONDS);
    return exitCode;
}

int GameApp::RunScreenAutoplay(engine::Engine& engine, bool windowed) {
    const int levelCount = static_cast<int>(DynamicData::Ins().ModelShapes().size());
    const int first = m_options.levels ? m_options.levels->first : 1;
    const int last = m_options.levels ? m_options.levels->second : levelCount;
    if (last > levelCount) {
        std::cout << "there are " << levelCount << " levels; cannot play up to level " << last << std::endl;
        return 2;
    }
    auto* bot = engine::GameObject::Create("GameAutoPlayer")->AddComponent<GameAutoPlayer>();
    if (!m_options.screenshotDir.empty()) {
        auto* renderer = engine.FindService<engine::Renderer>();
        if (!windowed || !renderer) {
            engine::Log::Error("no window to take screenshots of (is there a display?)");
            return 1;
        }
        if (!engine::FileSystem::CreateDirectories(m_options.screenshotDir)) {
            engine::Log::Error("cannot use the screenshot folder " + m_options.screenshotDir);
            return 1;
        }
        bot->SetSnapshots([renderer, dir = m_options.screenshotDir](const std::string& name) {
            renderer->RequestCapture(std::filesystem::path(dir) / (name + ".png"));
        });
    }
    int exitCode = 1;
    bool tutorialReported = false;
    bot->Play(
        first, last,
        [&](const GameAutoPlayer::LevelResult& result) {
            if (bot->PlayedTutorial() && !tutorialReported) {
                std::cout << "tutorial: done" << std::endl;
                tutorialReported = true;
            }
            std::cout << LevelReport(result) << std::endl;
        },
        [&](bool allWon, const std::string& reason) {
            if (!allWon) std::cout << "autoplay stopped: " << reason << std::endl;
            exitCode = allWon ? 0 : 1;
            if (windowed) engine.Quit(exitCode);
        });
    if (windowed) {
        engine::Engine::InstallSignalHandlers();
        engine.Run();
        if (!bot->Finished()) std::cout << "autoplay stopped before the end" << std::endl;
        return exitCode;
    }
    while (!bot->Finished() && !engine.QuitRequested()) engine.Step(FRAME_SECONDS);
    return exitCode;
}

int GameApp::RunToHall(engine::Engine& engine) {
    constexpr int MAX_FRAMES = 600;
    auto hallShown = [] {
        Vudura::UIMgr* screens = Startup::Screens();
        return screens && screens->IsShow(Vudura::UIViewIDConstants::GAME_HALL_VIEW);
    };
    int frames = 0;
    const auto paceFrom = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration paced{};
    while (!hallShown() && frames < MAX_FRAMES && !engine.QuitRequested()) {
        engine.Step(FRAME_SECONDS);
        ++frames;
        // The login waits on a server in real time (and its time-outs run in game time), so
        // frames may not run ahead of the clock; the start-up alone needs no wait.
        if (m_options.login) {
            const auto waitFrom = std::chrono::steady_clock::now();
            std::this_thread::sleep_until(paceFrom + std::chrono::microseconds(static_cast<long long>(frames * FRAME_SECONDS * 1e6)));
            paced += std::chrono::steady_clock::now() - waitFrom;
        }
    }
    if (!hallShown()) {
        std::cout << "the hall did not show within " << MAX_FRAMES << " frames" << std::endl;
        return 1;
    }
    engine.Step(FRAME_SECONDS);
    const auto elapsed = std::chrono::steady_clock::now() - m_started;
    std::cout << "hall drawn after " << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / 1000.0
              << " ms (" << frames + 1 << " frames)";
    // What of that went on holding frames to the clock, so a benchmark can tell the work from
    // the waits the login's timers impose.
    if (m_options.login)
        std::cout << ", " << std::chrono::duration_cast<std::chrono::microseconds>(paced).count() / 1000.0
                  << " ms of it pacing frames";
    // A launcher that notes the wall clock just before it starts the process (the start-up
    // benchmark does) gets the time including loading the program and its libraries.
    if (const char* launched = std::getenv("CUBEPAIRS_LAUNCH_NS")) {
        const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::cout << ", " << (now - std::atoll(launched)) / 1000 / 1000.0 << " ms after launch";
    }
    std::cout << std::endl;
    return 0;
}

namespace {
// Lends the routines of the content update a host when no scene runs.
class UpdateHost final : public engine::Component {};
}  // namespace

int GameApp::RunUpdate(engine::Engine& engine) {
    std::string url = StartupSettings::Load().asset_url;
    if (url.empty()) {
        std::cerr << "update: no asset_url in " << StartupSettings::FILE << "\n";
        return 2;
    }
    if (url.back() != '/') url += "/";
    Vudura::UpdateHelper::AssetUrl = url;
    Vudura::SimpleRoutineMgr::Ins().SetBehaviour(engine::GameObject::Create("UpdateHost")->AddComponent<UpdateHost>());
    Vudura::UpdateHelper& helper = Vudura::UpdateHelper::Ins();
    helper.onFileInstalled = [](const std::string& path) { std::cout << "updated " << path << std::endl; };
    int code = -1;
    helper.CheckAsset(0, nullptr, [&code](int c) { code = c; }, -1);
    while (code < 0 && !engine.QuitRequested()) {
        engine.Step(FRAME_SECONDS);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::cout << "update: result " << code << std::endl;
    return code == 0 || code == 1 ? 0 : 1;
}

int GameApp::Run() {
    // A player's terminal shows what needs attention; the log file keeps the whole story.
    engine::Log::SetConsoleLevel(m_options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    if (!PrepareDataDir()) return 1;
    // As early as there is a folder for the report: a crash while starting is worth one too.
    engine::CrashReporter::Install(engine::Paths::DataDir(), CUBEPAIRS_VERSION);
    // An installed game finds its resources beside its program, from whatever folder it was
    // started; one run from the build tree keeps the source tree's.
    const std::string installed = engine::Paths::InstalledResourceRoot("cubepairs");
    const bool installedRoot = !installed.empty();
    if (installedRoot) engine::Paths::SetResourceRoot(installed);
    engine::Log::Info(engine::Log::Green("Cube Pairs " CUBEPAIRS_VERSION " starting; data in " + engine::Paths::DataDir()));
    // Before any screen is built: templates take their texts in the chosen language as they load.
    engine::I18n::Setup(m_options.language);
    ShapeSource::SetFile(m_options.shapeFile);
    engine::Log::Info("resources in " + engine::Paths::ResourceRoot());

    StartupSettings::SetDebugFromCommandLine(m_options.debug);
    StartupSettings::SetResModeFromCommandLine(m_options.resMode);
    StartupSettings::SetServerFromCommandLine(m_options.serverHost, m_options.serverPort);
    engine::RegisterEngineComponents();
    engine::RegisterUiComponents();
    Vudura::RegisterFrameworkComponents();
    RegisterGameComponents();
    engine::EngineConfig config;
    config.backend = MakeBackend();
    const bool windowed = config.backend != nullptr;
    if (!windowed && !m_options.headless) engine::Log::Warning("no window could be opened; running headless");
    engine::Engine engine(std::move(config));
    engine.GetService<engine::Renderer>();
    // Before the first scene loads: in bundle mode the scene itself comes from the bundles.
    ResourceMode::Apply(StartupSettings::Load().res_mode, engine.GetService<engine::Resources>(), installedRoot);
    // HTTP(S) for the address echo and content downloads; servers are checked against ca_file.
    engine::CurlTransport::Options http;
    http.caFile = StartupSettings::Load().ca_file;
    engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>(http));
    if (m_options.update) return RunUpdate(engine);
    if (m_options.frameStats) engine.RecordFrameTimes(true);
    const int exitCode = RunOn(engine, windowed);
    if (m_options.frameStats) {
        std::cout << "frame stats: " << engine.frameTimes().Summary() << std::endl;
        for (const auto& [group, times] : engine.frameGroups())
            std::cout << "frame stats (" << group << "): " << times.Summary() << std::endl;
        const std::string slowest = engine.frameTimes().Slowest();
        if (!slowest.empty()) engine::Log::Info("slowest frames: " + slowest);
    }
    return exitCode;
}

int GameApp::RunOn(engine::Engine& engine, bool windowed) {
    BoardStage stage;
    if (m_options.level) {
        LoadContent();
        stage = OpenLevel(*m_options.level);
        if (m_options.autoplay) return RunAutoplay(engine, stage, windowed);
    } else if (m_options.uiDemo) {
        UiDemo::Build();
    } else if (m_options.demoBoard) {
        DemoBoard::Build();
    } else if (m_options.pushTile) {
        if (!m_pushTileBuilder) {
            engine::Log::Error("this program has no push-tile board");
            return 1;
        }
        m_pushTileBuilder(m_options);
    } else {
        // The game as it ships: the start-up scene brings up the hall; with --login the login
        // scene signs in first and then loads the hall.
        if (!(m_options.login ? Startup::RunLogin() : Startup::Run())) return 1;
        if (m_options.autoplay) return RunScreenAutoplay(engine, windowed);
        if (m_options.quitAtHall) return RunToHall(engine);
        if (!m_options.crashOnPurpose.empty()) {
            RunToHall(engine);
            CrashDrill::Crash(m_options.crashOnPurpose);
        }
    }

    if (!m_options.screenshot.empty()) return RunScreenshot(engine);
    if (m_options.frames) {
        engine.StepFrames(*m_options.frames, FRAME_SECONDS);
        return 0;
    }
    engine::Engine::InstallSignalHandlers();
    if (!windowed)
        engine::Log::Info("running headless at " + std::to_string(engine::Time::targetFrameRate()) +
                          " frames a second; Ctrl-C stops");
    return engine.Run();
}

}  // namespace game
