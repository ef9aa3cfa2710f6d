#pragma once

#include "engine/core/Object.h"

namespace engine {
class Engine;
}  // namespace engine

namespace Vudura {
class UIMgr;
}  // namespace Vudura

namespace game {

class LoadingUIMgrBehaviour;

// The game as it ships: the start-up scene "Loading", whose initialisers build the managers,
// the overlays and the screens, and show the hall.
class Startup {
public:
    static constexpr const char* SCENE = "Loading";

    // The object whose initialiser builds the game's view manager.
    static constexpr const char* INITIALISER_OBJECT = "LoadingInit";

    // Loads the scene into the current engine (before the call returns when outside a frame),
    // then warms the hall up. False, logged, when there is no engine or no such scene.
    static bool Run();
    // The work the first frame of what was just built (the hall, the login screens, a bare
    // board) would do once, done before it: the sound device opened, the scene drawn once
    // unseen (its programs built, its pictures uploaded). True when it drew; false, doing
    // nothing, headless or inside a frame.
    static bool WarmUp(engine::Engine& engine);
    // The login scene "Login" instead: the login screens, warmed up as the hall is, then the
    // scene "Hall".
    static bool RunLogin();
    static constexpr const char* LOGIN_SCENE = "Login";

    // The game's view table once the scene runs (which screens exist and which are shown); null
    // before, or in a scene without it.
    static Vudura::UIMgr* Screens();
    // The same for a caller that asks every frame: finding the initialiser walks every object
    // of the scene, so the one found is kept in `found` and used while it is still alive,
    // active and so named (there is one initialiser), and looked for again once it is not.
    static Vudura::UIMgr* Screens(engine::Ref<LoadingUIMgrBehaviour>& found);
};

}  // namespace game
