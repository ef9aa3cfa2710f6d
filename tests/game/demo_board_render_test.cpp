/*
 * Draws the demo board in a hidden OpenGL window and checks colours in the pixels read back. SetUp
 * creates the SDL backend, the engine and the board in that order and runs a few frames. Capture
 * then copies the picture into a buffer that At reads by screen position. VisibleFaceCentre
 * supplies the points to look at, so covered cubes are left out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "demo_board_fixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Renderer.h"
#include "game/demo/DemoPictures.h"

using game::DemoBoard;
using game::DemoPictures;

namespace {

// A fixed step makes each frame advance the same time on a slow or a fast machine.
constexpr float DT = 1.0f / 60.0f;

// Colour direction, so that light and shade do not matter.
glm::vec3 Chroma(glm::vec3 c) { return c / std::max(c.r + c.g + c.b, 1e-3f); }

class DemoBoardRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test body, which would otherwise use a null engine.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        engine::SdlBackendOptions options;
        options.hidden = true;
        options.vsync = false;
        auto backend = engine::SdlBackend::Create(options);
        ASSERT_NE(backend, nullptr) << "a display is set but no GL 3.3 window opened";
        engine::EngineConfig config;
        config.backend = std::move(backend);
        engine = std::make_unique<engine::Engine>(std::move(config));
        // The engine owns the renderer, so this pointer is good only as long as the engine lives.
        renderer = &engine->GetService<engine::Renderer>();
        board = DemoBoard::Build();
        engine->StepFrames(3, DT);
    }

    void Capture() {
        ASSERT_TRUE(renderer->CaptureRgba(pixels, width, height));
        // At treats screen positions as pixel positions, which holds only if both sizes agree.
        ASSERT_EQ(width, engine::Screen::width());
        ASSERT_EQ(height, engine::Screen::height());
    }

    // At screen pixels (bottom-left origin); the capture's rows run from the top.
    glm::vec3 At(glm::vec2 p) const {
        const int x = std::clamp(int(p.x), 0, width - 1);
        // Flips the row: in a picture 960 high, y = 2 is row 957.
        const int y = std::clamp(height - 1 - int(p.y), 0, height - 1);
        const std::uint8_t* px = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.0f;
    }

    std::unique_ptr<engine::Engine> engine;
    engine::Renderer* renderer = nullptr;
    DemoBoard* board = nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(DemoBoardRenderTest, EachVisibleCubeShowsItsPictureOverTheBackground) {
    Capture();
    // A corner of the window is the camera's clear colour.
    const glm::vec3 corner = At({2.0f, 2.0f});
    EXPECT_NEAR(corner.r, 0.16f, 0.03f);
    EXPECT_NEAR(corner.g, 0.27f, 0.03f);
    EXPECT_NEAR(corner.b, 0.42f, 0.03f);

    // Pictures whose shape covers its own centre: the colour there must be the shape's.
    int checked = 0;
    for (const auto& block : board->blocks()) {
        if (block.picture == 6 || block.picture == 9 || block.picture == 10) continue;
        const auto at = demo_test::VisibleFaceCentre(block);
        if (!at) continue;
        // Dividing by the sum removes brightness: (0.8, 0.4, 0.4) and its half-lit (0.4, 0.2, 0.2)
        // both become (0.5, 0.25, 0.25).
        const glm::vec3 seen = Chroma(At(*at));
        int nearest = -1;
        float nearestDistance = 1e9f;
        // Taking the nearest of all the picture colours needs no fixed tolerance for what the
        // light does to them.
        for (int p = 0; p < DemoPictures::COUNT; ++p) {
            const float d = glm::length(seen - Chroma(glm::vec3(DemoPictures::ShapeColour(p))));
            if (d < nearestDistance) nearestDistance = d, nearest = p;
        }
        EXPECT_EQ(nearest, block.picture) << "cube " << block.transform->gameObject()->GetName() << " at "
                                          << at->x << "," << at->y;
        ++checked;
    }
    // Without this the test would pass with no cube checked at all.
    EXPECT_GE(checked, 6);
}

TEST_F(DemoBoardRenderTest, ASelectedCubeGlowsGreen) {
    const DemoBoard::Block* target = nullptr;
    glm::vec2 centre{0.0f};
    for (const auto& block : board->blocks())
        if (auto at = demo_test::VisibleFaceCentre(block)) {
            // Points into the board's own list, so the address can be compared with the selected
            // block below.
            target = &block;
            centre = *at;
            break;
        }
    ASSERT_NE(target, nullptr);

    Capture();
    const glm::vec3 before = At(centre);
    engine::InputInjector::Tap(centre);
    engine->StepFrames(3, DT);
    // Checked before the cast to size_t, which would turn a negative index into a huge one.
    ASSERT_GE(board->selected(), 0);
    ASSERT_EQ(&board->blocks()[size_t(board->selected())], target);
    Capture();
    // The rim light adds green over the whole face, most towards the silhouette; the small
    // selection wobble moves the face centre a pixel or two at most.
    const glm::vec3 after = At(centre);
    EXPECT_GT(after.g - before.g, 0.04f) << "before " << before.g << " after " << after.g;
    // Green must gain more than red, or a face that merely got brighter would pass as well.
    EXPECT_GT(after.g - after.r, before.g - before.r);
}

}  // namespace
