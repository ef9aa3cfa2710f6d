#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render2d/ScreenRect.h"

namespace engine {

// Nested clipping rectangles of the interface (a scroll view inside a panel inside a popup):
// each push narrows the visible area to its intersection with what was visible before, each pop
// restores it. With nothing pushed the screen itself is the limit.
class ClipStack {
public:
    // Starts a frame: nothing pushed, `screen` as the outer limit.
    void Reset(const ScreenRect& screen);
    void Push(const ScreenRect& rect);
    // An unmatched pop is a caller's bug: logged, and the stack stays as it is.
    void Pop();

    int Depth() const { return static_cast<int>(m_stack.size()); }
    // Whether anything is pushed, i.e. whether drawing needs a scissor at all.
    bool Active() const { return !m_stack.empty(); }
    // What is visible now.
    const ScreenRect& Current() const { return m_stack.empty() ? m_screen : m_stack.back(); }
    // Current() snapped to whole pixels as glScissor takes it: (x, y, width, height).
    glm::ivec4 ScissorBox() const;
    // True for geometry that cannot show: its bounds miss the visible area entirely.
    bool Culls(const ScreenRect& bounds) const { return !bounds.Overlaps(Current()); }

private:
    ScreenRect m_screen;
    std::vector<ScreenRect> m_stack;
};

}  // namespace engine
