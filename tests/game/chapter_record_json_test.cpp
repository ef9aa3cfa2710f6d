/*
 * Pins down the JSON text in which chapter records are stored, and what is accepted when it is
 * read back. SaveObj turns a record into text under a key, and GetObj parses it into an optional
 * that is empty when a member has the wrong kind. Reading also repairs and cleans up: repeated
 * levels are folded into one, and unreadable text is moved to a ".corrupt" key. The expected texts
 * are written out by hand, so a changed member name or order fails here before it can affect
 * stored records.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/ChapterRecordItem.h"
#include "game/progress/ChapterRecordItemStruct.h"
#include "game/progress/ChapterRecordStruct.h"
#include "game/progress/PrefsHelper.h"
#include "game/progress_store_fixture.h"

namespace {

using engine::PlayerPrefs;
using game::ChapterRecordItem;
using game::ChapterRecordItemStruct;
using game::ChapterRecordStruct;
using game::PrefsHelper;

using ChapterRecordJsonTest = ProgressStoreTest;

constexpr const char* KEY = "KovARINChapterRecord";

// Chapters 7 then 2 (not in number order), 7 holding levels 1 and 3; a time above 2^31.
ChapterRecordStruct TwoChapters() {
    // 5000000000 does not fit in 32 bits and -12 is below zero, so the time has to survive as a
    // signed 64-bit number.
    ChapterRecordStruct record;
    record.recordDict.Add(7, ChapterRecordItemStruct{7, {{5000000000LL, 7, 1, 3, true}, {-12, 7, 3, 0, false}}});
    record.recordDict.Add(2, ChapterRecordItemStruct{2, {}});
    return record;
}
// Chapter 7 stays ahead of 2: entries are written in the order they were added.
constexpr const char* TWO_CHAPTERS_TEXT =
    R"({"recordDict":{"7":{"mCurChapter":7,"mList":[{"mBestTime":5000000000,"mChapter":7,"mCustoms":1,"mStar":3,"mIsPass":true},)"
    R"({"mBestTime":-12,"mChapter":7,"mCustoms":3,"mStar":0,"mIsPass":false}]},"2":{"mCurChapter":2,"mList":[]}}})";

TEST_F(ChapterRecordJsonTest, EveryRecordIsWrittenAndReadBackAsItsExactText) {
    PrefsHelper::SaveObj("item", ChapterRecordItem{40, 1, 2, 3, true});
    EXPECT_EQ(PlayerPrefs::GetString("item"), R"({"mBestTime":40,"mChapter":1,"mCustoms":2,"mStar":3,"mIsPass":true})");
    EXPECT_EQ(PrefsHelper::GetObj<ChapterRecordItem>("item"), (ChapterRecordItem{40, 1, 2, 3, true}));

    PrefsHelper::SaveObj("chapter", ChapterRecordItemStruct{4, {{9, 4, 1, 2, false}}});
    EXPECT_EQ(PlayerPrefs::GetString("chapter"),
              R"({"mCurChapter":4,"mList":[{"mBestTime":9,"mChapter":4,"mCustoms":1,"mStar":2,"mIsPass":false}]})");
    EXPECT_EQ(PrefsHelper::GetObj<ChapterRecordItemStruct>("chapter"), (ChapterRecordItemStruct{4, {{9, 4, 1, 2, false}}}));

    PrefsHelper::SaveObj(KEY, TwoChapters());
    EXPECT_EQ(PlayerPrefs::GetString(KEY), TWO_CHAPTERS_TEXT);
    // Forces the read to come from the store rather than from anything kept in memory.
    Restart();
    const auto back = PrefsHelper::GetObj<ChapterRecordStruct>(KEY);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, TwoChapters());
    // The ordered JSON type is needed here; the library's default one sorts keys and would put "2"
    // before "7".
    EXPECT_EQ(nlohmann::ordered_json(*back).dump(), TWO_CHAPTERS_TEXT);

    PrefsHelper::SaveObj("empty", ChapterRecordStruct{});
    EXPECT_EQ(PlayerPrefs::GetString("empty"), R"({"recordDict":{}})");
}

TEST_F(ChapterRecordJsonTest, TextsOfOtherShapesStillLoadWhenTheyMeanTheSame) {
    struct Case {
        const char* text;
        ChapterRecordStruct expected;
    };
    ChapterRecordStruct spaced;
    // Its text has extra blanks, another member order and the time as 8.0, which counts as the
    // whole number 8.
    spaced.recordDict.Add(3, ChapterRecordItemStruct{3, {{8, 3, 1, 1, true}}});
    ChapterRecordStruct partial;  // missing members keep the new record's values
    // The chapter number stays 0 although the entry's key is 5: it is read from the member and not
    // filled in from the key.
    partial.recordDict.Add(5, ChapterRecordItemStruct{0, {{0, 0, 2, 0, false}}});
    const Case cases[] = {
        {R"({ "recordDict" : { "3" : { "mList" : [ { "mIsPass":true, "mStar":1, "mCustoms":1, "mChapter":3, "mBestTime":8.0 } ], "mCurChapter":3 } } })",
         spaced},
        {R"({"recordDict":{"5":{"mList":[{"mCustoms":2}]}}})", partial},
        {R"({})", ChapterRecordStruct{}},
        {R"({"recordDict":{"5":{"mCurChapter":0,"mList":[{"mCustoms":2}],"unknown":[1,2]}},"extra":true})", partial},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetString(KEY, c.text);
        // An unreadable text would give an empty optional, which equals no record, so this also
        // checks that the text was accepted.
        EXPECT_EQ(PrefsHelper::GetObj<ChapterRecordStruct>(KEY), c.expected) << c.text;
    }
}

TEST_F(ChapterRecordJsonTest, ALevelStoredTwiceInAChapterIsFoldedIntoItsBestResult) {
    PlayerPrefs::SetString(KEY, R"({"recordDict":{"1":{"mCurChapter":1,"mList":[)"
                                R"({"mBestTime":40,"mChapter":1,"mCustoms":1,"mStar":1,"mIsPass":false},)"
                                R"({"mBestTime":90,"mChapter":1,"mCustoms":2,"mStar":2,"mIsPass":true},)"
                                R"({"mBestTime":30,"mChapter":1,"mCustoms":1,"mStar":0,"mIsPass":true}]}}})");
    const auto read = PrefsHelper::GetObj<ChapterRecordStruct>(KEY);
    ASSERT_TRUE(read);
    const ChapterRecordItemStruct* chapter = read->recordDict.Find(1);
    ASSERT_TRUE(chapter);
    // Level 1 appears as 40 with 1 star, failed, and as 30 with 0 stars, passed. The fold takes
    // the best of each, 30, 1 star and passed, and keeps the place of the first, ahead of level 2.
    EXPECT_EQ(chapter->mList, (std::vector<ChapterRecordItem>{{30, 1, 1, 1, true}, {90, 1, 2, 2, true}}));
}

TEST_F(ChapterRecordJsonTest, AMemberOfTheWrongKindMakesTheWholeTextUnreadable) {
    // The fault sits at a different depth in each text. 4294967296 is 2^32, too large for a 32-bit
    // star count, and 1.5 has a fraction, unlike the accepted 8.0. One such member rejects the
    // whole record instead of loading part of it.
    const char* const texts[] = {
        R"([])",
        R"({"recordDict":[]})",
        R"({"recordDict":{"one":{"mCurChapter":1,"mList":[]}}})",
        R"({"recordDict":{"1":{"mCurChapter":1,"mList":{}}}})",
        R"({"recordDict":{"1":{"mCurChapter":"1","mList":[]}}})",
        R"({"recordDict":{"1":{"mCurChapter":1,"mList":[{"mStar":4294967296}]}}})",
        R"({"recordDict":{"1":{"mCurChapter":1,"mList":[{"mIsPass":1}]}}})",
        R"({"recordDict":{"1":{"mCurChapter":1,"mList":[{"mBestTime":1.5}]}}})",
        R"({"recordDict":{"1":{"mCurChapter":1,"mList":[null]}}})",
        R"({"recordDict":{"1")",
    };
    for (const char* text : texts) {
        PlayerPrefs::SetString(KEY, text);
        EXPECT_FALSE(PrefsHelper::GetObj<ChapterRecordStruct>(KEY)) << text;
        // The failed read itself removes the key, so asking a second time would find nothing
        // stored.
        EXPECT_FALSE(PlayerPrefs::HasKey(KEY)) << text;
        // There is one place for set-aside text, so each round replaces the text of the round
        // before.
        EXPECT_EQ(PlayerPrefs::GetString(std::string(KEY) + ".corrupt"), text);
    }
}

TEST(ChapterRecordItemStructTest, SortingOrdersByLevelNumberWithoutOverflowAndKeepsTies) {
    // The times 1 to 5 mark the input order. Levels 5 and 5 tie, so 1 must stay ahead of 4, and
    // the extremes would overflow a comparison made by subtraction, such as INT32_MIN - 5.
    ChapterRecordItemStruct chapter{1,
                                    {{1, 1, 5, 0, false},
                                     {2, 1, INT32_MIN, 0, false},
                                     {3, 1, INT32_MAX, 0, false},
                                     {4, 1, 5, 0, false},
                                     {5, 1, -1, 0, false}}};
    chapter.SortByCustoms();
    std::vector<std::int64_t> times;
    for (const auto& item : chapter.mList) times.push_back(item.mBestTime);
    EXPECT_EQ(times, (std::vector<std::int64_t>{2, 5, 1, 4, 3}));
}

}  // namespace
