// The guided first level on the shipped in-game screen, driven as a player drives it: the hall's
// guided start, taps on the blocks, drags that turn the board and the finish button.

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Log.h"
#include "guide_fixture.h"

namespace {

using game::GuiderConstants;
using guidetest::GuideTest;

// Plays one run from start to finish, so each block of checks starts from the state the block
// before it left. The ASSERT lines stop the test where later taps would land on the wrong step.
TEST_F(GuideTest, AFreshInstallPlaysTheSixStepsInOrderAndHandsOverToLevelOne) {
    engine::ScopedLogCapture log;
    ASSERT_TRUE(game::LocalDataMgr::Ins().IsInGuider());
    game::HallLevelStarter::StartGuidedFromHall();
    // Stops 0.05 s past the start delay: the guide has begun, but the delayed block update is
    // still to come, which the check for eight selectable blocks relies on.
    engine.StepSeconds(game::HallLevelStarter::START_GUIDER_FROM_HALL_DELAY + 0.05f, DT);
    ASSERT_TRUE(Guide()->InGuide());
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Board()->List_AllCard.size(), 8u);
    EXPECT_EQ(game::DynamicData::Ins().LevelID(), GuiderConstants::levelID);
    EXPECT_EQ(Board()->LevelID(), GuiderConstants::levelID);
    EXPECT_FLOAT_EQ(Area()->localScale().x, 50.0f);
    // Until the delayed call the blocks keep the pool's flags.
    EXPECT_EQ(Selectable().size(), 8u);
    engine.StepSeconds(game::Card3DGuide::UPDATE_BLOCKS_DELAY + 0.1f, DT);
    EXPECT_EQ(Selectable(), (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(Guider()->gameObject()->activeInHierarchy());
    EXPECT_EQ(GuideText(), GuiderConstants::GuideText1);
    EXPECT_TRUE(Guider()->HandAnimating());
    EXPECT_FALSE(FinishShown());

    // Step 1: a drag does not turn the board; a block outside the pair cannot be picked.
    const glm::quat before = Area()->localRotation();
    DragUntilStepChanges({8.0f, 0.0f}, 30);
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so a tolerance of 1e-5 lets through
    // a turn of about half a degree at most.
    EXPECT_NEAR(std::abs(glm::dot(before, Area()->localRotation())), 1.0f, 1e-5f);
    TapBlock(2);
    EXPECT_EQ(Control()->FirstSelected(), nullptr);
    TapBlock(0);
    TapBlock(1);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(Board()->List_AllCard.size(), 6u);
    EXPECT_EQ(GuideText(), GuiderConstants::GuideText2);
    EXPECT_TRUE(Guider()->longArrowRect()->gameObject()->activeSelf());
    EXPECT_TRUE(Selectable().empty());

    // Step 2: up and down does nothing; sideways completes the step and snaps the board.
    const glm::quat atStep2 = Area()->localRotation();
    // The drag is given 40 moves and the result is 41, one past the limit, which is how this
    // helper reports that the step did not change.
    EXPECT_EQ(DragUntilStepChanges({0.0f, 8.0f}, 40), 41);
    EXPECT_NEAR(std::abs(glm::dot(atStep2, Area()->localRotation())), 1.0f, 1e-5f);
    EXPECT_EQ(Step(), 2);
    DragUntilStepChanges({8.0f, 0.0f}, 120);
    ASSERT_EQ(Step(), 3);
    // The angles are exact although the drag ends wherever the step happens to change, so this
    // checks the snap and not the drag. The tilt of -20 is the one the guide starts with.
    ExpectEuler(Area()->localEulerAngles(), {-20.0f, 180.0f, 0.0f});
    // Only six blocks are left, so 6 cannot be a position in List_AllCard: these numbers still
    // follow the numbering of the full board of eight.
    EXPECT_EQ(Selectable(), (std::vector<size_t>{5, 6}));
    EXPECT_EQ(GuideText(), GuiderConstants::GuideText1);
    EXPECT_FALSE(Guider()->longArrowRect()->gameObject()->activeSelf());

    // Step 3, then the tilt of step 4: sideways does nothing, up and down completes it.
    TapBlock(5);
    TapBlock(6);
    ASSERT_EQ(Step(), 4);
    const glm::quat atStep4 = Area()->localRotation();
    EXPECT_EQ(DragUntilStepChanges({8.0f, 0.0f}, 40), 41);
    EXPECT_NEAR(std::abs(glm::dot(atStep4, Area()->localRotation())), 1.0f, 1e-5f);
    DragUntilStepChanges({0.0f, 6.0f}, 120);
    ASSERT_EQ(Step(), 5);
    ExpectEuler(Area()->localEulerAngles(), {90.0f, 180.0f, 0.0f});
    EXPECT_EQ(Selectable(), (std::vector<size_t>{2, 7}));

    // Step 5's pair leaves blocks 3 and 4, neither selectable, and shows the finish button.
    TapBlock(2);
    TapBlock(7);
    ASSERT_EQ(Step(), 6);
    // Three pairs are gone: 8 - 3 * 2 = 2.
    EXPECT_EQ(Board()->List_AllCard.size(), 2u);
    EXPECT_TRUE(Selectable().empty());
    EXPECT_TRUE(FinishShown());
    EXPECT_EQ(GuideText(), GuiderConstants::GuideText3);
    EXPECT_FALSE(Guider()->handRect()->gameObject()->activeSelf());
    // Two blocks remain on the board, so the guide ends through its button and not through the
    // normal win.
    EXPECT_FALSE(Shown(hudtest::Ids::GAME_VICTORY_VIEW));

    Tap(HUD + "GuiderView/Guider/GuideButtonSlot");
    EXPECT_FALSE(game::LocalDataMgr::Ins().IsInGuider());
    // The fallback is true, so a key that was never written fails here. With false as the fallback
    // a missing key would pass.
    EXPECT_FALSE(game::PrefsHelper::GetBool(game::LocalDataMgr::IS_IN_GUIDER_KEY, true));
    EXPECT_FALSE(Guide()->InGuide());
    EXPECT_FALSE(Guider()->gameObject()->activeSelf());
    EXPECT_EQ(game::DynamicData::Ins().LevelID(), 1);
    const game::chapterItem* row = game::DataManager::Ins().GetChapterItemByID(1);
    ASSERT_NE(row, nullptr);
    // Level 1 takes its time from the chapter table, so the guide's own time must not carry over.
    EXPECT_EQ(game::DynamicData::Ins().allTime(), row->Time);
    EXPECT_EQ(Board()->LevelID(), 1);
    EXPECT_EQ(Board()->List_AllCard.size(), 4u);  // level 1 of the test levels
    // The whole list is compared, so a missing, repeated or reordered event fails: one entry
    // event, then one for each of the six steps.
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"Guider Entered", "Guide Step 1 Completed",
                                                      "Guide Step 2 Rotation Completed", "Guide Step 3 Completed",
                                                      "Guide Step 4 Rotation Completed", "Guide Step 5 Completed",
                                                      "Guider Step 6 Completed, all guide steps finished."}));
    // A guide played as asked is normal progress: the log says so, but raises no alarm.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Guide Step 2 Rotation Completed!!!"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Guide Step 4 Rotation Completed!!!"));
    for (const auto& [level, line] : log.Lines())
        EXPECT_EQ(level, engine::LogLevel::Info) << line;
}

