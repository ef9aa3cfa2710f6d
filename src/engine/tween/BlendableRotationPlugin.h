#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Transform;

// Turns a transform by an amount, adding only what changed since the last step to whatever
// rotation the transform has now, so several of these (and a player's drag) combine.
class BlendableRotationPlugin final : public TweenPlugin {
public:
    // `worldAxes`: turn about the world's axes; otherwise about the object's own.
    void Init(Transform* target, const glm::vec3& byEulerDegrees, RotateMode mode, bool worldAxes);

    void Startup() override;
    void Apply(float progress) override;
    void Release() override;

private:
    Transform* m_target = nullptr;
    glm::vec3 m_by{0.0f};
    glm::vec3 m_axis{0, 1, 0};
    float m_angle = 0.0f;
    RotateMode m_mode = RotateMode::Shortest;
    bool m_world = true;
    glm::quat m_applied{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
