/*
 * Draws the victory popup and the debug panel in a hidden window and judges them by the colour of
 * single pixels. A test steps the game to a moment, Capture copies that frame into pixels, width
 * and height, and AtCentreOf reads from the copy. A capture must therefore come first, and colours
 * belong to the last one taken.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "victory_fixture.h"

namespace {

// The victory popup drawn for real. With VICTORY_CAPTURE_DIR set, each checked moment is also
// written there as a PNG to look at.
class VictoryRenderTest : public victory_test::VictoryScreenTest {
protected:
    VictoryRenderTest() : VictoryScreenTest(true) {}

    void SetUp() override {
        // Checked before the base SetUp, so nothing is built when the test is skipped.
        if (!m_windowed) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        VictoryScreenTest::SetUp();
    }

    void Capture(const char* name) {
        auto& renderer = m_engine->GetService<engine::Renderer>();
        ASSERT_TRUE(renderer.CaptureRgba(pixels, width, height));
        if (const char* dir = std::getenv("VICTORY_CAPTURE_DIR"))
            engine::WritePng(std::filesystem::path(dir) / (std::string(name) + ".png"), width, height, pixels);
    }

    glm::vec3 AtCentreOf(const std::string& path) const {
        const glm::vec2 p = CentreOf(path);
        const int x = std::clamp(int(p.x), 0, width - 1);
        // Captured rows run the opposite way to screen points: with a height of 960, y 100 is read
        // from row 859.
        const int y = std::clamp(height - 1 - int(p.y), 0, height - 1);
        const std::uint8_t* px = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.0f;
    }

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(VictoryRenderTest, WonStarsAreGoldAndTheMissingOneStaysPale) {
    UnlockTo(3);
    Win(3, 0.6f);  // two stars
    Step(1.0f);
    // Win has already run 0.5 s, so the three captures fall at about 1.5, 2.4 and 4.4 s.
    Capture("victory_box_opening");
    Step(0.9f);
    Capture("victory_props_flying");
    Step(2.0f);
    Capture("victory_settled");
    const std::string stars = "Main/Canvas3/VictoryView/Window/Stars/";
    const glm::vec3 won = AtCentreOf(stars + "SlotLeft/BrightLeft");
    const glm::vec3 missing = AtCentreOf(stars + "SlotRight/Dim");
    EXPECT_GT(won.r, 0.8f);
    EXPECT_LT(won.b, 0.35f) << "gold, not the pale placeholder";
    EXPECT_GT(missing.b, 0.55f) << "the third star was not won";
}

}  // namespace

namespace {

TEST_F(VictoryRenderTest, TheDebugPanelIsADarkPanelWithItsFields) {
    Vudura::VelmarFacade::Ins().SendNotification("SHOW_GM_VIEW");
    Step(0.3f);
    Capture("debug_panel");
    const glm::vec3 field = AtCentreOf("Main/Canvas3/GMView/Panel/Rows/Row_RotateSpeed/RotateSpeed");
    // The three channels can add up to 3, so this asks for less than half brightness on average.
    EXPECT_LT(field.r + field.g + field.b, 1.5f) << "the fields are outlines over the dark panel";
}

}  // namespace