// The wrong taps follow each other with no reset between them, so a block that was picked by
// mistake would also upset the taps that come after it.
TEST_F(GuideTest, TapsOutsideTheStepsPairAreIgnoredAtEveryPairStep) {
    StartFromHall();
    // Blocks 3 and 4 never become selectable; nor do the later steps' pairs (2, 5).
    for (size_t wrong : {2u, 3u, 4u, 5u}) {
        TapBlock(wrong);
        EXPECT_EQ(Control()->FirstSelected(), nullptr) << "block " << wrong;
        EXPECT_EQ(Step(), 1);
    }
    // Taps during a turn step pick nothing either.
    TapBlock(0);
    TapBlock(1);
    ASSERT_EQ(Step(), 2);
    // Block 5 belongs to the pair of step 3, so a tap on it now would be a tap made one step too
    // early.
    TapBlock(5);
    EXPECT_EQ(Control()->FirstSelected(), nullptr);
    EXPECT_EQ(Board()->List_AllCard.size(), 6u);
}

TEST_F(GuideTest, StartingAgainMidwayBeginsAtStepOne) {
    StartFromHall();
    TapBlock(0);
    TapBlock(1);
    ASSERT_EQ(Step(), 2);
    game::HallLevelStarter::StartGuidedFromHall();
    // Waits for both delays in turn, since the block update is counted from the guide's start and
    // not from the press.
    engine.StepSeconds(game::HallLevelStarter::START_GUIDER_FROM_HALL_DELAY + game::Card3DGuide::UPDATE_BLOCKS_DELAY + 0.2f, DT);
    EXPECT_EQ(Step(), 1);
    // The pair taken before the restart is back, so the board was built anew rather than carried
    // on from six blocks.
    EXPECT_EQ(Board()->List_AllCard.size(), 8u);
    EXPECT_EQ(Selectable(), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(GuideText(), GuiderConstants::GuideText1);
    ExpectEuler(Area()->localEulerAngles(), {-20.0f, 0.0f, 0.0f});
    // Restarting does not count as finishing: the saved flag is cleared at the end of the guide,
    // not at its start.
    EXPECT_TRUE(game::LocalDataMgr::Ins().IsInGuider());
}

TEST_F(GuideTest, ReplayFromTheLevelListRunsTheTutorialAgainAndKeepsTheFlagCleared) {
    StartFromHall();
    PlayToFinish();
    Tap(HUD + "GuiderView/Guider/GuideButtonSlot");
    ASSERT_FALSE(game::LocalDataMgr::Ins().IsInGuider());

    game::HallLevelStarter::StartGuidedFromList();
    engine.StepSeconds(game::HallLevelStarter::START_GUIDER_FROM_LIST_DELAY + game::Card3DGuide::UPDATE_BLOCKS_DELAY + 0.2f, DT);
    // InGuide tells that a guide is running now, while IsInGuider is the saved flag for a first
    // run. In a replay the first is true and the second stays false.
    ASSERT_TRUE(Guide()->InGuide());
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(Guider()->gameObject()->activeSelf());
    EXPECT_FALSE(FinishShown());
    EXPECT_EQ(GuideText(), GuiderConstants::GuideText1);
    EXPECT_EQ(Selectable(), (std::vector<size_t>{0, 1}));
    PlayToFinish();
    EXPECT_TRUE(FinishShown());
    Tap(HUD + "GuiderView/Guider/GuideButtonSlot");
    EXPECT_FALSE(game::LocalDataMgr::Ins().IsInGuider());
    EXPECT_EQ(Board()->LevelID(), 1);
}

TEST_F(GuideTest, GuideTextIgnoresStepsOutsideOneToSix) {
    StartFromHall();
    game::GuiderController* guider = Guider();
    // The two values sit just outside the range on either side. The text stays as step 1 left it,
    // and 7 must not show the finish button the way step 6 does.
    for (int step : {0, 7}) {
        guider->RefreshGuiderText(step);
        EXPECT_EQ(GuideText(), GuiderConstants::GuideText1) << step;
        EXPECT_FALSE(FinishShown()) << step;
    }
}

}  // namespace

