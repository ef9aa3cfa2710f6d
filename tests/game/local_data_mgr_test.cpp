/*
 * Checks how level progress, the tutorial flag and the prop counts live in PlayerPrefs, comparing
 * the stored JSON text character for character as well as the getters' answers. A test seeds the
 * store with StoreProgress or a raw text, acts through LocalDataMgr::Ins(), then reads back
 * through the manager or straight from the store. Restart() stands wherever the next answer has to
 * come from what was stored. Since whole texts are compared, a change in field order or spacing of
 * the saved records breaks these tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/LocalDataMgr.h"
#include "game/progress/PrefsHelper.h"
#include "game/progress_store_fixture.h"

namespace {

using engine::PlayerPrefs;
using game::LocalDataMgr;
using game::RecordItem;
using Boxes = std::array<std::string, 2>;

using LocalDataMgrTest = ProgressStoreTest;

constexpr const char* FIRST_RUN_LEVELS = R"({"1":{"iStarNum":0,"IsPassed":false,"IsPassing":true,"IsBoxOpen":false}})";
constexpr const char* FIRST_RUN_PROPS = R"({"iRearrangeNum":5,"iEliminateNum":5})";

// Builds one entry of the stored map, without the outer braces, in the field order and spacing the
// store writes. Level(1, 3, true, false, false) gives
// "1":{"iStarNum":3,"IsPassed":true,"IsPassing":false,"IsBoxOpen":false}.
std::string Level(int id, int stars, bool passed, bool passing, bool boxOpen) {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return "\"" + std::to_string(id) + "\":{\"iStarNum\":" + std::to_string(stars) + ",\"IsPassed\":" + flag(passed) +
           ",\"IsPassing\":" + flag(passing) + ",\"IsBoxOpen\":" + flag(boxOpen) + "}";
}

// Levels 1..frontier unlocked, the ones before it won with 3 stars, the boxes in `open` opened.
void StoreProgress(int frontier, std::initializer_list<int> open = {}) {
    std::string text = "{";
    for (int id = 1; id <= frontier; ++id) {
        bool boxOpen = false;
        for (int o : open) boxOpen = boxOpen || o == id;
        if (id > 1) text += ",";
        // StoreProgress(2, {1}) makes level 1 passed with 3 stars and an open box, and level 2
        // passing with 0 stars and a closed box.
        text += Level(id, id < frontier ? 3 : 0, id < frontier, id == frontier, boxOpen);
    }
    PlayerPrefs::SetString("LevelPassRecord", text + "}");
}

TEST_F(LocalDataMgrTest, AFreshInstallStartsAtLevelOneWithFiveOfEachProp) {
    auto& mgr = LocalDataMgr::Ins();
    EXPECT_TRUE(mgr.IsInGuider());
    // The default of -1 tells a missing key from a stored 0, so this holds only if the flag was
    // really written.
    EXPECT_EQ(PlayerPrefs::GetInt("IsInGuider", -1), 1);

    const auto first = mgr.GetCurRecordItem(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (RecordItem{0, false, true, false}));
    EXPECT_EQ(LocalDataMgr::GetItemState(first), "passing");
    EXPECT_FALSE(mgr.GetCurRecordItem(2));
    // A level that is not in the map yields an empty item, which GetItemState has to accept and
    // report as notPassed.
    EXPECT_EQ(LocalDataMgr::GetItemState(mgr.GetCurRecordItem(2)), "notPassed");
    EXPECT_EQ(mgr.GetIsPassingID(), 1);
    EXPECT_EQ(mgr.GetDictRecordItemSize(), 1);
    const auto props = mgr.GetPropNumRecordItem();
    EXPECT_EQ(props.iRearrangeNum, 5);
    EXPECT_EQ(props.iEliminateNum, 5);

    // Only getters have run up to here, so the first-run records must reach the store without any
    // change call.
    EXPECT_EQ(PlayerPrefs::GetString("LevelPassRecord"), FIRST_RUN_LEVELS);
    EXPECT_EQ(PlayerPrefs::GetString("PropNumRecord"), FIRST_RUN_PROPS);
}

TEST_F(LocalDataMgrTest, TheTutorialFlagIsReadOnceAndStoredOnEveryChange) {
    struct Case {
        int stored;
        bool read;
    };
    // Only a stored 1 reads as true. The 2 reads as false and must still be 2 afterwards, which
    // shows that reading does not normalise the value.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        Restart();
        // The value is set after Restart() and before the first Ins() of the round, because the
        // flag is read just once; a later write would go unnoticed.
        PlayerPrefs::SetInt("IsInGuider", c.stored);
        EXPECT_EQ(LocalDataMgr::Ins().IsInGuider(), c.read) << c.stored;
        EXPECT_EQ(PlayerPrefs::GetInt("IsInGuider"), c.stored) << "reading rewrote the flag";
    }

    Restart();
    LocalDataMgr::Ins().SetIsInGuider(false);
    EXPECT_EQ(PlayerPrefs::GetInt("IsInGuider", -1), 0);
    Restart();
    EXPECT_FALSE(LocalDataMgr::Ins().IsInGuider());
}

TEST_F(LocalDataMgrTest, WinningTheFrontierUnlocksTheNextLevel) {
    auto& mgr = LocalDataMgr::Ins();
    // The first argument is the level being unlocked, and the stars go to the one before it: (2,
    // 3) gives level 1 its 3 stars and adds level 2 as passing with 0.
    mgr.AddPassingItem(2, 3);
    EXPECT_EQ(PlayerPrefs::GetString("LevelPassRecord"),
              "{" + Level(1, 3, true, false, false) + "," + Level(2, 0, false, true, false) + "}");
    EXPECT_EQ(LocalDataMgr::GetItemState(mgr.GetCurRecordItem(1)), "passed");
    EXPECT_EQ(LocalDataMgr::GetItemState(mgr.GetCurRecordItem(2)), "passing");
    EXPECT_EQ(mgr.GetIsPassingID(), 2);

    mgr.AddPassingItem(3, 1);
    Restart();
    auto& after = LocalDataMgr::Ins();
    EXPECT_EQ(after.GetDictRecordItemSize(), 3);
    EXPECT_EQ(after.GetIsPassingID(), 3);
    EXPECT_EQ(after.GetCurRecordItem(2)->iStarNum, 1);

    // Replaying a passed level can raise its stars; it stays passed.
    after.ChangeStarNum(2, 3);
    EXPECT_EQ(*after.GetCurRecordItem(2), (RecordItem{3, true, false, false}));
}

TEST_F(LocalDataMgrTest, AWinIsNotRecordedTwice) {
    auto& mgr = LocalDataMgr::Ins();
    mgr.AddPassingItem(2, 3);
    const std::string before = PlayerPrefs::GetString("LevelPassRecord");
    // Opened after the first win, so the single error counted below belongs to the repeated call.
    engine::ScopedLogCapture log;
    mgr.AddPassingItem(2, 1);
    EXPECT_EQ(PlayerPrefs::GetString("LevelPassRecord"), before);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(LocalDataMgrTest, TheLastLevelsWinStillAddsTheLevelAfterIt) {
    StoreProgress(90);
    // Level 90 is the frontier, so its win adds entry 91 and makes that the passing level; the map
    // is not capped at 90.
    LocalDataMgr::Ins().AddPassingItem(91, 2);
    EXPECT_EQ(LocalDataMgr::Ins().GetDictRecordItemSize(), 91);
    EXPECT_EQ(LocalDataMgr::Ins().GetIsPassingID(), 91);
}

TEST_F(LocalDataMgrTest, BoxStatesFollowTheGroupOfSix) {
    StoreProgress(9, {3, 9});
    struct Case {
        int level;
        Boxes boxes;
    };
    // Boxes sit on the third and sixth level of each group. With levels 1 to 9 stored and boxes 3
    // and 9 open, level 6 looks at 3 and 6 (open, close), level 7 at 9 and 12 (open, NotActive as
    // 12 is not stored), and level 13 at 15 and 18, both absent. Level 0 answers like the first
    // group.
    const Case cases[] = {
        {0, {"open", "close"}},   {1, {"open", "close"}},   {6, {"open", "close"}},
        {7, {"open", "NotActive"}}, {12, {"open", "NotActive"}}, {13, {"NotActive", "NotActive"}},
        {-5, {"NotActive", "NotActive"}},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalDataMgr::Ins().GetBoxState(c.level), c.boxes) << c.level;
}

TEST_F(LocalDataMgrTest, OpeningABoxLastsAndLockedLevelsOnlyRewriteTheMap) {
    StoreProgress(4);
    auto& mgr = LocalDataMgr::Ins();
    EXPECT_EQ(mgr.GetBoxState(4), (Boxes{"close", "NotActive"}));
    mgr.ChangeBoxStateToOpen(3);
    Restart();
    EXPECT_EQ(LocalDataMgr::Ins().GetBoxState(4), (Boxes{"open", "NotActive"}));

    // A text in another layout shows the rewrite: the map comes back compact, unchanged.
    PlayerPrefs::SetString("LevelPassRecord", "{ " + Level(1, 0, false, true, false) + " }");
    // Level 6 is not in the map, so the call must not create an entry for it.
    LocalDataMgr::Ins().ChangeStarNum(6, 3);
    EXPECT_EQ(PlayerPrefs::GetString("LevelPassRecord"), FIRST_RUN_LEVELS);
    // The spaced text is stored again because the call before replaced it; without this the next
    // check would pass even if nothing were rewritten.
    PlayerPrefs::SetString("LevelPassRecord", "{ " + Level(1, 0, false, true, false) + " }");
    LocalDataMgr::Ins().ChangeBoxStateToOpen(6);
    EXPECT_EQ(PlayerPrefs::GetString("LevelPassRecord"), FIRST_RUN_LEVELS);
}

TEST_F(LocalDataMgrTest, PropCountsAreStoredUnclamped) {
    auto& mgr = LocalDataMgr::Ins();
    PlayerPrefs::SetString("PropNumRecord", R"({"iRearrangeNum":0,"iEliminateNum":2})");
    // 0 - 1 stays at -1 instead of stopping at zero, and the gold finger call changes
    // iEliminateNum, 2 + 3 = 5.
    mgr.ChangeRearrangeNum(-1);
    mgr.ChangeGoldFingerNum(3);
    EXPECT_EQ(PlayerPrefs::GetString("PropNumRecord"), R"({"iRearrangeNum":-1,"iEliminateNum":5})");
    EXPECT_EQ(mgr.GetPropNumRecordItem().iRearrangeNum, -1);
}

TEST_F(LocalDataMgrTest, TheStoreNotTheCacheIsTheTruth) {
    auto& mgr = LocalDataMgr::Ins();
    EXPECT_EQ(mgr.GetPropNumRecordItem().iEliminateNum, 5);
    PlayerPrefs::SetString("PropNumRecord", R"({"iRearrangeNum":9,"iEliminateNum":1})");
    // The change starts from the stored 1, giving 0; starting from the 5 read earlier would give
    // 4. The stored 9 must survive too, as the whole record is rewritten.
    mgr.ChangeGoldFingerNum(-1);
    EXPECT_EQ(PlayerPrefs::GetString("PropNumRecord"), R"({"iRearrangeNum":9,"iEliminateNum":0})");

    EXPECT_EQ(mgr.GetIsPassingID(), 1);
    StoreProgress(5);
    EXPECT_EQ(mgr.GetIsPassingID(), 5);
}

TEST_F(LocalDataMgrTest, AnUnreadableRecordIsSetAsideAndPlayGoesOnFromTheFirstRun) {
    PlayerPrefs::SetString("LevelPassRecord", R"({"1":{"iStarNum":3,"IsPassed":tr)");
    PlayerPrefs::SetString("PropNumRecord", "\x01\x02garbage");
    engine::ScopedLogCapture log;
    // Both broken texts and the log capture have to be in place before the manager is first used,
    // since reading the records is what sets them aside and logs.
    auto& mgr = LocalDataMgr::Ins();

    EXPECT_EQ(mgr.GetIsPassingID(), 1);
    EXPECT_EQ(mgr.GetPropNumRecordItem().iRearrangeNum, 5);
    EXPECT_EQ(PlayerPrefs::GetString("LevelPassRecord.corrupt"), R"({"1":{"iStarNum":3,"IsPassed":tr)");
    EXPECT_EQ(PlayerPrefs::GetString("PropNumRecord.corrupt"), "\x01\x02garbage");
    EXPECT_EQ(PlayerPrefs::GetString("LevelPassRecord"), FIRST_RUN_LEVELS);
    EXPECT_EQ(PlayerPrefs::GetString("PropNumRecord"), FIRST_RUN_PROPS);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);

    // The next win builds on the fresh record.
    mgr.AddPassingItem(2, 2);
    EXPECT_EQ(mgr.GetCurRecordItem(1)->iStarNum, 2);
}

}  // namespace
