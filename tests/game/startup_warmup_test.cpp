#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/BlockPictureArrays.h"
#include "engine/res/Material.h"
#include "engine/res/Resources.h"
#include "engine/res/Texture.h"
#include "engine/scene/SceneManager.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/messaging/Singleton.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIViewIDConstants.h"
#include "game/app/GameApp.h"
#include "game/core/BoardStage.h"
#include "game/core/Card3DMgr.h"
#include "game/core/RayCastHitControl.h"
#include "game/core/DynamicData.h"
#include "game/core/LevelPictures.h"
#include "game/core/ShapeSource.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/HallLevelStarter.h"
#include "game/screens/TestGameMainUIView.h"
#include "game/startup/Startup.h"
#include "support/HiddenWindow.h"
#include "support/TempDir.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
using Ids = Vudura::UIViewIDConstants;

// The start-up scene on the real assets in an engine of the test's own (headless, or in a
// hidden window), with a data folder and preferences that go with the test.
class StartupWarmUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(m_dir.File("data"));
    }
    void TearDown() override {
        CloseEngine();
        engine::Paths::SetDataDir(m_oldDataDir);
    }

    // False when a window was asked for and none opened (no display).
    bool OpenEngine(bool window) {
        CloseEngine();
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::UseInMemory();
        engine::EngineConfig config;
        if (window) {
            if (!std::getenv("DISPLAY")) return false;
            config.backend = testsupport::OpenHiddenWindow(540, 960);
            if (!config.backend) return false;
        }
        m_engine = std::make_unique<engine::Engine>(std::move(config));
        engine::Screen::Set(540, 960);
        m_engine->GetService<engine::Resources>().SetRoot(std::string(CUBEPAIRS_TEST_DIR) + "/../assets");
        return true;
    }
    void CloseEngine() {
        m_engine.reset();
        Vudura::SingletonRegistry::ResetAllForTesting();
    }

    // How a path is entered: with its warm-up, as the game does, or loaded bare.
    struct Entry {
        const char* name;
        std::function<bool(engine::Engine&)> warm;
        std::function<bool(engine::Engine&)> cold;
    };
    std::vector<Entry> Entries() {
        auto loadScene = [](const char* scene) {
            return [scene](engine::Engine& e) { return e.GetService<engine::SceneManager>().LoadScene(scene); };
        };
        return {
            {"hall", [](engine::Engine&) { return game::Startup::Run(); }, loadScene(game::Startup::SCENE)},
            {"login screens", [](engine::Engine&) { return game::Startup::RunLogin(); },
             loadScene(game::Startup::LOGIN_SCENE)},
            {"bare board",
             [this](engine::Engine&) {
                 if (!LoadLevels()) return false;
                 m_board = game::GameApp::OpenLevel(BOARD_LEVEL);
                 return m_board.IsComplete();
             },
             [this](engine::Engine&) {
                 if (!LoadLevels()) return false;
                 m_board = game::BoardStage::Build();
                 Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(BOARD_LEVEL)});
                 return m_board.IsComplete();
             }},
        };
    }
    // What --level loads before it opens a board.
    static bool LoadLevels() {
        std::optional<game::ShapeSource::Text> shapes = game::ShapeSource::Load();
        if (!shapes) return false;
        game::DynamicData::Ins().LoadFromText(shapes->text, shapes->sourceName);
        return game::DynamicData::Ins().getModelShapeListSize() >= BOARD_LEVEL;
    }

    // The pictures a window shows after its first frame and once the board has flown in and
    // turned (the hall's and the login screens' first second), the path entered warm or cold.
    std::vector<std::vector<std::uint8_t>> FirstFrames(const Entry& entry, bool warmUp) {
        std::vector<std::vector<std::uint8_t>> pictures;
        if (!OpenEngine(true)) return pictures;
        game::LocalDataMgr::Ins().SetIsInGuider(false);
        EXPECT_TRUE(warmUp ? entry.warm(*m_engine) : entry.cold(*m_engine));
        for (float seconds : {0.0f, 2.6f}) {
            m_engine->StepSeconds(seconds, FRAME);
            m_engine->Step(FRAME);
            std::vector<std::uint8_t> rgba;
            int width = 0, height = 0;
            EXPECT_TRUE(m_engine->GetService<engine::Renderer>().CaptureRgba(rgba, width, height));
            pictures.push_back(std::move(rgba));
        }
        return pictures;
    }

    bool HallShown() const {
        Vudura::UIMgr* screens = game::Startup::Screens();
        return screens && screens->IsShow(Ids::GAME_HALL_VIEW);
    }

    // The pictures the blocks on the board show, each once: the in-game screen's board, or the
    // one given.
    static std::set<const engine::Texture*> BoardPictures() {
        Vudura::UIMgr* screens = game::Startup::Screens();
        auto* hud = dynamic_cast<game::TestGameMainUIView*>(
            screens ? screens->GetUIView(Ids::TEST_GAME_MAIN_VIEW).get() : nullptr);
        game::RayCastHitControl* selection = hud ? hud->SelectionControl() : nullptr;
        return BoardPictures(selection ? selection->CardMgr() : nullptr);
    }
    static std::set<const engine::Texture*> BoardPictures(const game::Card3DMgr* board) {
        std::set<const engine::Texture*> pictures;
        if (!board) return pictures;
        for (const auto& block : board->List_AllCard)
            if (engine::GameObject* root = block.Get()) AddPictures(*root, pictures);
        return pictures;
    }
    static std::set<const engine::Texture*> LevelPictureSet(int level) {
        std::set<const engine::Texture*> listed;
        for (const auto& material : game::LevelPictures::Materials(level)) listed.insert(material->mainTexture().get());
        return listed;
    }
    static void AddPictures(const engine::GameObject& object, std::set<const engine::Texture*>& pictures) {
        for (auto* renderer : object.GetComponents<engine::MeshRenderer>())
            if (renderer->sharedMaterial()) pictures.insert(renderer->sharedMaterial()->mainTexture().get());
        for (int i = 0; i < object.childCount(); ++i) AddPictures(*object.GetChild(i), pictures);
    }

    // A level of many blocks and pictures: the last of the shipped levels' usual run.
    static constexpr int BOARD_LEVEL = 60;

    testsupport::TempDir m_dir;
    std::string m_oldDataDir;
    game::BoardStage m_board;
    std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(StartupWarmUpTest, HeadlessStartUpWarmsNothingUpAndStillShowsTheHall) {
    ASSERT_TRUE(OpenEngine(false));
    ASSERT_TRUE(game::Startup::Run());
    EXPECT_TRUE(HallShown());
    // A second warm-up is as idle as the first was.
    EXPECT_FALSE(game::Startup::WarmUp(*m_engine));
    EXPECT_FALSE(m_engine->GetService<engine::Renderer>().WarmUp());
    EXPECT_FALSE(m_engine->GetService<engine::Renderer>().HasGL());
    EXPECT_FALSE(m_engine->GetService<engine::AudioService>().HasMixer()) << "headless runs touch no sound device";
    EXPECT_FALSE(game::LevelPictures::Prefetch(55));
}

