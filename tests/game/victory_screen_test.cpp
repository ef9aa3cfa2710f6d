/*
 * Plays wins on the victory popup and checks the stars, the stored progress, the box and its
 * props, the analytics and the two buttons. Each test unlocks levels up to a frontier, calls Win
 * with a level and the share of the clock left, and steps through the animations before looking.
 * The frontier decides much of the outcome: a win on it is a first win with the bar shown, one
 * behind it is a replay. Timing matters, since Win and every Tap also advance the clock that later
 * checks rely on.
 */
#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/GameVictoryUIView.h"
#include "victory_fixture.h"

namespace {

using game::DynamicData;
using game::LocalDataMgr;
using victory_test::VictoryScreenTest;

const std::string VIEW = "Main/Canvas3/VictoryView";
const std::string WINDOW = VIEW + "/Window";
const std::string STARS = WINDOW + "/Stars";
const std::string BAR = WINDOW + "/SliderAndBoxes";
const std::string MENU = VIEW + "/Buttons/MenuSlot/MenuBtn";
// The doubled l is part of the object's name, and the path has to match it.
const std::string NEXT = VIEW + "/Buttons/NextSlot/NextLevellBtn";

std::string TextOf(const std::string& path) {
    engine::GameObject* object = victory_test::FindObject(path);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    // The path is put in the result so that a failed comparison says which object had no text.
    return text ? text->text() : "<no text at " + path + ">";
}

float BarFill() {
    engine::GameObject* object = victory_test::FindObject(BAR + "/ExpSlider");
    // No real fill is negative, so -1 marks a missing bar.
    return object ? object->GetComponent<engine::Image>()->fillAmount() : -1.0f;
}

int BrightStars() {
    int count = 0;
    for (const char* star : {"SlotLeft/BrightLeft", "SlotMiddle/BrightMiddle", "SlotRight/BrightRight"}) {
        engine::GameObject* object = victory_test::FindObject(STARS + "/" + star);
        // A star waits at scale 3 and shrinks to 1 as it plays, so it counts only once it has
        // landed. Asked too early, this gives fewer stars than were won.
        if (object && object->activeInHierarchy() && object->transform()->localScale().x < 1.01f) ++count;
    }
    return count;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct StarCase {
    float ratio;
    int stars;
};

class VictoryStarsTest : public VictoryScreenTest, public ::testing::WithParamInterface<StarCase> {};

// A first win of level 1 rates the clock left, shows that many stars and stores them.
TEST_P(VictoryStarsTest, TheTimeLeftGivesTheStarsShownAndStored) {
    Win(1, GetParam().ratio);
    Step(1.2f);
    // The rating is checked apart from the display, so a failure tells whether the sum or the
    // animation went wrong.
    EXPECT_EQ(game::GameVictoryUIView::CalculationStarNum(GetParam().ratio), GetParam().stars);
    EXPECT_EQ(BrightStars(), GetParam().stars);
    const auto record = LocalDataMgr::Ins().GetCurRecordItem(1);
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->IsPassed);
    EXPECT_EQ(record->iStarNum, GetParam().stars);
    // Winning level 1 must also open level 2 as the one now to be played.
    EXPECT_EQ(LocalDataMgr::GetItemState(LocalDataMgr::Ins().GetCurRecordItem(2)), LocalDataMgr::STATE_PASSING);
    const auto analytics = Analytics();
    EXPECT_TRUE(Contains(analytics, "Level_Completed Level_ID:1"));
    EXPECT_TRUE(Contains(analytics, "Level_Settlement Level_ID:1__Star_Acquired:" + std::to_string(GetParam().stars)));
}

INSTANTIATE_TEST_SUITE_P(Ratios, VictoryStarsTest,
                         ::testing::Values(StarCase{1.0f, 3}, StarCase{0.75f, 3}, StarCase{0.7499f, 2}, StarCase{0.5f, 2},
                                           StarCase{0.25f, 1}, StarCase{0.2499f, 0}, StarCase{-0.1f, 0}));

TEST_F(VictoryScreenTest, FirstWinOfABoxLevelStoresThePropsThenFliesThemInWithTheButtonsLocked) {
    // Makes level 3 the frontier, so the win below is its first.
    victory_test::VictoryScreenTest::UnlockTo(3);
    const auto before = LocalDataMgr::Ins().GetPropNumRecordItem();
    Win(3, 0.8f);

    // Stored at once, before any animation: +2 rearranges, +1 gold finger, the box open for good.
    const auto after = LocalDataMgr::Ins().GetPropNumRecordItem();
    EXPECT_EQ(after.iRearrangeNum, before.iRearrangeNum + 2);
    EXPECT_EQ(after.iEliminateNum, before.iEliminateNum + 1);
    EXPECT_EQ(LocalDataMgr::Ins().GetBoxState(3)[0], LocalDataMgr::BOX_OPEN);
    EXPECT_TRUE(DynamicData::Ins().bIsGameVictoryBtn);
    EXPECT_FALSE(DynamicData::Ins().bIsSetting);
    EXPECT_EQ(TextOf(WINDOW + "/LevelIDText"), "3");
    EXPECT_TRUE(Active(BAR));

    // Locked: neither button does anything while the box opens.
    Tap(NEXT);
    // Each tap runs 0.3 s, so with the 0.5 s from Win the popup is now 1.1 s old, which the steps
    // below build on.
    Tap(MENU);
    EXPECT_TRUE(Shown(game::GameVictoryUIView::VIEW_ID));
    EXPECT_TRUE(notifications.empty());
    // Searching backwards from position 0 can match only at the start, so this asks whether an
    // event begins with CHECK_LEVEL.
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const std::string& e) { return e.rfind("CHECK_LEVEL", 0) == 0; }));

    // The shake ends with the box shown open; the props announce themselves 1.7 s after it opened.
    Step(0.6f);  // ~1.7 s since the show
    EXPECT_FALSE(Active(BAR + "/Box_0/LockImage"));
    EXPECT_TRUE(Active(BAR + "/Box_0/OpenImage"));
    Step(0.15f);
    ASSERT_TRUE(Contains(events, "FLY_PROP 1 2")) << "gold fingers first, then rearranges";
    EXPECT_TRUE(Active(WINDOW + "/GoldFingerFlyImage"));
    EXPECT_TRUE(Active(WINDOW + "/RearrangeFlyImage"));
    EXPECT_TRUE(Active(WINDOW + "/BottomGroup"));
    EXPECT_TRUE(DynamicData::Ins().bIsGameVictoryBtn);

    // About 3.75 s in, the flights are over, the lock is released and the counters show the stock
    // that was stored at the start.
    Step(1.9f);
    EXPECT_FALSE(DynamicData::Ins().bIsGameVictoryBtn);
    EXPECT_FALSE(Active(WINDOW + "/GoldFingerFlyImage"));
    EXPECT_EQ(TextOf(WINDOW + "/BottomGroup/GoldFingerCounter/NowNumGoldFinger"), std::to_string(after.iEliminateNum));
    EXPECT_EQ(TextOf(WINDOW + "/BottomGroup/RearrangeCounter/NowNumRearrange"), std::to_string(after.iRearrangeNum));
    const glm::vec2 end = engine::RectTransform::Of(Object(WINDOW + "/RearrangeFlyImage"))->anchoredPosition();
    EXPECT_NEAR(end.x, 120.0f, 0.5f);
    EXPECT_NEAR(end.y, 175.0f, 0.5f);
    // The bar covers a group of six levels, and level 3 is the third of its group.
    EXPECT_NEAR(BarFill(), 3.0f / 6.0f, 1e-4f);

    // Unlocked: the next level starts with its own time limit and the clock running.
    events.clear();
    Tap(NEXT);
    EXPECT_FALSE(Shown(game::GameVictoryUIView::VIEW_ID));
    // The 64 seconds come from the fixture's table, 60 + 4. Comparing the whole list also fixes
    // the order.
    EXPECT_EQ(events, (std::vector<std::string>{"CHECK_LEVEL 4", "SHOW_LEVELID 4", "CHANGE_TIME 64", "START_TIME_UPDATE true"}));
    EXPECT_EQ(DynamicData::Ins().allTime(), 64);
    EXPECT_TRUE(Contains(Analytics(), "Enter_Game Level_ID:4"));
    // Closing the popup has to put its stars and prop counters away for the next win.
    EXPECT_EQ(BrightStars(), 0);
    EXPECT_FALSE(Active(WINDOW + "/BottomGroup"));
}

