#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render2d/Batch2D.h"
#include "engine/render2d/GlBatchSubmitter.h"
#include "engine/render2d/Renderer2D.h"
#include "engine/render2d/TextureTable2D.h"
#include "engine/res/Sprite.h"
#include "engine/io/FileSystem.h"
#include "engine/res/Texture.h"
#include "support/HiddenWindow.h"
#include "support/TempDir.h"

namespace engine {
namespace {

struct Capture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Screen pixels, bottom-left origin, as everything in the 2D layer.
    glm::ivec3 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // The brightest channel value anywhere in the rect, per channel.
    glm::ivec3 Max(const ScreenRect& r) const {
        glm::ivec3 best(0);
        for (int y = int(r.y); y < int(r.Top()); ++y)
            for (int x = int(r.x); x < int(r.Right()); ++x) best = glm::max(best, At(x, y));
        return best;
    }
};

TEST(Renderer2DGl, DrawsBlendedQuadsClipsAndTextIntoTheFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    auto backend = testsupport::OpenHiddenWindow(320, 240);
    ASSERT_TRUE(backend) << "a display is set but no GL 3.3 window opens";
    EngineConfig config;
    config.backend = std::move(backend);
    Engine engine(std::move(config));
    Renderer2D& layer = engine.GetService<Renderer2D>();

    // Opaque green beside a fully transparent red texel: stretched, the blend between them
    // must fade the green, never tint it red.
    auto picture = Texture::Create("fringe", 2, 1, {0, 255, 0, 255, 255, 0, 0, 0});
    // An 8 x 8 frame: two red pixels of border around white.
    std::vector<std::uint8_t> framePixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool border = x < 2 || y < 2 || x >= 6 || y >= 6;
            framePixels.insert(framePixels.end(), {255, std::uint8_t(border ? 0 : 255), std::uint8_t(border ? 0 : 255), 255});
        }
    auto sliced = Sprite::Create(Texture::Create("frame", 8, 8, framePixels), {0, 0, 8, 8}, glm::vec2(0.5f), {2, 2, 2, 2});
    ASSERT_TRUE(sliced);
    TextLayoutResult text, red, outlined;
    layer.AddDrawer(0, [&](Painter2D& p) {
        p.FillRect({0, 0, float(Screen::width()), float(Screen::height())}, {0, 0, 0, 1});
        p.FillRect({10, 10, 40, 40}, {1, 0, 0, 1});
        p.FillRect({60, 10, 30, 30}, {1, 1, 1, 0.5f});
        p.PushClip({100, 10, 20, 20});
        p.FillRect({90, 0, 60, 60}, {0, 0, 1, 1});
        p.PopClip();
        p.DrawTexture(picture, {150, 10, 100, 40}, {1, 1, 1, 1});
        TextStyle style;
        style.pixelSize = 32;
        text = p.DrawText("Hi \xE4\xB8\xAD\xE6\x96\x87", style, {10, 120, 300, 60});
        red = p.DrawText("<color=#FF0000>R</color>", style, {10, 60, 100, 50});
        p.FillRect({200, 60, 110, 50}, {0.5f, 0.5f, 0.5f, 1});
        style.outline = 2;
        outlined = p.DrawText("Ok", style, {210, 60, 100, 50});
        p.DrawFilled(nullptr, {260, 10, 40, 40}, {1, 1, 0, 1}, {FillMethod::Radial360, 2, 0.25f, true});
        p.DrawSliced(sliced.get(), {60, 200, 60, 30}, {1, 1, 1, 1});
    });
    engine.Step(1.0f / 60.0f);
    Capture frame;
    ASSERT_TRUE(engine.GetService<Renderer>().CaptureRgba(frame.rgba, frame.width, frame.height));
    ASSERT_GE(frame.width, 320);
    ASSERT_GE(frame.height, 240);
    if (const char* dir = std::getenv("ENGINE_RENDER_DIR"))
        WritePng(std::string(dir) + "/render2d_gl_test.png", frame.width, frame.height, frame.rgba);

