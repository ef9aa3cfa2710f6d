#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/messaging/Singleton.h"

namespace engine {
class Sprite;
}

namespace pushtile {

// The tile pictures, loaded once each and kept by path, and the card back.
class CardsSpriteMgr : public Vudura::Singleton<CardsSpriteMgr> {
public:
    static constexpr const char* SPath = "Common/Res/Picture/CommonCard1/";
    static constexpr const char* CARD_BACK_PATH = "Common/Res/Picture/CommonCard1/beimian";

    // The picture of a tile id; null (logged by the loader) when there is none.
    std::shared_ptr<engine::Sprite> GetSprite(int nCard);
    std::shared_ptr<engine::Sprite> CardGrayBg() const { return _CardGrayBg; }

private:
    friend class Vudura::Singleton<CardsSpriteMgr>;
    CardsSpriteMgr();

    std::map<std::string, std::shared_ptr<engine::Sprite>> _dicSprite;
    std::shared_ptr<engine::Sprite> _CardGrayBg;
};

}  // namespace pushtile
