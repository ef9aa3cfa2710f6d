#include <cstdlib>
#include <filesystem>

#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "hud_screens_fixture.h"

namespace hudtest {
namespace {

// The in-game screen and its popups drawn in a real window over the board: the bars sit inside
// the screen, and with a popup open the mask dims what is behind it. Pictures of each state go
// to HUD_RENDER_DIR when it is set, to be looked at.
class HudRenderTest : public HudScreensTest {
protected:
    static void SetUpTestSuite() { useWindow = true; }
    static void TearDownTestSuite() { useWindow = false; }

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        HudScreensTest::SetUp();
    }

    void Capture(const char* name) {
        auto& renderer = engine.GetService<engine::Renderer>();
        ASSERT_TRUE(renderer.CaptureRgba(pixels, width, height));
        if (const char* dir = std::getenv("HUD_RENDER_DIR"))
            engine::WritePng(std::filesystem::path(dir) / (std::string(name) + ".png"), width, height, pixels);
    }
    // Brightness at screen pixels (bottom-left origin); capture rows run from the top.
    float Brightness(glm::vec2 p) const {
        const int x = std::clamp(int(p.x), 0, width - 1);
        const int y = std::clamp(height - 1 - int(p.y), 0, height - 1);
        const std::uint8_t* px = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return (px[0] + px[1] + px[2]) / (3.0f * 255.0f);
    }

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(HudRenderTest, BarsShowOverTheBoardAndAPopupDimsIt) {
    game::LocalDataMgr::Ins().ChangeRearrangeNum(3);
    StartLevel(2);
    engine.StepFrames(2, DT);
    Capture("hud_playing");
    // A point of the play field between the bars, away from the board: the camera's background.
    const glm::vec2 field{20.0f, 480.0f};
    const float open = Brightness(field);

    Tap(HUD + "Top/SettingBtn", 0.6f);
    Capture("hud_settings");
    EXPECT_LT(Brightness(field), open * 0.8f) << "the mask dims the screen behind the popup";

    Tap(SETTING + "ExitBtn", 0.6f);
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(1)});
    engine.StepSeconds(1.4f, DT);
    Capture("hud_failed");
    EXPECT_TRUE(Shown(Ids::GAME_FAILED_VIEW));
    EXPECT_LT(Brightness(field), open * 0.8f);
}

}  // namespace
}  // namespace hudtest
