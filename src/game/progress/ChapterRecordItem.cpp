/*
 * Converts one chapter result to and from JSON, using the same five member names in both
 * directions.
 */
#include "game/progress/ChapterRecordItem.h"

#include "game/progress/RecordFieldReader.h"

namespace game {

void to_json(nlohmann::ordered_json& json, const ChapterRecordItem& item) {
    json = nlohmann::ordered_json::object();
    json["mBestTime"] = item.mBestTime;
    json["mChapter"] = item.mChapter;
    json["mCustoms"] = item.mCustoms;
    json["mStar"] = item.mStar;
    json["mIsPass"] = item.mIsPass;
}

// Fields go into a fresh item that is copied over last, so an exception on the way leaves the
// caller's item as it was.
void from_json(const nlohmann::ordered_json& json, ChapterRecordItem& item) {
    const RecordFieldReader reader(json, "ChapterRecordItem");
    ChapterRecordItem read;
    reader.Read("mBestTime", read.mBestTime);
    reader.Read("mChapter", read.mChapter);
    reader.Read("mCustoms", read.mCustoms);
    reader.Read("mStar", read.mStar);
    reader.Read("mIsPass", read.mIsPass);
    item = read;
}

}  // namespace game
