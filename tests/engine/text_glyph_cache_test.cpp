/*
 * Checks how rendered glyphs are kept on atlas pages: reuse, eviction of the page unused for
 * longest, growth past the budget and glyphs that fit nowhere. Most tests build a cache with a
 * page size and budget of their own, lay text out through it, then read its counters and the
 * pages' pixels. BeginFrame separates the frames, and eviction spares pages the current frame has
 * used, so where it is called decides the outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render2d/FontLibrary.h"
#include "engine/render2d/GlyphCache.h"
#include "engine/render2d/TextLayout.h"

namespace engine {
namespace {

// True when the glyph's atlas rect on its page holds its ink (it was not wiped or overwritten
// by an eviction after being laid out).
bool InkPresent(const GlyphCache& cache, const LaidGlyph& glyph) {
    const GlyphPage& page = *cache.Page(glyph.page);
    // uv is a fraction of the page. Adding 0.5 before truncating rounds to the nearest pixel, so
    // 9.9999 gives 10 and not 9.
    const int x0 = int(glyph.uv.x * page.Width() + 0.5f), y0 = int(glyph.uv.y * page.Height() + 0.5f);
    // The atlas rect has the size of the screen rect, as glyphs are drawn one to one.
    const int w = int(glyph.rect.width), h = int(glyph.rect.height);
    int ink = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) ink += page.Coverage()[y * page.Width() + x] > 0;
    return ink > 0;
}

class GlyphCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fonts.Ready()); }
    FontLibrary fonts;
    TextStyle style;
    TextLayoutResult result;
};

TEST_F(GlyphCacheTest, RendersEachGlyphOnceAndReusesIt) {
    GlyphCache cache;
    TextLayout layout(fonts, cache);
    layout.Layout("hello hello", style, {0, 0, 500, 100}, result);
    EXPECT_EQ(cache.Stats().rasterised, 4) << "h e l o; a space has nothing to draw";
    // A copy, since the next Layout overwrites result.
    const TextLayoutResult first = result;
    cache.BeginFrame();
    layout.Layout("hello hello", style, {0, 0, 500, 100}, result);
    EXPECT_EQ(cache.Stats().rasterised, 4);
    ASSERT_EQ(result.glyphs.size(), first.glyphs.size());
    for (std::size_t i = 0; i < result.glyphs.size(); ++i) EXPECT_EQ(result.glyphs[i].uv, first.glyphs[i].uv);
    EXPECT_TRUE(layout.IsCurrent(first));
    // Another size is another glyph.
    style.pixelSize = 30;
    layout.Layout("h", style, {0, 0, 500, 100}, result);
    EXPECT_EQ(cache.Stats().rasterised, 5);
    EXPECT_EQ(cache.PageCount(), 1);
}

TEST_F(GlyphCacheTest, EmptiesTheLeastRecentlyUsedPageWhenFull) {
    // Pages that hold one 40 px capital each, at most two of them.
    GlyphCache cache(48, 2);
    TextLayout layout(fonts, cache);
    style.pixelSize = 40;
    // Plays one frame and returns a copy of its layout. Without BeginFrame all the texts would
    // count as one frame, whose pages may not be evicted.
    auto frame = [&](const char* text) {
        cache.BeginFrame();
        layout.Layout(text, style, {0, 0, 1000, 100}, result);
        EXPECT_EQ(result.glyphs.size(), 1u) << text;
        for (const LaidGlyph& g : result.glyphs) EXPECT_TRUE(InkPresent(cache, g)) << text;
        return result;
    };
    const TextLayoutResult h = frame("H");
    frame("N");
    frame("H");  // H's page is now the more recently used
    EXPECT_EQ(cache.Stats().rasterised, 2);
    EXPECT_EQ(cache.Stats().pageEvictions, 0);
    EXPECT_TRUE(layout.IsCurrent(h));

    // Both pages are taken. N's was last used in the second frame and H's in the third, so N's is
    // emptied.
    frame("U");
    EXPECT_EQ(cache.PageCount(), 2);
    EXPECT_EQ(cache.Stats().pageEvictions, 1);
    EXPECT_EQ(result.glyphs[0].page, 1) << "U took N's page";
    // H's own page was untouched, yet the layout is stale: any eviction since it was made counts.
    EXPECT_FALSE(layout.IsCurrent(h)) << "a kept layout learns that a page was emptied";
    frame("H");
    EXPECT_EQ(cache.Stats().rasterised, 3) << "H stayed";
    frame("N");
    EXPECT_EQ(cache.Stats().rasterised, 4) << "N renders again";
}

TEST_F(GlyphCacheTest, AddsAPageRatherThanEvictOneTheFrameStillUses) {
    // One 40 px capital per page, a budget of one page.
    GlyphCache cache(48, 1);
    TextLayout layout(fonts, cache);
    style.pixelSize = 40;
    ScopedLogCapture log;
    cache.BeginFrame();
    // H fills the first page, N gets the one extra page, and U finds no room.
    layout.Layout("HNU", style, {0, 0, 2000, 100}, result);
    EXPECT_EQ(cache.PageCount(), 2) << "twice the budget at most";
    EXPECT_EQ(cache.Stats().pageEvictions, 0);
    EXPECT_GT(cache.Stats().noRoom, 0) << "what fits in no page is left out";
    EXPECT_EQ(result.glyphs.size(), 2u);
    for (const LaidGlyph& g : result.glyphs) EXPECT_TRUE(InkPresent(cache, g)) << char(g.codePoint);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(GlyphCacheTest, GlyphsLargerThanAPageAreSkipped) {
    GlyphCache cache(32, 1);
    TextLayout layout(fonts, cache);
    style.pixelSize = 80;
    // Skipping the glyph does not fail the layout. It is counted in tooLarge and leaves no entry
    // in glyphs.
    EXPECT_TRUE(layout.Layout("W", style, {0, 0, 500, 200}, result));
    EXPECT_TRUE(result.glyphs.empty());
    EXPECT_EQ(cache.Stats().tooLarge, 1);
}

}  // namespace
}  // namespace engine
