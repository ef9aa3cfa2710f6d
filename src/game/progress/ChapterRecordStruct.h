#pragma once

#include <nlohmann/json.hpp>

#include "game/progress/ChapterRecordItemStruct.h"
#include "game/progress/OrderedIntMap.h"

namespace game {

// Every chapter's results, by chapter number in the order the chapters were added.
struct ChapterRecordStruct {
    OrderedIntMap<ChapterRecordItemStruct> recordDict;

    bool operator==(const ChapterRecordStruct&) const = default;
};

void to_json(nlohmann::ordered_json& json, const ChapterRecordStruct& record);
void from_json(const nlohmann::ordered_json& json, ChapterRecordStruct& record);

}  // namespace game