TEST_F(VictoryScreenTest, ABoxOpensOnlyOnceAndAReplayBehindTheFrontierHidesTheBar) {
    UnlockTo(3);
    Win(3, 0.8f);
    // Long enough for the box and the props to finish; before that the buttons are locked and the
    // tap on NEXT would do nothing.
    Step(4.0f);
    const auto stock = LocalDataMgr::Ins().GetPropNumRecordItem();
    Tap(NEXT);
    events.clear();

    // Level 3 again (the frontier is now 4): no bar, no box, no props.
    Win(3, 0.9f);
    Step(3.0f);
    EXPECT_FALSE(Active(BAR));
    EXPECT_FALSE(DynamicData::Ins().bIsGameVictoryBtn);
    EXPECT_FALSE(Contains(events, "FLY_PROP 1 2"));
    // Compares the whole prop record, so a change in either kind of prop would show.
    EXPECT_EQ(LocalDataMgr::Ins().GetPropNumRecordItem(), stock);
}

// The settles flag says whether the replay should write a Level_Settlement event, which goes with
// an improved star count.
struct ReplayCase {
    int storedStars;
    float ratio;
    int expectedStars;
    bool settles;
};

class VictoryReplayTest : public VictoryScreenTest, public ::testing::WithParamInterface<ReplayCase> {};

