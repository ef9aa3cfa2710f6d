#pragma once

#include <glm/glm.hpp>

namespace engine {

// A half-line from `origin` along `direction`. The direction is kept unit length so distances
// along a ray are world units.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const glm::vec3& from, const glm::vec3& dir)
        : origin(from), direction(glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0, 0, 1)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
