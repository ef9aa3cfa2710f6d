#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "game/progress/OrderedIntMap.h"

namespace game {

// One level's fastest win. Stored with its members in this order.
struct LevelBestTimeItem {
    // From the clock's start to the last pair, pauses left out.
    int iBestMilliseconds = 0;

    bool operator==(const LevelBestTimeItem&) const = default;
};

void to_json(nlohmann::ordered_json& json, const LevelBestTimeItem& item);
void from_json(const nlohmann::ordered_json& json, LevelBestTimeItem& item);

// The fastest win of each level, kept in the preferences store under its own key beside the
// level records, as level id -> item in the order the levels were first won:
//   "LevelBestTimeRecord": {"1":{"iBestMilliseconds":41200},"2":{"iBestMilliseconds":38900}}
// A level never won has no entry. Every call reads the store afresh and every change writes the
// whole record back at once, as the other records do.
class LevelBestTimeRecord {
public:
    static constexpr const char* KEY = "LevelBestTimeRecord";

    // The level's best time in milliseconds; empty until it is first won.
    static std::optional<int> GetBestMilliseconds(int iLevelID);
    // Records a win that took `milliseconds`; true when it is the level's first win or strictly
    // faster than the best so far (and so is stored), false when the stored best stands. A
    // negative time is no time at all and is ignored.
    static bool OfferWin(int iLevelID, int milliseconds);

private:
    static OrderedIntMap<LevelBestTimeItem> Load();
};

}  // namespace game
