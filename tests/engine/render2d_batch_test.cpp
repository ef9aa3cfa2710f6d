/*
 * Checks the CPU side of 2D drawing, from quads to batches and texture uploads. Batch2D takes
 * quads in paint order, cuts or culls them against the clip stack, drops those hidden under later
 * opaque ones and groups the rest into batches, moving a quad to an earlier batch only where that
 * cannot change the picture. ClipStack is also tested alone, for nesting and rounding.
 * TextureTable2D hands out the ids that batches carry and, given a list of batches, says what must
 * be uploaded. The last test covers the scaling of colours by alpha.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render2d/Batch2D.h"
#include "engine/render2d/ClipStack.h"
#include "engine/render2d/GlyphPage.h"
#include "engine/render2d/Premultiply.h"
#include "engine/render2d/TextureTable2D.h"
#include "engine/res/Texture.h"

namespace engine {
namespace {

constexpr glm::vec4 OPAQUE{1.0f};
constexpr TextureId2D A = 1, B = 2;

// One step of a scripted frame. A Push uses only the rect, a Pop neither rect nor texture. Draws
// that name no rect all land on the same 20x20 square, so they overlap, which is why A, B, A stays
// three batches.
struct Op {
    enum Kind { Draw, Push, Pop } kind;
    TextureId2D texture = A;
    ScreenRect rect{10, 10, 20, 20};
    bool turned = false;  // drawn a quarter turn about its centre
};
struct BatchCase {
    const char* name;
    std::vector<Op> ops;
    // (texture, quads, clipped) of each batch in draw order
    std::vector<std::tuple<TextureId2D, int, bool>> batches;
};

TEST(Batch2D, StartsABatchOnlyWhenTheTextureChangesUnderAQuad) {
    const ScreenRect clip{0, 0, 50, 50};
    const ScreenRect offClip{200, 200, 10, 10};
    // left and right are apart, so a second A on left may go back past the B on right and join the
    // first A. overRight shares x 50..60, y 10..20 with right, so a B there must not move below an
    // A drawn on right.
    const ScreenRect left{0, 0, 20, 20}, right{40, 0, 20, 20}, overRight{50, 10, 20, 20};
    const BatchCase cases[] = {
        {"same texture merges", {{Op::Draw, A}, {Op::Draw, A}, {Op::Draw, A}}, {{A, 3, false}}},
        {"a texture change under a quad keeps submission order",
         {{Op::Draw, A}, {Op::Draw, B}, {Op::Draw, A}},
         {{A, 1, false}, {B, 1, false}, {A, 1, false}}},
        {"a quad clear of the batches after its texture's joins it",
         {{Op::Draw, A, left}, {Op::Draw, B, right}, {Op::Draw, A, left}},
         {{A, 2, false}, {B, 1, false}}},
        {"it stops at the first batch it overlaps",
         {{Op::Draw, A, left}, {Op::Draw, B, right}, {Op::Draw, A, right}, {Op::Draw, B, overRight}},
         {{A, 1, false}, {B, 1, false}, {A, 1, false}, {B, 1, false}}},
        {"a quad inside its clip needs no scissor",
         {{Op::Draw, A}, {Op::Push, A, clip}, {Op::Draw, A}, {Op::Pop}, {Op::Draw, A}},
         {{A, 3, false}}},
        {"turned quads across their clip keep a scissor; one per clip",
         {{Op::Push, A, {0, 0, 15, 15}}, {Op::Draw, A, {10, 10, 20, 20}, true}, {Op::Pop}, {Op::Push, A, {0, 0, 12, 12}},
          {Op::Draw, A, {10, 10, 20, 20}, true}, {Op::Pop}},
         {{A, 1, true}, {A, 1, true}}},
        {"an upright quad across its clip is cut, not scissored",
         {{Op::Draw, B}, {Op::Push, A, {0, 0, 15, 15}}, {Op::Draw, A}, {Op::Pop}},
         {{B, 1, false}, {A, 1, false}}},
        {"a nested clip with the same visible area merges",
         {{Op::Push, A, clip}, {Op::Draw, A}, {Op::Push, A, {-10, -10, 100, 100}}, {Op::Draw, A}, {Op::Pop}, {Op::Pop}},
         {{A, 2, false}}},
        {"culled quads never split a batch",
         {{Op::Draw, A}, {Op::Draw, B, offClip}, {Op::Push, A, clip}, {Op::Draw, B, offClip}, {Op::Pop}, {Op::Draw, A}},
         {{A, 2, false}}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Batch2D batch;
        batch.Begin(100, 100);
        for (const Op& op : c.ops) {
            if (op.kind == Op::Draw && !op.turned) batch.DrawRect(op.texture, op.rect, {0, 0, 1, 1}, OPAQUE);
            if (op.kind == Op::Draw && op.turned) {
                const glm::vec2 c = op.rect.Centre();
                // glm takes columns, so this maps (x, y) to (c.x + c.y - y, c.y - c.x + x) and
                // leaves the centre in place. For the square at (10, 10) the centre is (20, 20)
                // and corner (10, 10) goes to (30, 10). A square lands on itself, so only its
                // being turned separates it from an upright one, which can be cut to the clip
                // instead of scissored.
                const glm::mat3 turn(glm::vec3(0, 1, 0), glm::vec3(-1, 0, 0), glm::vec3(c.x + c.y, c.y - c.x, 1));
                batch.Draw(op.texture, Quad2D::FromRect(op.rect).Transformed(turn), OPAQUE);
            }
            if (op.kind == Op::Push) batch.PushClip(op.rect);
            if (op.kind == Op::Pop) batch.PopClip();
        }
        ASSERT_EQ(batch.Batches().size(), c.batches.size());
        // Batches must follow one another without gaps or overlaps, so each one starts where the
        // counts so far end.
        std::uint32_t nextQuad = 0;
        for (std::size_t i = 0; i < c.batches.size(); ++i) {
            const DrawBatch2D& got = batch.Batches()[i];
            EXPECT_EQ(got.texture, std::get<0>(c.batches[i])) << "batch " << i;
            EXPECT_EQ(int(got.quadCount), std::get<1>(c.batches[i])) << "batch " << i;
            EXPECT_EQ(got.clipped, std::get<2>(c.batches[i])) << "batch " << i;
            EXPECT_EQ(got.firstQuad, nextQuad) << "batches cover the quads in order";
            nextQuad += got.quadCount;
        }
        // Every quad that is kept has four vertices. Culled quads must leave none behind, or this
        // total would be too high.
        EXPECT_EQ(batch.Vertices().size(), std::size_t(nextQuad) * 4);
    }
}

TEST(Batch2D, CutsUprightQuadsToTheClipWithTheirTextureCoordinates) {
    Batch2D batch;
    batch.Begin(100, 100);
    // 40 x 20 at (10, 10) sampling u 0..1, v 0..0.5; the clip keeps x 20..100, y 0..20.
    batch.PushClip({20, 0, 80, 20});
    batch.DrawRect(A, {10, 10, 40, 20}, {0.0f, 0.0f, 1.0f, 0.5f}, OPAQUE);
    batch.PopClip();
    ASSERT_EQ(batch.Batches().size(), 1u);
    EXPECT_FALSE(batch.Batches()[0].clipped);
    const auto& v = batch.Vertices();
    ASSERT_EQ(v.size(), 4u);
    // Corners bottom-left, bottom-right, top-right, top-left; the top edge carries vMin.
    EXPECT_EQ(v[0].position, glm::vec2(20, 10));
    EXPECT_EQ(v[2].position, glm::vec2(50, 20));
    // The cut takes 10 of the 40 units off the left, so u starts at 10/40 = 0.25. The height
    // 10..30 is cut at 20, halfway up, so the new top edge has v 0.25, midway between 0.5 at the
    // bottom and 0 at the old top.
    EXPECT_NEAR(v[0].uv.x, 0.25f, 1e-6f);
    EXPECT_NEAR(v[0].uv.y, 0.5f, 1e-6f);
    EXPECT_NEAR(v[2].uv.x, 1.0f, 1e-6f);
    EXPECT_NEAR(v[2].uv.y, 0.25f, 1e-6f);
}

TEST(Batch2D, StoresPremultipliedTintsAndDropsInvisibleQuads) {
    Batch2D batch;
    batch.Begin(100, 100);
    batch.DrawColour({0, 0, 10, 10}, {1.0f, 0.5f, 0.0f, 0.5f});
    batch.DrawColour({0, 0, 10, 10}, {1.0f, 1.0f, 1.0f, 0.0f});    // fully transparent
    batch.DrawColour({100, 0, 10, 10}, OPAQUE);                     // right of the screen
    batch.DrawColour({-10, -10, 10, 10}, OPAQUE);                   // touches the corner only
    ASSERT_EQ(batch.Vertices().size(), 4u);
    // Colour is scaled by alpha before it is rounded to bytes: red 1.0 x 0.5 x 255 = 127.5 gives
    // 128, green 0.5 x 0.5 x 255 = 63.75 gives 64, and alpha itself is 128.
    const std::array<std::uint8_t, 4> expected{128, 64, 0, 128};
    for (const Vertex2D& v : batch.Vertices()) EXPECT_EQ(v.colour, expected);
    EXPECT_EQ(batch.Stats().quadsSubmitted, 4);
    // The transparent quad counts as culled along with the two off screen. Sharing just an edge or
    // a corner with the screen is not enough to be drawn.
    EXPECT_EQ(batch.Stats().quadsCulled, 3);
    // Begin forgets the previous frame.
    batch.Begin(100, 100);
    EXPECT_TRUE(batch.Vertices().empty());
    EXPECT_TRUE(batch.Batches().empty());
}

TEST(Batch2D, LeavesOutQuadsWhollyUnderALaterOpaqueQuad) {
    struct Case {
        const char* name;
        ScreenRect under;
        ScreenRect cover;
        float coverAlpha;
        // A cover hides what lies below only if both its tint alpha is 1 and its texture is
        // declared opaque; the rows switch these off one at a time.
        bool coverTextureOpaque;
        bool coverTurned;
        bool coverFirst;
        bool hidden;
    };
    const ScreenRect screen{0, 0, 100, 100};
    // Being wrong in one direction only costs time: a hidden quad that is still drawn is painted
    // over, while one dropped by mistake leaves a hole. So the last row accepts that a 20x20 cover
    // hides nothing, although it holds the 2x2 quad entirely.
    const Case cases[] = {
        {"inside a full-screen cover", {10, 10, 20, 20}, screen, 1.0f, true, false, false, true},
        {"edge on the cover's edge", {0, 0, 50, 100}, {0, 0, 50, 100}, 1.0f, true, false, false, true},
        {"one pixel out of the cover", {0, 0, 51, 10}, {0, 0, 50, 100}, 1.0f, true, false, false, false},
        {"cover not quite opaque", {10, 10, 20, 20}, screen, 0.99f, true, false, false, false},
        {"cover's texture has alpha", {10, 10, 20, 20}, screen, 1.0f, false, false, false, false},
        // an eighth of a turn: its bounds hold the quad, its corners do not
        {"cover turned", {9, 9, 5, 5}, {20, 20, 60, 60}, 1.0f, true, true, false, false},
        {"cover drawn first", {10, 10, 20, 20}, screen, 1.0f, true, false, true, false},
        {"cover too small to test against", {10, 10, 2, 2}, {9, 9, 20, 20}, 1.0f, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Batch2D batch;
        batch.Begin(100, 100);
        Quad2D cover = Quad2D::FromRect(c.cover, {0, 0, 1, 1});
        if (c.coverTurned) {
            const glm::vec2 centre(c.cover.x + c.cover.width / 2, c.cover.y + c.cover.height / 2);
            const float k = std::sqrt(0.5f);
            // Turns the cover 45 degrees about its centre. The 60x60 square centred on (50, 50)
            // then reaches 42.4 each way, so its bounds start near 7.6 and hold the quad at 9..14.
            // That quad's nearest corner, (14, 14), still lies well outside the diamond.
            cover = cover.Transformed(glm::mat3(k, k, 0, -k, k, 0, centre.x - k * centre.x + k * centre.y,
                                                centre.y - k * centre.x - k * centre.y, 1));
        }
        // Drawing is wrapped up so that the same cover can go before or after the other quad; only
        // a later cover may hide it.
        auto drawCover = [&] { batch.Draw(B, cover, {1, 1, 1, c.coverAlpha}, c.coverTextureOpaque); };
        if (c.coverFirst) drawCover();
        batch.Draw(A, Quad2D::FromRect(c.under, {0, 0, 1, 1}), {1, 0, 0, 1}, true);
        if (!c.coverFirst) drawCover();
        EXPECT_EQ(batch.Stats().quadsHidden, c.hidden ? 1 : 0);
        EXPECT_EQ(batch.Stats().quadsDrawn, c.hidden ? 1 : 2);
        EXPECT_EQ(batch.Vertices().size(), c.hidden ? 4u : 8u);
        // The two quads use different textures, so they never share a batch and the number of
        // batches equals the number of quads drawn.
        ASSERT_EQ(batch.Batches().size(), c.hidden ? 1u : 2u);
        EXPECT_EQ(batch.Stats().drawCalls, int(batch.Batches().size()));
        // The batch left over must be the cover's; counts alone would not show that the wrong quad
        // had been dropped.
        if (c.hidden) { EXPECT_EQ(batch.Batches()[0].texture, B); }
    }
}

TEST(Batch2D, RunsOpaqueQuadsApartFromBlendedOnesAndEachTintApart) {
    Batch2D batch;
    // The seven quads below stand 20 apart and none overlaps another, so what splits the runs here
    // is texture, tint and opacity, not paint order.
    batch.Begin(200, 100);
    batch.Draw(A, Quad2D::FromRect({0, 0, 10, 10}, {0, 0, 1, 1}), OPAQUE, true);
    batch.Draw(A, Quad2D::FromRect({20, 0, 10, 10}, {0, 0, 1, 1}), OPAQUE, true);
    batch.Draw(A, Quad2D::FromRect({40, 0, 10, 10}, {0, 0, 1, 1}), {1, 1, 1, 0.5f}, true);  // faded
    batch.Draw(A, Quad2D::FromRect({60, 0, 10, 10}, {0, 0, 1, 1}), OPAQUE, false);          // alpha in the texture
    batch.DrawColour({80, 0, 10, 10}, OPAQUE);  // the white texel is opaque
    // The tint makes this quad blended whatever its texture holds, so it matches the faded quad
    // above although that one's texture was declared opaque.
    batch.Draw(A, Quad2D::FromRect({100, 0, 10, 10}, {0, 0, 1, 1}), {1, 1, 1, 0.5f}, false);  // faded again
    batch.Draw(A, Quad2D::FromRect({120, 0, 10, 10}, {0, 0, 1, 1}), {1, 0, 0, 1}, false);     // red
    const auto& runs = batch.Batches();
    // The runs hold 2, 2, 1, 1 and 1 quads: the opaque pair, the faded pair, the quad with alpha
    // in its texture, the plain colour and the red one.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_TRUE(runs[0].opaque);
    EXPECT_EQ(runs[0].quadCount, 2u);
    EXPECT_FALSE(runs[1].opaque);
    EXPECT_EQ(runs[1].quadCount, 2u) << "the two faded quads share a run past those they do not overlap";
    // A run carries its tint premultiplied, so white at half alpha is 128 in all four channels.
    EXPECT_EQ(runs[1].colour, (std::array<std::uint8_t, 4>{128, 128, 128, 128}));
    EXPECT_FALSE(runs[2].opaque);
    EXPECT_EQ(runs[2].quadCount, 1u);
    EXPECT_EQ(runs[2].colour, (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_TRUE(runs[3].opaque);
    EXPECT_EQ(runs[3].texture, WHITE_TEXTURE_2D);
    EXPECT_EQ(runs[4].colour, (std::array<std::uint8_t, 4>{255, 0, 0, 255})) << "a tint of its own, a run of its own";
}

TEST(ClipStack, NestedClipsIntersectAndPopRestores) {
    ClipStack clips;
    clips.Reset({0, 0, 200, 100});
    EXPECT_FALSE(clips.Active());
    clips.Push({-50, 20, 150, 200});  // limited by the screen too
    EXPECT_EQ(clips.Current(), (ScreenRect{0, 20, 100, 80}));
    // The clip in force spans x 0..100, y 20..100 and this one x 50..150, y 0..50. What they share
    // is x 50..100, y 20..50.
    clips.Push({50, 0, 100, 50});
    EXPECT_EQ(clips.Current(), (ScreenRect{50, 20, 50, 30}));
    EXPECT_TRUE(clips.Culls({0, 0, 50, 100})) << "left of the clip, touching its edge";
    // Overlaps the clip by a single unit in its far corner, which is enough to be kept.
    EXPECT_FALSE(clips.Culls({99, 49, 5, 5}));
    clips.Push({300, 300, 10, 10});  // disjoint: nothing shows
    EXPECT_TRUE(clips.Current().IsEmpty());
    // Under an empty clip even the area that was visible one level up is culled.
    EXPECT_TRUE(clips.Culls({50, 20, 50, 30}));
    clips.Pop();
    clips.Pop();
    EXPECT_EQ(clips.Current(), (ScreenRect{0, 20, 100, 80}));
    clips.Pop();
    EXPECT_FALSE(clips.Active());
    ScopedLogCapture log;
    // One pop too many is reported and otherwise ignored, so the full screen stays in force.
    clips.Pop();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "pop without a matching push"));
    EXPECT_EQ(clips.Current(), (ScreenRect{0, 0, 200, 100}));
}

TEST(ClipStack, ScissorBoxRoundsEdgesSoNeighboursNeitherOverlapNorGap) {
    ClipStack clips;
    clips.Reset({0, 0, 100, 100});
    clips.Push({10.4f, 10.6f, 20.2f, 0.3f});
    // Edges are rounded, not sizes. Left 10.4 gives 10 and right 30.6 gives 31, hence width 21;
    // rounding the width 20.2 by itself would give 20 and leave a gap before the neighbour, which
    // starts at 31. Bottom 10.6 and top 10.9 both give 11, so the height is 0.
    EXPECT_EQ(clips.ScissorBox(), glm::ivec4(10, 11, 21, 0));
    // The first clip has to go, or the next one would be intersected with it instead of standing
    // beside it.
    clips.Pop();
    clips.Push({30.6f, 0, 10, 10});  // its left edge is the right edge of the one before
    EXPECT_EQ(clips.ScissorBox().x, 31);
}

std::shared_ptr<Texture> SmallPicture() {
    // Two RGBA pixels in one row, opaque red and half-transparent green. Each call makes a
    // separate texture, which the test of forgotten sources needs.
    return Texture::Create("test", 2, 1, {255, 0, 0, 255, 0, 255, 0, 128});
}

std::vector<DrawBatch2D> Using(std::vector<TextureId2D> ids) {
    std::vector<DrawBatch2D> batches;
    // Makes one batch for each id and keeps repeats, so a test can name the textures a frame uses
    // without running a Batch2D.
    for (TextureId2D id : ids) batches.push_back({id, false, {}, 0, 1});
    return batches;
}

TEST(TextureTable2D, UploadsOnFirstUseAndGlyphPagesAgainWhenTheyChange) {
    TextureTable2D table;
    auto picture = SmallPicture();
    auto page = std::make_shared<GlyphPage>(32, 32);
    const TextureId2D pictureId = table.Acquire(picture);
    const TextureId2D pageId = table.Acquire(std::shared_ptr<const GlyphPage>(page));
    EXPECT_NE(pictureId, WHITE_TEXTURE_2D);
    EXPECT_NE(pictureId, pageId);
    EXPECT_EQ(table.Acquire(picture), pictureId);
    // A null source is no error; it draws with the white texture.
    EXPECT_EQ(table.Acquire(std::shared_ptr<const Texture>()), WHITE_TEXTURE_2D);
    EXPECT_TRUE(table.IsGlyphPage(pageId));
    EXPECT_FALSE(table.IsGlyphPage(pictureId));

    // Uploads come in the order of first use, and the second mention of the picture adds nothing.
    auto uploads = table.TakeUploads(Using({WHITE_TEXTURE_2D, pictureId, pageId, pictureId}));
    ASSERT_EQ(uploads.size(), 2u) << "each source once, the white texture never";
    EXPECT_EQ(uploads[0].id, pictureId);
    EXPECT_TRUE(uploads[0].first);
    EXPECT_EQ(uploads[1].id, pageId);
    EXPECT_TRUE(uploads[1].first);
    EXPECT_EQ(uploads[1].rowEnd - uploads[1].rowBegin, 32);

    // Taking the uploads marks them as done, so a caller that drops the returned list would not be
    // given them again.
    EXPECT_TRUE(table.TakeUploads(Using({pictureId, pageId})).empty()) << "nothing changed";

    const std::uint8_t ink[6] = {9, 9, 9, 9, 9, 9};
    // Writes a patch 3 wide and 2 high at column 4, row 10, from ink with 3 bytes a row. The
    // upload then covers rows 10 up to but not including 12, and the unchanged picture is not sent
    // again.
    page->Write(4, 10, 3, 2, ink, 3);
    uploads = table.TakeUploads(Using({pictureId, pageId}));
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].id, pageId);
    EXPECT_FALSE(uploads[0].first);
    EXPECT_EQ(uploads[0].rowBegin, 10);
    EXPECT_EQ(uploads[0].rowEnd, 12);

    page->Clear();  // an evicted page is news in every row
    uploads = table.TakeUploads(Using({pageId}));
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].rowBegin, 0);
    EXPECT_EQ(uploads[0].rowEnd, 32);
}

TEST(TextureTable2D, ForgetsSourcesThatAreGone) {
    TextureTable2D table;
    auto picture = SmallPicture();
    const TextureId2D id = table.Acquire(picture);
    EXPECT_TRUE(table.Sweep().empty());
    // The table does not keep its sources alive, so this frees the picture. Find comes up empty at
    // once, while the id stays on the books until Sweep returns it, which lets the caller release
    // whatever it made for that id.
    picture.reset();
    EXPECT_FALSE(table.Find(id).image);
    EXPECT_EQ(table.Sweep(), std::vector<TextureId2D>{id});
    EXPECT_EQ(table.Count(), 0);
    // A new picture gets a new id even if it happens to live where the old one did.
    auto again = SmallPicture();
    // Were the id reused, anything still filed under it for the old picture could be drawn in
    // place of the new one.
    EXPECT_NE(table.Acquire(again), id);
}

TEST(PremultiplyRgba, ScalesColourByAlpha) {
    const std::vector<std::uint8_t> straight = {255, 255, 255, 255, 255, 0, 0, 0, 200, 100, 50, 128};
    // Alpha stays as it is and the colours are scaled: 200 x 128 / 255 = 100.4 gives 100. At alpha
    // 0 the red vanishes altogether.
    const std::vector<std::uint8_t> expected = {255, 255, 255, 255, 0, 0, 0, 0, 100, 50, 25, 128};
    EXPECT_EQ(PremultiplyRgba(straight), expected);
}

}  // namespace
}  // namespace engine
