#pragma once

#include <memory>

#include "game/app/CommandLine.h"

namespace engine {
class Backend;
class Engine;
}  // namespace engine

namespace game {

// The game's mid end: sets up the data folder and log, builds the engine on the chosen front
// end, loads the built-in content and runs frames until asked to stop.
class GameApp {
public:
    explicit GameApp(CommandLine options);
    // Returns the process exit code.
    int Run();

private:
    bool PrepareDataDir();
    // The window, or null when none can be had (headless asked for, or no display).
    std::unique_ptr<engine::Backend> MakeBackend();
    void LoadContent();
    // Renders the asked frames, saves the last one and reports the exit code.
    int RunScreenshot(engine::Engine& engine);

    CommandLine m_options;
};

}  // namespace game
