/*
 * Drives the running game by taps and stepped game time, then compares what the screens show with
 * the stored and computed values behind them. The fixture class holds the shared route: a win
 * starts in the hall, passes through the level list and the bot's play, and ends on the victory
 * screen, from which BackToHall must be called before the next win can start. Tests that use
 * numbered levels call SkipTutorial before StartGame; the tutorial test leaves it out on purpose.
 * Helpers report trouble through fatal assertions, so callers wrap them in ASSERT_NO_FATAL_FAILURE
 * to stop as well.
 */
#include "engine/audio/AudioSource.h"
#include <cmath>

#include "engine/i18n/Tr.h"
#include "engine/res/Sprite.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/ui/overlays/TipsMgr.h"
#include "game/progress/LevelBestTimeRecord.h"
#include "game/screens/GameVictoryUIView.h"
#include "game/screens/ScreenTexts.h"
#include "game_flow_fixture.h"

// The screens around the board as a player meets them: the pause popup's volume after a restart,
// the victory screen's times and star rule, the best time per level, the level list's states and
// its locked levels, and the tutorial's name in the level bar.
namespace flowtest {
namespace {

using game::DynamicData;
using game::LevelBestTimeRecord;
using game::LocalDataMgr;
namespace Texts = game::ScreenTexts;

class ScreensOutsideBoardTest : public GameFlowTest {
protected:
    // A missing control yields a marker such as "<no BestTimeText>" instead of a null access, so
    // the comparison that follows fails with the control's name in its message.
    std::string TextOf(int viewId, const std::string& key) const {
        const engine::Text* text = Control<engine::Text>(viewId, key);
        return text ? text->text() : "<no " + key + ">";
    }

    // The cast gives null when the view is absent or of another type. The raw pointer owns
    // nothing, so use it only while the victory screen still exists.
    game::GameVictoryUIView* Victory() const {
        return dynamic_cast<game::GameVictoryUIView*>(Screens()->GetUIView(Ids::GAME_VICTORY_VIEW).get());
    }

    // From the hall, the list open, level `level` played: the clock is left to run down to
    // `clockLeft` seconds (none: played at once), then the bot clears the board by taps. Returns
    // once the victory screen's buttons answer.
    void WinFromHall(int level, std::optional<float> clockLeft) {
        ASSERT_NO_FATAL_FAILURE(OpenLevelFromList(level));
        if (clockLeft) {
            // The limit is the level's full time plus five seconds, so a clock that never runs
            // down fails here instead of hanging the test.
            ASSERT_TRUE(StepUntil([&] { return Hud()->iCurTime <= *clockLeft; }, float(ChapterSeconds(level)) + 5.0f));
        }
        auto* bot = engine::GameObject::Create("PairBot")->AddComponent<game::BoardAutoPlayer>();
        bot->Play(Selection(), Board(), nullptr);
        // The result is kept in a variable and asserted only after the bot is destroyed. Asserting
        // at once would return early on a loss and leave the bot in the scene.
        const bool won = StepUntil([this] { return Shown(Ids::GAME_VICTORY_VIEW); }, 120.0f);
        engine::Destroy(bot->gameObject());
        StepFrames(1);
        ASSERT_TRUE(won) << "the board was not cleared"
                         << (Shown(Ids::GAME_FAILED_VIEW) ? ": the clock ran out" : "");
        ASSERT_TRUE(StepUntil([] { return !DynamicData::Ins().bIsGameVictoryBtn; }));
    }

    void BackToHall() {
        ASSERT_TRUE(TapControl(Ids::GAME_VICTORY_VIEW, "MenuBtn", [this] { return Shown(Ids::GAME_HALL_VIEW); }));
    }

    void OpenList() {
        ASSERT_TRUE(TapControl(Ids::GAME_HALL_VIEW, "startGameBtn", [this] { return Shown(Ids::GAME_CHAPTER_OPTION); }));
        // The view can count as shown before its rows exist, so this also waits for the first row.
        // Callers may then use ListItem(1) without a null check.
        ASSERT_TRUE(StepUntil([this] { return ListItem(1) != nullptr; }));
    }

    void CloseList() {
        std::shared_ptr<Vudura::UIView> list = Screens()->GetUIView(Ids::GAME_CHAPTER_OPTION);
        engine::GameObject* back = Vudura::UIView::FindChild(list->ViewRoot(), "BackBtn");
        ASSERT_TRUE(Tap([back] { return back; }, [this] { return !Shown(Ids::GAME_CHAPTER_OPTION); }, "Back"));
    }

