#pragma once

#include "game/app/CommandLine.h"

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
    void LoadContent();

    CommandLine m_options;
};

}  // namespace game
