#pragma once

#include <cstdint>

namespace game {

// One level's row of the designers' chapter table.
struct chapterItem {
    // Grade of the level's treasure box; carried with the row, nothing acts on it.
    std::int32_t BoxGrade = 0;
    // Rearrange and gold-finger props the treasure box tied to this level gives.
    std::int32_t RegroupNum = 0;
    std::int32_t PropNum = 0;
    // The level's time limit in whole seconds.
    std::int32_t Time = 0;
    // Number of the background picture shown while the level is played.
    std::int32_t Bg = 0;

    bool operator==(const chapterItem&) const = default;
};

}  // namespace game