// The login screens and a board opened alone are as idle headless, and still built.
TEST_F(StartupWarmUpTest, HeadlessLoginAndBareBoardWarmNothingUp) {
    for (const Entry& entry : Entries()) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(OpenEngine(false));
        ASSERT_TRUE(entry.warm(*m_engine));
        EXPECT_FALSE(m_engine->GetService<engine::Renderer>().HasGL());
        EXPECT_FALSE(m_engine->GetService<engine::AudioService>().HasMixer()) << "headless runs touch no sound device";
        m_engine->Step(FRAME);
    }
    // The last path was the bare board.
    EXPECT_EQ(game::DynamicData::Ins().LevelID(), BOARD_LEVEL);
    EXPECT_EQ(BoardPictures(m_board.cardMgr), LevelPictureSet(BOARD_LEVEL));
}

// Each path is ready before its first frame: nothing has been stepped, yet the programs are
// built and the device is open.
TEST_F(StartupWarmUpTest, InAWindowEachPathIsReadyBeforeItsFirstFrame) {
    for (const Entry& entry : Entries()) {
        SCOPED_TRACE(entry.name);
        if (!OpenEngine(true)) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        game::LocalDataMgr::Ins().SetIsInGuider(false);
        ASSERT_TRUE(entry.warm(*m_engine));
        EXPECT_EQ(engine::Time::frameCount(), 0);
        EXPECT_TRUE(m_engine->GetService<engine::Renderer>().HasGL());
        EXPECT_TRUE(m_engine->GetService<engine::AudioService>().HasMixer());
    }
    // The last path was the bare board: its pictures went up with the warm-up.
    const auto materials = game::LevelPictures::Materials(BOARD_LEVEL);
    ASSERT_FALSE(materials.empty());
    for (const auto& material : materials)
        EXPECT_TRUE(m_engine->GetService<engine::Renderer>().HoldsBlockPicture(material->mainTexture()));
}

