/*
 * Drives the buttons of the in-game screen by taps and checks what they change: the state flags in
 * DynamicData, the prop counts stored by LocalDataMgr and the counts the screen itself holds.
 * SetProps runs after StartLevel and before the tap it prepares, so a refusal can be traced to the
 * one condition under test. A refused press is checked by what stays the same as well as by the
 * flag it leaves unset.
 */
#include "framework/net/AppBaseDataVO.h"
#include "hud_screens_fixture.h"

namespace hudtest {
namespace {

class HudButtonsTest : public HudScreensTest {
protected:
    // Leaves the player exactly these props, stored and shown.
    void SetProps(int rearrange, int finger) {
        auto& records = game::LocalDataMgr::Ins();
        const game::PropNumRecordItem now = records.GetPropNumRecordItem();
        // The records take a difference, not a total, so the current count is subtracted first:
        // going from 3 to 2 passes -1.
        records.ChangeRearrangeNum(rearrange - now.iRearrangeNum);
        records.ChangeGoldFingerNum(finger - now.iEliminateNum);
        // Sent after both changes, so the screen is told only once the records hold the final
        // counts.
        Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::UPDATE_PROP_NUM_DISPLAY);
    }
    game::PropNumRecordItem Stored() const { return game::LocalDataMgr::Ins().GetPropNumRecordItem(); }
};

TEST_F(HudButtonsTest, ShuffleSpendsOnePropAndIsRefusedWhileItRunsOrWhenNoneAreLeft) {
    StartLevel(2);
    ASSERT_TRUE(game::DynamicData::Ins().bIsStartGame);
    SetProps(0, 0);
    Tap(HUD + "Buttom/TipBtn", 0.0f);
    EXPECT_FALSE(game::DynamicData::Ins().bIsRearranging) << "no prop left";

    SetProps(2, 0);
    Tap(HUD + "Buttom/TipBtn", 0.0f);
    EXPECT_TRUE(game::DynamicData::Ins().bIsRearranging);
    EXPECT_EQ(hud->iRearrangeCount, 1);
    EXPECT_EQ(Stored().iRearrangeNum, 1);
    // A second press while the blocks move changes nothing.
    Tap(HUD + "Buttom/TipBtn", 0.0f);
    EXPECT_EQ(hud->iRearrangeCount, 1);
    EXPECT_EQ(Stored().iRearrangeNum, 1);
    // The flag stays set while the blocks move; a second of frames is enough for the shuffle to
    // end and clear it.
    engine.StepSeconds(1.0f, DT);
    EXPECT_FALSE(game::DynamicData::Ins().bIsRearranging) << "the shuffle ended";
}

TEST_F(HudButtonsTest, ShuffleKeepsThePropWhenNothingIsLeftToMove) {
    StartLevel(3);
    SetProps(2, 0);
    ASSERT_TRUE(Control()->CanRearrange());
    // Play the only pair away.
    auto* bot = engine::GameObject::Create("Bot")->AddComponent<game::BoardAutoPlayer>();
    bool done = false;
    bot->Play(Control(), Board(), [&](const game::BoardAutoPlayer::Result&) { done = true; });
    // Capped at 1200 frames, so a player that never finishes fails the assertion below instead of
    // hanging the run.
    for (int frame = 0; frame < 60 * 20 && !done; ++frame) engine.Step(DT);
    ASSERT_TRUE(done);
    ASSERT_FALSE(Control()->CanRearrange());
    // Set by hand so that a level no longer running cannot be the reason for the refusal; only the
    // lack of movable blocks is left.
    game::DynamicData::Ins().bIsStartGame = true;
    Tap(HUD + "Buttom/TipBtn", 0.0f);
    EXPECT_EQ(Stored().iRearrangeNum, 2);
    EXPECT_FALSE(game::DynamicData::Ins().bIsRearranging);
}

TEST_F(HudButtonsTest, GoldFingerArmsOnceAndIsRefusedWithoutProps) {
    StartLevel(1);
    SetProps(0, 0);
    Tap(HUD + "Buttom/GoldFingerBtn", 0.0f);
    EXPECT_FALSE(game::DynamicData::Ins().bIsGoldFinger()) << "no prop left";

    SetProps(0, 1);
    Tap(HUD + "Buttom/GoldFingerBtn", 0.0f);
    EXPECT_TRUE(game::DynamicData::Ins().bIsGoldFinger());
    // Spent only when it takes a pair.
    EXPECT_EQ(hud->iFingerCount, 1);
    EXPECT_EQ(Stored().iEliminateNum, 1);
    // Armed already: the shuffle waits too.
    SetProps(1, 0);
    // One shuffle prop is in stock here, so the armed finger is what refuses the press, not an
    // empty count.
    Tap(HUD + "Buttom/TipBtn", 0.0f);
    EXPECT_EQ(Stored().iRearrangeNum, 1);
    EXPECT_FALSE(game::DynamicData::Ins().bIsRearranging);
}

TEST_F(HudButtonsTest, SettingsPausesTheClockAndDisarmsButWaitsDuringAVictory) {
    StartLevel(1);
    SetProps(0, 1);
    Tap(HUD + "Buttom/GoldFingerBtn", 0.0f);
    ASSERT_TRUE(game::DynamicData::Ins().bIsGoldFinger());

    // With this flag set the press must do nothing at all: no popup, the clock still running and
    // the finger still armed.
    game::DynamicData::Ins().bIsSetting = true;
    Tap(HUD + "Top/SettingBtn");
    EXPECT_FALSE(Shown(Ids::SETTING_VIEW));
    EXPECT_FALSE(hud->ClockPaused());
    EXPECT_TRUE(game::DynamicData::Ins().bIsGoldFinger());

    game::DynamicData::Ins().bIsSetting = false;
    Tap(HUD + "Top/SettingBtn");
    EXPECT_TRUE(Shown(Ids::SETTING_VIEW));
    EXPECT_TRUE(hud->ClockPaused());
    EXPECT_FALSE(game::DynamicData::Ins().bIsGoldFinger());
    for (const auto& card : Board()->List_AllCard) {
        // An upright block has the identity rotation, whose angles are all zero; the tolerance is
        // in radians.
        const glm::vec3 euler = glm::eulerAngles(card->transform()->localRotation());
        EXPECT_NEAR(glm::length(euler), 0.0f, 1e-4f) << "the shaking stopped";
    }
}

TEST_F(HudButtonsTest, TheDebugButtonOpensThenCloses) {
    // A run started for debugging; players do not see the button.
    Vudura::AppBaseDataVO::Ins().IsOpenTestPanel = true;
    StartLevel(1);
    Tap(HUD + "Top/GMBtn");
    EXPECT_EQ(NotificationRecorder::received, std::vector<std::string>{Notes::SHOW_GM_VIEW});
    Tap(HUD + "Top/GMBtn");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. Comparing the whole list also proves that nothing else was recorded.
    EXPECT_EQ(NotificationRecorder::received, (std::vector<std::string>{Notes::SHOW_GM_VIEW, Notes::HIDE_GM_VIEW}));
}

}  // namespace
}  // namespace hudtest
