/*
 * Compares two ways of showing the 2D layer on a real GL context: kept in a picture that is
 * updated in parts, or drawn straight onto the scene. A table of cases changes the interface state
 * step by step, and one drawer repaints from that state whenever a frame is built. After each step
 * the statistics must show how much was redrawn, and captures made both ways must agree within a
 * small rounding error. The cases share one engine and build on each other, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render2d/GlyphPage.h"
#include "engine/render2d/Renderer2D.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "support/HiddenWindow.h"

namespace engine {
namespace {

constexpr int W = 200, H = 150;
// Drawing into the layer's picture and putting that over the scene rounds twice where blending
// straight rounds once: at most this much per channel.
constexpr int ROUNDING = 2;

// What the interface shows; each case changes some of it.
struct Ui {
    bool cover = false;  // an opaque full-screen panel under everything else
    glm::vec4 panelColour{0.1f, 0.3f, 0.6f, 0.7f};
    std::string label = "Time 0:59";
    ScreenRect moving{20, 20, 30, 20};
    bool extra = false;
    ScreenRect clip{0, 0, float(W), float(H)};
    glm::vec4 tint{1.0f};
    float turn = 0.0f;  // radians, the picture's
};

// A picture with soft alpha, so blending over it and it over the scene both matter.
std::shared_ptr<Texture> Gradient() {
    // With x and y up to 15 the colour bytes reach 240 and alpha runs from 40 to 40 + 15 * 13 =
    // 235. Nothing overflows a byte, and no texel is fully opaque or fully clear.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.insert(pixels.end(), {std::uint8_t(x * 16), 200, std::uint8_t(y * 16), std::uint8_t(40 + x * 13)});
    return Texture::Create("gradient", 16, 16, std::move(pixels));
}

// The members are public because the lambdas in the case table reach them through a RetainedLayer
// reference, which protected access would not allow from the class TEST_F derives.
class RetainedLayer : public ::testing::Test {
public:
    void SetUp() override {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so the body can
        // rely on the pointers set below.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        auto backend = testsupport::OpenHiddenWindow(W, H);
        ASSERT_TRUE(backend) << "a display is set but no GL 3.3 window opens";
        EngineConfig config;
        config.backend = std::move(backend);
        engine = std::make_unique<Engine>(std::move(config));
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->SetBackgroundColor({0.5f, 0.1f, 0.1f, 1.0f});
        layer = &engine->GetService<Renderer2D>();
        layer->SetRetained(true);
        picture = Gradient();
        // The drawer reads the interface state afresh each time it runs, so a case only has to
        // change a field before the next step.
        layer->AddDrawer(0, [this](Painter2D& p) { Draw(p); });
    }

    void Draw(Painter2D& p) {
        const float w = float(Screen::width()), h = float(Screen::height());
        // Drawn first so that it lies under the rest; its alpha of 1 makes it opaque.
        if (ui.cover) p.FillRect({0, 0, w, h}, {0.3f, 0.3f, 0.3f, 1.0f});
        p.FillRect({10, 90, 180, 50}, ui.panelColour);
        TextStyle style;
        style.pixelSize = 18;
        p.DrawText(ui.label, style, {15, 95, 170, 40});
        p.FillRect(ui.moving, {1.0f, 0.5f, 0.0f, 1.0f});
        if (ui.extra) p.FillRect({150, 20, 30, 30}, {0.0f, 1.0f, 0.0f, 0.5f});
        // Pushed before the transform is set, so the clip stays upright while the picture turns
        // inside it.
        p.PushClip(ui.clip);
        const glm::vec2 centre(100, 40);
        const float c = std::cos(ui.turn), s = std::sin(ui.turn);
        // The last column is the centre minus the turned centre, which keeps (100, 40), the middle
        // of the 80 x 60 picture, in place. With a turn of 0 the matrix is the identity.
        p.SetTransform(glm::mat3(glm::vec3(c, s, 0), glm::vec3(-s, c, 0),
                                 glm::vec3(centre - glm::vec2(c * centre.x - s * centre.y, s * centre.x + c * centre.y), 1)));
        p.DrawTexture(picture, {60, 10, 80, 60}, ui.tint);
        p.ResetTransform();
        p.PopClip();
    }

    std::vector<std::uint8_t> Capture() {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        // EXPECT is needed here: ASSERT returns without a value, which does not compile in a
        // function that returns one.
        EXPECT_TRUE(engine->GetService<Renderer>().CaptureRgba(rgba, width, height));
        EXPECT_EQ(width, Screen::width());
        EXPECT_EQ(height, Screen::height());
        return rgba;
    }

    // The largest difference of any channel between the frame through the picture and the same
    // frame drawn straight onto the scene.
    int DifferenceFromStraight() {
        // No engine step runs between the two captures, so the comparison relies on CaptureRgba
        // drawing the frame under the current mode. Retained mode is switched back on afterwards,
        // and the kept picture must survive the detour: the "still" case expects its next frame to
        // be skipped.
        const std::vector<std::uint8_t> kept = Capture();
        layer->SetRetained(false);
        const std::vector<std::uint8_t> straight = Capture();
        layer->SetRetained(true);
        EXPECT_EQ(kept.size(), straight.size());
        int worst = 0;
        // A size mismatch is reported above without stopping, so the loop keeps to the shorter
        // buffer.
        for (std::size_t i = 0; i < std::min(kept.size(), straight.size()); ++i)
            worst = std::max(worst, std::abs(int(kept[i]) - int(straight[i])));
        return worst;
    }

    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    Renderer2D* layer = nullptr;
    std::shared_ptr<Texture> picture;
    Ui ui;
};

TEST_F(RetainedLayer, EveryFrameEqualsDrawingStraightAndRedrawsOnlyWhatChanged) {
    // STRAIGHT: most of the screen changed and was drawn straight (the next frame that changes
    // less draws the whole picture again).
    enum Redraw { NONE, PART, STRAIGHT };
    struct Case {
        const char* name;
        std::function<void(RetainedLayer&)> change;
        Redraw redraw;
    };
    // Each change stays in force for the cases after it: the glyph rows, for example, are
    // overwritten while the label still reads "Time 10:58", so the texture is the only thing that
    // changed.
    const Case cases[] = {
        {"first frame", [](RetainedLayer&) {}, STRAIGHT},
        {"still", [](RetainedLayer&) {}, NONE},
        {"the timer text changes", [](RetainedLayer& t) { t.ui.label = "Time 0:58"; }, PART},
        {"the text grows by a glyph", [](RetainedLayer& t) { t.ui.label = "Time 10:58"; }, PART},
        {"an element moves", [](RetainedLayer& t) { t.ui.moving.x += 25; }, PART},
        {"one appears", [](RetainedLayer& t) { t.ui.extra = true; }, PART},
        {"one disappears", [](RetainedLayer& t) { t.ui.extra = false; }, PART},
        {"the clip narrows", [](RetainedLayer& t) { t.ui.clip = {0, 0, 90, 150}; }, PART},
        {"the picture turns inside the clip", [](RetainedLayer& t) { t.ui.turn = 0.3f; }, PART},
        {"the picture's tint", [](RetainedLayer& t) { t.ui.tint = {1.0f, 0.5f, 0.5f, 0.6f}; }, PART},
        {"glyph rows re-sent with new pixels",
         [](RetainedLayer& t) {
             // The first rows of the page, where the text's first glyphs were put, overwritten.
             const auto& page = t.layer->Glyphs().Page(0);
             std::vector<std::uint8_t> ink(64 * 24, 255);
             page->Write(0, 0, 64, 24, ink.data(), 64);
         },
         PART},
        {"the scene under a still interface changes",
         [](RetainedLayer& t) { t.camera->SetBackgroundColor({0.1f, 0.6f, 0.2f, 1.0f}); }, NONE},
        {"the panel's tint", [](RetainedLayer& t) { t.ui.panelColour = {0.9f, 0.9f, 0.2f, 0.4f}; }, PART},
        {"an opaque cover comes", [](RetainedLayer& t) { t.ui.cover = true; }, STRAIGHT},
        {"over the cover, the text changes", [](RetainedLayer& t) { t.ui.label = "Time 0:57"; }, PART},
        {"the screen gets smaller", [](RetainedLayer&) { Screen::Set(W - 30, H - 20); }, STRAIGHT},
        {"the cover goes", [](RetainedLayer& t) { t.ui.cover = false; }, STRAIGHT},
    };
    int worst = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        engine->Step(1.0f / 60.0f);
        // A reference on purpose: the STRAIGHT branch steps again and reads the new frame's
        // figures through it.
        const Renderer2DStats& stats = layer->Stats();
        // Computed per case because one of them shrinks the screen from 200 x 150 to 170 x 130.
        const std::int64_t screen = std::int64_t(Screen::width()) * Screen::height();
        switch (c.redraw) {
        case NONE:
            EXPECT_TRUE(stats.retained);
            EXPECT_TRUE(stats.skipped);
            EXPECT_EQ(stats.quadsRedrawn, 0);
            EXPECT_EQ(stats.redrawnPixels, 0);
            break;
        case PART:
            EXPECT_TRUE(stats.retained);
            EXPECT_FALSE(stats.skipped);
            EXPECT_GT(stats.redrawnPixels, 0);
            // Half the full-size screen is 15000 pixels; the panel, the largest thing changed in a
            // PART case, is 180 x 50 = 9000.
            EXPECT_LT(stats.redrawnPixels, screen / 2);
            break;
        case STRAIGHT:
            EXPECT_FALSE(stats.retained);
            EXPECT_EQ(stats.redrawnPixels, screen);
            // Nothing changed since the last step, yet the whole picture is drawn, because the
            // straight frame left no current one. This also gives the next case a kept picture to
            // start from.
            engine->Step(1.0f / 60.0f);
            EXPECT_TRUE(stats.retained) << "made again";
            EXPECT_FALSE(stats.skipped);
            EXPECT_EQ(stats.redrawnPixels, screen);
            break;
        }
        // Comes after the statistics checks, since capturing in both modes may alter the figures.
        const int difference = DifferenceFromStraight();
        EXPECT_LE(difference, ROUNDING);
        worst = std::max(worst, difference);
    }
    // Undoes the resize made by the table, as the screen size outlives this test.
    Screen::Set(W, H);
    std::cout << "largest channel difference from drawing straight: " << worst << "\n";
}

}  // namespace
}  // namespace engine
