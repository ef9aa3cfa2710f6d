#include "game/startup/Startup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace game {

bool Startup::Run() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) {
        engine::Log::Error("start-up: no engine to load the scene into");
        return false;
    }
    return engine->GetService<engine::SceneManager>().LoadScene(SCENE);
}

}  // namespace game
