/*
 * Converts one level's progress to and from its JSON object, as a member value of the level map.
 */
#include "game/progress/RecordItem.h"

#include "game/progress/RecordFieldReader.h"

namespace game {

void to_json(nlohmann::ordered_json& json, const RecordItem& item) {
    json = nlohmann::ordered_json::object();
    json["iStarNum"] = item.iStarNum;
    json["IsPassed"] = item.IsPassed;
    json["IsPassing"] = item.IsPassing;
    json["IsBoxOpen"] = item.IsBoxOpen;
}

void from_json(const nlohmann::ordered_json& json, RecordItem& item) {
    const RecordFieldReader reader(json, "RecordItem");
    // Starts as a just unlocked level, so {"IsPassed":true} reads with IsPassing true as well.
    RecordItem read;
    reader.Read("iStarNum", read.iStarNum);
    reader.Read("IsPassed", read.IsPassed);
    reader.Read("IsPassing", read.IsPassing);
    reader.Read("IsBoxOpen", read.IsBoxOpen);
    // Reached only when no Read threw, so item never ends up half filled.
    item = read;
}

}  // namespace game
