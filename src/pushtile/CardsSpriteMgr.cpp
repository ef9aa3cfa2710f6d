#include "pushtile/CardsSpriteMgr.h"

#include "engine/res/Sprite.h"
#include "framework/res/SimpleResMgr.h"

namespace pushtile {

CardsSpriteMgr::CardsSpriteMgr() { _CardGrayBg = Vudura::SimpleResMgr::Ins().Load<engine::Sprite>(CARD_BACK_PATH); }

std::shared_ptr<engine::Sprite> CardsSpriteMgr::GetSprite(int nCard) {
    const std::string path = std::string(SPath) + std::to_string(nCard);
    const auto it = _dicSprite.find(path);
    if (it != _dicSprite.end()) return it->second;
    std::shared_ptr<engine::Sprite> sprite = Vudura::SimpleResMgr::Ins().Load<engine::Sprite>(path);
    // A missing picture is remembered too, so a board of them logs it once, not every frame.
    _dicSprite.emplace(path, sprite);
    return sprite;
}

}  // namespace pushtile
