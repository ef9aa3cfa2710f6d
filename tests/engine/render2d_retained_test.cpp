/*
 * Tests, without any GL, the two calculations behind a retained 2D layer. DrawListDiff compares a
 * batch with the one it was given before and reports the pixel rectangles to redraw, or the whole
 * screen when there is nothing to build on. LayerCoverage sorts the tiles a batch touches into
 * those that can be copied over the scene and those that must be blended. The tests fill a
 * Batch2D, run the calculation and probe the resulting rectangles with small helpers, where a
 * rectangle is x, y, width, height.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render2d/Batch2D.h"
#include "engine/render2d/DrawListDiff.h"
#include "engine/render2d/LayerCoverage.h"

namespace engine {
namespace {

constexpr int W = 320, H = 240;
// Just an id that differs from the one used for plain colours; no texture is created for it.
constexpr TextureId2D PICTURE = 7;

// A screen of a few quads, each a field the cases change.
struct Screen {
    ScreenRect panel{0, 0, 320, 40};
    glm::vec4 panelColour{0.2f, 0.2f, 0.2f, 0.8f};
    ScreenRect icon{10, 200, 16, 16};
    glm::vec4 iconUv{0.0f, 0.0f, 0.25f, 0.25f};
    ScreenRect badge{290, 200, 20, 20};
    bool badgeShown = true;
    ScreenRect clip{0, 0, 320, 240};
    ScreenRect clipped{100, 100, 60, 60};
    int width = W, height = H;

    void Draw(Batch2D& batch) const {
        // Begin starts a new list, so one batch object can be refilled for every frame. Hiding the
        // badge makes the list one quad shorter and moves the clipped quad up a place.
        batch.Begin(width, height);
        batch.DrawColour(panel, panelColour);
        batch.DrawRect(PICTURE, icon, iconUv, {1, 1, 1, 1});
        if (badgeShown) batch.DrawColour(badge, {1, 0, 0, 1});
        batch.PushClip(clip);
        batch.DrawColour(clipped, {0, 0, 1, 0.5f});
        batch.PopClip();
    }
};

// Stricter than asking whether the area is covered: one single rectangle must hold all of r, so
// two that only cover it together do not count.
bool Covers(const DrawListDiff::Result& result, const ScreenRect& r) {
    if (result.full) return true;
    for (const glm::ivec4& c : result.rects)
        if (c.x <= r.Left() && c.y <= r.Bottom() && c.x + c.z >= r.Right() && c.y + c.w >= r.Top()) return true;
    return false;
}

// The left and bottom edges belong to a rectangle and the right and top ones do not, so adjoining
// rectangles never share a point.
bool TouchesPoint(const DrawListDiff::Result& result, glm::vec2 p) {
    if (result.full) return true;
    for (const glm::ivec4& c : result.rects)
        if (p.x >= c.x && p.x < c.x + c.z && p.y >= c.y && p.y < c.y + c.w) return true;
    return false;
}

// Overlapping rectangles are counted twice, which can only make the upper limit checked with this
// harder to meet.
long long Area(const DrawListDiff::Result& result) {
    long long area = 0;
    for (const glm::ivec4& c : result.rects) area += static_cast<long long>(c.z) * c.w;
    return area;
}

TEST(DrawListDiff, ReportsThePixelsOfWhatChangedAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> change;
        std::vector<TextureChange2D> textures;
        std::vector<ScreenRect> mustCover;  // old and new places of what changed
        bool full = false;
    };
    // The two numbers of a texture change are a range of rows in texture coordinates. The icon
    // shows rows 0 to 0.25, so a change of 0.1 to 0.2 redraws it and one of 0.6 to 0.9 does not. A
    // moved icon must be covered at its old place, to erase it, and at its new one.
    const Case cases[] = {
        {"nothing", [](Screen&) {}, {}, {}},
        {"the icon moves", [](Screen& s) { s.icon.x += 30; }, {}, {{10, 200, 16, 16}, {40, 200, 16, 16}}},
        {"the panel's tint", [](Screen& s) { s.panelColour.a = 0.5f; }, {}, {{0, 0, 320, 40}}},
        {"the icon's picture cell", [](Screen& s) { s.iconUv = {0.25f, 0.0f, 0.5f, 0.25f}; }, {}, {{10, 200, 16, 16}}},
        {"the badge goes", [](Screen& s) { s.badgeShown = false; }, {}, {{290, 200, 20, 20}}},
        {"the clip shrinks", [](Screen& s) { s.clip = {0, 0, 130, 240}; }, {}, {{100, 100, 60, 60}}},
        {"rows of the icon's texture re-sent", [](Screen&) {}, {{PICTURE, 0.1f, 0.2f}}, {{10, 200, 16, 16}}},
        {"rows of the texture nothing shows", [](Screen&) {}, {{PICTURE, 0.6f, 0.9f}}, {}},
        {"another texture re-sent", [](Screen&) {}, {{PICTURE + 1, 0.0f, 1.0f}}, {}},
        {"a new size", [](Screen& s) { s.width = 400; }, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh diff per case, so the first Compare has no earlier list and the second measures
        // just this case's change.
        DrawListDiff diff;
        Batch2D batch;
        Screen screen;
        DrawListDiff::Result result;
        screen.Draw(batch);
        diff.Compare(batch, {}, result);
        EXPECT_TRUE(result.full) << "the first frame has nothing to keep";
        c.change(screen);
        screen.Draw(batch);
        diff.Compare(batch, c.textures, result);
        EXPECT_EQ(result.full, c.full);
        // The remaining checks assume the old size; the resized screen is 400 wide and its
        // rectangles may pass W.
        if (c.full) continue;
        EXPECT_EQ(result.Unchanged(), c.mustCover.empty());
        for (const ScreenRect& r : c.mustCover) EXPECT_TRUE(Covers(result, r)) << r.x << "," << r.y;
        // Well away from every change: the middle of the screen's left half never is.
        if (!c.mustCover.empty()) {
            EXPECT_FALSE(TouchesPoint(result, {40, 120}));
        }
        for (const glm::ivec4& r : result.rects) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.z, W);
            EXPECT_LE(r.y + r.w, H);
        }
        // The same list again: nothing more to redraw.
        screen.Draw(batch);
        // Compare also takes its batch as the new reference, so the same list given again has no
        // difference left.
        diff.Compare(batch, {}, result);
        EXPECT_TRUE(result.Unchanged());
    }
}

TEST(DrawListDiff, JoinsScatteredChangesAndForgetsOnRequest) {
    DrawListDiff diff;
    Batch2D batch;
    DrawListDiff::Result result;
    auto draw = [&](float shift) {
        batch.Begin(W, H);
        // Only odd squares take the shift. The last one starts at (275, 198), so every square
        // stays on the screen.
        for (int i = 0; i < 12; ++i) batch.DrawColour({float(i * 25) + shift * float(i % 2), float(i * 18), 6, 6}, {1, 1, 1, 1});
    };
    draw(0.0f);
    diff.Compare(batch, {}, result);
    draw(2.0f);  // six small squares far apart move
    diff.Compare(batch, {}, result);
    EXPECT_FALSE(result.full);
    EXPECT_LE(result.rects.size(), DrawListDiff::MAX_RECTS);
    // A square 6 wide that moves 2 to the right leaves an old and a new place spanning 8 x 6
    // together.
    for (int i = 1; i < 12; i += 2) EXPECT_TRUE(Covers(result, {float(i * 25), float(i * 18), 8, 6})) << i;

    // A list of another length: the part between what matches at both ends.
    batch.Begin(W, H);
    // Repeats the previous list exactly, so the one quad added at its end is the whole difference.
    for (int i = 0; i < 12; ++i) batch.DrawColour({float(i * 25) + 2.0f * float(i % 2), float(i * 18), 6, 6}, {1, 1, 1, 1});
    batch.DrawColour({300, 220, 10, 10}, {0, 1, 0, 1});
    diff.Compare(batch, {}, result);
    EXPECT_FALSE(result.full);
    EXPECT_TRUE(Covers(result, {300, 220, 10, 10}));
    // The new quad has 100 pixels and the limit is 320 * 240 / 10 = 7680, which leaves room for
    // rounding outwards but not for redrawing the squares.
    EXPECT_LT(Area(result), W * H / 10);

    diff.Forget();
    // The batch is unchanged, so the full result comes from the dropped reference alone.
    diff.Compare(batch, {}, result);
    EXPECT_TRUE(result.full);
    ASSERT_EQ(result.rects.size(), 1u);
    EXPECT_EQ(result.rects[0], glm::ivec4(0, 0, W, H));

    // Most of the screen changing is drawn whole, in one pass.
    batch.Begin(W, H);
    // The bar alone is 300 * 230 = 69000 of 76800 pixels. The Compare above stored a reference
    // again, so this full result is due to the size of the change.
    batch.DrawColour({0, 0, 300, 230}, {1, 0, 0, 0.5f});
    diff.Compare(batch, {}, result);
    EXPECT_TRUE(result.full);
}

long long Pixels(const std::vector<glm::ivec4>& rects) {
    long long n = 0;
    for (const glm::ivec4& r : rects) n += static_cast<long long>(r.z) * r.w;
    return n;
}

bool Inside(const std::vector<glm::ivec4>& rects, glm::ivec2 p) {
    for (const glm::ivec4& r : rects)
        if (p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w) return true;
    return false;
}

TEST(LayerCoverage, PutsOverTheSceneOnlyWhatHoldsSomethingAndCopiesWhereOpaque) {
    Batch2D batch;
    LayerCoverage coverage;

    batch.Begin(W, H);
    coverage.Compute(batch);
    EXPECT_TRUE(coverage.Opaque().empty());
    EXPECT_TRUE(coverage.Blended().empty());

    // A small blended label: its tiles only.
    batch.Begin(W, H);
    batch.DrawColour({40, 40, 20, 10}, {1, 1, 1, 0.5f});
    coverage.Compute(batch);
    EXPECT_TRUE(coverage.Opaque().empty());
    EXPECT_TRUE(Inside(coverage.Blended(), {40, 40}));
    // The label spans x 40 to 60 and y 40 to 50 with the far ends excluded, so (59, 49) is its
    // last pixel.
    EXPECT_TRUE(Inside(coverage.Blended(), {59, 49}));
    EXPECT_FALSE(Inside(coverage.Blended(), {200, 200}));
    // A quad of 20 x 10 can straddle one tile boundary in each direction, so it touches at most 2
    // x 2 tiles.
    EXPECT_LE(coverage.Pixels(), 4LL * LayerCoverage::TILE * LayerCoverage::TILE);

    // An opaque bar across the bottom (cut by the screen's edges, on tile boundaries or not) with
    // a blended mark on it: opaque tiles stay opaque under it, the edge tiles it half covers blend.
    batch.Begin(W + 5, H);
    batch.DrawColour({0, 0, float(W + 5), 70}, {0, 0, 1, 1});
    batch.DrawColour({100, 10, 10, 10}, {1, 1, 1, 0.5f});
    coverage.Compute(batch);
    EXPECT_TRUE(Inside(coverage.Opaque(), {105, 15})) << "blended over opaque stays opaque";
    EXPECT_TRUE(Inside(coverage.Opaque(), {W + 4, 0})) << "the last, narrower column";
    EXPECT_FALSE(Inside(coverage.Opaque(), {10, 65})) << "70 is not a tile boundary";
    EXPECT_TRUE(Inside(coverage.Blended(), {10, 65}));
    EXPECT_FALSE(Inside(coverage.Blended(), {10, 100}));
    // The bar, 70 high, reaches into three rows of tiles. Whole tile heights are counted, but the
    // narrow column counts at its real width.
    EXPECT_EQ(coverage.Pixels(), static_cast<long long>(W + 5) * 3 * LayerCoverage::TILE);
    // Together with the total above, this shows that no tile is counted as both opaque and
    // blended.
    EXPECT_EQ(Pixels(coverage.Opaque()) + Pixels(coverage.Blended()), coverage.Pixels());
    EXPECT_LE(coverage.Opaque().size(), 2u) << "rows of tiles joined";

    // Opaque colour that blends (alpha below 1), or a turned opaque quad: nothing is copied.
    batch.Begin(W, H);
    batch.DrawColour({0, 0, float(W), float(H)}, {0, 0, 1, 0.99f});
    Quad2D turned = Quad2D::FromRect({100, 100, 80, 80});
    // Since 0.8² + 0.6² = 1 this is a pure rotation about the origin. It takes the corner (100,
    // 180) to (-28, 204), so part of the quad falls off the screen.
    turned = turned.Transformed(glm::mat3(glm::vec3(0.8f, 0.6f, 0), glm::vec3(-0.6f, 0.8f, 0), glm::vec3(0, 0, 1)));
    batch.Draw(WHITE_TEXTURE_2D, turned, {1, 1, 1, 1}, true);
    coverage.Compute(batch);
    EXPECT_TRUE(coverage.Opaque().empty());
    // The two quads overlap, yet the total is exactly one screen: a tile counts once however many
    // quads touch it, and what lies outside adds nothing.
    EXPECT_EQ(coverage.Pixels(), static_cast<long long>(W) * H);
}

}  // namespace
}  // namespace engine