    EXPECT_EQ(frame.At(30, 30), glm::ivec3(255, 0, 0));
    const glm::ivec3 grey = frame.At(75, 25);
    EXPECT_NEAR(grey.r, 128, 2) << "half-transparent white over black";
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(frame.At(110, 20), glm::ivec3(0, 0, 255)) << "inside the clip";
    EXPECT_EQ(frame.At(95, 20), glm::ivec3(0, 0, 0)) << "left of the clip";
    EXPECT_EQ(frame.At(125, 20), glm::ivec3(0, 0, 0)) << "right of the clip";
    const glm::ivec3 fringe = frame.At(200, 30);
    EXPECT_LT(fringe.r, 8) << "no colour from a transparent texel";
    EXPECT_NEAR(fringe.g, 128, 16);

    ASSERT_EQ(text.glyphs.size(), 4u);
    for (const LaidGlyph& g : text.glyphs) {
        const glm::ivec3 ink = frame.Max(g.rect);
        EXPECT_GT(ink.r, 200) << "glyph U+" << std::hex << unsigned(g.codePoint) << " shows";
        EXPECT_EQ(ink.r, ink.b) << "white text stays white";
    }
    ASSERT_EQ(red.glyphs.size(), 1u);
    const glm::ivec3 r = frame.Max(red.glyphs[0].rect);
    EXPECT_GT(r.r, 200);
    EXPECT_LT(r.g, 8);

    ASSERT_EQ(outlined.glyphs.size(), 4u);
    for (const LaidGlyph& g : outlined.glyphs) {
        if (!g.outline) continue;
        glm::ivec3 darkest(255);
        for (int y = int(g.rect.y); y < int(g.rect.Top()); ++y)
            for (int x = int(g.rect.x); x < int(g.rect.Right()); ++x) darkest = glm::min(darkest, frame.At(x, y));
        EXPECT_LT(darkest.r, 16) << "the black ring shows on the grey";
    }
    EXPECT_GT(frame.Max(outlined.glyphs[2].rect).r, 240) << "the white fill shows over its ring";

    // A quarter turn clockwise from the top fills the top-right quarter.
    EXPECT_EQ(frame.At(290, 40), glm::ivec3(255, 255, 0));
    EXPECT_EQ(frame.At(270, 40), glm::ivec3(0, 0, 0));
    EXPECT_EQ(frame.At(290, 20), glm::ivec3(0, 0, 0));

    // The frame keeps two-pixel borders at 60 x 30 and stretches its white middle (whose first
    // stretched pixels blend with the border texels next to them, as filtering does).
    EXPECT_EQ(frame.At(60, 215), glm::ivec3(255, 0, 0));
    EXPECT_EQ(frame.At(61, 215), glm::ivec3(255, 0, 0));
    EXPECT_EQ(frame.At(90, 229), glm::ivec3(255, 0, 0));
    EXPECT_EQ(frame.At(119, 201), glm::ivec3(255, 0, 0));
    EXPECT_EQ(frame.At(90, 215), glm::ivec3(255, 255, 255));
    EXPECT_GT(frame.At(62, 215).g, 100) << "the border ends after two pixels";

    EXPECT_GE(layer.Stats().drawCalls, 3) << "colour, picture, glyphs";
}


