#pragma once

#include <memory>

namespace engine {
class Sprite;
}

namespace Vudura {

// Hall pictures of the currency types, loaded under the "HALL" tag. Kept for the hall screens
// of the networked games the framework serves; this game does not show currencies.
class PictureFactory {
public:
    // 1: the score sprite; 0: the first beans sprite; any other type is logged and yields null.
    static std::shared_ptr<engine::Sprite> LoadSprite(int moneyType);
    // The beans sprite 1..6 (types above 6 show 6, below 2 show 1).
    static std::shared_ptr<engine::Sprite> GetBeansIcon(int beansType);
};

}  // namespace Vudura
