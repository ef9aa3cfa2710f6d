/*
 * Sorts a chapter's results and converts them to and from JSON, each result going through the
 * ChapterRecordItem conversions. Writing stores the list in its present order. Reading folds
 * repeated level numbers but does not sort, so a caller that needs level order has to call
 * SortByCustoms afterwards.
 */
#include "game/progress/ChapterRecordItemStruct.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/progress/RecordFieldReader.h"

namespace game {

void ChapterRecordItemStruct::SortByCustoms() {
    // Compared, not subtracted: level numbers far apart would overflow a difference.
    std::stable_sort(mList.begin(), mList.end(),
                     [](const ChapterRecordItem& r, const ChapterRecordItem& s) { return r.mCustoms < s.mCustoms; });
}

void to_json(nlohmann::ordered_json& json, const ChapterRecordItemStruct& chapter) {
    json = nlohmann::ordered_json::object();
    json["mCurChapter"] = chapter.mCurChapter;
    json["mList"] = chapter.mList;
}

void from_json(const nlohmann::ordered_json& json, ChapterRecordItemStruct& chapter) {
    const RecordFieldReader reader(json, "ChapterRecordItemStruct");
    ChapterRecordItemStruct read;
    reader.Read("mCurChapter", read.mCurChapter);
    if (const auto list = json.find("mList"); list != json.end()) {
        // A missing mList leaves the list empty, but one that is present and no array, null
        // included, throws.
        if (!list->is_array())
            throw std::invalid_argument("ChapterRecordItemStruct.mList: expected an array, found " + list->dump());
        for (const auto& member : *list) {
            auto result = member.get<ChapterRecordItem>();
            auto same = std::find_if(read.mList.begin(), read.mList.end(), [&](const ChapterRecordItem& kept) {
                return kept.mCustoms == result.mCustoms;
            });
            if (same == read.mList.end()) {
                read.mList.push_back(result);
                continue;
            }
            // Each member is merged on its own: time 50 with 3 stars and time 40 with 1 star
            // become time 40 with 3 stars.
            same->mBestTime = std::min(same->mBestTime, result.mBestTime);
            same->mStar = std::max(same->mStar, result.mStar);
            same->mIsPass = same->mIsPass || result.mIsPass;
        }
    }
    chapter = std::move(read);
}

}  // namespace game
