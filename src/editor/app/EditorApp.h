#pragma once

#include <chrono>
#include <memory>

#include "editor/app/EditorCommandLine.h"
#include "engine/platform/SdlBackend.h"

namespace engine {
class Backend;
class Engine;
}  // namespace engine

namespace editor {

// The editor's mid end, as the game's: data folder and log, the engine on a window or headless,
// the first scene ("CreateJson", or "GameEditor" straight away with --file), then frames.
class EditorApp {
public:
    explicit EditorApp(EditorCommandLine options, std::string programPath = {});
    int Run();
    // The editor's window as it opens it; tests and benchmarks open theirs the same way.
    static engine::SdlBackendOptions WindowOptions(int width, int height, bool vsync);

private:
    bool PrepareDataDir();
    std::unique_ptr<engine::Backend> MakeBackend();
    bool OpenFirstScene(engine::Engine& engine);
    int RunScreenshot(engine::Engine& engine);

    EditorCommandLine m_options;
    std::string m_programPath;
    std::chrono::steady_clock::time_point m_started;
};

}  // namespace editor
