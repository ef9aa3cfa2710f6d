/*
 * Each step works out the whole turn due at the current progress, removes the part held in
 * m_applied and multiplies the rest onto the transform's present rotation. Init must supply the
 * target first, Startup clears the record of what was applied, and Apply must not run after
 * Release.
 */
#include "engine/tween/BlendableRotationPlugin.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

void BlendableRotationPlugin::Init(Transform* target, const glm::vec3& byEulerDegrees, RotateMode mode,
                                   bool worldAxes) {
    m_target = target;
    m_by = byEulerDegrees;
    m_mode = mode;
    m_world = worldAxes;
    glm::quat q = Transform::EulerToQuat(byEulerDegrees);
    // Both q and -q are the same rotation; a non-negative w keeps the angle within 180 degrees, so
    // a 270 degree turn goes 90 the other way.
    if (q.w < 0.0f) q = -q;
    const float w = glm::clamp(q.w, -1.0f, 1.0f);
    m_angle = 2.0f * std::acos(w);
    const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // Almost no rotation leaves no usable axis to normalize, so an arbitrary unit axis avoids
    // dividing by nearly zero.
    m_axis = s > 1e-6f ? glm::vec3(q.x, q.y, q.z) / s : glm::vec3(0, 1, 0);
}

void BlendableRotationPlugin::Startup() { m_applied = glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }

void BlendableRotationPlugin::Apply(float progress) {
    const glm::quat total = m_mode == RotateMode::Shortest ? glm::angleAxis(m_angle * progress, m_axis)
                                                            : Transform::EulerToQuat(m_by * progress);
    // World steps multiply on the left and local steps on the right, so the applied part is
    // removed on the matching side.
    if (m_world) {
        const glm::quat step = total * glm::inverse(m_applied);
        m_target->SetRotation(step * m_target->rotation());
    } else {
        const glm::quat step = glm::inverse(m_applied) * total;
        m_target->SetLocalRotation(m_target->localRotation() * step);
    }
    m_applied = total;
}

void BlendableRotationPlugin::Release() { m_target = nullptr; }

}  // namespace engine
