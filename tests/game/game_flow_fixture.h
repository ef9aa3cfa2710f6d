#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/SdlBackend.h"
#include "engine/io/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/RectTransform.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/ObjectPoolName.h"
#include "framework/res/Pool.h"
#include "framework/res/PoolObj.h"
#include "framework/res/PoolToolMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIViewIDConstants.h"
#include "game/app/BoardAutoPlayer.h"
#include "game/app/GameAutoPlayer.h"
#include "game/app/TapWatch.h"
#include "game/core/Card3DMgr.h"
#include "game/core/DynamicData.h"
#include "game/core/RayCastHitControl.h"
#include "game/progress/ExcelDataMgr.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/BarrierOptionItemView.h"
#include "game/screens/TestGameMainUIView.h"
#include "game/screens/ViewControls.h"
#include "game/startup/Startup.h"
#include "support/TempDir.h"

namespace flowtest {

using Ids = Vudura::UIViewIDConstants;

// The game as it ships, end to end: the start-up scene "Loading" on the real assets, a headless
// engine stepped at 60 frames a second, a data folder and preferences file of the test's own,
// and nothing but injected pointer and key input to drive it. The shipped levels change, so
// block counts and times are read from the loaded shapes and the chapter table, never written
// down here.
class GameFlowTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    // Long enough for any screen to answer a tap, short enough that a dead button fails soon.
    static constexpr float SCREEN_SECONDS = 8.0f;
    static inline const std::string ASSETS = std::string(CUBEPAIRS_TEST_DIR) + "/../assets";
    // The eight screens the start-up scene registers.
    static constexpr int GAME_SCREENS[] = {Ids::GAME_HALL_VIEW,   Ids::TEST_GAME_MAIN_VIEW, Ids::GM_VIEW,
                                           Ids::SETTING_VIEW,     Ids::GAME_CHAPTER_OPTION, Ids::GAME_VICTORY_VIEW,
                                           Ids::GAME_FAILED_VIEW, Ids::GAME_REWARD_VIEW};

    void SetUp() override {
        m_oldDataDir = engine::Paths::DataDir();
        std::filesystem::create_directories(DataDir());
        engine::Paths::SetDataDir(DataDir());
        OpenStore();
    }

    void TearDown() override {
        StopGame();
        engine::PlayerPrefs::Close();
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::Paths::SetDataDir(m_oldDataDir);
    }

    // Fresh singletons over the test's preferences file (kept in the data folder, so a store
    // reopened by default lands on the same file).
    void OpenStore() {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::OpenAt(DataDir() + "/" + engine::PlayerPrefs::FILE_NAME);
    }

    // A tester's run: the player's settings file in the data folder offers the debug panel.
    void EnableDebugPanel() {
        std::filesystem::create_directories(DataDir() + "/Config");
        std::ofstream(DataDir() + "/Config/settings.json") << R"({"debug": true})";
    }

    // As a player who has been through the tutorial before: the flag is stored off first.
    void SkipTutorial() { game::LocalDataMgr::Ins().SetIsInGuider(false); }

    // A new engine, the start-up scene loaded and its first frame run.
    void StartGame() {
        engine::EngineConfig config;
        if (useWindow) {
            engine::SdlBackendOptions options;
            options.hidden = true;
            options.vsync = false;
            options.width = 540;
            options.height = 960;
            config.backend = engine::SdlBackend::Create(options);
            // Thrown, not asserted: a failed assertion here would only leave this helper, and the
            // test would go on to crash on the missing engine, leaving its data folder behind; the
            // exception unwinds the test (gtest reports it as its failure) and the folder goes.
            if (!config.backend) throw std::runtime_error("a display is set but no GL 3.3 window opened");
        }
        m_engine = std::make_unique<engine::Engine>(std::move(config));
        engine::Screen::Set(540, 960);
        m_engine->GetService<engine::Resources>().SetRoot(ASSETS);
        ASSERT_TRUE(game::Startup::Run());
        m_engine->Step(FRAME);
    }

    // The process ends and starts again on the same data folder.
    void RestartGame() {
        StopGame();
        engine::PlayerPrefs::Close();
        OpenStore();
        StartGame();
    }

    void StopGame() {
        if (!m_engine) return;
        m_engine->Step(FRAME);
        m_engine.reset();
    }