namespace {

using guidetest::GuideTest;

class GuidePropsTest : public GuideTest {
protected:
    // Gives null both when the path finds no object and when the object has no Button, so callers
    // assert on it before using it.
    engine::Button* PropButton(const char* name) const {
        engine::GameObject* object = HudPart(std::string("Buttom/") + name);
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
    // Takes the positions by value and in list order, so comparing two snapshots shows a moved
    // block as well as a changed order.
    std::vector<glm::vec3> BlockPlaces() const {
        std::vector<glm::vec3> places;
        for (const auto& entry : Board()->List_AllCard) places.push_back(entry.Get()->transform()->position());
        return places;
    }
};

TEST_F(GuidePropsTest, ThePropButtonsAreOffForTheGuideWhoseClockStillRuns) {
    // Stock is added before the guide starts, so a button that is off cannot be off merely because
    // there is nothing to use.
    game::LocalDataMgr::Ins().ChangeRearrangeNum(3);
    game::LocalDataMgr::Ins().ChangeGoldFingerNum(3);
    StartFromHall();
    for (const char* name : {"TipBtn", "GoldFingerBtn", "HintBtn"}) {
        ASSERT_NE(PropButton(name), nullptr) << name;
        EXPECT_FALSE(PropButton(name)->IsInteractable()) << name;
        const auto* group = PropButton(name)->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr) << name;
        EXPECT_LT(group->alpha(), 0.6f) << name << " must look off too";
    }
    // Stock, positions and clock are noted before the presses, since the checks below are about
    // what the presses changed.
    const game::PropNumRecordItem stock = game::LocalDataMgr::Ins().GetPropNumRecordItem();
    const std::vector<glm::vec3> before = BlockPlaces();
    const float clock = hud->iCurTime;
    Tap(HUD + "Buttom/TipBtn", 1.0f);
    Tap(HUD + "Buttom/GoldFingerBtn", 0.2f);
    Tap(HUD + "Buttom/HintBtn", 0.2f);
    // The key is tried besides the buttons, because a button that is off says nothing about a key
    // press. A frame runs between down and up so that the game sees the key held.
    engine::InputInjector::KeyDown(engine::KeyCode::H);
    engine.Step(DT);
    engine::InputInjector::KeyUp(engine::KeyCode::H);
    engine.StepFrames(2, DT);
    // True is the expected value when no hint was taken, odd as the name may read.
    EXPECT_TRUE(Control()->IsTip()) << "a hint would point away from the hand";
    EXPECT_EQ(BlockPlaces(), before) << "a shuffle would move the pair the hand points at";
    EXPECT_FALSE(game::DynamicData::Ins().bIsGoldFinger());
    EXPECT_EQ(game::LocalDataMgr::Ins().GetPropNumRecordItem().iRearrangeNum, stock.iRearrangeNum);
    EXPECT_EQ(game::LocalDataMgr::Ins().GetPropNumRecordItem().iEliminateNum, stock.iEliminateNum);
    EXPECT_FALSE(hud->ClockPaused());
    // The clock counts down, so a running clock reads lower than before. The next check keeps it
    // within ten seconds of the guide's full time, which rules out a clock started from some other
    // value.
    EXPECT_LT(hud->iCurTime, clock);
    EXPECT_GT(hud->iCurTime, float(game::HallLevelStarter::GUIDER_SECONDS) - 10.0f);

