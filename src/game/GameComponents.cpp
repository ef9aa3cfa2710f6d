#include "game/GameComponents.h"

#include "engine/res/ComponentRegistry.h"
#include "game/core/Card3D.h"
#include "game/core/Card3DMgr.h"
#include "game/core/RayCastHitControl.h"

namespace game {

void RegisterGameComponents() {
    engine::ComponentRegistry::Register<Card3D>("Card3D");
    engine::ComponentRegistry::Register<Card3DMgr>("Card3DMgr");
    engine::ComponentRegistry::Register<RayCastHitControl>("RayCastHitControl");
}

}  // namespace game
