#include "game/GameComponents.h"

#include "engine/res/ComponentRegistry.h"
#include "game/core/Card3D.h"
#include "game/core/Card3DMgr.h"
#include "game/core/RayCastHitControl.h"
#include "game/startup/LoadingInitMgrBehaviour.h"
#include "game/startup/LoadingUIMgrBehaviour.h"

namespace game {

void RegisterGameComponents() {
    engine::ComponentRegistry::Register<Card3D>("Card3D");
    engine::ComponentRegistry::Register<Card3DMgr>("Card3DMgr");
    engine::ComponentRegistry::Register<RayCastHitControl>("RayCastHitControl");
    engine::ComponentRegistry::Register<LoadingInitMgrBehaviour>("LoadingInitMgrBehaviour");
    engine::ComponentRegistry::Register<LoadingUIMgrBehaviour>("LoadingUIMgrBehaviour");
}

}  // namespace game
