/*
 * Builds, measures and moves quads by value; Transformed changes positions only, so each corner
 * keeps its texture coordinate.
 */
#include "engine/render2d/Quad2D.h"

namespace engine {

Quad2D Quad2D::FromRect(const ScreenRect& rect, glm::vec4 uvRect) {
    Quad2D quad;
    quad.position = {glm::vec2(rect.Left(), rect.Bottom()), glm::vec2(rect.Right(), rect.Bottom()),
                     glm::vec2(rect.Right(), rect.Top()), glm::vec2(rect.Left(), rect.Top())};
    // The bottom corners come first and take uvRect.w, the larger v.
    quad.uv = {glm::vec2(uvRect.x, uvRect.w), glm::vec2(uvRect.z, uvRect.w), glm::vec2(uvRect.z, uvRect.y),
               glm::vec2(uvRect.x, uvRect.y)};
    return quad;
}

ScreenRect Quad2D::Bounds() const {
    glm::vec2 min = position[0], max = position[0];
    for (const glm::vec2& p : position) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return ScreenRect::FromCorners(min, max);
}

Quad2D Quad2D::Transformed(const glm::mat3& transform) const {
    Quad2D quad = *this;
    // The third component of 1 lets the matrix's translation act; the result's own is dropped,
    // with no perspective divide.
    for (glm::vec2& p : quad.position) p = glm::vec2(transform * glm::vec3(p, 1.0f));
    return quad;
}

}  // namespace engine
