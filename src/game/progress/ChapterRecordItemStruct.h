#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "game/progress/ChapterRecordItem.h"

namespace game {

// One chapter's results: at most one per level number, kept in level-number order. Stored with
// its members in this order.
struct ChapterRecordItemStruct {
    int mCurChapter = 0;
    std::vector<ChapterRecordItem> mList;

    // Level-number order. Ties keep their order, so sorting a sorted list changes nothing.
    void SortByCustoms();

    bool operator==(const ChapterRecordItemStruct&) const = default;
};

void to_json(nlohmann::ordered_json& json, const ChapterRecordItemStruct& chapter);
// A stored list holding one level number twice (from an older build or a hand edit) is folded
// into one result per level with the best time, the most stars and any pass: merging only ever
// updates the first copy, and the next-level count stops at a repeated number, so a second copy
// would hide what it holds and report a level as still to play.
void from_json(const nlohmann::ordered_json& json, ChapterRecordItemStruct& chapter);

}  // namespace game
