#include "game/core/BoardStage.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/res/SimpleResMgr.h"
#include "game/core/Card3DMgr.h"
#include "game/core/DynamicData.h"
#include "game/core/RayCastHitControl.h"

namespace game {

BoardStage BoardStage::Build(engine::GameObject* parent) {
    BoardStage stage;
    auto& loader = Vudura::SimpleResMgr::Ins();
    if (engine::GameObject* cameraRoot = loader.Instantiation(CAMERA_TEMPLATE, parent))
        stage.camera = cameraRoot->GetComponentInChildren<engine::Camera>();
    stage.root = loader.Instantiation(BOARD_TEMPLATE, parent);
    if (stage.root) {
        stage.gameArea = stage.root->FindChild("Stage/GameArea");
        stage.destroyArea = stage.root->FindChild("Stage/DestroyArea");
    }
    if (stage.gameArea) {
        stage.control = stage.gameArea->GetComponent<RayCastHitControl>();
        stage.cardMgr = stage.gameArea->GetComponentInChildren<Card3DMgr>();
    }
    DynamicData::Ins().destroyArea = stage.destroyArea;
    if (!stage.IsComplete()) engine::Log::Error("the board's templates are incomplete; the board may not play");
    return stage;
}

}  // namespace game
