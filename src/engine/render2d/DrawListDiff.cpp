/*
 * Turns two draw lists into a few pixel rects to redraw. Compare flattens the batch into one
 * record per quad, skips the matching ends of both lists, and passes the footprints of changed
 * quads to Add, which merges them as they arrive. Rects are held as corners (x0, y0, x1, y1) until
 * Compare converts them to sizes at the end. This frame's records then become the base for the
 * next call.
 */
#include "engine/render2d/DrawListDiff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// x0, y0, x1, y1 -> x, y, width, height.
glm::ivec4 ToRect(const glm::ivec4& c) { return {c.x, c.y, c.z - c.x, c.w - c.y}; }

bool Touch(const glm::ivec4& a, const glm::ivec4& b) {
    // Corners; rects that touch or nearly so are worth joining: one pass instead of two.
    constexpr int NEAR = 8;
    // A rect ending at x = 100 is joined with one starting at 108, but not with one starting at
    // 109.
    return a.x <= b.z + NEAR && b.x <= a.z + NEAR && a.y <= b.w + NEAR && b.y <= a.w + NEAR;
}

glm::ivec4 Join(const glm::ivec4& a, const glm::ivec4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

}  // namespace

bool DrawListDiff::QuadRecord::operator==(const QuadRecord& other) const {
    // Vertex2D has no padding: its bytes are its value.
    return texture == other.texture && clipped == other.clipped && opaque == other.opaque && colour == other.colour &&
           (!clipped || scissor == other.scissor) &&
           std::memcmp(corners.data(), other.corners.data(), sizeof(corners)) == 0;
}

// Batch boundaries are not recorded, so quads regrouped into other draw calls in the same order do
// not count as a change.
void DrawListDiff::Record(const Batch2D& batch, std::vector<QuadRecord>& out) const {
    out.clear();
    const std::vector<Vertex2D>& vertices = batch.Vertices();
    for (const DrawBatch2D& run : batch.Batches()) {
        for (std::uint32_t q = 0; q < run.quadCount; ++q) {
            QuadRecord& record = out.emplace_back();
            std::memcpy(record.corners.data(), vertices.data() + (std::size_t(run.firstQuad) + q) * 4, sizeof(record.corners));
            record.texture = run.texture;
            record.scissor = run.clipped ? run.scissor : glm::ivec4(0);
            record.colour = run.colour;
            record.clipped = run.clipped;
            record.opaque = run.opaque;
        }
    }
}

// Only the v range is tested, so a quad beside the changed texels in the same rows counts as
// touched too: a needless redraw, not a missed one.
bool DrawListDiff::Touched(const QuadRecord& quad, const std::vector<TextureChange2D>& changed) const {
    for (const TextureChange2D& change : changed) {
        if (change.id != quad.texture) continue;
        float vMin = quad.corners[0].uv.y, vMax = vMin;
        for (const Vertex2D& corner : quad.corners) {
            vMin = std::min(vMin, corner.uv.y);
            vMax = std::max(vMax, corner.uv.y);
        }
        if (vMax >= change.vMin && vMin <= change.vMax) return true;
    }
    return false;
}

// Returns corners. Edges at x = 10.2 and 20.5 give 9 and 22. A quad wholly outside its scissor or
// the screen comes out with crossed or equal corners, which Add drops.
glm::ivec4 DrawListDiff::Footprint(const QuadRecord& quad) const {
    glm::vec2 low = quad.corners[0].position, high = low;
    for (const Vertex2D& corner : quad.corners) {
        low = glm::min(low, corner.position);
        high = glm::max(high, corner.position);
    }
    // One pixel more each side: what the rasteriser fills never reaches past it.
    glm::ivec4 c(int(std::floor(low.x)) - 1, int(std::floor(low.y)) - 1, int(std::ceil(high.x)) + 1,
                 int(std::ceil(high.y)) + 1);
    if (quad.clipped) c = glm::ivec4(glm::max(glm::ivec2(c), glm::ivec2(quad.scissor.x, quad.scissor.y)),
                                     glm::min(glm::ivec2(c.z, c.w), glm::ivec2(quad.scissor.x + quad.scissor.z,
                                                                               quad.scissor.y + quad.scissor.w)));
    c = {std::max(c.x, 0), std::max(c.y, 0), std::min(c.z, m_width), std::min(c.w, m_height)};
    return c;
}

