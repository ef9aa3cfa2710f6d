/*
 * Loses a level on purpose and checks what the failure popup shows and where its retry and back
 * buttons lead. Every test calls LoseLevel() first, which returns with the popup open, then reads
 * the screens, the clock and the board after a tap.
 */
#include "hud_screens_fixture.h"

#include "engine/ui/Text.h"

namespace hudtest {
namespace {

class FailurePopupTest : public HudScreensTest {
protected:
    // Level 4 with a clock that runs out within the second.
    void LoseLevel() {
        // The 30 seconds given here are the full time that a retry has to restore.
        StartLevel(4, 30);
        Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(1)});
        // The clock was just cut to 1, and the popup must be up after 0.8 s of stepping.
        engine.StepSeconds(0.8f, DT);
        ASSERT_TRUE(Shown(Ids::GAME_FAILED_VIEW));
        WaitForPopup();
    }
};

TEST_F(FailurePopupTest, ShowsTheLevelThatWasLost) {
    LoseLevel();
    EXPECT_EQ(Object(FAILED + "Level/LevelIDText")->GetComponent<engine::Text>()->text(), "4");
}

TEST_F(FailurePopupTest, RetryRestartsTheSameLevelWithItsFullTimeRunning) {
    LoseLevel();
    Tap(FAILED + "ReGameBtn", 0.0f);
    EXPECT_FALSE(Shown(Ids::GAME_FAILED_VIEW));
    EXPECT_TRUE(Shown(Ids::TEST_GAME_MAIN_VIEW));
    EXPECT_FLOAT_EQ(hud->iCurTime, 30.0f);
    EXPECT_FALSE(hud->ClockPaused());
    engine.StepSeconds(2.0f, DT);
    // Two seconds off the full 30 leave 28, with about a tenth of a second allowed either way.
    EXPECT_NEAR(hud->iCurTime, 28.0f, 0.11f);
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Board()->List_AllCard.size(), game::DynamicData::Ins().getDataByID(4)->shapePos->size())
        << "the board was built again";
    EXPECT_EQ(game::DynamicData::Ins().LevelID(), 4);
}

TEST_F(FailurePopupTest, BackGoesToTheHallAndClosesBothScreens) {
    LoseLevel();
    Tap(FAILED + "BackBtn", 0.6f);
    EXPECT_FALSE(Shown(Ids::GAME_FAILED_VIEW));
    EXPECT_FALSE(Shown(Ids::TEST_GAME_MAIN_VIEW));
    EXPECT_EQ(Recorded(Notes::SHOW_GAMEHALL_VIEW), 1u);
    EXPECT_FALSE(manager->UIMgrObj()->GetUIView(Ids::MASK_VIEW)->ViewRoot()->activeInHierarchy()) << "no popup left to dim for";
    // The stopped clock stays stopped behind the hall.
    const float held = hud->iCurTime;
    // A further second of frames would lower the value if the clock were still running.
    engine.StepSeconds(1.0f, DT);
    EXPECT_FLOAT_EQ(hud->iCurTime, held);
}

}  // namespace
}  // namespace hudtest
