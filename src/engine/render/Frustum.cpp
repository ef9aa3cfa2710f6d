#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm stores columns): clip-space -w <= x, y, z <= w, one plane per side.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    m_planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : m_planes) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const glm::vec4& p : m_planes) {
        const glm::vec3 n(p);
        const float distance = glm::dot(n, box.center) + p.w;
        const float reach = glm::dot(glm::abs(n), box.extents);
        if (distance + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
