#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <vector>

#include "engine/tween/TweenPlugin.h"

namespace engine {

// Shakes and punches: the value leaves its start along a list of offsets, one swing per equal
// share of the tween, and the last offset is zero so the value always ends where it began.
// Offsets are added to a vector value, or (in degrees) turn a rotation.
class OffsetPathPlugin final : public TweenPlugin {
public:
    void InitAdd(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter);
    void InitRotate(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter);

    // A random walk that swings to the other side each time, off the straight way back by up to
    // `randomness` degrees, shrinking to nothing by the end when `fadeOut`.
    void BuildShake(const glm::vec3& strength, int swings, float randomness, bool fadeOut, std::mt19937& rng);
    // Out to `punch`, then springs back and forth around the start with falling reach;
    // `elasticity` 0 never passes the start, 1 swings as far past it as the punch went.
    void BuildPunch(const glm::vec3& punch, int swings, float elasticity);

    const std::vector<glm::vec3>& Offsets() const { return m_offsets; }

    void Startup() override;
    void Apply(float progress) override;
    void Release() override;

private:
    // Which swing a progress falls in, and the eased share of it travelled.
    void SwingAt(float progress, int& index, float& weight) const;

    std::function<glm::vec3()> m_getVec;
    std::function<void(glm::vec3)> m_setVec;
    std::function<glm::quat()> m_getRot;
    std::function<void(glm::quat)> m_setRot;
    bool m_rotate = false;
    glm::vec3 m_startVec{0.0f};
    glm::quat m_startRot{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<glm::vec3> m_offsets;
    std::vector<glm::quat> m_turns;  // rotation offsets as turns, worked out once at start-up
};

}  // namespace engine