    // What the victory screen says about the win just shown.
    struct VictoryLines {
        // ReadVictory fills these by position, and all four are strings, so a changed order here
        // would still compile but swap the lines. Keep both lists in the same order.
        std::string timeLeft, starRule, playTime, bestTime;
    };
    VictoryLines ReadVictory() const {
        return {TextOf(Ids::GAME_VICTORY_VIEW, "TimeLeftText"), TextOf(Ids::GAME_VICTORY_VIEW, "StarRuleText"),
                TextOf(Ids::GAME_VICTORY_VIEW, "PlayTimeText"), TextOf(Ids::GAME_VICTORY_VIEW, "BestTimeText")};
    }
};

// Picks a volume unlike the default, restarts, and checks that the slider, the stored value and
// the playing music agree with that choice. The music's level is read before the popup opens,
// because opening it is the step that might disturb the stored or playing volume.
TEST_F(ScreensOutsideBoardTest, TheVolumeSliderShowsTheStoredVolumeAfterARestart) {
    SkipTutorial();
    StartGame();
    ASSERT_NO_FATAL_FAILURE(OpenLevelFromList(1));
    ASSERT_TRUE(TapControl(Ids::TEST_GAME_MAIN_VIEW, "SettingBtn", [this] { return Shown(Ids::SETTING_VIEW); }));
    auto* slider = Control<engine::Slider>(Ids::SETTING_VIEW, "AudioSlider");
    ASSERT_NE(slider, nullptr);
    const float full = slider->value();
    ASSERT_GT(full, 0.6f) << "a fresh store shows the template's volume";
    // The tap has to bring the value from above 0.6 to below it. Otherwise a slider that merely
    // fell back to its default after the restart could pass as one that remembered.
    ASSERT_TRUE(Tap([slider] { return slider->gameObject(); }, [slider] { return slider->value() < 0.6f; },
                    "the volume slider"));
    StepFrames(3);
    const float chosen = slider->value();
    // The fallback of -1 is no slider value, so a key that was never written fails the check.
    ASSERT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(Vudura::AudioSourceMgrBehaviour::BGM_KEY, -1.0f), chosen);

