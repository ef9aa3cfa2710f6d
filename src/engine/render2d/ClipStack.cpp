/*
 * Stores each clip already cut to the one below it, so the top entry alone is the visible area and
 * a pop needs no recalculation.
 */
#include "engine/render2d/ClipStack.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void ClipStack::Reset(const ScreenRect& screen) {
    m_screen = screen;
    m_stack.clear();
}

void ClipStack::Push(const ScreenRect& rect) { m_stack.push_back(Current().Intersect(rect)); }

void ClipStack::Pop() {
    if (m_stack.empty()) {
        Log::Warning("ClipStack: pop without a matching push");
        return;
    }
    m_stack.pop_back();
}

glm::ivec4 ClipStack::ScissorBox() const {
    // Rounding each edge (not the size) keeps neighbouring clips from overlapping or leaving a gap.
    const ScreenRect& r = Current();
    const int left = static_cast<int>(std::lround(r.Left()));
    const int bottom = static_cast<int>(std::lround(r.Bottom()));
    const int right = static_cast<int>(std::lround(r.Right()));
    const int top = static_cast<int>(std::lround(r.Top()));
    // Crossed or equal edges give size 0, since glScissor rejects negative sizes. Edges 10.4 and
    // 20.6 round to 10 and 21, so the width is 11.
    return {left, bottom, right > left ? right - left : 0, top > bottom ? top - bottom : 0};
}

}  // namespace engine
