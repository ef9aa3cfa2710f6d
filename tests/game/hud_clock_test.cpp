/*
 * Checks the level clock, the bar that shows it and the sliding parts of the in-game screen. Tests
 * steer the clock through EventMsgMgr events (a new time, added time, stop and resume), step the
 * engine, then read iCurTime on the screen and fRatio in DynamicData. Showing and hiding go
 * through VelmarFacade notifications instead. The last test follows the level number and prop
 * counts from the records to the texts.
 */
#include "hud_screens_fixture.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace hudtest {
namespace {

using game::TestGameMainUIView;

// Reads the fill of a bar as a share of the full time. The object must carry a Slider, as the
// pointer is used unchecked.
float Bar(const engine::GameObject* slider) { return slider->GetComponent<engine::Slider>()->value(); }

class HudClockTest : public HudScreensTest {};

TEST_F(HudClockTest, TheClockRunsDownTheBarAndFailsOnceAtHalfASecond) {
    EXPECT_FLOAT_EQ(hud->iCurTime, TestGameMainUIView::IDLE_TIME) << "idle before the first time is set";
    StartLevel(1);
    const float afterStart = hud->iCurTime;
    engine.StepSeconds(1.0f, DT);
    // The clock moves in ticks rather than smoothly, so the tolerance leaves room for a tick that
    // falls just inside or outside the second.
    EXPECT_NEAR(afterStart - hud->iCurTime, 1.0f, 0.11f);

    // Exactly one second of ticks from a fresh time: the bar reads 179 of 180.
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(ALL_TIME)});
    engine.StepSeconds(1.0f, DT);
    EXPECT_NEAR(hud->iCurTime, 179.0f, 0.11f);
    // The ratio is the time left over the full time, here about 179 / 180 = 0.994, and the bar
    // must show the same value.
    EXPECT_NEAR(game::DynamicData::Ins().fRatio, hud->iCurTime / 180.0f, 1e-5f);
    EXPECT_NEAR(Bar(Object(HUD + "Top/TimeSlider")), hud->iCurTime / 180.0f, 1e-5f);

    // Close to the end: the failure comes on the tick that leaves 0.5 s or less, then nothing moves.
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(1)});
    // From 1 s this leaves about 0.55 s, still above the limit. The next 0.2 s crosses it.
    engine.StepSeconds(0.45f, DT);
    EXPECT_FALSE(Shown(Ids::GAME_FAILED_VIEW)) << hud->iCurTime;
    engine.StepSeconds(0.2f, DT);
    EXPECT_TRUE(Shown(Ids::GAME_FAILED_VIEW));
    EXPECT_TRUE(hud->ClockPaused());
    EXPECT_LE(hud->iCurTime, TestGameMainUIView::FAIL_TIME + 1e-4f);
    EXPECT_GT(hud->iCurTime, 0.3f);
    // Two more seconds must not change this value; a clock still running would go on falling
    // towards zero.
    const float stopped = hud->iCurTime;
    engine.StepSeconds(2.0f, DT);
    EXPECT_FLOAT_EQ(hud->iCurTime, stopped);
}

TEST_F(HudClockTest, PairsAddTimeWithoutAnUpperBound) {
    StartLevel(1);
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::START_TIME_UPDATE, {Vudura::Object(false)});
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(ALL_TIME)});
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::ADD_TIME);
    // A pair gives back 4.5 s, so 180 becomes 184.5. The time is not cut back to the full 180.
    EXPECT_FLOAT_EQ(hud->iCurTime, 184.5f);
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::START_TIME_UPDATE, {Vudura::Object(true)});
    // The clock has to run again for the ratio to be checked: about 184.25 / 180 = 1.02, still
    // above one.
    engine.StepSeconds(0.25f, DT);
    EXPECT_GT(game::DynamicData::Ins().fRatio, 1.0f);
}

TEST_F(HudClockTest, ALevelWithoutATimeFailsAtOnceWithAnEmptyBar) {
    // The second argument gives the level a full time of zero, so the clock starts below the
    // failing limit.
    StartLevel(1, 0);
    EXPECT_TRUE(Shown(Ids::GAME_FAILED_VIEW));
    EXPECT_FLOAT_EQ(game::DynamicData::Ins().fRatio, 0.0f) << "no division by a zero full time";
}

TEST_F(HudClockTest, PausedClockHoldsItsTimeUntilResumed) {
    StartLevel(1);
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.SendEvent(Vudura::MessageDef::START_TIME_UPDATE, {Vudura::Object(false)});
    const float held = hud->iCurTime;
    engine.StepSeconds(3.0f, DT);
    EXPECT_FLOAT_EQ(hud->iCurTime, held);
    // A new time while stopped is taken but does not start the clock.
    bus.SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(50)});
    engine.StepSeconds(1.0f, DT);
    EXPECT_FLOAT_EQ(hud->iCurTime, 50.0f);
    bus.SendEvent(Vudura::MessageDef::START_TIME_UPDATE, {Vudura::Object(true)});
    engine.StepSeconds(1.0f, DT);
    // Resuming goes on from the 50 s set while stopped, so one second later 49 are left.
    EXPECT_NEAR(hud->iCurTime, 49.0f, 0.11f);
}