TEST_F(StartupWarmUpTest, InAWindowTheHallIsReadyBeforeItsFirstFrame) {
    if (!OpenEngine(true)) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
    ASSERT_TRUE(game::Startup::Run());
    // Nothing has been stepped yet: the hall is up, drawn once unseen, the device open.
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_TRUE(HallShown());
    EXPECT_TRUE(m_engine->GetService<engine::Renderer>().HasGL());
    EXPECT_TRUE(m_engine->GetService<engine::AudioService>().HasMixer());
}

TEST_F(StartupWarmUpTest, TheWarmUpDoesNotChangeTheFirstFrames) {
    for (const Entry& entry : Entries()) {
        SCOPED_TRACE(entry.name);
        const std::vector<std::vector<std::uint8_t>> cold = FirstFrames(entry, false);
        if (cold.empty()) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        const std::vector<std::vector<std::uint8_t>> warm = FirstFrames(entry, true);
        ASSERT_EQ(warm.size(), cold.size());
        for (size_t i = 0; i < warm.size(); ++i) {
            SCOPED_TRACE("picture " + std::to_string(i));
            ASSERT_EQ(warm[i].size(), cold[i].size());
            ASSERT_FALSE(warm[i].empty());
            const size_t differing =
                size_t(std::mismatch(warm[i].begin(), warm[i].end(), cold[i].begin()).first - warm[i].begin());
            EXPECT_TRUE(warm[i] == cold[i]) << "first differing byte at " << differing << " of " << warm[i].size();
        }
    }
}

// The levels' own materials, compared with what the built board shows: shipped levels of
// different sizes and picture sets, the first and the last.
TEST_F(StartupWarmUpTest, ALevelsPicturesAreTheOnesItsBoardShows) {
    ASSERT_TRUE(OpenEngine(false));
    ASSERT_TRUE(game::Startup::Run());
    m_engine->Step(FRAME);
    const int levels = game::DynamicData::Ins().getModelShapeListSize();
    ASSERT_GE(levels, 60);
    for (int level : {1, 2, 13, 31, 55, 60, levels}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(level)});
        m_engine->Step(FRAME);
        const std::set<const engine::Texture*> shown = BoardPictures();
        ASSERT_FALSE(shown.empty());
        std::set<const engine::Texture*> listed;
        const auto materials = game::LevelPictures::Materials(level);
        for (const auto& material : materials) listed.insert(material->mainTexture().get());
        EXPECT_EQ(listed.size(), materials.size()) << "each picture once";
        EXPECT_EQ(listed, shown);
    }
    EXPECT_TRUE(game::LevelPictures::Materials(levels + 1).empty());
    EXPECT_TRUE(game::LevelPictures::Materials(0).empty());
}

