#pragma once

namespace game {

// The game as it ships: the start-up scene "Loading", whose initialisers build the managers,
// the overlays and the screens, and show the hall.
class Startup {
public:
    static constexpr const char* SCENE = "Loading";

    // Loads the scene into the current engine (before the call returns when outside a frame).
    // False, logged, when there is no engine or no such scene.
    static bool Run();
};

}  // namespace game
