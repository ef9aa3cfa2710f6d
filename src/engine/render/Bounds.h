#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box as a centre and half-size, the way engines report mesh and renderer bounds.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // The axis-aligned box around this one carried through `matrix` (rotation grows it).
    Bounds Transformed(const glm::mat4& matrix) const {
        const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.0f));
        const glm::mat3 m(matrix);
        const glm::vec3 e = glm::abs(m[0]) * extents.x + glm::abs(m[1]) * extents.y + glm::abs(m[2]) * extents.z;
        return {c, e};
    }
};

}  // namespace engine
