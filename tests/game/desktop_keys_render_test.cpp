// The keyboard's screens drawn in a real window: the controls help and the pause Esc opens sit
// over a dimmed game. Pictures go to $KEYS_RENDER_DIR when it is set, for a look by eye.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "game_flow_fixture.h"

namespace {

using engine::KeyCode;
using flowtest::Ids;

class DesktopKeysRenderTest : public flowtest::GameFlowTest {
protected:
    static void SetUpTestSuite() { useWindow = true; }
    static void TearDownTestSuite() { useWindow = false; }

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        GameFlowTest::SetUp();
    }

    void Press(KeyCode key) {
        engine::InputInjector::KeyDown(key);
        engine::InputInjector::KeyUp(key);
        StepFrames(2);
    }
    void Capture(const char* name) {
        auto& renderer = Engine().GetService<engine::Renderer>();
        ASSERT_TRUE(renderer.CaptureRgba(pixels, width, height));
        if (const char* dir = std::getenv("KEYS_RENDER_DIR"))
            engine::WritePng(std::filesystem::path(dir) / (std::string(name) + ".png"), width, height, pixels);
    }
    float Brightness(glm::vec2 p) const {
        const int x = std::clamp(int(p.x), 0, width - 1);
        const int y = std::clamp(height - 1 - int(p.y), 0, height - 1);
        const std::uint8_t* px = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return (px[0] + px[1] + px[2]) / (3.0f * 255.0f);
    }

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(DesktopKeysRenderTest, TheHelpAndTheEscPauseShowOverADimmedGame) {
    SkipTutorial();
    EnableDebugPanel();
    StartGame();
    StepSeconds(1.0f);
    // The top left of the background, away from the controls and from where the popups sit.
    const glm::vec2 corner{20.0f, 900.0f};
    Capture("hall");
    const float open = Brightness(corner);
    Press(KeyCode::F1);
    StepSeconds(0.6f);
    Capture("help");
    const float dimmed = Brightness(corner);
    EXPECT_LT(dimmed, open * 0.8f) << "the mask dims the hall behind the help";
    Press(KeyCode::Escape);
    StepSeconds(0.4f);
    Capture("hall_again");
    // The background drifts, so only the mask's dimming is clearly gone.
    EXPECT_GT(Brightness(corner), dimmed * 1.5f) << "the help and its mask are gone";

    ASSERT_NO_FATAL_FAILURE(OpenLevelFromList(1));
    StepSeconds(0.5f);
    Capture("level");
    const float level = Brightness(corner);
    Press(KeyCode::Escape);
    StepSeconds(0.6f);
    Capture("pause_esc");
    EXPECT_TRUE(Shown(Ids::SETTING_VIEW));
    EXPECT_LT(Brightness(corner), level * 0.8f + 0.01f);
    Press(KeyCode::Escape);
    StepSeconds(0.4f);

    ASSERT_TRUE(TapControl(Ids::TEST_GAME_MAIN_VIEW, "GMBtn", [this] { return Shown(Ids::GM_VIEW); }));
    StepSeconds(0.3f);
    Capture("debug_panel");
    Press(KeyCode::Escape);
    StepSeconds(0.2f);

    engine::InputInjector::KeyDown(KeyCode::LeftControl);
    engine::InputInjector::KeyDown(KeyCode::Q);
    StepFrames(1);
    engine::InputInjector::KeyUp(KeyCode::Q);
    engine::InputInjector::KeyUp(KeyCode::LeftControl);
    StepSeconds(0.6f);
    Capture("quit_confirm");
    EXPECT_FALSE(Engine().QuitRequested());
}

}  // namespace
