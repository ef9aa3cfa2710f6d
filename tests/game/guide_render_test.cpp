#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "guide_fixture.h"

namespace {

using guidetest::GuideTest;

// The tutorial overlay drawn in a real window over the board: the text bar at the top, the hand
// over the first pair, and at the end the green finish button. Pictures go to GUIDE_RENDER_DIR
// when it is set, to be looked at.
class GuideRenderTest : public GuideTest {
protected:
    static void SetUpTestSuite() { useWindow = true; }
    static void TearDownTestSuite() { useWindow = false; }

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        GuideTest::SetUp();
    }

    void Capture(const char* name) {
        engine.StepFrames(2, DT);
        auto& renderer = engine.GetService<engine::Renderer>();
        ASSERT_TRUE(renderer.CaptureRgba(pixels, width, height));
        if (const char* dir = std::getenv("GUIDE_RENDER_DIR"))
            engine::WritePng(std::filesystem::path(dir) / (std::string(name) + ".png"), width, height, pixels);
    }
    glm::vec3 Colour(glm::vec2 p) const {
        const int x = std::clamp(int(p.x), 0, width - 1);
        const int y = std::clamp(height - 1 - int(p.y), 0, height - 1);
        const std::uint8_t* px = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.0f;
    }

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(GuideRenderTest, TheFinishButtonShowsGreenOnlyAtTheLastStep) {
    StartFromHall();
    Capture("guide_step1");
    engine::RectTransform* button = engine::RectTransform::Of(Guider()->guideButtonObj());
    // A point of the button's left end, clear of its caption, the finger and the arrow.
    const engine::ScreenRect rect = button->GetScreenRect();
    const glm::vec2 spot{rect.Left() + rect.width * 0.1f, rect.Centre().y};
    const glm::vec3 before = Colour(spot);
    EXPECT_FALSE(before.g > 0.55f && before.g > before.r * 1.3f && before.g > before.b * 1.3f);

    TapBlock(0);
    TapBlock(1);
    engine.StepSeconds(0.7f, DT);
    Capture("guide_step2");
    PlayToFinishFromStep2();
    Capture("guide_step6");
    const glm::vec3 after = Colour(spot);
    EXPECT_GT(after.g, after.r * 1.3f);
    EXPECT_GT(after.g, after.b * 1.3f);
}

}  // namespace