// In a window the pictures of the level a tap starts are on the GPU before its board is
// built, and the build finds nothing left to upload; the board is the level's all the same.
TEST_F(StartupWarmUpTest, ALevelsPicturesAreUploadedBeforeItsBoardIsBuilt) {
    if (!OpenEngine(true)) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
    game::LocalDataMgr::Ins().SetIsInGuider(false);
    ASSERT_TRUE(game::Startup::Run());
    m_engine->Step(FRAME);
    auto& renderer = m_engine->GetService<engine::Renderer>();
    constexpr int LEVEL = 3;
    const auto materials = game::LevelPictures::Materials(LEVEL);
    ASSERT_FALSE(materials.empty());
    const int before = renderer.pictureStats().uploads;
    game::HallLevelStarter::StartLevel(LEVEL, game::LocalDataMgr::STATE_PASSING);
    // Just before the board is built.
    m_engine->StepSeconds(game::HallLevelStarter::START_LEVEL_DELAY - 0.2f, FRAME);
    ASSERT_TRUE(BoardPictures().empty()) << "the board was built early";
    EXPECT_EQ(renderer.pictureStats().uploads - before, int(materials.size())) << "uploaded ahead of the board";
    for (const auto& material : materials) EXPECT_TRUE(renderer.HoldsBlockPicture(material->mainTexture()));
    m_engine->StepSeconds(0.5f, FRAME);
    EXPECT_EQ(renderer.pictureStats().uploads - before, int(materials.size())) << "the build uploaded nothing more";
    std::set<const engine::Texture*> listed;
    for (const auto& material : materials) listed.insert(material->mainTexture().get());
    EXPECT_EQ(BoardPictures(), listed);
    EXPECT_EQ(game::DynamicData::Ins().LevelID(), LEVEL);
}

// The layers a level's pictures go up into ahead of its board are the size the board settles
// at once it has flown in and turned: neither made at the pictures' full size only to be cut
// down (level 60's small blocks, first in the run), nor left at a smaller board's size to grow
// as the board flies in (level 3's larger blocks, after level 60).
TEST_F(StartupWarmUpTest, ALevelsPicturesGoUpAtTheSizeItsBoardSettlesAt) {
    if (!OpenEngine(true)) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
    game::LocalDataMgr::Ins().SetIsInGuider(false);
    ASSERT_TRUE(game::Startup::Run());
    m_engine->Step(FRAME);
    auto& renderer = m_engine->GetService<engine::Renderer>();
    struct Case {
        int level;
        bool belowFullSize;
    };
    for (const Case& c : {Case{60, true}, Case{3, false}}) {
        const int level = c.level;
        SCOPED_TRACE("level " + std::to_string(level));
        const auto materials = game::LevelPictures::Materials(level);
        ASSERT_FALSE(materials.empty());
        const int full = std::max(materials[0]->mainTexture()->width(), materials[0]->mainTexture()->height());
        game::HallLevelStarter::StartLevel(level, game::LocalDataMgr::STATE_PASSING);
        m_engine->StepSeconds(game::HallLevelStarter::START_LEVEL_DELAY - 0.2f, FRAME);
        const engine::PictureArrayStats prepared = renderer.pictureStats();
        if (c.belowFullSize) {
            EXPECT_LT(prepared.layerSide, full) << "a board of small blocks on a portrait screen";
        }
        for (const auto& material : materials) EXPECT_TRUE(renderer.HoldsBlockPicture(material->mainTexture()));
        // Built, flown in, turned and settled.
        m_engine->StepSeconds(0.5f + game::Card3DMgr::FLY_IN_SECONDS, FRAME);
        for (int frame = 0; frame < engine::BlockPictureArrays::SETTLE_FRAMES; ++frame) m_engine->Step(FRAME);
        const engine::PictureArrayStats settled = renderer.pictureStats();
        EXPECT_EQ(settled.layerSide, prepared.layerSide);
        EXPECT_EQ(settled.arraysMade, prepared.arraysMade) << "no array made again to fit";
        EXPECT_EQ(settled.uploads, prepared.uploads) << "no picture sent again";
        EXPECT_FALSE(BoardPictures().empty());
    }
}

}  // namespace
