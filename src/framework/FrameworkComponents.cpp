#include "framework/FrameworkComponents.h"

#include "engine/res/ComponentRegistry.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/timing/Delay.h"
#include "framework/ui/ReferenceCollector.h"

namespace Vudura {

void RegisterFrameworkComponents() {
    engine::ComponentRegistry::Register<Delay>("Delay");
    engine::ComponentRegistry::Register<ReferenceCollector>("ReferenceCollector");
    engine::ComponentRegistry::Register<LocalMsgMgrBehaviour>("LocalMsgMgrBehaviour");
}

}  // namespace Vudura
