/*
 * Fills the engine's component registry with the framework's own types, pairing each class with
 * the name that data files use for it. The registry belongs to the engine namespace and the
 * classes to this one, so the dependency runs from framework to engine and the engine needs no
 * knowledge of these types.
 */
#include "framework/FrameworkComponents.h"

#include "engine/res/ComponentRegistry.h"
#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/net/GameNetMgr.h"
#include "framework/scene/ApplicationFocus.h"
#include "framework/scene/DoubleExitGameBehaviour.h"
#include "framework/scene/GlobalInitMgrBehaviour.h"
#include "framework/scene/GlobalUIMgrBehaviour.h"
#include "framework/scene/SceneMgrBehaviour.h"
#include "framework/sdk/ScreenshotKeyBehaviour.h"
#include "framework/sdk/SdkCallbackMgrBehaviour.h"
#include "framework/timing/Delay.h"
#include "framework/ui/EffectEventListener.h"
#include "framework/ui/EventListener.h"
#include "framework/ui/LifecycleBehaviour.h"
#include "framework/ui/MusicEffectEventListener.h"
#include "framework/ui/ReferenceCollector.h"
#include "framework/ui/overlays/TipBehaviour.h"

namespace Vudura {

// Has to run before a template or scene file naming one of these components is loaded, as the
// names are unknown until then.
void RegisterFrameworkComponents() {
    engine::ComponentRegistry::Register<Delay>("Delay");
    engine::ComponentRegistry::Register<ReferenceCollector>("ReferenceCollector");
    engine::ComponentRegistry::Register<LocalMsgMgrBehaviour>("LocalMsgMgrBehaviour");
    engine::ComponentRegistry::Register<LifecycleBehaviour>("LifecycleBehaviour");
    // The three listener classes are separate entries; registering one name does not cover the
    // others.
    engine::ComponentRegistry::Register<EventListener>("EventListener");
    engine::ComponentRegistry::Register<EffectEventListener>("EffectEventListener");
    engine::ComponentRegistry::Register<MusicEffectEventListener>("MusicEffectEventListener");
    engine::ComponentRegistry::Register<TipBehaviour>("TipBehaviour");
    engine::ComponentRegistry::Register<AudioSourceMgrBehaviour>("AudioSourceMgrBehaviour");
    engine::ComponentRegistry::Register<GlobalInitMgrBehaviour>("GlobalInitMgrBehaviour");
    engine::ComponentRegistry::Register<GlobalUIMgrBehaviour>("GlobalUIMgrBehaviour");
    engine::ComponentRegistry::Register<SceneMgrBehaviour>("SceneMgrBehaviour");
    engine::ComponentRegistry::Register<DoubleExitGameBehaviour>("DoubleExitGameBehaviour");
    engine::ComponentRegistry::Register<ApplicationFocus>("ApplicationFocus");
    engine::ComponentRegistry::Register<SdkCallbackMgrBehaviour>("SdkCallbackMgrBehaviour");
    engine::ComponentRegistry::Register<ScreenshotKeyBehaviour>("ScreenshotKeyBehaviour");
    // To add a component, include its header above and add a line here. The string is part of the
    // file format: if a class is renamed, keep the old string or change the files with it.
    engine::ComponentRegistry::Register<GameNetMgr>("GameNetMgr");
}

}  // namespace Vudura
