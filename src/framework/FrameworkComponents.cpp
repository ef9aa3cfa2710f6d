#include "framework/FrameworkComponents.h"

#include "engine/res/ComponentRegistry.h"
#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/timing/Delay.h"
#include "framework/ui/EffectEventListener.h"
#include "framework/ui/EventListener.h"
#include "framework/ui/LifecycleBehaviour.h"
#include "framework/ui/MusicEffectEventListener.h"
#include "framework/ui/ReferenceCollector.h"
#include "framework/ui/overlays/TipBehaviour.h"

namespace Vudura {

void RegisterFrameworkComponents() {
    engine::ComponentRegistry::Register<Delay>("Delay");
    engine::ComponentRegistry::Register<ReferenceCollector>("ReferenceCollector");
    engine::ComponentRegistry::Register<LocalMsgMgrBehaviour>("LocalMsgMgrBehaviour");
    engine::ComponentRegistry::Register<LifecycleBehaviour>("LifecycleBehaviour");
    engine::ComponentRegistry::Register<EventListener>("EventListener");
    engine::ComponentRegistry::Register<EffectEventListener>("EffectEventListener");
    engine::ComponentRegistry::Register<MusicEffectEventListener>("MusicEffectEventListener");
    engine::ComponentRegistry::Register<TipBehaviour>("TipBehaviour");
    engine::ComponentRegistry::Register<AudioSourceMgrBehaviour>("AudioSourceMgrBehaviour");
}

}  // namespace Vudura
