#pragma once

#include <nlohmann/json.hpp>

namespace game {

// The player's stock of props. Stored with its members in this order.
struct PropNumRecordItem {
    int iRearrangeNum = 0;  // shuffles
    int iEliminateNum = 0;  // gold fingers

    bool operator==(const PropNumRecordItem&) const = default;
};

void to_json(nlohmann::ordered_json& json, const PropNumRecordItem& item);
void from_json(const nlohmann::ordered_json& json, PropNumRecordItem& item);

}  // namespace game
