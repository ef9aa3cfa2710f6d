#include "game/core/LevelPictures.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/res/Material.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "framework/res/LoadResourcesMgr.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "game/core/Card3DMgr.h"
#include "game/core/DataPathConstant.h"
#include "game/core/DynamicData.h"
#include "game/core/PictureMaterial.h"

namespace game {

std::vector<std::shared_ptr<engine::Material>> LevelPictures::Materials(int levelId) {
    std::vector<std::shared_ptr<engine::Material>> materials;
    const LevelDataModel* record = DynamicData::Ins().getDataByID(levelId);
    if (!record || !record->shapePos) return materials;
    const std::vector<int>* codes = record->shapePosColor ? &*record->shapePosColor : nullptr;
    std::vector<bool> seen(PictureMaterial::MATERIAL_COUNT, false);
    for (size_t i = 0; i < record->shapePos->size(); ++i) {
        const int code = codes && i < codes->size() ? (*codes)[i] : 0;
        const int index = PictureMaterial::HasMaterial(code) ? PictureMaterial::IndexFromCode(code) : 0;
        if (seen[size_t(index)]) continue;
        seen[size_t(index)] = true;
        // The resource cache hands out the very materials the board loaded.
        if (auto material = Vudura::LoadResourcesMgr::Ins().LoadMaterial(DataPathConstant::MATERIAL_PATH +
                                                                          std::to_string(index + 1)))
            materials.push_back(std::move(material));
    }
    return materials;
}

bool LevelPictures::Prefetch(int levelId) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || engine->GetBackend().IsHeadless() || !Vudura::SimpleRoutineMgr::Ins().Behaviour()) return false;
    std::vector<std::shared_ptr<engine::Material>> materials = Materials(levelId);
    if (materials.empty()) return false;
    Vudura::SimpleRoutineMgr::Ins().StartRoutine(Ready(std::move(materials), levelId));
    return true;
}

float LevelPictures::DrawnSide(int levelId) {
    const LevelDataModel* record = DynamicData::Ins().getDataByID(levelId);
    engine::GameObject* holder = engine::GameObject::Find("Card3DMgr");
    const Card3DMgr* board = holder ? holder->GetComponent<Card3DMgr>() : nullptr;
    return record && record->shapePos && board ? board->BlockSideOnScreen(*record->shapePos) : 0.0f;
}

engine::Routine LevelPictures::Ready(std::vector<std::shared_ptr<engine::Material>> materials, int levelId) {
    // The frame that asked has work of its own.
    co_await engine::NextFrame{};
    engine::Renderer* renderer = engine::Renderer::Current();
    if (!renderer) co_return;
    // Pictures an earlier board put on the GPU stay there: only the others are decoded.
    std::vector<std::shared_ptr<engine::Texture>> missing;
    for (const auto& material : materials)
        if (const auto& picture = material->mainTexture(); picture && !renderer->HoldsBlockPicture(picture))
            missing.push_back(picture);
    // With none missing they still go through: layers kept from a board of smaller blocks come
    // up to this board's size here rather than in the frame that builds it.
    for (size_t i = 0; i < missing.size(); ++i) {
        missing[i]->pixels();
        if ((i + 1) % DECODES_PER_FRAME == 0) co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    // They go up at the size the board will draw them (full-size layers would be dropped once
    // it settles), which its manager tells once the in-game screen is up; that may come only
    // after they are decoded. Should the board be built first, it takes them up itself.
    float drawn = DrawnSide(levelId);
    for (int frame = 0; drawn <= 0.0f && frame < BOARD_WAIT_FRAMES; ++frame) {
        if (std::all_of(missing.begin(), missing.end(), [&](const auto& p) { return renderer->HoldsBlockPicture(p); }))
            break;
        co_await engine::NextFrame{};
        drawn = DrawnSide(levelId);
    }
    renderer->PrepareBlockPictures(materials, drawn);
    // The board takes these pictures' layers as they are now; a decoded copy left over (one
    // taken up meanwhile) is dropped as an uploaded picture's is.
    for (const auto& picture : missing)
        if (picture->HasDecodedPixels() && renderer->HoldsBlockPicture(picture)) picture->ReleasePixels();
}

}  // namespace game
