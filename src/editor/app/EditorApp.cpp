/*
 * Carries parsed options from start-up to an exit code. The data folder and its log come first,
 * then resources, language and component types, then the engine on a window or without one, and
 * last the first scene. From there one of three paths is taken: a screenshot, a fixed number of
 * frames, or the engine's own loop. A step that fails before the frames start ends the run with
 * code 1.
 */
#include "editor/app/EditorApp.h"

#include <filesystem>
#include <iostream>
#include <utility>

#include "editor/EditorComponents.h"
#include "editor/EditorDynamicData.h"
#include "editor/UIControl.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/i18n/I18n.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenshotRun.h"
#include "engine/res/EngineComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiComponents.h"
#include "framework/FrameworkComponents.h"

namespace editor {
namespace {

constexpr int DEFAULT_SCREENSHOT_FRAMES = 60;
// Sixty default frames at this step make one second of stepped time.
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

}  // namespace

// The clock is read here, so the first-frame time that Run prints also covers the setup before the
// engine exists.
EditorApp::EditorApp(EditorCommandLine options, std::string programPath)
    : m_options(std::move(options)), m_programPath(std::move(programPath)), m_started(std::chrono::steady_clock::now()) {}

bool EditorApp::PrepareDataDir() {
    const std::string dir =
        m_options.dataDir.empty() ? engine::Paths::DefaultDataDir("cubepairs-editor") : m_options.dataDir;
    // The folder must exist before the log file is opened inside it.
    if (!engine::FileSystem::CreateDirectories(dir)) {
        engine::Log::Error("cannot use the data folder " + dir);
        return false;
    }
    engine::Paths::SetDataDir(dir);
    engine::Log::OpenFile(dir + "/cubepairs-editor.log");
    return true;
}

// A null result is no failure: it means headless, by request or because no window opened. The
// screen size is then set here from the options.
std::unique_ptr<engine::Backend> EditorApp::MakeBackend() {
    if (m_options.headless) {
        engine::Screen::Set(m_options.windowWidth, m_options.windowHeight);
        return nullptr;
    }
    std::unique_ptr<engine::Backend> backend =
        engine::SdlBackend::Create(WindowOptions(m_options.windowWidth, m_options.windowHeight, m_options.vsync));
    if (!backend) engine::Screen::Set(m_options.windowWidth, m_options.windowHeight);
    return backend;
}

engine::SdlBackendOptions EditorApp::WindowOptions(int width, int height, bool vsync) {
    engine::SdlBackendOptions window;
    window.title = "Cube Pairs Editor";
    window.width = width;
    window.height = height;
    window.vsync = vsync;
    // Most of the editor's window is its two 3D views; copying the scene over it costs more
    // than the panels gain from a window without depth.
    window.sceneApart = false;
    return window;
}

bool EditorApp::OpenFirstScene(engine::Engine& engine) {
    auto& scenes = engine.GetService<engine::SceneManager>();
    if (m_options.file.empty()) return scenes.LoadScene("CreateJson");
    std::string error;
    // A relative path is resolved against the working directory, and its "." and ".." parts are
    // folded: "a/../b.json" becomes "<working directory>/b.json".
    const std::string path = std::filesystem::absolute(m_options.file).lexically_normal().string();
    if (!EditorDynamicData::Ins().ChooseFile(path, error)) {
        std::cerr << "cubepairs-editor: " << error << "\n";
        return false;
    }
    // Set before the scene loads, so the number is in place when its components start.
    EditorDynamicData::Ins().iLevelID = m_options.level.value_or(1);
    return scenes.LoadScene("GameEditor");
}

int EditorApp::RunScreenshot(engine::Engine& engine) {
    // The engine:: prefix matters: the bare name would find this method instead. True becomes exit
    // code 0, false 1.
    return engine::RunScreenshot(engine, m_options.frames.value_or(DEFAULT_SCREENSHOT_FRAMES), FRAME_SECONDS,
                                 m_options.screenshot)
               ? 0
               : 1;
}

int EditorApp::Run() {
    if (!PrepareDataDir()) return 1;
    // Installed, the editor reads the game's resources beside its program, as the game does.
    if (const std::string installed = engine::Paths::InstalledResourceRoot("cubepairs"); !installed.empty())
        engine::Paths::SetResourceRoot(installed);
    engine::Log::Info(engine::Log::Green("Cube Pairs editor " CUBEPAIRS_VERSION " starting; data in " +
                                         engine::Paths::DataDir()));
    engine::I18n::Setup(m_options.language);
    // "Try" starts the game that was built and installed beside the editor, else the one on the PATH.
    if (!m_programPath.empty()) {
        const auto beside = std::filesystem::path(m_programPath).parent_path() / "cubepairs";
        if (engine::FileSystem::Exists(beside.string())) UIControl::SetGameProgram(beside.string());
    }
    engine::RegisterEngineComponents();
    engine::RegisterUiComponents();
    Vudura::RegisterFrameworkComponents();
    RegisterEditorComponents();
    engine::EngineConfig config;
    config.backend = MakeBackend();
    // Read before config is moved into the engine, since the move leaves the pointer empty.
    const bool windowed = config.backend != nullptr;
    if (!windowed && !m_options.headless) engine::Log::Warning("no window could be opened; running headless");
    engine::Engine engine(std::move(config));
    engine.GetService<engine::Renderer>();
    if (!OpenFirstScene(engine)) return 1;

    // Tested ahead of the plain frame count, so with both options --frames says how many frames
    // the screenshot run gets.
    if (!m_options.screenshot.empty()) return RunScreenshot(engine);
    if (m_options.frames) {
        // The first frame is stepped alone to be timed. Dividing microseconds by 1000.0 keeps the
        // fraction: 123456 prints as 123.456 ms.
        engine.Step(FRAME_SECONDS);
        const auto elapsed = std::chrono::steady_clock::now() - m_started;
        std::cout << "first frame after "
                  << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / 1000.0 << " ms"
                  << std::endl;
        // One frame is already done, so --frames 5 steps four more here.
        if (*m_options.frames > 1) engine.StepFrames(*m_options.frames - 1, FRAME_SECONDS);
        return 0;
    }
    engine::Engine::InstallSignalHandlers();
    return engine.Run();
}

}  // namespace editor
