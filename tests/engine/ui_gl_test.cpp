/*
 * Renders one frame of a small UI through a hidden GL window and checks chosen pixels. The scene
 * is built first, one Step draws it, the renderer copies the result into a Capture, and the
 * expectations read it through At. Elements are placed in canvas units and checked in screen
 * pixels, four units to a pixel. The test skips itself when DISPLAY is unset or the window does
 * not come out at 270 by 480.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "UiTestScreen.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeImage;

struct Capture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Screen pixels, bottom-left origin.
    glm::ivec3 At(int x, int y) const {
        // The rows are stored from the top down, so y is flipped: in a frame 480 high, y 420 reads
        // row 59. Both x and y must lie inside the frame.
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

TEST(UiGl, DrawsAScreenOfCanvasesMasksFillsAndGroups) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    SdlBackendOptions options;
    options.width = 270;  // a quarter of the reference: one pixel is four canvas units
    options.height = 480;
    options.hidden = true;
    options.vsync = false;
    auto backend = SdlBackend::Create(options);
    ASSERT_TRUE(backend) << "a display is set but no GL 3.3 window opens";
    EngineConfig config;
    config.backend = std::move(backend);
    Engine engine(std::move(config));
    if (Screen::width() != 270 || Screen::height() != 480) GTEST_SKIP() << "high-density display";

    // Made first but sorted above the main canvas.
    Canvas* over = MakeCanvas("Canvas4", 1);
    // In pixels this covers x 10 to 60 and y 370 to 420, a corner of the red panel, so (30, 380)
    // shows which canvas was drawn last.
    MakeImage("Yellow", over->gameObject(), {{0, 1}, {0, 1}, {0, 1}, {40, -240}, {200, 200}})->SetColor({1, 1, 0, 1});

    Canvas* canvas = MakeCanvas("Canvas3", 0);
    GameObject* root = canvas->gameObject();
    MakeImage("Back", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->SetColor({0, 0, 0, 1});
    MakeImage("Red", root, {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {400, 400}})->SetColor({1, 0, 0, 1});
    GameObject* viewport = uitest::MakeElement("Viewport", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    viewport->AddComponent<RectMask2D>();
    // Twice the size of its viewport: unclipped it would span x 35 to 235, and the mask cuts that
    // to 85 to 185, which leaves (70, 240) black.
    MakeImage("Green", viewport, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800}})->SetColor({0, 1, 0, 1});
    Image* bar = MakeImage("Bar", root, {{0, 0}, {0, 0}, {0, 0}, {40, 40}, {400, 200}});
    bar->SetColor({0, 0, 1, 1});
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    // The bar is 100 pixels wide from x 10, so half a fill ends at x 60, between the two points
    // checked below.
    bar->SetFillAmount(0.5f);
    Image* faded = MakeImage("Faded", root, {{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {400, 200}});
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* hidden = MakeImage("Hidden", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}});
    hidden->gameObject()->SetActive(false);

    engine.Step(1.0f / 60.0f);
    Capture frame;
    ASSERT_TRUE(engine.GetService<Renderer>().CaptureRgba(frame.rgba, frame.width, frame.height));
    ASSERT_EQ(frame.width, 270);
    ASSERT_EQ(frame.height, 480);
    if (const char* dir = std::getenv("ENGINE_RENDER_DIR"))
        WritePng(std::string(dir) + "/ui_gl_test.png", frame.width, frame.height, frame.rgba);

    EXPECT_EQ(frame.At(90, 420), glm::ivec3(255, 0, 0)) << "red panel, top-left";
    EXPECT_EQ(frame.At(30, 380), glm::ivec3(255, 255, 0)) << "the higher canvas covers it";
    EXPECT_EQ(frame.At(135, 240), glm::ivec3(0, 255, 0)) << "inside the mask";
    EXPECT_EQ(frame.At(70, 240), glm::ivec3(0, 0, 0)) << "the green child is clipped at the mask";
    EXPECT_EQ(frame.At(30, 35), glm::ivec3(0, 0, 255)) << "filled half";
    EXPECT_EQ(frame.At(90, 35), glm::ivec3(0, 0, 0)) << "unfilled half";
    // White at half alpha over the black back gives about 128; the tolerance of 2 takes up
    // rounding.
    const glm::ivec3 grey = frame.At(210, 35);
    EXPECT_NEAR(grey.r, 128, 2) << "group alpha one half";
    EXPECT_EQ(grey.r, grey.b);
    EXPECT_EQ(frame.At(135, 400), glm::ivec3(0, 0, 0)) << "the inactive cover is not drawn";
}

}  // namespace
}  // namespace engine
