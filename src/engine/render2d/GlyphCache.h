#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render2d/FontFace.h"
#include "engine/render2d/GlyphPage.h"

namespace engine {

// A rasterised glyph in the atlas. `page` < 0 for a glyph with no ink (a space): nothing to
// draw, but it is cached all the same so it is not rendered again.
struct CachedGlyph {
    int page = -1;
    glm::ivec2 atlas{0};  // top-left in the page, pixels
    glm::ivec2 size{0};
    int left = 0;  // ink's left edge right of the pen
    int top = 0;   // ink's top edge above the baseline
};

struct GlyphCacheStats {
    int rasterised = 0;  // glyphs rendered by the font engine
    int hits = 0;
    int pageEvictions = 0;
    int tooLarge = 0;  // glyphs bigger than a page, never drawn
    int noRoom = 0;    // glyphs left out because one frame wanted more than every page
};

// Glyph bitmaps of every face and size the interface uses, rendered once each into shared
// atlas pages. When every page is full, the page least recently drawn from is emptied and
// reused, and its glyphs render again the next time they are asked for. A page that served
// the current frame is never taken, so quads laid out this frame stay valid until drawn; when
// all pages did, one more page is added instead, up to twice the budget (past that a glyph
// is left out of the frame rather than the atlas growing without end).
//
// Layouts cached across frames hold page coordinates: they must be redone when Generation()
// changes, which happens exactly when a page is emptied.
class GlyphCache {
public:
    explicit GlyphCache(int pageSize = 1024, int maxPages = 4);

    // Starts a frame of use (the clock of the page eviction order).
    void BeginFrame() { ++m_frame; }
    // The glyph of `codePoint` in `face`, rendered on first use; null when the font engine
    // cannot render it or it is larger than a page. The pointer is valid until the next Get.
    const CachedGlyph* Get(FontFace& face, char32_t codePoint);

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    const std::shared_ptr<GlyphPage>& Page(int index) const { return m_pages[index].page; }
    int PageSize() const { return m_pageSize; }
    std::uint64_t Generation() const { return m_generation; }
    const GlyphCacheStats& Stats() const { return m_stats; }
    int GlyphCount() const { return static_cast<int>(m_glyphs.size()); }

private:
    struct PageSlot {
        std::shared_ptr<GlyphPage> page;
        std::uint64_t lastUse = 0;
    };
    static std::uint64_t Key(const FontFace& face, char32_t codePoint) {
        return (std::uint64_t(face.Id()) << 32) | std::uint64_t(codePoint);
    }
    // A page with room for a w x h bitmap (emptying one if need be) and the place on it.
    bool Place(int width, int height, int& page, glm::ivec2& at);

    int m_pageSize;
    int m_maxPages;
    std::uint64_t m_frame = 1;
    std::uint64_t m_generation = 0;
    std::vector<PageSlot> m_pages;
    std::unordered_map<std::uint64_t, CachedGlyph> m_glyphs;
    GlyphBitmap m_scratch;
    GlyphCacheStats m_stats;
    bool m_warnedOverBudget = false;
};

}  // namespace engine