    engine::Engine& Engine() { return *m_engine; }
    // Drawn in a hidden window instead of headless, for the suites that look at the screens.
    static inline bool useWindow = false;
    void StepSeconds(float seconds) { m_engine->StepSeconds(seconds, FRAME); }
    void StepFrames(int frames) { m_engine->StepFrames(frames, FRAME); }

    // Steps until `condition` holds or `seconds` have passed; whether it holds in the end.
    bool StepUntil(const std::function<bool()>& condition, float seconds = SCREEN_SECONDS) {
        const float deadline = engine::Time::unscaledTime() + seconds;
        while (!condition()) {
            if (engine::Time::unscaledTime() > deadline) return false;
            m_engine->Step(FRAME);
        }
        return true;
    }

    Vudura::UIMgr* Screens() const { return game::Startup::Screens(); }
    bool Shown(int viewId) const { return Screens() && Screens()->IsShow(viewId); }
    std::vector<int> ShownScreens() const {
        std::vector<int> shown;
        for (int id : GAME_SCREENS)
            if (Shown(id)) shown.push_back(id);
        return shown;
    }
    template <class T = engine::GameObject>
    T* Control(int viewId, const std::string& key) const {
        std::shared_ptr<Vudura::UIView> view = Screens() ? Screens()->GetUIView(viewId) : nullptr;
        return view ? game::ViewControl<T>(game::ViewReferences(*view), key) : nullptr;
    }
    game::TestGameMainUIView* Hud() const {
        return dynamic_cast<game::TestGameMainUIView*>(Screens() ? Screens()->GetUIView(Ids::TEST_GAME_MAIN_VIEW).get()
                                                                 : nullptr);
    }
    game::RayCastHitControl* Selection() const { return Hud() ? Hud()->SelectionControl() : nullptr; }
    game::Card3DMgr* Board() const { return Selection() ? Selection()->CardMgr() : nullptr; }
    size_t BlocksOnBoard() const { return Board() ? Board()->List_AllCard.size() : 0; }