    RestartGame();
    ASSERT_NO_FATAL_FAILURE(OpenLevelFromList(1));
    const float playing = Vudura::AudioSourceMgrBehaviour::Ins()->BgmSource()->volume();
    ASSERT_TRUE(TapControl(Ids::TEST_GAME_MAIN_VIEW, "SettingBtn", [this] { return Shown(Ids::SETTING_VIEW); }));
    // The slider is looked up again because the earlier pointer belongs to the popup from before
    // the restart.
    slider = Control<engine::Slider>(Ids::SETTING_VIEW, "AudioSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), chosen);
    StepFrames(3);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(Vudura::AudioSourceMgrBehaviour::BGM_KEY, -1.0f), chosen)
        << "showing the popup stores nothing";
    EXPECT_FLOAT_EQ(Vudura::AudioSourceMgrBehaviour::Ins()->BgmSource()->volume(), playing)
        << "nor changes what is playing";
}

// Level 1 won slowly, quickly, then slowly again, then the game restarted: the victory screen's
// lines, the stored best and the level list along the way.
TEST_F(ScreensOutsideBoardTest, TheBestTimeIsKeptOnlyWhenBeatenAndShownOnTheVictoryScreenAndInTheList) {
    SkipTutorial();
    StartGame();
    const int allTime = ChapterSeconds(1);
    ASSERT_GT(allTime, 20);
    // Each cleared pair adds time, so the clock is let down far enough that no star is left.
    const float slowClock = 0.25f * float(allTime) - 0.025f * float(allTime) * float(ShapeBlocks(1) / 2) - 0.5f;
    // With 45 s and 6 blocks the formula gives 11.25 - 3.375 - 0.5 = 7.375 s. Three pairs at 1.125
    // s each bring that to at most 10.75 s, under the quarter that earns a star. The check keeps
    // enough clock for the bot to finish.
    ASSERT_GT(slowClock, 1.0f);

    // One planned win: the clock value at which the bot starts, or none to start at once, and
    // whether the victory screen should announce a new best.
    struct Win {
        std::optional<float> clockLeft;
        bool newBest;
    };
    // The first win sets the best without beating anything; the fast one beats it; the last
    // slow one leaves it.
    const Win wins[] = {{slowClock, false}, {std::nullopt, true}, {slowClock, false}};
    // Follows the stored record from win to win, and stays empty until the first win has set it.
    std::optional<int> best;
    int fastStars = -1;
    for (size_t i = 0; i < std::size(wins); ++i) {
        SCOPED_TRACE("win " + std::to_string(i + 1));
        // Taken before the level is opened, so the span measured from here also holds the walk
        // through the list and any wait before the clock starts. Real playing time must come out
        // shorter.
        const float start = engine::Time::time();
        ASSERT_NO_FATAL_FAILURE(WinFromHall(1, wins[i].clockLeft));
        const game::GameVictoryUIView* victory = Victory();
        const int played = victory->playMilliseconds;
        EXPECT_GT(played, 0);
        EXPECT_LT(float(played) / 1000.0f, engine::Time::time() - start) << "the clock's wait before the start is no play";
        // A lower bound from the clock: with 45 s and a start at 7.375 s, at least 37.425 s must
        // have been played. The 0.2 s allows for the step in which the wait ends.
        if (wins[i].clockLeft) { EXPECT_GT(float(played) / 1000.0f, float(allTime) - *wins[i].clockLeft - 0.2f); }
        EXPECT_EQ(victory->isNewBest, wins[i].newBest);
        const std::optional<int> stored = LevelBestTimeRecord::GetBestMilliseconds(1);
        ASSERT_TRUE(stored.has_value());
        // The first win has no earlier best and the second beats it, so both expect their own
        // time. The third expects the old record untouched.
        EXPECT_EQ(*stored, best && !wins[i].newBest ? *best : played) << "kept only when faster";
        // Saved before the next line overwrites it, since the "was" part of the new best line
        // needs the time that was beaten.
        const std::optional<int> beaten = best;
        best = stored;

        const VictoryLines lines = ReadVictory();
        // The small addition keeps a product that rounds to just under a whole second, such as
        // 11.99999, from being floored to 11.
        const int secondsLeft = int(std::floor(DynamicData::Ins().fRatio * float(allTime) + 1e-4f));
        EXPECT_NE(lines.timeLeft.find(std::to_string(secondsLeft)), std::string::npos) << lines.timeLeft;
        // 45 s gives 34, 23 and 12: the fewest whole seconds at or above 3/4, 1/2 and 1/4.
        for (int stars = 3; stars >= 1; --stars) {
            const int threshold = game::GameVictoryUIView::StarThresholdSeconds(stars, allTime);
            EXPECT_GE(float(threshold), float(allTime) * 0.25f * float(stars));
            EXPECT_LT(float(threshold - 1), float(allTime) * 0.25f * float(stars));
            EXPECT_NE(lines.starRule.find(std::to_string(threshold)), std::string::npos) << lines.starRule;
            // Checked in both directions: with a threshold of 12, 12 s left must give the star and
            // 11 s must not.
            EXPECT_EQ(victory->iStarNum >= stars, secondsLeft >= threshold) << "the rule shown is the rule applied";
        }
        EXPECT_NE(lines.playTime.find(Texts::PlayTime(played)), std::string::npos) << lines.playTime;
        if (wins[i].newBest) {
            // Remembered for after the loop, where the list must still show stars although a
            // slower win without any followed.
            fastStars = victory->iStarNum;
            ASSERT_TRUE(beaten.has_value());
            EXPECT_LT(*best, *beaten);
            EXPECT_EQ(lines.bestTime, Texts::Fill(engine::Tr("New best! (was {time})"), "time", Texts::PlayTime(*beaten)))
                << "the beaten best is named";
        } else {
            EXPECT_EQ(lines.bestTime, Texts::Fill(engine::Tr("Best time: {time}"), "time", Texts::PlayTime(*best)));
        }
        // Confirms that the slow clock was low enough. If pairs came to add more time than the
        // formula allows for, this fails first.
        if (wins[i].clockLeft) { EXPECT_EQ(victory->iStarNum, 0) << lines.timeLeft; }

        ASSERT_NO_FATAL_FAILURE(BackToHall());
        // Only after the first win does the list show all three states side by side with known
        // contents: level 1 won, level 2 open and level 3 still locked.
        if (i == 0) {
            // Played without a star, not played, locked: three looks.
            ASSERT_NO_FATAL_FAILURE(OpenList());
            const game::BarrierOptionItemView* won = ListItem(1);
            const game::BarrierOptionItemView* next = ListItem(2);
            const game::BarrierOptionItemView* locked = ListItem(3);
            ASSERT_TRUE(won && next && locked);
            EXPECT_TRUE(won->startContent->activeSelf()) << "a win without a star shows its empty stars";
            EXPECT_FALSE(won->newTxt->gameObject()->activeSelf());
            EXPECT_TRUE(won->bestTimeTxt->gameObject()->activeSelf());
            EXPECT_EQ(won->bestTimeTxt->text(), Texts::PlayTime(*best));
            EXPECT_FALSE(next->startContent->activeSelf()) << "a level not played has no stars to show";
            EXPECT_TRUE(next->newTxt->gameObject()->activeSelf());
            EXPECT_FALSE(next->bestTimeTxt->gameObject()->activeSelf());
            EXPECT_TRUE(locked->lockImg->activeSelf());
            EXPECT_FALSE(locked->eventImg->activeSelf());
            ASSERT_NO_FATAL_FAILURE(CloseList());
        }
    }
    ASSERT_GT(fastStars, 0) << "the fast win earns stars, or this level says nothing about them";

    RestartGame();
    // Both sides are optionals, so this also fails if the record is missing after the restart.
    EXPECT_EQ(LevelBestTimeRecord::GetBestMilliseconds(1), best);
    ASSERT_NO_FATAL_FAILURE(OpenList());
    const game::BarrierOptionItemView* item = ListItem(1);
    EXPECT_EQ(item->bestTimeTxt->text(), Texts::PlayTime(*best));
    // A star without a sprite is compared as an empty path, which fails the check without touching
    // a null pointer.
    EXPECT_EQ(item->star1->sprite() ? item->star1->sprite()->GetPath() : "", game::BarrierOptionItemView::STAR_EARNED)
        << "the fast win's stars are kept";
}

// Nothing has been won here, so level 2 names the win of level 1 and level 5 that of level 4. Two
// levels show that the message follows the row tapped and is not fixed text.
TEST_F(ScreensOutsideBoardTest, ALockedLevelShakesAndNamesTheWinThatOpensIt) {
    SkipTutorial();
    StartGame();
    ASSERT_GE(LevelCount(), 5);
    ASSERT_NO_FATAL_FAILURE(OpenList());
    for (int level : {2, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(StepUntil([&] { return ListItem(level) != nullptr; }));
        engine::Ref<game::BarrierOptionItemView> item(ListItem(level));
        ASSERT_EQ(item.Get()->State(), LocalDataMgr::STATE_NOT_PASSED);
        // The toast from the previous round may still be up, so the wait is for the count to grow,
        // not for any toast to be there.
        const size_t toastsBefore = Vudura::TipsMgr::Ins().Showing().size();
        ASSERT_TRUE(Tap([item] { return item.Get() ? item.Get()->lockImg : nullptr; },
                        [&] { return Vudura::TipsMgr::Ins().Showing().size() > toastsBefore; }, "the lock"));
        EXPECT_TRUE(engine::Tweens::IsTweening(item.Get()->lockImg->transform())) << "the lock shakes";
        const Vudura::TipBehaviour* toast = Vudura::TipsMgr::Ins().Showing().back().Get();
        ASSERT_TRUE(toast && toast->text());
        std::string expected = engine::Tr("Win level {previous} to open level {level}");
        // The two places are filled one after the other: level 5 gives 4 for {previous} and 5 for
        // {level}.
        expected = Texts::Fill(Texts::Fill(expected, "previous", level - 1), "level", level);
        EXPECT_EQ(toast->text()->text(), expected);
        EXPECT_TRUE(Shown(Ids::GAME_CHAPTER_OPTION)) << "a locked level starts nothing";
        EXPECT_FALSE(Shown(Ids::TEST_GAME_MAIN_VIEW));
        // One second must outlast the shake. The angle is checked only after that, since it may
        // have any value while the tween runs.
        StepSeconds(1.0f);
        EXPECT_FALSE(engine::Tweens::IsTweening(item.Get()->lockImg->transform()));
        EXPECT_NEAR(item.Get()->lockImg->transform()->localEulerAngles().z, 0.0f, 0.01f) << "and ends upright";
    }
}

// SkipTutorial is not called, so the hall's start button leads straight into the guided level
// without passing the list.
TEST_F(ScreensOutsideBoardTest, TheGuidedLevelIsCalledTutorialNotLevelZero) {
    StartGame();
    ASSERT_TRUE(LocalDataMgr::Ins().IsInGuider());
    ASSERT_TRUE(TapControl(Ids::GAME_HALL_VIEW, "startGameBtn", [this] { return Shown(Ids::TEST_GAME_MAIN_VIEW); }));
    engine::Text* number = Control<engine::Text>(Ids::TEST_GAME_MAIN_VIEW, "LevelIDText");
    ASSERT_NE(number, nullptr);
    // The number, its caption and the tutorial caption share this parent, so the other two are
    // searched for from here.
    engine::GameObject* group = number->gameObject()->transform()->parent()->gameObject();
    engine::GameObject* tutorial = group->FindChild("TutorialCaption");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->activeInHierarchy());
    EXPECT_EQ(tutorial->GetComponent<engine::Text>()->text(), engine::Tr("Tutorial"));
    EXPECT_FALSE(number->gameObject()->activeSelf()) << "no \"0\" beside it";
    EXPECT_FALSE(group->FindChild("Caption")->activeSelf());

    // A numbered level puts the number back.
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::SHOW_LEVELID, {Vudura::Object(3)});
    // No frame is stepped after the event, so the level bar has to switch within SendEvent itself.
    EXPECT_FALSE(tutorial->activeSelf());
    EXPECT_TRUE(number->gameObject()->activeSelf());
    EXPECT_EQ(number->text(), "3");
    EXPECT_TRUE(group->FindChild("Caption")->activeSelf());
}

}  // namespace
}  // namespace flowtest
