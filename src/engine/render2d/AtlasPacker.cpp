/*
 * Fills a page row by row: each insert takes the next free stretch of an existing shelf or opens a
 * new one below, and nothing is given back.
 */
#include "engine/render2d/AtlasPacker.h"

#include <algorithm>

namespace engine {

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_padding(std::max(0, padding)), m_nextShelfY(m_padding) {}

std::optional<glm::ivec2> AtlasPacker::Insert(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const int w = width + m_padding;
    const int h = height + m_padding;
    Shelf* best = nullptr;
    Shelf* anyFit = nullptr;
    for (Shelf& shelf : m_shelves) {
        if (shelf.height < h || shelf.used + w > m_width) continue;
        // The lowest shelf that fits at all is only a fallback for a page with no room for a fresh
        // one. With h = 11, shelves up to 11 + 2 + 2 = 15 tall are preferred.
        if (!anyFit || shelf.height < anyFit->height) anyFit = &shelf;
        // A much taller shelf would waste its height on a small glyph while a fresh shelf fits.
        if (shelf.height <= h + h / 4 + 2 && (!best || shelf.height < best->height)) best = &shelf;
    }
    if (!best && m_padding + w <= m_width && m_nextShelfY + h <= m_height) {
        m_shelves.push_back({m_nextShelfY, h, m_padding});
        m_nextShelfY += h;
        best = &m_shelves.back();
    }
    if (!best) best = anyFit;
    if (!best) return std::nullopt;
    const glm::ivec2 at(best->used, best->y);
    best->used += w;
    // Padding is left out, so a full page with padding reads below 1.
    m_usedArea += static_cast<long long>(width) * height;
    return at;
}

float AtlasPacker::Occupancy() const {
    return static_cast<float>(static_cast<double>(m_usedArea) / (static_cast<double>(m_width) * m_height));
}

}  // namespace engine
