#pragma once

#include <glm/glm.hpp>

namespace engine {

// A rectangle on the screen in pixels: (x, y) is its bottom-left corner, the origin of the screen
// is its bottom-left corner and y grows upwards, as pointer positions and glScissor have it.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float Left() const { return x; }
    float Bottom() const { return y; }
    float Right() const { return x + width; }
    float Top() const { return y + height; }
    glm::vec2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Nothing can be drawn inside it (a clip to it hides everything).
    bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }
    bool Contains(glm::vec2 point) const;
    // True when the two share some area; touching edges do not count.
    bool Overlaps(const ScreenRect& other) const;
    // The common part; an empty rect (width/height 0 at the nearer corner) when they do not overlap.
    ScreenRect Intersect(const ScreenRect& other) const;
    static ScreenRect FromCorners(glm::vec2 min, glm::vec2 max);

    bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
