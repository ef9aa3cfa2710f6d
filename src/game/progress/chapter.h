#pragma once

#include <cstdint>
#include <map>

#include "game/progress/chapterItem.h"

namespace game {

// The whole chapter table: level id -> row.
class chapter {
public:
    std::map<std::int32_t, chapterItem> Dict;
};

}  // namespace game
