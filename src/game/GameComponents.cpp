/*
 * Ties the component names used in template and scene files to the C++ classes that implement
 * them, with one Register call per class. Card3D also gets a copy function with ObjectCloner, for
 * use when an object holding one is cloned.
 */
#include "game/GameComponents.h"

#include "engine/res/ComponentRegistry.h"
#include "engine/scene/ObjectCloner.h"
#include "game/core/BGImageController.h"
#include "game/core/CountDown.h"
#include "game/core/Rotate.h"
#include "game/screens/BarrierOptionItemView.h"
#include "game/core/Card3D.h"
#include "game/core/Card3DMgr.h"
#include "game/core/RayCastHitControl.h"
#include "game/core/Card3DGuide.h"
#include "game/core/GuiderController.h"
#include "game/startup/LoadingInitMgrBehaviour.h"
#include "game/startup/LoginInitMgrBehaviour.h"
#include "game/startup/LoginUIMgrBehaviour.h"
#include "game/startup/LoadingUIMgrBehaviour.h"
#include "game/screens/TreasureBox.h"

namespace game {

void RegisterGameComponents() {
    // The string is what data files must spell and the type is what it stands for. The two are
    // separate, so a class can be renamed without touching the files as long as its string is
    // kept.
    engine::ComponentRegistry::Register<BGImageController>("BGImageController");
    engine::ComponentRegistry::Register<CountDown>("CountDown");
    engine::ComponentRegistry::Register<Rotate>("Rotate");
    engine::ComponentRegistry::Register<BarrierOptionItemView>("BarrierOptionItemView");
    engine::ComponentRegistry::Register<Card3D>("Card3D");
    // The function only forwards the source, the clone and the clone map; what a cloned card takes
    // over is decided in CopyPartsFrom, not here.
    engine::ObjectCloner::Register<Card3D>(
        [](const Card3D& from, Card3D& to, const engine::CloneMap& map) { to.CopyPartsFrom(from, map); });
    engine::ComponentRegistry::Register<Card3DMgr>("Card3DMgr");
    engine::ComponentRegistry::Register<RayCastHitControl>("RayCastHitControl");
    engine::ComponentRegistry::Register<LoadingInitMgrBehaviour>("LoadingInitMgrBehaviour");
    engine::ComponentRegistry::Register<LoadingUIMgrBehaviour>("LoadingUIMgrBehaviour");
    engine::ComponentRegistry::Register<LoginInitMgrBehaviour>("LoginInitMgrBehaviour");
    engine::ComponentRegistry::Register<LoginUIMgrBehaviour>("LoginUIMgrBehaviour");
    engine::ComponentRegistry::Register<TreasureBox>("TreasureBox");
    engine::ComponentRegistry::Register<Card3DGuide>("Card3DGuide");
    engine::ComponentRegistry::Register<GuiderController>("GuiderController");
}

}  // namespace game
