#pragma once

#include <array>
#include <vector>

#include "engine/i18n/Tr.h"

namespace game {

// The guided first level: a fixed board of eight blocks and the three pairs it asks for, one
// pair per odd step. Blocks 3 and 4 never become selectable and stay on the board at the end.
struct GuiderConstants {
    using Cell = std::array<int, 3>;

    static constexpr int levelID = 0;
    static constexpr int Time = 180;

    static inline const std::vector<Cell> GuiderPos{{6, 9, 0}, {8, 9, 0}, {6, 7, 0}, {8, 7, 0},
                                                    {6, 9, 2}, {8, 9, 2}, {6, 7, 2}, {8, 7, 2}};
    static inline const std::vector<int> GuiderColor{1, 1, 3, 4, 5, 2, 2, 3};

    static constexpr Cell lockBlockPos1{6, 9, 0};
    static constexpr Cell lockBlockPos2{8, 9, 0};
    static constexpr Cell lockBlockPos3{8, 9, 2};
    static constexpr Cell lockBlockPos4{6, 7, 2};
    static constexpr Cell lockBlockPos5{6, 7, 0};
    static constexpr Cell lockBlockPos6{8, 7, 2};

    static constexpr const char* GuideText1 = engine::TrId("Click on two identical items to eliminate them!");
    static constexpr const char* GuideText2 = engine::TrId("Good job! Rotate to find other pairs.");
    static constexpr const char* GuideText3 = engine::TrId("Perfect! Try to eliminate all items before time's up!");

    static constexpr int FIRST_STEP = 1;
    static constexpr int SIDEWAYS_STEP = 2;
    static constexpr int TILT_STEP = 4;
    static constexpr int FINISH_STEP = 6;
};

}  // namespace game
