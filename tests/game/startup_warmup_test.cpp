#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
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
#include "game/core/Card3DMgr.h"
#include "game/core/RayCastHitControl.h"
#include "game/core/DynamicData.h"
#include "game/core/LevelPictures.h"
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

    // The picture the hall's first frame shows, the scene loaded with or without the warm-up.
    std::vector<std::uint8_t> FirstHallFrame(bool warmUp) {
        std::vector<std::uint8_t> rgba;
        if (!OpenEngine(true)) return rgba;
        game::LocalDataMgr::Ins().SetIsInGuider(false);
        const bool loaded = warmUp ? game::Startup::Run()
                                   : m_engine->GetService<engine::SceneManager>().LoadScene(game::Startup::SCENE);
        EXPECT_TRUE(loaded);
        m_engine->Step(FRAME);
        int width = 0, height = 0;
        EXPECT_TRUE(m_engine->GetService<engine::Renderer>().CaptureRgba(rgba, width, height));
        return rgba;
    }

    bool HallShown() const {
        Vudura::UIMgr* screens = game::Startup::Screens();
        return screens && screens->IsShow(Ids::GAME_HALL_VIEW);
    }

    // The pictures the blocks on the board show, each once.
    static std::set<const engine::Texture*> BoardPictures() {
        std::set<const engine::Texture*> pictures;
        Vudura::UIMgr* screens = game::Startup::Screens();
        auto* hud = dynamic_cast<game::TestGameMainUIView*>(
            screens ? screens->GetUIView(Ids::TEST_GAME_MAIN_VIEW).get() : nullptr);
        game::RayCastHitControl* selection = hud ? hud->SelectionControl() : nullptr;
        game::Card3DMgr* board = selection ? selection->CardMgr() : nullptr;
        if (!board) return pictures;
        for (const auto& block : board->List_AllCard)
            if (engine::GameObject* root = block.Get()) AddPictures(*root, pictures);
        return pictures;
    }
    static void AddPictures(const engine::GameObject& object, std::set<const engine::Texture*>& pictures) {
        for (auto* renderer : object.GetComponents<engine::MeshRenderer>())
            if (renderer->sharedMaterial()) pictures.insert(renderer->sharedMaterial()->mainTexture().get());
        for (int i = 0; i < object.childCount(); ++i) AddPictures(*object.GetChild(i), pictures);
    }

    testsupport::TempDir m_dir;
    std::string m_oldDataDir;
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

TEST_F(StartupWarmUpTest, InAWindowTheHallIsReadyBeforeItsFirstFrame) {
    if (!OpenEngine(true)) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
    ASSERT_TRUE(game::Startup::Run());
    // Nothing has been stepped yet: the hall is up, drawn once unseen, the device open.
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_TRUE(HallShown());
    EXPECT_TRUE(m_engine->GetService<engine::Renderer>().HasGL());
    EXPECT_TRUE(m_engine->GetService<engine::AudioService>().HasMixer());
}

TEST_F(StartupWarmUpTest, TheWarmUpDoesNotChangeTheHallsFirstFrame) {
    const std::vector<std::uint8_t> cold = FirstHallFrame(false);
    if (cold.empty()) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
    const std::vector<std::uint8_t> warm = FirstHallFrame(true);
    ASSERT_EQ(warm.size(), cold.size());
    const size_t differing = size_t(std::mismatch(warm.begin(), warm.end(), cold.begin()).first - warm.begin());
    EXPECT_TRUE(warm == cold) << "first differing byte at " << differing << " of " << warm.size();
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
        if (c.belowFullSize) EXPECT_LT(prepared.layerSide, full) << "a board of small blocks on a portrait screen";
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
