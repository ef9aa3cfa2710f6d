#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace game {

// One result on a level of a chapter. Stored with its members in this order.
struct ChapterRecordItem {
    // Best (smallest) time; its unit is whoever records results' choice.
    std::int64_t mBestTime = 0;
    int mChapter = 0;
    int mCustoms = 0;  // level number within the chapter, from 1
    int mStar = 0;     // best stars
    bool mIsPass = false;

    bool operator==(const ChapterRecordItem&) const = default;
};

void to_json(nlohmann::ordered_json& json, const ChapterRecordItem& item);
void from_json(const nlohmann::ordered_json& json, ChapterRecordItem& item);

}  // namespace game