    // Level 1 after the finish button has its props back.
    PlayToFinish();
    engine::RectTransform* finish = engine::RectTransform::Of(Guider()->guideButtonObj());
    ASSERT_NE(finish, nullptr);
    engine::InputInjector::Tap(finish->GetScreenRect().Centre());
    engine.StepSeconds(0.5f, DT);
    ASSERT_FALSE(Guide()->InGuide());
    for (const char* name : {"TipBtn", "GoldFingerBtn"}) {
        EXPECT_TRUE(PropButton(name)->IsInteractable()) << name;
        EXPECT_FLOAT_EQ(PropButton(name)->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f) << name;
    }
}

TEST_F(GuideTest, ATapWhileATurnIsAskedPulsesTheHandAndTheArrow) {
    StartFromHall();
    // At a pair step the hand already shows the taps; a wrong one does not pulse.
    TapBlock(3);
    EXPECT_FALSE(Guider()->HintPulsing());
    TapBlock(0);
    TapBlock(1);
    ASSERT_EQ(Step(), 2);
    // Lets the effects of the two block taps pass, so that the pulse seen below can come only from
    // the tap that follows.
    engine.StepSeconds(0.3f, DT);
    ASSERT_FALSE(Guider()->HintPulsing());
    engine::InputInjector::Tap({270.0f, 430.0f});
    engine.StepFrames(3, DT);
    EXPECT_TRUE(Guider()->HintPulsing());
    engine.StepSeconds(0.1f, DT);
    // The scale is read 0.1 s into the pulse, while the swell is under way; at either end it would
    // be close to 1.
    EXPECT_GT(Guider()->handRect()->transform()->localScale().x, 1.01f);
    EXPECT_GT(Guider()->longArrowRect()->transform()->localScale().x, 1.01f);
    // Three frames and 0.1 s of the pulse have already gone by, so a full pulse length more is
    // sure to reach past its end.
    engine.StepSeconds(game::GuiderController::HINT_PULSE_SECONDS, DT);
    EXPECT_FALSE(Guider()->HintPulsing());
    EXPECT_NEAR(Guider()->longArrowRect()->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(Step(), 2) << "the tap did not do the turn";
    // A drag is no tap: the swell stays off while the board turns.
    DragUntilStepChanges({8.0f, 0.0f}, 10);
    EXPECT_FALSE(Guider()->HintPulsing());
}

}  // namespace
