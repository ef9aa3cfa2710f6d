#pragma once

#include <nlohmann/json.hpp>

namespace game {

// One level's progress. A new record is a level just unlocked: no stars, being passed, box shut.
// Stored with its members in this order.
struct RecordItem {
    int iStarNum = 0;  // best stars won, 0..3
    bool IsPassed = false;
    bool IsPassing = true;  // unlocked and not yet won: the frontier
    // Only the 3rd and 6th level of each group of six have a box.
    bool IsBoxOpen = false;

    bool operator==(const RecordItem&) const = default;
};

void to_json(nlohmann::ordered_json& json, const RecordItem& item);
void from_json(const nlohmann::ordered_json& json, RecordItem& item);

}  // namespace game