// What the rasteriser is spared must not change a pixel: a quad under a later opaque cover is
// left out, opaque runs draw without blending, blended ones still blend over them.
TEST(Renderer2DGl, CoveredQuadsAndUnblendedRunsLeaveThePictureAsDrawn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    auto backend = testsupport::OpenHiddenWindow(320, 240);
    ASSERT_TRUE(backend) << "a display is set but no GL 3.3 window opens";
    EngineConfig config;
    config.backend = std::move(backend);
    Engine engine(std::move(config));
    Renderer2D& layer = engine.GetService<Renderer2D>();
    layer.AddDrawer(0, [&](Painter2D& p) {
        const float w = float(Screen::width()), h = float(Screen::height());
        p.FillRect({10, 10, 40, 40}, {1, 0, 0, 1});          // hidden by the cover
        p.FillRect({0, 0, w, h}, {0, 0, 1, 1});              // the cover
        p.FillRect({60, 10, 30, 30}, {1, 1, 1, 0.5f});       // blended over the cover
        p.FillRect({100, 10, 30, 30}, {0, 1, 0, 1});         // opaque, after the cover
        p.FillRect({120, 20, 30, 30}, {1, 0, 0, 0.25f});     // blended over the opaque green
    });
    engine.Step(1.0f / 60.0f);
    Capture frame;
    ASSERT_TRUE(engine.GetService<Renderer>().CaptureRgba(frame.rgba, frame.width, frame.height));
    EXPECT_EQ(layer.Frame().Stats().quadsHidden, 1);
    EXPECT_EQ(frame.At(30, 30), glm::ivec3(0, 0, 255)) << "the covered red quad never shows";
    const glm::ivec3 light = frame.At(75, 25);
    EXPECT_NEAR(light.r, 128, 2);
    EXPECT_NEAR(light.b, 255, 1);
    EXPECT_EQ(frame.At(110, 15), glm::ivec3(0, 255, 0));
    const glm::ivec3 mixed = frame.At(125, 30);
    EXPECT_NEAR(mixed.r, 64, 2) << "a quarter of red over the unblended green";
    EXPECT_NEAR(mixed.g, 191, 2);
    EXPECT_EQ(mixed.b, 0);
}


// A picture drawn at a quarter of its size goes to the GPU a quarter the size, its decoded copy
// dropped; drawn larger later, it goes up again at its own size from its file, and both times
// it shows as it is.
TEST(Renderer2DGl, APictureGoesUpNoLargerThanItIsDrawn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    auto backend = testsupport::OpenHiddenWindow(320, 240);
    ASSERT_TRUE(backend) << "a display is set but no GL 3.3 window opens";
    EngineConfig config;
    config.backend = std::move(backend);
    Engine engine(std::move(config));
    engine.Step(1.0f / 60.0f);

    // Red on the left half, blue on the right, from a PNG file as the game's pictures are.
    constexpr int SIDE = 256;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            rgba.insert(rgba.end(), {std::uint8_t(x < SIDE / 2 ? 255 : 0), 0, std::uint8_t(x < SIDE / 2 ? 0 : 255), 255});
    testsupport::TempDir files;
    const std::string file = files.File("halves.png");
    ASSERT_TRUE(WritePng(file, SIDE, SIDE, rgba));
    auto bytes = FileSystem::ReadBytes(file);
    ASSERT_TRUE(bytes);
    std::shared_ptr<const Texture> picture = Texture::Decode("halves", std::move(*bytes));
    ASSERT_TRUE(picture);

    auto submitter = GlBatchSubmitter::Create();
    ASSERT_TRUE(submitter);
    TextureTable2D table;
    const TextureId2D id = table.Acquire(picture);
    auto drawAt = [&](float side) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 320, 240);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Batch2D batch;
        batch.Begin(320, 240);
        batch.DrawRect(id, {10, 10, side, side}, {0, 0, 1, 1}, {1, 1, 1, 1});
        submitter->Submit(batch, table, 320, 240);
        auto at = [](int x, int y) {
            std::uint8_t p[4] = {};
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
            return glm::ivec3(p[0], p[1], p[2]);
        };
        const int middle = 10 + int(side / 2);
        EXPECT_EQ(at(10 + int(side / 4), middle), glm::ivec3(255, 0, 0)) << "drawn at " << side;
        EXPECT_EQ(at(10 + int(side * 3 / 4), middle), glm::ivec3(0, 0, 255)) << "drawn at " << side;
    };

    drawAt(60);
    EXPECT_EQ(submitter->GpuTextureSize(id), glm::ivec2(64, 64));
    EXPECT_FALSE(picture->HasDecodedPixels());
    drawAt(64);
    EXPECT_EQ(submitter->Uploads(), 1) << "drawn no larger than it is held: nothing sent again";
    drawAt(200);
    EXPECT_EQ(submitter->GpuTextureSize(id), glm::ivec2(SIDE, SIDE));
    EXPECT_EQ(submitter->Uploads(), 2);
    EXPECT_FALSE(picture->HasDecodedPixels());
    drawAt(30);
    EXPECT_EQ(submitter->GpuTextureSize(id), glm::ivec2(SIDE, SIDE)) << "once at its own size it stays so";
}

}  // namespace
}  // namespace engine