// Level 2 replayed while the frontier is level 5.
TEST_P(VictoryReplayTest, StarsAreKeptOnlyWhenTheyBeatTheStoredOnes) {
    UnlockTo(5);
    // Replaces the one star that UnlockTo stored for level 2.
    LocalDataMgr::Ins().ChangeStarNum(2, GetParam().storedStars);
    Win(2, GetParam().ratio);
    Step(1.0f);
    EXPECT_FALSE(Active(BAR));
    EXPECT_EQ(LocalDataMgr::Ins().GetCurRecordItem(2)->iStarNum, GetParam().expectedStars);
    // The five records are levels 1 to 5; UnlockTo adds 2 to 5 and level 1 has its record already.
    EXPECT_EQ(LocalDataMgr::Ins().GetDictRecordItemSize(), 5) << "a replay unlocks nothing";
    const auto analytics = Analytics();
    // The two underscores close the id, so a line for level 20 would not be counted as level 2.
    EXPECT_EQ(std::count_if(analytics.begin(), analytics.end(),
                            [](const std::string& line) { return line.rfind("Level_Settlement Level_ID:2__", 0) == 0; }),
              GetParam().settles ? 1 : 0);
    EXPECT_FALSE(Contains(analytics, "Level_Completed Level_ID:2"));
}

INSTANTIATE_TEST_SUITE_P(Stored, VictoryReplayTest,
                         ::testing::Values(ReplayCase{1, 0.9f, 3, true}, ReplayCase{2, 0.3f, 2, false},
                                           ReplayCase{2, 0.6f, 2, false}, ReplayCase{3, 0.9f, 3, false},
                                           ReplayCase{0, 0.3f, 1, true}));

