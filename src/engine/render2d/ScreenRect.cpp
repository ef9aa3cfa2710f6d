/*
 * Point and overlap tests and clipping arithmetic for pixel rectangles with y upwards.
 */
#include "engine/render2d/ScreenRect.h"

#include <algorithm>

namespace engine {

bool ScreenRect::Contains(glm::vec2 point) const {
    // The right and top edges are outside, so a point on the edge shared by two adjacent rects
    // hits only one of them.
    return point.x >= x && point.x < Right() && point.y >= y && point.y < Top();
}

bool ScreenRect::Overlaps(const ScreenRect& other) const {
    return !IsEmpty() && !other.IsEmpty() && other.x < Right() && x < other.Right() && other.y < Top() &&
           y < other.Top();
}

ScreenRect ScreenRect::Intersect(const ScreenRect& other) const {
    const float left = std::max(x, other.x);
    const float bottom = std::max(y, other.y);
    const float right = std::min(Right(), other.Right());
    const float top = std::min(Top(), other.Top());
    // Clamped because disjoint rects give a negative difference: 10 to 20 against 30 to 40 gives
    // 20 - 30 = -10.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

ScreenRect ScreenRect::FromCorners(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

}  // namespace engine
