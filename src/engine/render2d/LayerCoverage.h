#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Batch2D;

// Which parts of the interface's own picture hold anything, and where it is opaque, in tiles,
// from the laid-out draw list alone: the picture is put over the scene only where it has
// something, and copied straight where nothing of the scene can show through.
//
// A tile is opaque when one opaque upright quad (drawn without blending, alpha 1) covers it
// whole: whatever is drawn over that later blends onto alpha 1 and keeps it.
class LayerCoverage {
public:
    static constexpr int TILE = 32;

    void Compute(const Batch2D& batch);

    // x, y, width, height in pixels; tiles joined into as few rects as rows allow.
    const std::vector<glm::ivec4>& Opaque() const { return m_opaque; }
    const std::vector<glm::ivec4>& Blended() const { return m_blended; }
    // Pixels of all those rects.
    std::int64_t Pixels() const { return m_pixels; }

private:
    enum Tile : std::uint8_t { EMPTY = 0, CONTENT = 1, OPAQUE = 2 };
    void Join(int width, int height);

    std::vector<std::uint8_t> m_tiles;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<glm::ivec4> m_opaque;
    std::vector<glm::ivec4> m_blended;
    std::int64_t m_pixels = 0;
};

}  // namespace engine
