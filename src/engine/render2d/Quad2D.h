#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/render2d/ScreenRect.h"

namespace engine {

// Four corners of a quad on the screen with their texture coordinates, drawn as the triangles
// (0, 1, 2) and (0, 2, 3). Corners may repeat, so a triangle is a quad whose last two corners
// are the same point (radial fills are built that way).
//
// Texture coordinates follow the pictures as they are stored: u from the left edge (0) to the
// right edge (1), v from the TOP row (0) down to the bottom row (1). A sprite's rect, given in
// pixels from the top-left of its image, maps straight onto them; the screen's y goes the other
// way, so the top edge of an upright quad carries the smaller v.
struct Quad2D {
    std::array<glm::vec2, 4> position{};
    std::array<glm::vec2, 4> uv{};

    // An upright rectangle: corners bottom-left, bottom-right, top-right, top-left. `uvRect` is
    // (uMin, vMin, uMax, vMax); vMin lands on the top edge.
    static Quad2D FromRect(const ScreenRect& rect, glm::vec4 uvRect = {0.0f, 0.0f, 1.0f, 1.0f});
    // The smallest upright rectangle holding the four corners.
    ScreenRect Bounds() const;
    // The corners moved by an affine map of the screen plane (rotation, scale, translation).
    Quad2D Transformed(const glm::mat3& transform) const;
};

}  // namespace engine