    // Taps `object` the way a finger would: once it is on top, interactable and has stopped
    // moving (screens slide and pop in), then waits for `answered`.
    ::testing::AssertionResult Tap(const std::function<engine::GameObject*()>& object,
                                   const std::function<bool()>& answered, const std::string& what) {
        game::TapWatch watch;
        const bool ready = StepUntil([&] { return watch.Ready(object()); });
        if (!ready) return ::testing::AssertionFailure() << "cannot tap " << what;
        engine::InputInjector::Tap(watch.Point());
        if (!StepUntil(answered)) return ::testing::AssertionFailure() << what << " did nothing";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult TapControl(int viewId, const std::string& key, const std::function<bool()>& answered) {
        return Tap([this, viewId, key] { return Control(viewId, key); }, answered, key);
    }

    // The level list's item for a level, among those laid out.
    game::BarrierOptionItemView* ListItem(int level) const {
        std::shared_ptr<Vudura::UIView> view = Screens() ? Screens()->GetUIView(Ids::GAME_CHAPTER_OPTION) : nullptr;
        engine::GameObject* root = view ? view->ViewRoot() : nullptr;
        auto* list = root ? root->GetComponentInChildren<engine::LoopScrollList>(false) : nullptr;
        return list ? FindItem(list->gameObject(), level) : nullptr;
    }

    // From the hall through the level list into a level near the top of the list; returns once
    // the board is built and the clock runs.
    void OpenLevelFromList(int level) {
        ASSERT_TRUE(TapControl(Ids::GAME_HALL_VIEW, "startGameBtn", [this] { return Shown(Ids::GAME_CHAPTER_OPTION); }));
        ASSERT_TRUE(StepUntil([&] { return ListItem(level) != nullptr; })) << "level " << level << " is not listed";
        engine::Ref<game::BarrierOptionItemView> item(ListItem(level));
        ASSERT_TRUE(Tap([item] { return item.Get() ? item.Get()->eventImg : nullptr; },
                        [this] { return !Shown(Ids::GAME_CHAPTER_OPTION); }, "level " + std::to_string(level)));
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(level); })) << "level " << level << " did not start";
    }

    // The level is on the board, its entry turn done and its clock running.
    bool LevelRunning(int level) const {
        const game::DynamicData& data = game::DynamicData::Ins();
        return Shown(Ids::TEST_GAME_MAIN_VIEW) && data.LevelID() == level && Board() && Board()->LevelID() == level &&
               int(BlocksOnBoard()) == ShapeBlocks(level) && data.bIsStartGame && !Hud()->ClockPaused();
    }

    static int ShapeBlocks(int level) {
        const game::LevelDataModel* shape = game::DynamicData::Ins().getDataByID(level);
        return shape ? shape->BlockCount() : -1;
    }
    static int ChapterSeconds(int level) {
        const game::chapterItem* row = game::ExcelDataMgr::Ins().GetConfigTableDataByID(level);
        return row ? row->Time : -1;
    }
    static int LevelCount() { return game::DynamicData::Ins().getModelShapeListSize(); }

    // Plays the board until one pair is gone, through taps, and stops.
    void EliminateOnePair() {
        const size_t before = BlocksOnBoard();
        auto* bot = engine::GameObject::Create("PairBot")->AddComponent<game::BoardAutoPlayer>();
        bot->Play(Selection(), Board(), nullptr);
        const bool gone = StepUntil([&] { return BlocksOnBoard() + 2 <= before; }, 60.0f);
        engine::Destroy(bot->gameObject());
        StepFrames(1);
        ASSERT_TRUE(gone) << "no pair was eliminated";
    }

    // The game's own bot, set to play levels first..last from the hall; it runs as the engine
    // steps.
    game::GameAutoPlayer* StartBot(int first, int last, game::GameAutoPlayer::LevelHandler onLevel = nullptr) {
        auto* bot = engine::GameObject::Create("FlowBot")->AddComponent<game::GameAutoPlayer>();
        m_botStop.clear();
        m_botWon = false;
        bot->Play(first, last, std::move(onLevel), [this](bool won, const std::string& reason) {
            m_botWon = won;
            m_botStop = reason;
        });
        return bot;
    }
    // Why the bot last stopped short, when it did.
    const std::string& BotStop() const { return m_botStop; }
    void StopBot(game::GameAutoPlayer* bot) {
        engine::Destroy(bot->gameObject());
        // A tap it queued lands in these frames, not in the caller's measurements.
        StepFrames(4);
    }

    // The bot plays levels first..last and ends at the hall; each level's result.
    std::vector<game::GameAutoPlayer::LevelResult> PlayLevels(int first, int last,
                                                              game::GameAutoPlayer::LevelHandler onLevel = nullptr) {
        game::GameAutoPlayer* bot = StartBot(first, last, std::move(onLevel));
        const bool finished = StepUntil([bot] { return bot->Finished(); }, BOT_SECONDS_PER_LEVEL * float(last - first + 1));
        EXPECT_TRUE(finished) << "the bot did not finish";
        EXPECT_TRUE(m_botWon) << "the bot stopped: " << m_botStop;
        std::vector<game::GameAutoPlayer::LevelResult> results = bot->Results();
        StopBot(bot);
        return results;
    }

    // Every block object "Card3DPool" made that is still in the scene, in use or not.
    std::vector<Vudura::PoolObj*> PooledBlocks() const {
        std::vector<Vudura::PoolObj*> entries;
        auto pool = Vudura::PoolToolMgr::Ins().GetPool(Vudura::ObjectPoolName::CARD3D_POOL);
        if (!pool) return entries;
        std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* object) {
            if (Vudura::PoolObj* entry = pool->GetPoolObj(object)) entries.push_back(entry);
            for (int i = 0; i < object->childCount(); ++i) walk(object->GetChild(i));
        };
        for (engine::Scene* scene : m_engine->LoadedScenes())
            for (engine::GameObject* root : scene->GetRootGameObjects()) walk(root);
        return entries;
    }

    std::string DataDir() const { return m_dir.File("data"); }

private:
    static game::BarrierOptionItemView* FindItem(engine::GameObject* at, int level) {
        if (!at->activeInHierarchy()) return nullptr;
        if (auto* item = at->GetComponent<game::BarrierOptionItemView>()) return item->LevelId() == level ? item : nullptr;
        for (int i = 0; i < at->childCount(); ++i)
            if (auto* found = FindItem(at->GetChild(i), level)) return found;
        return nullptr;
    }

    static constexpr float BOT_SECONDS_PER_LEVEL = 600.0f;

    testsupport::TempDir m_dir;
    std::string m_oldDataDir;
    bool m_botWon = false;
    std::string m_botStop;
    std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace flowtest
