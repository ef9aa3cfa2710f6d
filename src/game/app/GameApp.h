#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "game/app/CommandLine.h"
#include "game/core/BoardStage.h"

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
    // What --pushtile builds; the push-tile board lives above the game, so the program hands it in.
    void SetPushTileBuilder(std::function<void(const CommandLine&)> builder) { m_pushTileBuilder = std::move(builder); }
    // The board of a level of the shape file, built and asked for the level. In a window it is
    // then drawn once unseen, as the hall is at start-up, so its first frame builds no program
    // and uploads no picture; headless, or inside a frame, nothing more is done.
    static BoardStage OpenLevel(int level);

private:
    bool PrepareDataDir();
    // The window, or null when none can be had (headless asked for, or no display).
    std::unique_ptr<engine::Backend> MakeBackend();
    // The level shapes, for a board opened without the screens.
    void LoadContent();
    // Renders the asked frames, saves the last one and reports the exit code.
    int RunScreenshot(engine::Engine& engine);
    // Plays the open level to its end, prints the outcome; 0 only for a win.
    int RunAutoplay(engine::Engine& engine, const BoardStage& stage, bool windowed);
    // Plays the game from the hall through its screens, printing a line per level.
    int RunScreenAutoplay(engine::Engine& engine, bool windowed);
    // Runs frames until the one that draws the hall, prints the time since the app was made.
    int RunToHall(engine::Engine& engine);
    // What was asked for, on the engine just built.
    int RunOn(engine::Engine& engine, bool windowed);
    int RunUpdate(engine::Engine& engine);

    CommandLine m_options;
    std::function<void(const CommandLine&)> m_pushTileBuilder;
    std::chrono::steady_clock::time_point m_started;
};

}  // namespace game
