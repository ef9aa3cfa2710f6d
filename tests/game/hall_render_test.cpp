/*
 * Draws the hall and then the level list in a hidden 540 by 960 window and checks the colour of a
 * few pixels. SetUp builds an engine on the window, with the board camera and the canvases, and
 * the test adds the view manager after writing its records. Capture copies the current picture
 * into `pixels` and At reads from that copy, so a Capture has to come before the colours of a new
 * screen are read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/res/Template.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIViewIDConstants.h"
#include "game/GameComponents.h"
#include "game/progress/DataManager.h"
#include "game/progress/LocalDataMgr.h"
#include "hall_fixture.h"
#include "support/HiddenWindow.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

// The hall and the level list drawn in a real window: the background behind the scene, the
// controls over it. Pictures go to $HALL_CAPTURE_DIR when it is set, for a look by eye.
class HallRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::UseInMemory();
        auto backend = testsupport::OpenHiddenWindow(540, 960);
        // No display skips the test, but a display on which no window opens is a failure, so a
        // broken graphics setup does not pass unnoticed.
        ASSERT_NE(backend, nullptr) << "a display is set but no GL 3.3 window opened";
        engine::EngineConfig config;
        config.backend = std::move(backend);
        // The engine is made here and not as a plain member, because it takes over a window that
        // exists only once the display check has passed.
        engine = std::make_unique<engine::Engine>(std::move(config));
        engine->GetService<engine::Resources>().SetRoot(std::string(CUBEPAIRS_TEST_DIR) + "/../assets");
        game::DataManager::Ins().LoadAll();
        auto camera = engine->GetService<engine::Resources>().Load<engine::Template>("Prefabs/Game/BoardCamera");
        ASSERT_NE(camera, nullptr);
        camera->Instantiate();
        hall_test::Layer("Canvas1", nullptr, 1);
        engine::GameObject* canvas2 = hall_test::Layer("Canvas2", nullptr, 2);
        engine::RectTransform::Require(engine::GameObject::Create("Global", canvas2))->StretchToParent();
        engine::GameObject* main = engine::GameObject::Create("Main");
        hall_test::Layer("Canvas3", main, 3);
        hall_test::Layer("Canvas4", main, 4);
    }
    // This also runs after a skipped SetUp, when `engine` is still null, so it must not use the
    // engine.
    void TearDown() override { Vudura::SingletonRegistry::ResetAllForTesting(); }

    void Capture(const char* name) {
        ASSERT_TRUE(engine->GetService<engine::Renderer>().CaptureRgba(pixels, width, height));
        if (const char* dir = std::getenv("HALL_CAPTURE_DIR")) {
            bool done = false;
            engine->GetService<engine::Renderer>().RequestCapture(std::string(dir) + "/" + name + ".png",
                                                                   [&](bool) { done = true; });
            // The file is written during the next frame, and the callback holds a reference to
            // `done`, so that frame has to run before this block ends.
            engine->Step(DT);
            EXPECT_TRUE(done);
        }
    }
    // Screen points count up from the bottom and picture rows down from the top, so y is turned
    // over: at height 960, y = 956 reads row 3. Points outside the window are moved to its edge.
    glm::vec3 At(glm::vec2 p) const {
        const int x = std::clamp(int(p.x), 0, width - 1);
        const int y = std::clamp(height - 1 - int(p.y), 0, height - 1);
        const std::uint8_t* px = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.0f;
    }
    glm::vec2 CentreOf(const char* path) const {
        engine::GameObject* object = engine::GameObject::Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? engine::RectTransform::Of(object)->GetScreenRect().Centre() : glm::vec2(0.0f);
    }

    std::unique_ptr<engine::Engine> engine;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(HallRenderTest, TheHallAndTheListDrawOverTheBackground) {
    // The records are written before the manager exists, so the screens find them on their first
    // show.
    game::LocalDataMgr::Ins().SetIsInGuider(false);
    // The first number is the level a win opens, not the level won: this gives level 1 three
    // stars, the next line gives level 2 two stars, and level 3 is the one to play next.
    game::LocalDataMgr::Ins().AddPassingItem(2, 3);
    game::LocalDataMgr::Ins().AddPassingItem(3, 2);
    auto* manager = engine::GameObject::Create("UIMgr")->AddComponent<hall_test::HallTestMgr>();
    Vudura::VelmarFacade::Ins().SendNotification("SHOW_GAMEHALL_VIEW");
    engine->StepSeconds(2.0f, DT);
    Capture("hall");
    // A corner shows the hall's background picture, not the camera's clear colour: the colour
    // of the picture's own corner (it covers the window at the window's aspect).
    auto picture = engine->GetService<engine::Resources>().Load<engine::Texture>("Sprites/Bg/bg_0");
    ASSERT_NE(picture, nullptr);
    // Multiplies before dividing, as 4 / 540 in whole numbers would be 0. For a picture 1080 wide
    // this gives 1080 * 4 / 540 = 8.
    const int px = picture->width() * 4 / width, py = picture->height() * 4 / height;
    const std::uint8_t* source = &picture->pixels()[(size_t(py) * size_t(picture->width()) + size_t(px)) * 4];
    const glm::vec3 expected = glm::vec3(source[0], source[1], source[2]) / 255.0f;
    const glm::vec3 corner = At({4.0f, static_cast<float>(height) - 4.0f});
    // A tolerance of 0.05 is about 13 of 255 colour steps, room for scaling and rounding.
    EXPECT_NEAR(corner.r, expected.r, 0.05f);
    EXPECT_NEAR(corner.g, expected.g, 0.05f);
    EXPECT_NEAR(corner.b, expected.b, 0.05f);
    // The start button is orange.
    const glm::vec3 button = At(CentreOf("Main/Canvas3/GameHallView/StartSlot/startGameBtn") + glm::vec2(0.0f, -14.0f));
    EXPECT_GT(button.r, 0.8f);
    EXPECT_LT(button.b, 0.4f);

    Vudura::VelmarFacade::Ins().SendNotification("SHOW_CHAPTEROPTION_VIEW");
    engine->StepSeconds(1.0f, DT);
    ASSERT_TRUE(manager->UIMgrObj()->IsShow(Vudura::UIViewIDConstants::GAME_CHAPTER_OPTION));
    Capture("level_list");
    // The popup's window is cream over the dimmed hall.
    const glm::vec3 window = At(CentreOf("Main/Canvas3/ChapterOptionView/Window/Title") + glm::vec2(200.0f, 0.0f));
    EXPECT_GT(window.r, 0.9f);
    // Blue is left unchecked, since cream has less of it than white.
    EXPECT_GT(window.g, 0.9f);
}

}  // namespace
