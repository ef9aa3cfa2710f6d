/*
 * Exercises the 2D layer without setting up a window. Drawers registered under an order number are
 * run to build a frame, and the tests then inspect its vertices, batches, statistics or log
 * output. The first test drives the layer through Engine::Step, while the others call BuildFrame
 * with a size of their own. The fixture registers a test's painting code as a drawer, builds one
 * frame and hands that frame back for checking.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render2d/Renderer2D.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"

namespace engine {
namespace {

TEST(Renderer2D, BuildsTheFrameHeadlessFromItsDrawersInOrder) {
    // The screen size is static state shared with other tests, so it is saved here and put back at
    // the end. The checks are EXPECT rather than ASSERT, so a failing one still reaches the
    // restore.
    const int width = Screen::width(), height = Screen::height();
    Screen::Set(400, 300);
    Engine engine;
    Renderer2D& layer = engine.GetService<Renderer2D>();
    std::vector<std::string> calls;
    int second = 0;
    layer.AddDrawer(5, [&](Painter2D& p) {
        calls.push_back("late");
        p.FillRect({0, 0, 10, 10}, {1, 0, 0, 1});
    });
    layer.AddDrawer(-1, [&](Painter2D&) { calls.push_back("early"); });
    // The id is known only once AddDrawer returns, so the drawer captures the variable by
    // reference and reads it later, during Step.
    second = layer.AddDrawer(5, [&, text = std::string("late, added after")](Painter2D&) {
        layer.RemoveDrawer(second);  // removing itself mid-frame is safe...
        calls.push_back(text);       // ...its captures live on until it returns
        // This inner lambda refers to the test's own list, not to the closure around it, so it
        // stays valid after that closure is destroyed. It first runs in the next frame, where
        // order 0 puts it between -1 and 5.
        layer.AddDrawer(0, [&](Painter2D&) { calls.push_back("added mid-frame"); });
    });
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late", "late, added after"}));
    EXPECT_EQ(layer.Frame().ScreenWidth(), 400);
    EXPECT_EQ(layer.Frame().ScreenHeight(), 300);
    EXPECT_EQ(layer.Stats().quads, 1);
    calls.clear();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "added mid-frame", "late"}));
    EXPECT_EQ(Renderer2D::Current(), &layer);
    Screen::Set(width, height);
}

TEST(Renderer2D, WarnsAboutAClipLeftPushed) {
    Renderer2D layer;
    layer.AddDrawer(0, [](Painter2D& p) { p.PushClip({0, 0, 5, 5}); });
    // Must exist before BuildFrame, because the warning is logged while the frame is built.
    ScopedLogCapture log;
    layer.BuildFrame(100, 100);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "left 1 clip(s) pushed"));
}

class PainterTest : public ::testing::Test {
protected:
    const Batch2D& Draw(std::function<void(Painter2D&)> draw) {
        // The drawer stays registered after this returns, with whatever it captured by reference.
        // A second call in one test would run both drawers.
        layer.AddDrawer(0, std::move(draw));
        layer.BuildFrame(200, 200);
        return layer.Frame();
    }
    Renderer2D layer;
    // A 64 x 32 picture; the sprite is its 16 x 8 piece at (32, 8) from the top-left.
    std::shared_ptr<Texture> picture = Texture::Create("atlas", 64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    // Initialised from the picture, so it has to stay declared after it.
    std::shared_ptr<Sprite> sprite = Sprite::Create(picture, {32, 8, 16, 8}, glm::vec2(0.5f), {4, 2, 4, 2});
};

TEST_F(PainterTest, SpritesSampleTheirOwnPieceOfTheTexture) {
    const Batch2D& batch = Draw([&](Painter2D& p) { p.DrawSprite(sprite.get(), {10, 10, 32, 16}, {1, 1, 1, 1}); });
    ASSERT_EQ(batch.Vertices().size(), 4u);
    // Bottom-left corner of the screen quad samples the piece's bottom-left: u 32/64, v 16/32.
    EXPECT_EQ(batch.Vertices()[0].uv, glm::vec2(0.5f, 0.5f));
    // The opposite corner is the piece's top-right: u = (32 + 16) / 64 = 0.75 and v = 8 / 32 =
    // 0.25, as v grows downwards.
    EXPECT_EQ(batch.Vertices()[2].uv, glm::vec2(0.75f, 0.25f));
    EXPECT_EQ(batch.Batches()[0].texture, layer.Textures().Acquire(picture));
}

TEST_F(PainterTest, SlicedSpritesUseTheirBorderAndPlainOnesDrawWhole) {
    const Batch2D& batch = Draw([&](Painter2D& p) {
        p.DrawSliced(sprite.get(), {0, 0, 100, 50}, {1, 1, 1, 1});
        p.DrawSliced(nullptr, {0, 0, 100, 50}, {1, 1, 1, 1});  // no picture: a colour rect
    });
    // The border cuts the sprite into 3 x 3 = 9 quads and the null sprite adds one more. That one
    // uses another texture, hence the second batch.
    EXPECT_EQ(batch.Stats().quadsDrawn, 10);
    ASSERT_EQ(batch.Batches().size(), 2u);
    EXPECT_EQ(batch.Batches()[1].texture, WHITE_TEXTURE_2D);
}

TEST_F(PainterTest, TransformsMoveQuadsAndClipToTheTransformedBounds) {
    const float c = std::cos(0.5f * 3.14159265f), s = std::sin(0.5f * 3.14159265f);
    // A quarter turn about the origin, then 100 right.
    const glm::mat3 turn(glm::vec3(c, s, 0), glm::vec3(-s, c, 0), glm::vec3(100, 0, 1));
    const Batch2D& batch = Draw([&](Painter2D& p) {
        p.SetTransform(turn);
        p.PushClip({0, 0, 50, 20});
        // Longer than the clip: a turned quad the clip cuts keeps a scissor.
        p.FillRect({0, 0, 60, 5}, {1, 1, 1, 1});
        p.PopClip();
    });
    ASSERT_EQ(batch.Vertices().size(), 4u);
    EXPECT_NEAR(batch.Vertices()[1].position.x, 100.0f, 1e-4f);  // (60, 0) turns to (0, 60)
    EXPECT_NEAR(batch.Vertices()[1].position.y, 60.0f, 1e-4f);
    ASSERT_TRUE(batch.Batches()[0].clipped);
    // The clip's corners (50, 0) and (0, 20) land on (100, 50) and (80, 0), so its bounds start at
    // (80, 0) and measure 20 x 50. The vertex at y = 60 lies outside them: the scissor does the
    // cutting, not the geometry.
    EXPECT_EQ(batch.Batches()[0].scissor, glm::ivec4(80, 0, 20, 50));
}

TEST_F(PainterTest, TextsDrawFromGlyphPagesWithTheirColours) {
    TextStyle style;
    style.colour = {0, 1, 0, 1};
    const Batch2D& batch = Draw([&](Painter2D& p) { p.DrawText("ab", style, {0, 0, 200, 50}); });
    ASSERT_EQ(batch.Batches().size(), 1u);
    EXPECT_TRUE(layer.Textures().IsGlyphPage(batch.Batches()[0].texture));
    EXPECT_EQ(batch.Stats().quadsDrawn, 2);
    for (const Vertex2D& v : batch.Vertices()) EXPECT_EQ(v.colour, (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
}

}  // namespace
}  // namespace engine
