/*
 * Checks how large textures appear on screen and what size is then worth uploading. Quads are
 * recorded into a Batch2D, DrawnTextureSize::Measure turns them into a width and height for the
 * whole picture, and UploadSize halves a picture as far as that measure allows. No test here
 * creates a texture: ids and sizes are plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "engine/render2d/Batch2D.h"
#include "engine/render2d/DrawnTextureSize.h"
#include "engine/render2d/Quad2D.h"

namespace engine {
namespace {

constexpr TextureId2D PICTURE = 7, OTHER = 8;

// What one quad drawing PICTURE measures, the whole picture's width and height on screen.
glm::vec2 MeasuredFor(const Quad2D& quad) {
    Batch2D batch;
    batch.Begin(1000, 1000);
    batch.Draw(PICTURE, quad, {1, 1, 1, 1});
    std::unordered_map<TextureId2D, glm::vec2> sizes;
    DrawnTextureSize::Measure(batch, [](TextureId2D) { return true; }, sizes);
    // The map starts empty, so the result comes from this one quad alone.
    return sizes[PICTURE];
}

TEST(DrawnTextureSize, AQuadMeasuresTheWholePictureAsItWouldBeDrawn) {
    struct Case {
        const char* what;
        Quad2D quad;
        glm::vec2 size;
    };
    // Maps x to y and y to -x, then moves by (500, 100): corner (120, 0) lands on (500, 220). On
    // screen the quad is 30 wide and 120 high, but the measure follows the picture's own sides and
    // stays 120 x 30.
    const glm::mat3 quarterTurn = glm::mat3(glm::vec3(0, 1, 0), glm::vec3(-1, 0, 0), glm::vec3(500, 100, 1));
    // The drawn size is divided by the share of the picture shown. Texture coordinates from 0.5 to
    // 1 cover half of each side, so 100 x 40 becomes 200 x 80. Mirroring runs from 1 to 0, and the
    // span still counts as a positive 1.
    const Case cases[] = {
        {"the whole picture in a rect", Quad2D::FromRect({10, 10, 200, 50}), {200, 50}},
        {"a quarter of it (a sprite of an atlas)", Quad2D::FromRect({10, 10, 100, 40}, {0.5f, 0.5f, 1.0f, 1.0f}),
         {200, 80}},
        {"mirrored", Quad2D::FromRect({10, 10, 100, 40}, {1.0f, 0.0f, 0.0f, 1.0f}), {100, 40}},
        {"turned a quarter", Quad2D::FromRect({0, 0, 120, 30}).Transformed(quarterTurn), {120, 30}},
    };
    for (const Case& c : cases) {
        const glm::vec2 measured = MeasuredFor(c.quad);
        EXPECT_NEAR(measured.x, c.size.x, 0.01f) << c.what;
        EXPECT_NEAR(measured.y, c.size.y, 0.01f) << c.what;
    }
}

TEST(DrawnTextureSize, TheLargestDrawingOfAWantedTextureCounts) {
    Batch2D batch;
    batch.Begin(1000, 1000);
    batch.DrawRect(PICTURE, {0, 0, 40, 40}, {0, 0, 1, 1}, {1, 1, 1, 1});
    batch.DrawRect(OTHER, {100, 0, 300, 300}, {0, 0, 1, 1}, {1, 1, 1, 1});
    batch.DrawRect(PICTURE, {500, 0, 90, 30}, {0, 0, 1, 1}, {1, 1, 1, 1});
    // Starts with an earlier measure, and each side keeps its own maximum: width is the largest of
    // 60, 40 and 90, height the largest of 60, 40 and 30, so 90 x 60 comes from two different
    // sources.
    std::unordered_map<TextureId2D, glm::vec2> sizes{{PICTURE, {60, 60}}};
    DrawnTextureSize::Measure(batch, [](TextureId2D id) { return id == PICTURE; }, sizes);
    // Uses count because operator[] would insert the entry whose absence is being checked.
    EXPECT_EQ(sizes.count(OTHER), 0u) << "not asked for";
    EXPECT_NEAR(sizes[PICTURE].x, 90.0f, 0.01f);
    EXPECT_NEAR(sizes[PICTURE].y, 60.0f, 0.01f) << "what was measured before stands when larger";
}

TEST(DrawnTextureSize, APictureGoesUpHalvedWhileTheHalfIsNoSmallerThanItIsDrawn) {
    struct Case {
        glm::ivec2 picture;
        glm::vec2 drawn;
        glm::ivec2 upload;
    };
    // Halving goes on while both halves still cover the drawn size, equality included: 256 goes to
    // 128 and 64 for a drawing of 60, but not to 32. The last case stops at 1 x 16 because another
    // step would take the width below one texel.
    const Case cases[] = {
        {{1024, 380}, {500, 185}, {512, 190}},   // a title in a narrow window
        {{1024, 380}, {513, 100}, {1024, 380}},  // either side drawn larger than its half keeps it
        {{256, 256}, {60, 60}, {64, 64}},
        {{256, 256}, {64, 64}, {64, 64}},
        {{360, 640}, {540, 960}, {360, 640}},  // stretched larger than it is: as it is
        {{256, 256}, {0, 0}, {256, 256}},      // not seen drawn
        {{4, 64}, {0.1f, 0.1f}, {1, 16}},      // no side below one texel
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawnTextureSize::UploadSize(c.picture, c.drawn), c.upload)
            << c.picture.x << " x " << c.picture.y << " drawn at " << c.drawn.x << " x " << c.drawn.y;
}

}  // namespace
}  // namespace engine
