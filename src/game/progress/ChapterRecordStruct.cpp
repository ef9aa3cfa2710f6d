/*
 * Converts the whole chapter record to and from JSON, leaving the entries to the conversions of
 * the map and its items.
 */
#include "game/progress/ChapterRecordStruct.h"

#include "game/progress/RecordFieldReader.h"

namespace game {

void to_json(nlohmann::ordered_json& json, const ChapterRecordStruct& record) {
    json = nlohmann::ordered_json::object();
    json["recordDict"] = record.recordDict;
}

void from_json(const nlohmann::ordered_json& json, ChapterRecordStruct& record) {
    const RecordFieldReader reader(json, "ChapterRecordStruct");  // rejects a text that is no object
    ChapterRecordStruct read;
    // A missing recordDict gives an empty record, while an exception here leaves the caller's
    // record untouched.
    if (const auto dict = json.find("recordDict"); dict != json.end()) read.recordDict = dict->get<OrderedIntMap<ChapterRecordItemStruct>>();
    record = std::move(read);
}

}  // namespace game
