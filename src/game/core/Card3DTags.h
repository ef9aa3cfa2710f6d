#pragma once

namespace game {

// Tags of a block's root and body. Picking reads only the body's.
struct Card3DTags {
    static constexpr const char* ON_BOARD = "Card3D";
    static constexpr const char* ELIMINATED = "DestroyCard";
};

}  // namespace game
