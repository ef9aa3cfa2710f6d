/*
 * Holds glyph coverage in memory, one byte per pixel, and stamps each row with the revision that
 * last changed it, so that a holder of an older revision can ask ChangedRows what to copy.
 */
#include "engine/render2d/GlyphPage.h"

#include <algorithm>
#include <cstring>

namespace engine {

GlyphPage::GlyphPage(int width, int height, int padding)
    : m_packer(width, height, padding),
      m_padding(padding),
      m_coverage(static_cast<std::size_t>(m_packer.Width()) * m_packer.Height(), 0),
      m_rowRevision(static_cast<std::size_t>(m_packer.Height()), 0) {
    // A new page has never been sent anywhere: all of it is news.
    Touch(0, Height());
}

void GlyphPage::Write(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch) {
    // Overhang on the right and bottom is cut off, but a negative x or y rejects the whole write.
    const int w = std::min(width, Width() - x);
    const int h = std::min(height, Height() - y);
    if (!coverage || x < 0 || y < 0 || w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row)
        std::memcpy(&m_coverage[static_cast<std::size_t>(y + row) * Width() + x], coverage + row * pitch, w);
    Touch(y, h);
}

void GlyphPage::Clear() {
    m_packer = AtlasPacker(Width(), Height(), m_padding);
    std::fill(m_coverage.begin(), m_coverage.end(), std::uint8_t(0));
    Touch(0, Height());
}

// Yields a single span with end exclusive: changes in rows 3 and 10 give 3 to 11, unchanged rows
// between them included.
bool GlyphPage::ChangedRows(std::uint64_t revision, int& begin, int& end) const {
    begin = Height();
    end = 0;
    for (int row = 0; row < Height(); ++row) {
        if (m_rowRevision[row] <= revision) continue;
        begin = std::min(begin, row);
        end = row + 1;
    }
    return begin < end;
}

void GlyphPage::Touch(int firstRow, int rowCount) {
    ++m_revision;
    for (int row = firstRow; row < firstRow + rowCount; ++row) m_rowRevision[row] = m_revision;
}

}  // namespace engine