TEST_F(VictoryScreenTest, FirstWinOfAGroupsFirstLevelFillsOneSixthAndShowsItsBoxesShut) {
    // With groups of six, level 7 is the first of the second group, so its full bar is 1/6.
    UnlockTo(7);
    Win(7, 0.6f);
    // Looked at 0.5 s after the show, while the bar is still growing; by 1.7 s it must have
    // arrived.
    EXPECT_LT(BarFill(), 1.0f / 6.0f - 0.01f) << "the bar grows from the group's start";
    Step(1.2f);
    EXPECT_NEAR(BarFill(), 1.0f / 6.0f, 1e-4f);
    for (const char* box : {"/Box_0", "/Box_1"}) {
        EXPECT_TRUE(Active(BAR + box + "/LockImage")) << box;
        EXPECT_FALSE(Active(BAR + box + "/OpenImage")) << box;
    }
    EXPECT_EQ(LocalDataMgr::Ins().GetBoxState(7)[0], LocalDataMgr::BOX_NOT_ACTIVE);
    EXPECT_EQ(LocalDataMgr::Ins().GetBoxState(7)[1], LocalDataMgr::BOX_NOT_ACTIVE);
    EXPECT_FALSE(DynamicData::Ins().bIsGameVictoryBtn);
    // Goes on to about 3.7 s, well past the 1.85 s by which level 3 has sent its FLY_PROP.
    Step(2.0f);
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const std::string& e) { return e.rfind("FLY_PROP", 0) == 0; }));
}

TEST_F(VictoryScreenTest, NextLevelAfterTheLastShapeBuildsLevelOneOnItsTime) {
    UnlockTo(victory_test::LAST_LEVEL);
    Win(victory_test::LAST_LEVEL, 0.9f);
    Step(2.0f);
    events.clear();
    Tap(NEXT);
    // The button asks for 21 and the board falls back to level 1, so the time is 60 + 1 = 61. The
    // time must therefore be looked up after CHECK_LEVEL has been handled, while the shown id
    // stays 21.
    EXPECT_EQ(events, (std::vector<std::string>{"CHECK_LEVEL 21", "SHOW_LEVELID 21", "CHANGE_TIME 61", "START_TIME_UPDATE true"}));
    EXPECT_EQ(DynamicData::Ins().LevelID(), 1);
}

TEST_F(VictoryScreenTest, ARetriedLevelIsReportedAsARetry) {
    UnlockTo(5);
    Win(3, 0.9f);  // 3 is behind the frontier: its box had to open on its own first win
    Step(1.0f);
    Tap(NEXT);
    // Level 4 lies behind the frontier of 5 and was won before, so entering it is a retry, not the
    // Enter_Game of a newly opened level.
    EXPECT_TRUE(Contains(Analytics(), "Retry_Game Level_ID:4"));
}

TEST_F(VictoryScreenTest, MenuGoesBackToTheHallAndResetsTheStars) {
    Win(1, 0.9f);
    Step(1.2f);
    // Without three landed stars here, finding none after the menu tap would prove nothing about
    // the reset.
    ASSERT_EQ(BrightStars(), 3);
    Tap(MENU);
    EXPECT_EQ(notifications,
              (std::vector<std::string>{"HIDE_TEST_GAME_MAIN_VIEW", "HIDE_GAME_VICTORY_VIEW", "SHOW_GAMEHALL_VIEW"}));
    EXPECT_FALSE(Shown(game::GameVictoryUIView::VIEW_ID));
    EXPECT_EQ(BrightStars(), 0);
    for (const char* star : {"SlotLeft/BrightLeft", "SlotMiddle/BrightMiddle", "SlotRight/BrightRight"})
        EXPECT_FLOAT_EQ(Object(STARS + "/" + star)->transform()->localScale().x, 3.0f) << star;
    // Asks for the object's own flag, since the closed popup would make activeInHierarchy false
    // whatever the effect's state.
    EXPECT_FALSE(Object(STARS + "/SlotLeft/eff_lizi_0")->activeSelf());

    // Shown again, the popup plays its stars from the waiting scale once more.
    Win(2, 0.3f);
    Step(1.2f);
    // A ratio of 0.3 is worth one star; stars left over from the first win would raise the count.
    EXPECT_EQ(BrightStars(), 1);
}

}  // namespace
