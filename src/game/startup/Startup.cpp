#include "game/startup/Startup.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/startup/LoadingUIMgrBehaviour.h"

namespace game {

bool Startup::Run() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) {
        engine::Log::Error("start-up: no engine to load the scene into");
        return false;
    }
    if (!engine->GetService<engine::SceneManager>().LoadScene(SCENE)) return false;
    WarmUp(*engine);
    return true;
}

bool Startup::WarmUp(engine::Engine& engine) {
    // Loaded from inside a frame the scene arrives at its end, and that frame is drawing already.
    if (engine.InFrame() || engine.GetBackend().IsHeadless()) return false;
    // The first music or effect would open the sound device inside a frame; where there is no
    // device the system's probe alone takes a tenth of a second.
    engine.GetService<engine::AudioService>().OpenDevice();
    return engine.GetService<engine::Renderer>().WarmUp();
}

bool Startup::RunLogin() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) {
        engine::Log::Error("start-up: no engine to load the login scene into");
        return false;
    }
    if (!engine->GetService<engine::SceneManager>().LoadScene(LOGIN_SCENE)) return false;
    WarmUp(*engine);
    return true;
}

Vudura::UIMgr* Startup::Screens(engine::Ref<LoadingUIMgrBehaviour>& found) {
    LoadingUIMgrBehaviour* manager = found.Get();
    const engine::GameObject* host = manager ? manager->gameObject() : nullptr;
    if (!host || !host->activeInHierarchy() || host->GetName() != INITIALISER_OBJECT) {
        engine::GameObject* init = engine::GameObject::Find(INITIALISER_OBJECT);
        manager = init ? init->GetComponent<LoadingUIMgrBehaviour>() : nullptr;
        found = manager;
    }
    return manager ? manager->UIMgrObj() : nullptr;
}

Vudura::UIMgr* Startup::Screens() {
    engine::GameObject* init = engine::GameObject::Find(INITIALISER_OBJECT);
    auto* manager = init ? init->GetComponent<LoadingUIMgrBehaviour>() : nullptr;
    return manager ? manager->UIMgrObj() : nullptr;
}

}  // namespace game
