#include "framework/scene/GlobalInitMgrBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/GameNetMgr.h"
#include "framework/scene/GlobalUIMgrBehaviour.h"
#include "framework/scene/SceneMgrBehaviour.h"
#include "framework/sdk/ScreenshotKeyBehaviour.h"
#include "framework/sdk/SdkCallbackMgrBehaviour.h"

namespace Vudura {
namespace {

template <class T>
void AddWhenMissing(engine::GameObject* object) {
    if (!object->GetComponent<T>()) object->AddComponent<T>();
}

}  // namespace

void GlobalInitMgrBehaviour::OnInit() {
    // The window's swap interval, running in the background and screen sleep are the desktop
    // front end's business (its options); only the frame rate is the game's.
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);

    engine::GameObject* self = gameObject();
    AddWhenMissing<LocalMsgMgrBehaviour>(self);
    AddWhenMissing<AudioSourceMgrBehaviour>(self);
    AddWhenMissing<SceneMgrBehaviour>(self);
    AddWhenMissing<GameNetMgr>(self);

    VelmarFacade::Ins();

    AddWhenMissing<GlobalUIMgrBehaviour>(self);
    AddWhenMissing<SdkCallbackMgrBehaviour>(self);
    AddWhenMissing<ScreenshotKeyBehaviour>(self);
    // The utility component joins here once it exists.
}

void GlobalInitMgrBehaviour::DontDestroyObj() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    engine::GameObject* parent = gameObject()->parent();
    engine->DontDestroyOnLoad(parent ? parent : gameObject());
}

}  // namespace Vudura
