/*
 * Sorts the screen into tiles by what the batch's quads leave there, then turns the tiles into
 * pixel rects. Compute starts from a blank grid on each call and raises tiles from EMPTY to
 * CONTENT to OPAQUE, never back down. Join then reads that finished grid, so it has to run last,
 * and it replaces the rect lists and the pixel total together.
 */
#include "engine/render2d/LayerCoverage.h"

#include <algorithm>
#include <cmath>

#include "engine/render2d/Batch2D.h"

namespace engine {

namespace {

// Expects the corner order of Quad2D::FromRect and compares exactly. A quad turned by 90 degrees
// fails, as do zero-size quads and triangles with a repeated corner, so those mark tiles as
// CONTENT only.
bool IsRectangle(const Vertex2D* c) {
    return c[0].position.y == c[1].position.y && c[2].position.y == c[3].position.y &&
           c[0].position.x == c[3].position.x && c[1].position.x == c[2].position.x &&
           c[0].position.x != c[1].position.x && c[0].position.y != c[2].position.y;
}

}  // namespace

void LayerCoverage::Compute(const Batch2D& batch) {
    const int width = batch.ScreenWidth(), height = batch.ScreenHeight();
    // Rounded up so a cut-off strip still gets a tile: a width of 100 gives (100 + 31) / 32 = 4
    // columns, the last one 4 pixels wide.
    m_columns = (width + TILE - 1) / TILE;
    m_rows = (height + TILE - 1) / TILE;
    m_tiles.assign(std::size_t(m_columns) * std::size_t(m_rows), EMPTY);
    const std::vector<Vertex2D>& vertices = batch.Vertices();
    for (const DrawBatch2D& run : batch.Batches()) {
        const glm::ivec2 clipLow = run.clipped ? glm::ivec2(run.scissor.x, run.scissor.y) : glm::ivec2(0);
        const glm::ivec2 clipHigh =
            run.clipped ? glm::ivec2(run.scissor.x + run.scissor.z, run.scissor.y + run.scissor.w) : glm::ivec2(width, height);
        for (std::uint32_t q = 0; q < run.quadCount; ++q) {
            const Vertex2D* c = vertices.data() + (std::size_t(run.firstQuad) + q) * 4;
            glm::vec2 low = c[0].position, high = low;
            for (int i = 1; i < 4; ++i) {
                low = glm::min(low, c[i].position);
                high = glm::max(high, c[i].position);
            }
            // Rounded outwards, so a pixel touched only in part still counts: x from 10.5 to 40.2
            // becomes 10 to 41.
            const glm::ivec2 a = glm::max(glm::ivec2(glm::floor(low)), clipLow);
            const glm::ivec2 b = glm::min(glm::ivec2(glm::ceil(high)), clipHigh);
            if (b.x <= a.x || b.y <= a.y) continue;
            // The high end is exclusive, hence the - 1: a quad ending at 64 stops in tile 63 / 32
            // = 1 and leaves tile 2 alone.
            const int tx0 = std::max(a.x / TILE, 0), tx1 = std::min((b.x - 1) / TILE, m_columns - 1);
            const int ty0 = std::max(a.y / TILE, 0), ty1 = std::min((b.y - 1) / TILE, m_rows - 1);
            const bool covers = run.opaque && IsRectangle(c);
            for (int ty = ty0; ty <= ty1; ++ty) {
                for (int tx = tx0; tx <= tx1; ++tx) {
                    std::uint8_t& tile = m_tiles[std::size_t(ty) * std::size_t(m_columns) + std::size_t(tx)];
                    // Without this stop a later blended quad would lower the tile to CONTENT.
                    if (tile == OPAQUE) continue;
                    tile = CONTENT;
                    if (!covers) continue;
                    // The tile's own pixels (the last row and column of tiles may be cut by the
                    // screen's edge), every one inside the quad and its clip.
                    const float x0 = float(tx * TILE), y0 = float(ty * TILE);
                    const float x1 = float(std::min((tx + 1) * TILE, width)), y1 = float(std::min((ty + 1) * TILE, height));
                    // Uses the unrounded corners, since a half-covered edge pixel is not opaque.
                    // On a wide screen a quad from 0.5 to 100 fills columns 1 and 2 (32 to 96) but
                    // not 0 or 3.
                    if (low.x <= x0 && high.x >= x1 && low.y <= y0 && high.y >= y1 && clipLow.x <= x0 &&
                        clipHigh.x >= x1 && clipLow.y <= y0 && clipHigh.y >= y1)
                        tile = OPAQUE;
                }
            }
        }
    }
    Join(width, height);
}

// Sweeps the tile rows in order of y, holding in `open` the rects that reach the row before. Each
// non-empty tile ends up in exactly one rect, so m_pixels counts no pixel twice.
void LayerCoverage::Join(int width, int height) {
    m_opaque.clear();
    m_blended.clear();
    m_pixels = 0;
    // Spans of one kind along each row of tiles; a span with the same ends and kind as one on
    // the row below grows that one upwards.
    struct Open {
        // In tiles, with x1 and y1 exclusive.
        int x0, x1, y0, y1;
        std::uint8_t kind;
    };
    std::vector<Open> open, next;
    auto close = [&](const Open& o) {
        // Cut back to the screen: at width 100, tiles 3 to 4 give x 96 and a width of 100 - 96 =
        // 4.
        const glm::ivec4 rect(o.x0 * TILE, o.y0 * TILE, std::min(o.x1 * TILE, width) - o.x0 * TILE,
                              std::min(o.y1 * TILE, height) - o.y0 * TILE);
        (o.kind == OPAQUE ? m_opaque : m_blended).push_back(rect);
        m_pixels += std::int64_t(rect.z) * rect.w;
    };
    for (int ty = 0; ty < m_rows; ++ty) {
        next.clear();
        const std::uint8_t* row = m_tiles.data() + std::size_t(ty) * std::size_t(m_columns);
        for (int tx = 0; tx < m_columns;) {
            const std::uint8_t kind = row[tx];
            int end = tx + 1;
            while (end < m_columns && row[end] == kind) ++end;
            if (kind != EMPTY) {
                auto below = std::find_if(open.begin(), open.end(), [&](const Open& o) {
                    return o.x0 == tx && o.x1 == end && o.kind == kind;
                });
                if (below != open.end()) {
                    below->y1 = ty + 1;
                    // Copied before the old entry is marked, or the copy would carry EMPTY too.
                    next.push_back(*below);
                    below->kind = EMPTY;  // carried on, not closed
                } else {
                    next.push_back({tx, end, ty, ty + 1, kind});
                }
            }
            tx = end;
        }
        for (const Open& o : open)
            if (o.kind != EMPTY) close(o);
        open.swap(next);
    }
    // Rects reaching the last row have no later row to close them.
    for (const Open& o : open) close(o);
}

}  // namespace engine
