/*
 * Converts the prop stock to and from its JSON object, with RecordFieldReader checking the members
 * on the way in.
 */
#include "game/progress/PropNumRecordItem.h"

#include "game/progress/RecordFieldReader.h"

namespace game {

void to_json(nlohmann::ordered_json& json, const PropNumRecordItem& item) {
    json = nlohmann::ordered_json::object();
    json["iRearrangeNum"] = item.iRearrangeNum;
    json["iEliminateNum"] = item.iEliminateNum;
}

void from_json(const nlohmann::ordered_json& json, PropNumRecordItem& item) {
    const RecordFieldReader reader(json, "PropNumRecordItem");
    // Filled apart from item, so a Read that throws halfway leaves item as it was.
    PropNumRecordItem read;
    reader.Read("iRearrangeNum", read.iRearrangeNum);
    reader.Read("iEliminateNum", read.iEliminateNum);
    item = read;
}

}  // namespace game
