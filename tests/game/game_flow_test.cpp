/*
 * Plays the whole game through simulated taps and the auto-playing bot, then checks what a player
 * would see against what the game holds. A test prepares the stored preferences first, calls
 * StartGame, and steps simulated time until a condition holds or a deadline passes. The level
 * data, stored progress, shown screens, HUD clock and block pool are shared by the running game,
 * so one action is usually checked in several of them. Order matters: SkipTutorial and the
 * hand-written records come before StartGame, so that the game starts with them in place.
 */
#include "game_flow_fixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/KeyCode.h"
#include "engine/res/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "game/progress/PrefsHelper.h"
#include "game/startup/LoadingUIMgrBehaviour.h"
#include "game/startup/Startup.h"
#include "game/progress/chapterItem.h"

namespace game {
// Prop counts in a failed expectation.
inline void PrintTo(const PropNumRecordItem& props, std::ostream* out) {
    *out << "{rearranges " << props.iRearrangeNum << ", gold fingers " << props.iEliminateNum << "}";
}
}  // namespace game

namespace flowtest {
namespace {

using game::DynamicData;
using game::LocalDataMgr;

// The clock ticks every 0.1 s: a reading taken a frame or two after an event may be a tick on.
constexpr float ONE_TICK = 0.15f;

// The list holds free entries as well as taken ones, so its size says nothing about blocks in
// play. The tests compare this count with a level's block count: too high means old blocks were
// not returned, too low means some were never built.
size_t InUse(const std::vector<Vudura::PoolObj*>& entries) {
    size_t used = 0;
    for (const Vudura::PoolObj* entry : entries)
        if (entry->BIsUse()) ++used;
    return used;
}

std::string SpriteOf(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->GetPath() : "<none>";
}

TEST_F(GameFlowTest, StartUpShowsOnlyTheHall) {
    StartGame();
    StepSeconds(1.0f);
    EXPECT_EQ(ShownScreens(), std::vector<int>{Ids::GAME_HALL_VIEW});
    EXPECT_TRUE(game::TapWatch::PointOf(Control(Ids::GAME_HALL_VIEW, "startGameBtn")))
        << "the start button is on top, where a finger can reach it";
}

// The view table a caller asking every frame keeps follows the initialiser object as a fresh
// lookup would: gone while it is renamed, switched off or destroyed, back when it is back.
TEST_F(GameFlowTest, TheKeptViewTableFollowsTheInitialiser) {
    StartGame();
    StepSeconds(0.5f);
    // This reference is carried from call to call as a per-frame caller would carry it. The
    // overload without an argument serves as the fresh lookup to compare with.
    engine::Ref<game::LoadingUIMgrBehaviour> kept;
    Vudura::UIMgr* screens = game::Startup::Screens(kept);
    ASSERT_NE(screens, nullptr);
    ASSERT_EQ(screens, game::Startup::Screens());
    engine::GameObject* init = engine::GameObject::Find(game::Startup::INITIALISER_OBJECT);
    ASSERT_NE(init, nullptr);

    // One reversible change to the initialiser object. Keeping the undo beside the change lets the
    // loop check both the loss and the return of the table with the same reference.
    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Change changes[] = {
        {"renamed", [&] { init->SetName("Elsewhere"); }, [&] { init->SetName(game::Startup::INITIALISER_OBJECT); }},
        {"switched off", [&] { init->SetActive(false); }, [&] { init->SetActive(true); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        EXPECT_EQ(game::Startup::Screens(kept), nullptr);
        EXPECT_EQ(game::Startup::Screens(), nullptr);
        change.undo();
        EXPECT_EQ(game::Startup::Screens(kept), screens);
    }
    // Destruction has no undo, so it comes after the table of reversible changes, whose lambdas
    // still use this object. A frame is stepped before the result is checked.
    engine::Destroy(init);
    StepSeconds(FRAME);
    EXPECT_EQ(game::Startup::Screens(kept), nullptr);
}

// The bot plays levels 1 and 2 while the test polls the guide step and the running level. Checks
// that belong to the moment of victory sit in the bot's callback, because the victory screen is
// gone by the time level 2 runs.
TEST_F(GameFlowTest, AFreshStartPlaysTheTutorialThenLevelOneAndTheNextLevelButtonStartsLevelTwo) {
    StartGame();
    ASSERT_TRUE(LocalDataMgr::Ins().IsInGuider());
    std::vector<int> steps;
    // The starting index is only a baseline. Changes away from it are recorded, which is why the
    // expected list holds just the steps reached after the start.
    int lastStep = DynamicData::Ins().GuideStepIndex;
    bool levelOneWon = false;
    // -1 means level 1 has not yet been seen running. The time has to be captured during the
    // level, since allTime() later reports level 2's.
    int levelOneSeconds = -1;
    game::GameAutoPlayer* bot = StartBot(1, 2, [&](const game::GameAutoPlayer::LevelResult& result) {
        if (result.level != 1) return;
        levelOneWon = result.won;
        // Called once the victory screen's buttons are ready: the win is on record by now.
        EXPECT_TRUE(Shown(Ids::GAME_VICTORY_VIEW));
        EXPECT_GE(result.stars, 1);
        EXPECT_LE(result.stars, 3);
        const std::optional<game::RecordItem> record = LocalDataMgr::Ins().GetCurRecordItem(1);
        // A fatal assertion here leaves only the lambda. The test goes on, but the failure is
        // still recorded, and levelOneWon has already been set.
        ASSERT_TRUE(record.has_value());
        EXPECT_TRUE(record->IsPassed);
        EXPECT_FALSE(record->IsPassing);
        EXPECT_EQ(record->iStarNum, result.stars);
        // Winning level 1 must also move the frontier: level 2 becomes the level in progress
        // without having been played.
        EXPECT_EQ(LocalDataMgr::GetItemState(LocalDataMgr::Ins().GetCurRecordItem(2)), LocalDataMgr::STATE_PASSING);
        EXPECT_FALSE(LocalDataMgr::Ins().IsInGuider());
    });
    // The wait also ends when the bot finishes, so a stuck bot is reported at once and not after
    // 1200 simulated seconds. A true result alone therefore does not prove that level 2 ran.
    const bool levelTwo = StepUntil(
        [&] {
            const int step = DynamicData::Ins().GuideStepIndex;
            // Stores the new index as the baseline and appends it in one go. An index that came
            // and went between two polls would be missing from the list, and the exact comparison
            // below would fail.
            if (step != lastStep) steps.push_back(lastStep = step);
            if (levelOneSeconds < 0 && LevelRunning(1)) levelOneSeconds = DynamicData::Ins().allTime();
            return LevelRunning(2) || bot->Finished();
        },
        1200.0f);
    // Read before StopBot, so that the answer tells whether the bot ended by itself, and the
    // pointer is not used after the stop.
    const bool botGaveUp = bot->Finished();
    StopBot(bot);
    ASSERT_TRUE(levelTwo && !botGaveUp) << "level 2 never ran; the bot stopped: " << BotStop();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(levelOneSeconds, ChapterSeconds(1)) << "the finish button starts level 1 on its own time";
    EXPECT_TRUE(levelOneWon);

    EXPECT_EQ(DynamicData::Ins().LevelID(), 2);
    EXPECT_FALSE(Shown(Ids::GAME_VICTORY_VIEW));
    const int seconds = ChapterSeconds(2);
    EXPECT_EQ(DynamicData::Ins().allTime(), seconds);
    game::TestGameMainUIView* hud = Hud();
    // Only an upper bound, because the clock may already have ticked since the level began. The
    // check on its speed uses a difference between two readings instead.
    EXPECT_LE(hud->iCurTime, float(seconds));
    const float before = hud->iCurTime;
    StepSeconds(1.0f);
    EXPECT_NEAR(hud->iCurTime, before - 1.0f, ONE_TICK) << "level 2's clock runs";
}

// The level is left alone until its clock runs out, with one pair already removed. That makes a
// real rebuild distinguishable from a retry that only resets the clock over the old board.
TEST_F(GameFlowTest, RunningOutOfTimeShowsTheFailureAndRetryRebuildsTheLevelOnItsFullTime) {
    SkipTutorial();
    StartGame();
    ASSERT_NO_FATAL_FAILURE(OpenLevelFromList(1));
    const int blocks = ShapeBlocks(1);
    const int seconds = ChapterSeconds(1);
    ASSERT_EQ(DynamicData::Ins().allTime(), seconds);
    // One pair gone, so the retry has blocks to bring back.
    ASSERT_NO_FATAL_FAILURE(EliminateOnePair());

    game::TestGameMainUIView* hud = Hud();
    // The deadline scales with the level's time and adds a fixed margin: a 100-second level would
    // get 100 * 1.2 + 10 = 130 seconds.
    ASSERT_TRUE(StepUntil([this] { return Shown(Ids::GAME_FAILED_VIEW); }, float(seconds) * 1.2f + 10.0f));
    EXPECT_TRUE(hud->ClockPaused());
    // Together with the next check this gives a window: the clock must have reached the failure
    // threshold, yet stopped before running a full second below zero.
    EXPECT_LE(hud->iCurTime, game::TestGameMainUIView::FAIL_TIME);
    EXPECT_GT(hud->iCurTime, -1.0f);
    EXPECT_EQ(Control<engine::Text>(Ids::GAME_FAILED_VIEW, "LevelIDText")->text(), "1");
    EXPECT_EQ(InUse(PooledBlocks()), size_t(blocks - 2)) << "the eliminated pair went back to the pool";

    ASSERT_TRUE(TapControl(Ids::GAME_FAILED_VIEW, "ReGameBtn", [this] { return !Shown(Ids::GAME_FAILED_VIEW); }));
    EXPECT_EQ(DynamicData::Ins().LevelID(), 1);
    // The clock is checked before waiting for the board, because the wait would let it run on and
    // leave the full-time tolerance.
    EXPECT_NEAR(hud->iCurTime, float(seconds), ONE_TICK);
    EXPECT_FALSE(hud->ClockPaused());
    ASSERT_TRUE(StepUntil([this] { return LevelRunning(1); })) << BlocksOnBoard() << " blocks of " << blocks;
    // Exact equality catches both kinds of error: blocks of the failed board still held, and
    // blocks of the new board not taken from the pool.
    EXPECT_EQ(InUse(PooledBlocks()), size_t(blocks));
    const float before = hud->iCurTime;
    StepSeconds(1.0f);
    EXPECT_NEAR(hud->iCurTime, before - 1.0f, ONE_TICK);
}

// A level running, then its settings popup opened from the in-game button.
class GameFlowSettingsTest : public GameFlowTest {
protected:
    // Returns void because fatal assertions need it. They leave only this method, so callers wrap
    // the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void OpenSettingsInLevelOne(bool eliminatePair) {
        SkipTutorial();
        StartGame();
        ASSERT_NO_FATAL_FAILURE(OpenLevelFromList(1));
        if (eliminatePair) {
            ASSERT_NO_FATAL_FAILURE(EliminateOnePair());
        }
        // Half a second is more than ONE_TICK, so a clock that merely carried on after a restart
        // would miss the full-time check.
        StepSeconds(0.5f);
        ASSERT_TRUE(TapControl(Ids::TEST_GAME_MAIN_VIEW, "SettingBtn", [this] { return Shown(Ids::SETTING_VIEW); }));
    }
};

TEST_F(GameFlowSettingsTest, ResumeRunsTheClockOnFromTheTimeShown) {
    ASSERT_NO_FATAL_FAILURE(OpenSettingsInLevelOne(false));
    game::TestGameMainUIView* hud = Hud();
    EXPECT_TRUE(hud->ClockPaused());
    const float held = hud->iCurTime;
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(hud->iCurTime, held) << "stopped while the popup is open";
    // The slider shows the remaining share of the level's time, so 60 seconds left of 240 would
    // put it at 0.25.
    EXPECT_NEAR(Control<engine::Slider>(Ids::TEST_GAME_MAIN_VIEW, "TimeSlider")->value(),
                held / float(DynamicData::Ins().allTime()), 1e-4f);

    ASSERT_TRUE(TapControl(Ids::SETTING_VIEW, "ExitBtn", [this] { return !Shown(Ids::SETTING_VIEW); }));
    EXPECT_FALSE(hud->ClockPaused());
    EXPECT_NEAR(hud->iCurTime, held, ONE_TICK);
    StepSeconds(1.0f);
    // The wider margin allows for frames that pass around the closing tap. With 100 seconds held,
    // a reading from 98.75 to 99.25 is accepted.
    EXPECT_NEAR(hud->iCurTime, held - 1.0f, ONE_TICK + 0.1f);
}

TEST_F(GameFlowSettingsTest, RestartRebuildsTheLevelOnItsFullTime) {
    ASSERT_NO_FATAL_FAILURE(OpenSettingsInLevelOne(true));
    const int blocks = ShapeBlocks(1);
    // Proves that a pair really is missing before the restart. Without this, a restart that
    // rebuilt nothing could still pass the final count.
    ASSERT_EQ(int(BlocksOnBoard()), blocks - 2);
    ASSERT_TRUE(TapControl(Ids::SETTING_VIEW, "RefreshBtn", [this] { return !Shown(Ids::SETTING_VIEW); }));
    game::TestGameMainUIView* hud = Hud();
    EXPECT_NEAR(hud->iCurTime, float(ChapterSeconds(1)), ONE_TICK);
    EXPECT_FALSE(hud->ClockPaused());
    ASSERT_TRUE(StepUntil([this] { return LevelRunning(1); })) << BlocksOnBoard() << " blocks of " << blocks;
    EXPECT_EQ(InUse(PooledBlocks()), size_t(blocks)) << "the old board's blocks are all back in the pool";
}

TEST_F(GameFlowSettingsTest, BackToHallShowsTheHallAndGivesEveryBlockBack) {
    ASSERT_NO_FATAL_FAILURE(OpenSettingsInLevelOne(true));
    ASSERT_TRUE(TapControl(Ids::SETTING_VIEW, "MenuBtn", [this] { return Shown(Ids::GAME_HALL_VIEW); }));
    StepSeconds(0.5f);
    EXPECT_EQ(ShownScreens(), std::vector<int>{Ids::GAME_HALL_VIEW});
    const std::vector<Vudura::PoolObj*> blocks = PooledBlocks();
    // The pool must hold at least one full board, in use or free. Otherwise the zero below could
    // come from an empty list and prove nothing.
    EXPECT_GE(int(blocks.size()), ShapeBlocks(1));
    EXPECT_EQ(InUse(blocks), 0u) << "on the board and eliminated alike";
    game::TestGameMainUIView* hud = Hud();
    const float held = hud->iCurTime;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(hud->iCurTime, held) << "the clock stays stopped in the hall";
}

TEST_F(GameFlowSettingsTest, TheVolumeSliderAtHalfStoresHalfForMusicAndSound) {
    ASSERT_NO_FATAL_FAILURE(OpenSettingsInLevelOne(false));
    auto* slider = Control<engine::Slider>(Ids::SETTING_VIEW, "AudioSlider");
    ASSERT_NE(slider, nullptr);
    ASSERT_GT(slider->value(), 0.6f) << "the slider must start away from the middle for the tap to move it";
    // The middle of the track.
    ASSERT_TRUE(Tap([slider] { return slider->gameObject(); }, [slider] { return slider->value() < 0.6f; },
                    "the volume slider"));
    StepFrames(3);  // the volume travels through the local message queue
    // Later checks compare with this reading and not with 0.5, because the tap only has to land
    // near the middle.
    const float v = slider->value();
    EXPECT_NEAR(v, 0.5f, 0.05f);
    using Audio = Vudura::AudioSourceMgrBehaviour;
    // The fallback of -1 cannot match a slider reading near 0.5, so a key that was never written
    // fails here and in the next check.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(Audio::BGM_KEY, -1.0f), v);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(Audio::SOUND_EFFECT_KEY, -1.0f), v);
    ASSERT_NE(Audio::Ins()->BgmSource(), nullptr);
    // The music source plays at a fifth of the stored volume: a slider at 0.5 gives 0.1. The
    // stored preference keeps the unscaled value.
    EXPECT_NEAR(Audio::Ins()->BgmSource()->volume(), v * 0.2f, 1e-5f);
}

TEST_F(GameFlowTest, TheDebugPanelBuildsATypedLevelOnItsChapterTime) {
    SkipTutorial();
    EnableDebugPanel();
    StartGame();
    ASSERT_GT(LevelCount(), 1);
    ASSERT_NO_FATAL_FAILURE(OpenLevelFromList(1));
    // The last shape's id is used so the typed level differs from the one running. With level 1
    // again, an ignored entry would look like success.
    const int level = game::DynamicData::Ins().ModelShapes().back().id;
    ASSERT_NE(level, 1);
    ASSERT_TRUE(TapControl(Ids::TEST_GAME_MAIN_VIEW, "GMBtn", [this] { return Shown(Ids::GM_VIEW); }));
    auto* field = Control<engine::InputField>(Ids::GM_VIEW, "LevelIDInputField");
    ASSERT_NE(field, nullptr);
    // The field needs focus before text is injected, so the tap is repeated or waited on until the
    // field itself reports focus.
    ASSERT_TRUE(Tap([field] { return field->gameObject(); }, [field] { return field->isFocused(); },
                    "the level field"));
    engine::InputInjector::Text(std::to_string(level));
    StepFrames(2);
    // Press and release are a frame apart, so the game has a frame in which the key is down.
    engine::InputInjector::KeyDown(engine::KeyCode::Return);
    StepFrames(1);
    engine::InputInjector::KeyUp(engine::KeyCode::Return);
    ASSERT_TRUE(StepUntil([level] { return DynamicData::Ins().LevelID() == level; }, 1.0f));

    game::TestGameMainUIView* hud = Hud();
    const int seconds = ChapterSeconds(level);
    EXPECT_EQ(DynamicData::Ins().allTime(), seconds);
    EXPECT_NEAR(hud->iCurTime, float(seconds), ONE_TICK);
    EXPECT_FALSE(hud->ClockPaused()) << "the clock runs on as it did";
    EXPECT_EQ(Control<engine::Text>(Ids::TEST_GAME_MAIN_VIEW, "LevelIDText")->text(), std::to_string(level));
    ASSERT_TRUE(StepUntil([this, level] { return LevelRunning(level); }))
        << BlocksOnBoard() << " blocks of " << ShapeBlocks(level);
    EXPECT_EQ(InUse(PooledBlocks()), size_t(ShapeBlocks(level))) << "level 1's blocks went back";
}

// Adds a box's contents to a prop count: RegroupNum goes to rearranges and PropNum to gold
// fingers. Starting from {2, 1}, a box with 1 and 3 gives {3, 4}. The left side is a copy, so sums
// can be chained without changing the starting count.
game::PropNumRecordItem operator+(game::PropNumRecordItem props, const game::chapterItem& box) {
    props.iRearrangeNum += box.RegroupNum;
    props.iEliminateNum += box.PropNum;
    return props;
}

TEST_F(GameFlowTest, WinningTheBoxLevelsAddsTheirPropsOnceOnly) {
    SkipTutorial();
    StartGame();
    ASSERT_GE(LevelCount(), 6);
    const game::chapterItem* box3 = game::ExcelDataMgr::Ins().GetConfigTableDataByID(3);
    const game::chapterItem* box6 = game::ExcelDataMgr::Ins().GetConfigTableDataByID(6);
    ASSERT_TRUE(box3 && box6);
    ASSERT_GT(box3->RegroupNum + box3->PropNum + box6->RegroupNum + box6->PropNum, 0)
        << "the chapter table gives the boxes nothing: nothing to see here";
    const game::PropNumRecordItem start = LocalDataMgr::Ins().GetPropNumRecordItem();

    // Indexed by level number, so slot 0 stays unused. A level that was never reported leaves its
    // slot empty, and an empty optional equals no prop count, so the comparisons fail instead of
    // reading a false zero.
    std::optional<game::PropNumRecordItem> afterLevel[7];
    const auto results = PlayLevels(1, 6, [&](const game::GameAutoPlayer::LevelResult& result) {
        afterLevel[result.level] = LocalDataMgr::Ins().GetPropNumRecordItem();
    });
    ASSERT_EQ(results.size(), 6u);
    // Exact equality here and after level 5 also requires that ordinary play neither spends nor
    // gives props, which isolates the effect of the boxes.
    EXPECT_EQ(afterLevel[2], start);
    EXPECT_EQ(afterLevel[3], start + *box3) << "level 3's box opens on its first win";
    EXPECT_EQ(afterLevel[5], start + *box3);
    const game::PropNumRecordItem both = start + *box3 + *box6;
    EXPECT_EQ(afterLevel[6], both);
    for (int level : {3, 6}) EXPECT_TRUE(LocalDataMgr::Ins().GetCurRecordItem(level)->IsBoxOpen) << level;

    // Level 3 is replayed with its box already marked open. The total must still equal the start
    // plus one of each box.
    const auto replay = PlayLevels(3, 3);
    ASSERT_EQ(replay.size(), 1u);
    EXPECT_EQ(LocalDataMgr::Ins().GetPropNumRecordItem(), both) << "a second win of level 3 opens no second box";
}

TEST_F(GameFlowTest, ProgressSurvivesARestart) {
    SkipTutorial();
    StartGame();
    ASSERT_GE(LevelCount(), 4);
    // Winning two levels yields the three states a list item can show here: 1 and 2 passed, 3 in
    // progress, 4 still locked. The star counts are kept from the results, since they depend on
    // how the bot played.
    const auto results = PlayLevels(1, 2);
    ASSERT_EQ(results.size(), 2u);

    RestartGame();
    ASSERT_TRUE(StepUntil([this] { return Shown(Ids::GAME_HALL_VIEW); }));
    ASSERT_TRUE(TapControl(Ids::GAME_HALL_VIEW, "startGameBtn", [this] { return Shown(Ids::GAME_CHAPTER_OPTION); }))
        << "the tutorial flag stayed off: the start button opens the list";

    struct Expected {
        int level;
        const char* state;
        int stars;
    };
    const Expected expected[] = {{1, LocalDataMgr::STATE_PASSED, results[0].stars},
                                 {2, LocalDataMgr::STATE_PASSED, results[1].stars},
                                 {3, LocalDataMgr::STATE_PASSING, 0},
                                 {4, LocalDataMgr::STATE_NOT_PASSED, 0}};
    for (const Expected& e : expected) {
        SCOPED_TRACE("level " + std::to_string(e.level));
        // Items may appear some frames after the list does, so each one is awaited before it is
        // read.
        ASSERT_TRUE(StepUntil([&] { return ListItem(e.level) != nullptr; }, 1.0f));
        const game::BarrierOptionItemView* item = ListItem(e.level);
        EXPECT_EQ(item->State(), e.state);
        // One side is turned into a std::string so that the text is compared and not two pointers.
        const bool unlocked = e.state != std::string(LocalDataMgr::STATE_NOT_PASSED);
        EXPECT_EQ(item->eventImg->activeSelf(), unlocked);
        EXPECT_EQ(item->lockImg->activeSelf(), !unlocked);
        if (!unlocked) continue;
        const engine::Image* stars[] = {item->star1, item->star2, item->star3};
        // Stars fill from the left: with 2 earned, indexes 0 and 1 show the earned sprite and
        // index 2 the missing one. Level 3, with none earned, must show three missing stars.
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(SpriteOf(stars[s]), s < e.stars ? game::BarrierOptionItemView::STAR_EARNED
                                                      : game::BarrierOptionItemView::STAR_MISSING)
                << "star " << s + 1;
    }
}

// A player further on than the list's first screen: the list opens scrolled to the frontier's
// line, and the bot still reaches and starts a level from the top of the list.
TEST_F(GameFlowTest, LevelsAboveTheFrontierScrollStayPlayable) {
    for (int frontier : {9, 11}) {
        SCOPED_TRACE("frontier " + std::to_string(frontier));
        OpenStore();
        SkipTutorial();
        // Both rounds build their record from nothing, so entries from frontier 9 cannot stand in
        // for those of frontier 11. The record must be complete before StartGame.
        engine::PlayerPrefs::DeleteKey(LocalDataMgr::LEVEL_PASS_RECORD_KEY);
        for (int level = 2; level <= frontier; ++level) LocalDataMgr::Ins().AddPassingItem(level, 3);
        StartGame();
        ASSERT_GE(LevelCount(), frontier);
        const auto results = PlayLevels(1, 2);
        ASSERT_EQ(results.size(), 2u) << BotStop();
        EXPECT_EQ(results[0].level, 1);
        EXPECT_EQ(results[1].level, 2);
        // Ends this round's game, because the next pass prepares the store and starts the game
        // again.
        StopGame();
    }
}

// A record far longer than the shape file: entries for levels the file does not hold are kept
// and written back, but showing the list parses the record once, and it is up within frames.
TEST_F(GameFlowTest, AHugeLevelRecordIsParsedOnceForTheWholeList) {
    SkipTutorial();
    constexpr int STORED = 100000;
    std::string text = "{";
    // Builds the stored form by hand: levels 1 to 99999 are passed with two stars, and level
    // 100000 is the one in progress with none. Field order and the lack of spaces matter, as the
    // text is later compared byte for byte.
    for (int level = 1; level <= STORED; ++level) {
        if (level > 1) text += ",";
        const bool frontier = level == STORED;
        text += "\"" + std::to_string(level) + "\":{\"iStarNum\":" + (frontier ? "0" : "2") +
                ",\"IsPassed\":" + (frontier ? "false" : "true") + ",\"IsPassing\":" + (frontier ? "true" : "false") +
                ",\"IsBoxOpen\":false}";
    }
    text += "}";
    engine::PlayerPrefs::SetString(LocalDataMgr::LEVEL_PASS_RECORD_KEY, text);
    StartGame();
    ASSERT_TRUE(StepUntil([this] { return Shown(Ids::GAME_HALL_VIEW); }));

    // The counter runs on across the whole process, so only the difference from here on belongs to
    // opening the list.
    const long parsesBefore = game::PrefsHelper::ObjectParses();
    ASSERT_TRUE(TapControl(Ids::GAME_HALL_VIEW, "startGameBtn", [this] { return Shown(Ids::GAME_CHAPTER_OPTION); }));
    // The frontier lies past the last level of the file: the list opens scrolled to its end.
    auto shownItems = [this] {
        std::vector<const game::BarrierOptionItemView*> shown;
        // ListItem gives null for a level without an item at the moment, so only levels with a
        // live item are collected.
        for (int level = 1; level <= LevelCount(); ++level)
            if (const game::BarrierOptionItemView* item = ListItem(level)) shown.push_back(item);
        return shown;
    };
    int frames = 0;
    // The comma expression counts one frame per poll and returns only the second part, so the
    // count stops at the poll that first finds an item.
    ASSERT_TRUE(StepUntil([&] { return ++frames, !shownItems().empty(); }));
    EXPECT_LE(frames, 5) << "frames from the list's opening until its first item shows";
    StepSeconds(1.0f);
    const auto shown = shownItems();
    EXPECT_GT(shown.size(), 4u) << "items on screen";
    for (const game::BarrierOptionItemView* item : shown) EXPECT_EQ(item->State(), LocalDataMgr::STATE_PASSED);
    // No parse at all is accepted too, in case the record was already read before the list opened.
    // One parse per item would exceed the limit, as more than four items are shown.
    EXPECT_LE(game::PrefsHelper::ObjectParses() - parsesBefore, 1) << "parses of the stored record";

    // A write goes through with every entry kept, byte for byte in the stored form.
    LocalDataMgr::Ins().ChangeStarNum(1, 3);
    std::string expected = text;
    // The search finds the first match, which is level 1's entry because the text starts with it.
    // The 12 characters replaced are the quoted name (10), the colon and the digit, so the length
    // stays the same and later entries must remain untouched.
    expected.replace(expected.find("\"iStarNum\":2"), 12, "\"iStarNum\":3");
    EXPECT_EQ(engine::PlayerPrefs::GetString(LocalDataMgr::LEVEL_PASS_RECORD_KEY), expected);
}

}  // namespace
}  // namespace flowtest
