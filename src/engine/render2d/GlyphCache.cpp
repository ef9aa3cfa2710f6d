/*
 * Finds or renders a glyph, packs its bitmap into a shared page and remembers where it went. Get
 * answers from the map or rasterises into m_scratch; Place picks the page, emptying an old one
 * when the budget is spent. Pages whose lastUse equals m_frame are protected from that, so
 * BeginFrame must run between frames or no page would ever become free to reuse.
 */
#include "engine/render2d/GlyphCache.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

GlyphCache::GlyphCache(int pageSize, int maxPages) : m_pageSize(std::max(16, pageSize)), m_maxPages(std::max(1, maxPages)) {}

const CachedGlyph* GlyphCache::Get(FontFace& face, char32_t codePoint) {
    const std::uint64_t key = Key(face, codePoint);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) {
        ++m_stats.hits;
        if (it->second.page >= 0) m_pages[it->second.page].lastUse = m_frame;
        return &it->second;
    }
    if (!face.Rasterise(codePoint, m_scratch)) return nullptr;
    ++m_stats.rasterised;
    CachedGlyph glyph;
    glyph.size = {m_scratch.width, m_scratch.height};
    glyph.left = m_scratch.left;
    glyph.top = m_scratch.top;
    if (m_scratch.width > 0 && m_scratch.height > 0) {
        // Checked before Place, which could otherwise empty a page for a bitmap too big for it.
        // With 1024-pixel pages the longest side allowed is 1022.
        if (m_scratch.width + 2 > m_pageSize || m_scratch.height + 2 > m_pageSize) {
            ++m_stats.tooLarge;
            return nullptr;
        }
        if (!Place(m_scratch.width, m_scratch.height, glyph.page, glyph.atlas)) {
            ++m_stats.noRoom;
            return nullptr;
        }
        GlyphPage& page = *m_pages[glyph.page].page;
        page.Write(glyph.atlas.x, glyph.atlas.y, m_scratch.width, m_scratch.height, m_scratch.coverage.data(),
                   m_scratch.width);
        m_pages[glyph.page].lastUse = m_frame;
    }
    // Stored only now, since Place may erase entries. The failures above are not cached, so the
    // next request tries again.
    return &m_glyphs.emplace(key, glyph).first->second;
}

bool GlyphCache::Place(int width, int height, int& page, glm::ivec2& at) {
    for (int i = 0; i < PageCount(); ++i) {
        if (auto spot = m_pages[i].page->Reserve(width, height)) {
            page = i;
            at = *spot;
            return true;
        }
    }
    int victim = -1;
    if (PageCount() >= m_maxPages) {
        for (int i = 0; i < PageCount(); ++i) {
            // At frame 9, with pages last used in 7, 9, 5 and 9, page 2 is taken.
            if (m_pages[i].lastUse == m_frame) continue;
            if (victim < 0 || m_pages[i].lastUse < m_pages[victim].lastUse) victim = i;
        }
        if (victim < 0 && PageCount() >= 2 * m_maxPages) return false;
        if (victim < 0 && !m_warnedOverBudget) {
            m_warnedOverBudget = true;
            Log::Warning("GlyphCache: one frame needs more than " + std::to_string(m_maxPages) +
                         " glyph pages; adding one");
        }
    }
    if (victim >= 0) {
        m_pages[victim].page->Clear();
        // Entries must go with their page, or a later hit would point at another glyph's pixels.
        for (auto it = m_glyphs.begin(); it != m_glyphs.end();) {
            if (it->second.page == victim)
                it = m_glyphs.erase(it);
            else
                ++it;
        }
        ++m_generation;
        ++m_stats.pageEvictions;
        page = victim;
    } else {
        m_pages.push_back({std::make_shared<GlyphPage>(m_pageSize, m_pageSize), m_frame});
        page = PageCount() - 1;
    }
    auto spot = m_pages[page].page->Reserve(width, height);
    if (!spot) return false;
    at = *spot;
    return true;
}

}  // namespace engine
