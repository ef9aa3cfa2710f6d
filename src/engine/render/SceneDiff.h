#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace engine {

// What changed on screen between one frame of a camera's pass and the next, from what each item
// drew: its identity, a digest of everything that decides its pixels (its look) and the pixels
// its bounds cover. No GL: the renderer feeds it every frame in drawing order.
//
// A pixel outside every item that changed, in its old or its new state, is made of the same
// fragments in the same order as before, so it keeps its colour and depth; only the changed
// items' rectangles need drawing again. That holds only when the pass itself (view, viewport,
// clear, what the items' looks refer to) is the same and the items that did not change are
// still drawn in the same order: otherwise the pass is drawn whole.
class SceneDiff {
public:
    enum class Outcome : std::uint8_t {
        Whole,      // draw the whole viewport
        Partial,    // draw only rects()
        Unchanged,  // the picture already shows this frame
    };
    // Rects joined beyond this many; each costs a pass over the draw list.
    static constexpr int MAX_RECTS = 4;
    // Past this share of the viewport a partial draw saves too little to be worth its passes.
    static constexpr float MOST_OF_VIEW = 0.55f;

    // Starts this frame's list. `passKey` digests everything of the pass the items do not say.
    void Begin(std::uint64_t passKey, const glm::ivec4& viewport);
    // `rect`: pixels the item can touch as x0, y0, x1, y1 (x1, y1 excluded), inside the viewport;
    // empty (x1 <= x0) when it touches none.
    void Add(const void* id, std::uint64_t look, const glm::ivec4& rect);
    // Compares this frame's list with the last one (when the picture still holds that one) and
    // keeps it for the next frame.
    Outcome Finish(bool pictureHoldsLast);
    // The picture no longer holds what the last list drew: the next frame is drawn whole.
    void Forget();

    // After Partial: where to draw, as x, y, width, height (they may overlap).
    const std::vector<glm::ivec4>& rects() const { return m_rects; }
    // Pixels the outcome draws (the viewport's for Whole, none for Unchanged).
    std::int64_t pixels() const { return m_pixels; }

    // The rects in `corners` (x0, y0, x1, y1) joined where that costs no more area than it
    // saves, then down to `maxRects`; empty ones dropped. Written back as x0, y0, x1, y1.
    static void Join(std::vector<glm::ivec4>& corners, int maxRects);

private:
    struct Entry {
        const void* id;
        std::uint64_t look;
        glm::ivec4 rect;
    };
    Outcome Compare();
    void Keep();

    std::vector<Entry> m_current;
    std::vector<Entry> m_previous;
    std::unordered_map<const void*, std::uint32_t> m_previousIndex;
    std::vector<std::uint8_t> m_matched;
    std::vector<glm::ivec4> m_dirty;
    std::vector<glm::ivec4> m_rects;
    std::uint64_t m_key = 0;
    std::uint64_t m_previousKey = 0;
    glm::ivec4 m_viewport{0};
    glm::ivec4 m_previousViewport{0};
    bool m_hasPrevious = false;
    std::int64_t m_pixels = 0;
};

}  // namespace engine
