/*
 * Keeps the fastest win of each level as one JSON map in the preferences store, with nothing held
 * in memory between calls. Both public methods load the whole map first, and only an improvement
 * writes it back.
 */
#include "game/progress/LevelBestTimeRecord.h"

#include "engine/core/Log.h"
#include "game/progress/PrefsHelper.h"
#include "game/progress/RecordFieldReader.h"

namespace game {

void to_json(nlohmann::ordered_json& json, const LevelBestTimeItem& item) {
    json = nlohmann::ordered_json::object();
    json["iBestMilliseconds"] = item.iBestMilliseconds;
}

void from_json(const nlohmann::ordered_json& json, LevelBestTimeItem& item) {
    const RecordFieldReader reader(json, "LevelBestTimeItem");
    LevelBestTimeItem read;
    reader.Read("iBestMilliseconds", read.iBestMilliseconds);
    item = read;
}

OrderedIntMap<LevelBestTimeItem> LevelBestTimeRecord::Load() {
    // An unreadable text has been set aside by the helper; the bests start again from none.
    return PrefsHelper::GetObj<OrderedIntMap<LevelBestTimeItem>>(KEY).value_or(OrderedIntMap<LevelBestTimeItem>{});
}

std::optional<int> LevelBestTimeRecord::GetBestMilliseconds(int iLevelID) {
    const OrderedIntMap<LevelBestTimeItem> bests = Load();
    const LevelBestTimeItem* item = bests.Find(iLevelID);
    if (!item) return std::nullopt;
    // The time is copied out because item points into the local map, which ends with this call.
    return item->iBestMilliseconds;
}

bool LevelBestTimeRecord::OfferWin(int iLevelID, int milliseconds) {
    if (milliseconds < 0) {
        engine::Log::Warning("best time of level " + std::to_string(iLevelID) + ": ignored a negative time");
        return false;
    }
    OrderedIntMap<LevelBestTimeItem> bests = Load();
    // An equal time does not count as an improvement: against a best of 41200, an offer of 41200
    // returns false without a write, while 41199 replaces it.
    if (const LevelBestTimeItem* item = bests.Find(iLevelID); item && item->iBestMilliseconds <= milliseconds)
        return false;
    // A first win also arrives here, with no entry yet, and relies on the index to create one.
    bests[iLevelID].iBestMilliseconds = milliseconds;
    PrefsHelper::SaveObj(KEY, bests);
    return true;
}

}  // namespace game
