#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

// The six planes of a view volume, taken from a view-projection matrix (GL clip space), normals
// pointing inwards.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the box lies wholly outside one plane: boxes near a corner may pass,
    // which costs a draw, never a missing object.
    bool Intersects(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> m_planes{};
};

}  // namespace engine