void DrawListDiff::Add(const glm::ivec4& corners, Result& out) const {
    if (corners.z <= corners.x || corners.w <= corners.y) return;
    // Kept as corners while collecting; a new rect swallows every one it touches.
    glm::ivec4 joined = corners;
    // Each join can make the rect reach ones already passed over, so the scan starts again until
    // nothing touches. Every round removes a rect, so it ends.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < out.rects.size(); ++i) {
            if (!Touch(out.rects[i], joined)) continue;
            joined = Join(joined, out.rects[i]);
            out.rects.erase(out.rects.begin() + std::ptrdiff_t(i));
            again = true;
            break;
        }
    }
    out.rects.push_back(joined);
    // Too many passes: join the two whose common bounds add the least area.
    auto area = [](const glm::ivec4& c) { return static_cast<long long>(c.z - c.x) * (c.w - c.y); };
    // Add puts in one rect at a time, so a single join brings five back to four.
    while (out.rects.size() > MAX_RECTS) {
        std::size_t bestA = 0, bestB = 1;
        long long bestCost = -1;
        for (std::size_t a = 0; a < out.rects.size(); ++a)
            for (std::size_t b = a + 1; b < out.rects.size(); ++b) {
                const long long cost = area(Join(out.rects[a], out.rects[b])) - area(out.rects[a]) - area(out.rects[b]);
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        out.rects[bestA] = Join(out.rects[bestA], out.rects[bestB]);
        // bestB is always the later index, so erasing it leaves the joined rect at bestA in place.
        out.rects.erase(out.rects.begin() + std::ptrdiff_t(bestB));
    }
}

void DrawListDiff::Compare(const Batch2D& batch, const std::vector<TextureChange2D>& changedTextures, Result& out) {
    out.full = false;
    out.rects.clear();
    Record(batch, m_current);
    const bool sameScreen = batch.ScreenWidth() == m_width && batch.ScreenHeight() == m_height;
    // Set before any Footprint call, which cuts to this size.
    m_width = batch.ScreenWidth();
    m_height = batch.ScreenHeight();
    if (!m_valid || !sameScreen) {
        m_valid = true;
        out.full = true;
        out.rects.assign(1, glm::ivec4(0, 0, m_width, m_height));
        m_last.swap(m_current);
        return;
    }
    const std::vector<QuadRecord>& before = m_last;
    const std::vector<QuadRecord>& now = m_current;
    const std::size_t shorter = std::min(before.size(), now.size());
    // Equal records are not enough: the same quad looks different once the texels it samples have
    // been uploaded again.
    auto same = [&](std::size_t a, std::size_t b) { return before[a] == now[b] && !Touched(now[b], changedTextures); };
    std::size_t front = 0;
    while (front < shorter && same(front, front)) ++front;
    // Bounded by what the front left over, so no quad is matched from both ends. With two equal
    // quads before and three now, front is 2, back stays 0 and the third is the change.
    std::size_t back = 0;
    while (back < shorter - front && same(before.size() - 1 - back, now.size() - 1 - back)) ++back;
    const std::size_t beforeEnd = before.size() - back, nowEnd = now.size() - back;
    if (beforeEnd - front == nowEnd - front) {
        for (std::size_t i = front; i < nowEnd; ++i) {
            if (same(i, i)) continue;
            // The old footprint has to be redrawn as well, or a quad that moved would leave its
            // former picture behind.
            Add(Footprint(before[i]), out);
            Add(Footprint(now[i]), out);
        }
    } else {
        // With different counts the indices no longer line up. One quad inserted after the fourth
        // of ten distinct ones gives front 4 and back 6: nothing is left of the old list and just
        // the new quad is added.
        for (std::size_t i = front; i < beforeEnd; ++i) Add(Footprint(before[i]), out);
        for (std::size_t i = front; i < nowEnd; ++i) Add(Footprint(now[i]), out);
    }
    long long area = 0;
    for (glm::ivec4& r : out.rects) {
        r = ToRect(r);
        area += static_cast<long long>(r.z) * r.w;
    }
    // On a 1000 x 500 screen the limit is 300000 pixels; only a larger sum turns into a full
    // redraw.
    if (area > static_cast<long long>(FULL_SHARE * float(m_width) * float(m_height))) {
        out.full = true;
        out.rects.assign(1, glm::ivec4(0, 0, m_width, m_height));
    }
    // Swapping keeps both vectors' storage for the next frame. It comes last because before and
    // now refer to these members.
    m_last.swap(m_current);
}

}  // namespace engine
