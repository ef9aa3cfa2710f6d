/*
 * Tests how GameModel loads, merges, orders and stores the results of played levels. Loaded fills
 * the chapter table and calls Init, which reads the stored record and adds an entry for each
 * chapter in the table; UpdateRecord then merges a result and writes the whole record under one
 * key. Restart drops the model but keeps the store, so loading again shows what was really saved.
 * The record can also be loaded on first use, without Init.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/GameModel.h"
#include "game/progress/PrefsHelper.h"
#include "game/progress_store_fixture.h"

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using game::ChapterRecordItem;
using game::ChapterRecordItemStruct;
using game::ChapterRecordStruct;
using game::GameModel;
using game::PrefsHelper;

// Has to match the key the model saves under, because tests plant and read the stored text
// directly.
constexpr const char* KEY = "KovARINChapterRecord";

// A model whose chapter table groups into chapters 1 and 2, loaded as the game would load it.
class GameModelTest : public ProgressStoreTest {
protected:
    // A fresh install: an empty store and a new model.
    void Reinstall() {
        Restart();
        // Restart alone keeps the stored values, so a fresh install needs this wipe as well.
        PlayerPrefs::DeleteAll();
    }
    GameModel& Loaded(std::initializer_list<int> chapters = {1, 2}) {
        GameModel& model = GameModel::Ins();
        // The table must be filled before Init, which takes from it the chapters to give entries
        // to and to sort.
        for (int chapter : chapters) model.mChapterData[chapter] = std::vector<game::chapterItem>(3);
        model.Init();
        return model;
    }
    static ChapterRecordItem Result(int chapter, int customs, std::int64_t time, int star, bool pass = true) {
        // The time comes first in the item but third in this helper's arguments.
        return ChapterRecordItem{time, chapter, customs, star, pass};
    }
    static std::vector<int> Customs(GameModel& model, int chapter) {
        std::vector<int> customs;
        const ChapterRecordItemStruct* entry = model.mChapterRecordData.recordDict.Find(chapter);
        // A chapter without an entry gives an empty list, the same as an entry without results;
        // tests that care about the difference look at the record itself.
        if (entry)
            for (const auto& item : entry->mList) customs.push_back(item.mCustoms);
        return customs;
    }
};

TEST_F(GameModelTest, LoadingGivesEveryChapterAnEntryAndStoresNothing) {
    GameModel& model = Loaded({3, 1});
    EXPECT_FALSE(PlayerPrefs::HasKey(KEY));
    std::vector<int> chapters;
    for (const auto& [chapter, entry] : model.mChapterRecordData.recordDict) {
        chapters.push_back(chapter);
        EXPECT_EQ(entry.mCurChapter, chapter);
        EXPECT_TRUE(entry.mList.empty());
    }
    // Entries follow the order of the table, 3 before 1, and not the chapter numbers.
    EXPECT_EQ(chapters, (std::vector<int>{3, 1}));
    EXPECT_EQ(model.getCustoms(3), 1);
    EXPECT_EQ(model.GetAllStar(), 0);
}

TEST_F(GameModelTest, LoadingWithoutAChapterTableKeepsTheStoredChaptersAndSortsOnlyTabledOnes) {
    // Both chapters are stored with level 2 ahead of level 1, so a sorted list can be told from an
    // untouched one.
    PlayerPrefs::SetString(KEY, R"({"recordDict":{"2":{"mCurChapter":2,"mList":[)"
                                R"({"mBestTime":5,"mChapter":2,"mCustoms":2,"mStar":1,"mIsPass":true},)"
                                R"({"mBestTime":5,"mChapter":2,"mCustoms":1,"mStar":2,"mIsPass":true}]},)"
                                R"("9":{"mCurChapter":9,"mList":[)"
                                R"({"mBestTime":5,"mChapter":9,"mCustoms":2,"mStar":1,"mIsPass":true},)"
                                R"({"mBestTime":5,"mChapter":9,"mCustoms":1,"mStar":1,"mIsPass":true}]}}})");
    GameModel& untabled = GameModel::Ins();
    untabled.Init();
    EXPECT_EQ(untabled.mChapterRecordData.recordDict.Count(), 2);
    EXPECT_EQ(Customs(untabled, 2), (std::vector<int>{2, 1}));
    // With no table, nothing is sorted or dropped, and all stored stars count: 1 + 2 in chapter 2
    // and 1 + 1 in chapter 9.
    EXPECT_EQ(untabled.GetAllStar(), 5);

    Restart();
    GameModel& model = Loaded({2});
    EXPECT_EQ(Customs(model, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(Customs(model, 9), (std::vector<int>{2, 1}));
    // Asking for the next level sorts the chapter first.
    EXPECT_EQ(model.getCustoms(9), 3);
}

TEST_F(GameModelTest, AResultOnAKnownLevelKeepsTheBetterTimeAndStars) {
    struct Case {
        ChapterRecordItem stored, update, expected;
    };
    // Time, stars and pass merge separately, so the outcome can mix two runs: 40 with 1 star
    // followed by 50 with 2 stars gives 40 with 2 stars.
    const Case cases[] = {
        {Result(1, 1, 40, 1), Result(1, 1, 50, 2), Result(1, 1, 40, 2)},
        {Result(1, 1, 40, 2), Result(1, 1, 40, 1), Result(1, 1, 40, 2)},
        {Result(1, 1, 40, 2), Result(1, 1, 39, 2), Result(1, 1, 39, 2)},
        {Result(1, 1, 40, 3), Result(1, 1, 10, 0), Result(1, 1, 10, 3)},
        // A pass is kept; a fail never takes it back.
        {Result(1, 1, 40, 0, false), Result(1, 1, 50, 0, true), Result(1, 1, 40, 0, true)},
        {Result(1, 1, 40, 1, true), Result(1, 1, 30, 2, false), Result(1, 1, 30, 2, true)},
    };
    for (const Case& c : cases) {
        // Without a clean store the best result of the case before would be merged into this one.
        Reinstall();
        GameModel& model = Loaded();
        model.UpdateRecord(c.stored);
        model.UpdateRecord(c.update);
        EXPECT_EQ(model.GetChapterRecordItem(1, 1), c.expected) << c.update.mBestTime << " " << c.update.mStar;
        ASSERT_EQ(model.mChapterRecordData.recordDict.Find(1)->mList.size(), 1u);
        // Nothing is saved by hand before the restart, so finding the merged result again shows
        // that UpdateRecord stored it itself.
        Restart();
        EXPECT_EQ(Loaded().GetChapterRecordItem(1, 1), c.expected) << "not stored";
    }
}

TEST_F(GameModelTest, ANewLevelIsInsertedInLevelOrderAndTheWholeRecordIsStored) {
    GameModel& model = Loaded();
    model.UpdateRecord(Result(1, 1, 10, 3));
    model.UpdateRecord(Result(1, 5, 20, 1));
    model.UpdateRecord(Result(1, 3, 30, 2, false));
    // The levels came in as 1, 5, 3, so 3 had to go between the other two rather than at the end.
    EXPECT_EQ(Customs(model, 1), (std::vector<int>{1, 3, 5}));
    // The text is compared whole: member order counts, and chapter 2 is written although it has no
    // results.
    EXPECT_EQ(PlayerPrefs::GetString(KEY),
              R"({"recordDict":{"1":{"mCurChapter":1,"mList":[)"
              R"({"mBestTime":10,"mChapter":1,"mCustoms":1,"mStar":3,"mIsPass":true},)"
              R"({"mBestTime":30,"mChapter":1,"mCustoms":3,"mStar":2,"mIsPass":false},)"
              R"({"mBestTime":20,"mChapter":1,"mCustoms":5,"mStar":1,"mIsPass":true}]},)"
              R"("2":{"mCurChapter":2,"mList":[]}}})");
    EXPECT_TRUE(model.IsPassed(1, 3)) << "a result counts as passed whatever its flag";
    EXPECT_FALSE(model.IsPassed(1, 2));
    EXPECT_FALSE(model.IsPassed(7, 1));
    EXPECT_FALSE(model.GetChapterRecordItem(7, 1));
    // 3 + 2 + 1 stars; the failed level 3 counts as well. The 2 stars of chapter 2 below bring the
    // total to 8.
    EXPECT_EQ(model.getChapterStar(1), 6);
    EXPECT_EQ(model.getChapterStar(7), 0);

    model.UpdateRecord(Result(2, 1, 5, 2));
    EXPECT_EQ(model.GetAllStar(), 8);
}

TEST_F(GameModelTest, AResultForAChapterWithoutAnEntryIsDroppedWithoutWriting) {
    GameModel& model = Loaded();
    // Chapter 4 is in neither the table nor the store. UpdateRecord does not create an entry for
    // it, so there is nothing to save.
    model.UpdateRecord(Result(4, 1, 10, 3));
    EXPECT_FALSE(PlayerPrefs::HasKey(KEY));
    EXPECT_FALSE(model.GetChapterRecordItem(4, 1));
    EXPECT_EQ(model.getCustoms(4), 1);
}

TEST_F(GameModelTest, TheNextLevelIsTheFirstGapInTheRunFromOne) {
    struct Case {
        std::vector<int> customs;
        int next;
    };
    // The levels are walked in order and must read 1, 2, 3 and so on. 1, 2, 4 breaks at 3,
    // whatever order they arrived in; 0, 1 breaks at the very first place, so the answer is 1
    // although level 1 has a result.
    const Case cases[] = {
        {{}, 1}, {{1, 2, 3}, 4}, {{1, 3}, 2}, {{2, 3}, 1}, {{1, 2, 4}, 3}, {{4, 2, 1}, 3}, {{0, 1}, 1},
    };
    for (const Case& c : cases) {
        Reinstall();
        GameModel& model = Loaded({1});
        for (int customs : c.customs) model.UpdateRecord(Result(1, customs, 10, 1));
        EXPECT_EQ(model.getCustoms(1), c.next) << ::testing::PrintToString(c.customs);
    }
}

TEST_F(GameModelTest, ResultsRecordedBeforeInitAreMergedIntoTheStoredOnes) {
    {
        // The inner block ends this reference before the restart, after which the model must be
        // asked for anew.
        GameModel& model = Loaded({1});
        model.UpdateRecord(Result(1, 1, 40, 2));
    }
    Restart();
    // No Init: the stored chapter is loaded on first use rather than written over.
    GameModel& model = GameModel::Ins();
    model.UpdateRecord(Result(1, 2, 50, 1));
    // Level 1 comes from the earlier session; had the update written without loading first, only
    // level 2 would be left.
    EXPECT_EQ(Customs(model, 1), (std::vector<int>{1, 2}));
    Restart();
    EXPECT_EQ(Customs(Loaded({1}), 1), (std::vector<int>{1, 2}));
}

TEST_F(GameModelTest, AnUnreadableStoredRecordIsSetAsideAndPlayGoesOnWithoutResults) {
    const std::string broken = R"({"recordDict":{"1":{"mCurChapter":1,"mList":[{"mStar":"three"}]}}})";
    PlayerPrefs::SetString(KEY, broken);
    engine::ScopedLogCapture log;
    GameModel& model = Loaded({1});
    EXPECT_TRUE(log.Contains(LogLevel::Error, KEY));
    // The text moves to a second key and the main one is removed, so later saves start a new
    // record without destroying the old text.
    EXPECT_EQ(PlayerPrefs::GetString(std::string(KEY) + ".corrupt"), broken);
    EXPECT_FALSE(PlayerPrefs::HasKey(KEY));
    EXPECT_EQ(model.getCustoms(1), 1);

    model.UpdateRecord(Result(1, 1, 10, 2));
    Restart();
    EXPECT_EQ(Loaded({1}).GetChapterRecordItem(1, 1), Result(1, 1, 10, 2));
    EXPECT_EQ(PlayerPrefs::GetString(std::string(KEY) + ".corrupt"), broken) << "the set-aside text is kept";
}

TEST(GameModelNamesTest, TheChapterNamesKeepTheirTableOrderWithRepeats) {
    // The position in the table is the chapter's index, so repeated names must stay: removing one
    // would shift all names after it.
    ASSERT_EQ(GameModel::mChapterName.size(), 23u);
    EXPECT_STREQ(GameModel::mChapterName[0], "康乃馨");
    EXPECT_STREQ(GameModel::mChapterName[1], "红蔷薇");
    EXPECT_STREQ(GameModel::mChapterName[4], "红蔷薇");
    EXPECT_STREQ(GameModel::mChapterName[16], "天兰葵");
    EXPECT_STREQ(GameModel::mChapterName[17], "天兰葵");
    EXPECT_STREQ(GameModel::mChapterName[19], "桔梗");
    EXPECT_STREQ(GameModel::mChapterName[22], "海芋花");
}

}  // namespace