TEST_F(HudClockTest, TheBarsSlideInOnShowAndJumpAwayOnHide) {
    engine::GameObject* top = HudPart("Top");
    engine::GameObject* bottom = HudPart("Buttom");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    // Both places are read before the first show, while the bars are still away. Every later
    // position in this test is measured from them.
    const float topAway = top->transform()->localPosition().y;
    const float bottomAway = bottom->transform()->localPosition().y;
    // Set before the level starts, so the tutorial is already on when the screen is shown.
    game::LocalDataMgr::Ins().SetIsInGuider(true);
    StartLevel(1);
    // Screen y grows upwards: the top bar comes down by 600 and the bottom bar goes up by 600.
    EXPECT_NEAR(top->transform()->localPosition().y, topAway - 600.0f, 0.5f);
    EXPECT_NEAR(bottom->transform()->localPosition().y, bottomAway + 600.0f, 0.5f);
    EXPECT_TRUE(HudPart("GuideGroup")->activeSelf()) << "the tutorial runs";
    // The bars rest inside the screen once shown.
    const engine::ScreenRect topRect = engine::RectTransform::Of(top)->GetScreenRect();
    // The upper edge is the rect's y plus its height; it may pass the 960 high screen by half a
    // pixel at most.
    EXPECT_LE(topRect.y + topRect.height, 960.5f);
    EXPECT_GE(engine::RectTransform::Of(bottom)->GetScreenRect().y, -0.5f);

    // Hidden half way through a second slide-in, the bars still end where they started.
    Vudura::VelmarFacade::Ins().SendNotification(Notes::HIDE_TEST_GAME_MAIN_VIEW);
    // A single frame is enough, because hiding puts the bars back at once instead of sliding them
    // out.
    engine.Step(DT);
    EXPECT_NEAR(top->transform()->localPosition().y, topAway, 0.5f);
    game::LocalDataMgr::Ins().SetIsInGuider(false);
    Vudura::VelmarFacade::Ins().SendNotification(Notes::SHOW_TEST_GAME_MAIN_VIEW);
    // Stops the slide part of the way. If hiding left the bars there, the next show would start
    // from a shifted place and they would rest in the wrong spot.
    engine.StepSeconds(0.4f, DT);
    Vudura::VelmarFacade::Ins().SendNotification(Notes::HIDE_TEST_GAME_MAIN_VIEW);
    engine.Step(DT);
    EXPECT_NEAR(top->transform()->localPosition().y, topAway, 0.5f);
    EXPECT_NEAR(bottom->transform()->localPosition().y, bottomAway, 0.5f);
    Vudura::VelmarFacade::Ins().SendNotification(Notes::SHOW_TEST_GAME_MAIN_VIEW);
    engine.StepSeconds(1.2f, DT);
    EXPECT_FALSE(HudPart("GuideGroup")->activeSelf()) << "no tutorial";
}

TEST_F(HudClockTest, LevelNumberAndPropCountsFollowTheRecords) {
    // These calls add to whatever the player already has, so the checks below compare with the
    // records and not with 3 and 2.
    game::LocalDataMgr::Ins().ChangeRearrangeNum(3);
    game::LocalDataMgr::Ins().ChangeGoldFingerNum(2);
    StartLevel(4);
    // Takes a path below the screen's root; the object and its Text must exist, as neither is
    // checked.
    auto text = [&](const std::string& path) { return Object(HUD + path)->GetComponent<engine::Text>()->text(); };
    EXPECT_EQ(text("Top/Level/LevelIDText"), "4");
    EXPECT_EQ(text("Buttom/TipBtn/Badge/TipCountText"), std::to_string(hud->iRearrangeCount));
    EXPECT_EQ(hud->iRearrangeCount, game::LocalDataMgr::Ins().GetPropNumRecordItem().iRearrangeNum);
    EXPECT_EQ(hud->iFingerCount, game::LocalDataMgr::Ins().GetPropNumRecordItem().iEliminateNum);

    game::LocalDataMgr::Ins().ChangeGoldFingerNum(5);
    // The stored count has just grown by 5; after this event the badge must read the new total.
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::UPDATE_PROP_NUM_DISPLAY);
    EXPECT_EQ(text("Buttom/GoldFingerBtn/Badge/FingerCountText"),
              std::to_string(game::LocalDataMgr::Ins().GetPropNumRecordItem().iEliminateNum));

    // The tip count event changes the count the button checks, not the text.
    const std::string shown = text("Buttom/TipBtn/Badge/TipCountText");
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_TIP_COUNT, {Vudura::Object(9)});
    // Only the number held by the screen becomes 9; the records are not touched, and the badge
    // keeps the text read before the event.
    EXPECT_EQ(hud->iRearrangeCount, 9);
    EXPECT_EQ(text("Buttom/TipBtn/Badge/TipCountText"), shown);
}

}  // namespace
}  // namespace hudtest
