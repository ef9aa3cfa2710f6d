#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/render2d/AtlasPacker.h"

namespace engine {

// One page of the glyph atlas: an 8-bit coverage image (rows from the top down, like every
// picture here) that the GPU samples as premultiplied white, so a glyph takes its colour from
// the quad's tint. Each write bumps the page's revision and stamps the rows it touched, so the
// GPU copy refreshes only the band of rows that changed since it was last sent.
class GlyphPage {
public:
    GlyphPage(int width, int height, int padding = 1);

    int Width() const { return m_packer.Width(); }
    int Height() const { return m_packer.Height(); }
    const std::vector<std::uint8_t>& Coverage() const { return m_coverage; }
    std::uint64_t Revision() const { return m_revision; }
    float Occupancy() const { return m_packer.Occupancy(); }

    // Room for a w x h bitmap: its top-left corner, or nothing when the page is full.
    std::optional<glm::ivec2> Reserve(int width, int height) { return m_packer.Insert(width, height); }
    // Copies a bitmap of `width` x `height` coverage bytes (`pitch` bytes a row) to (x, y).
    void Write(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch);
    // Empties the page for reuse (every row counts as changed).
    void Clear();
    // The rows [begin, end) written after `revision`; false when none were.
    bool ChangedRows(std::uint64_t revision, int& begin, int& end) const;

private:
    void Touch(int firstRow, int rowCount);

    AtlasPacker m_packer;
    int m_padding;
    std::vector<std::uint8_t> m_coverage;
    std::vector<std::uint64_t> m_rowRevision;
    std::uint64_t m_revision = 0;
};

}  // namespace engine
