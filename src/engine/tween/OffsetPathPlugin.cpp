#include "engine/tween/OffsetPathPlugin.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/scene/Transform.h"

namespace engine {
namespace {

// The generator's raw output mapped to [0, 1) by hand: the standard distributions may differ
// between library builds, and a seeded shake must look the same everywhere.
float Unit(std::mt19937& rng) { return static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f); }

glm::vec3 RandomDirection(std::mt19937& rng) {
    const float z = Unit(rng) * 2.0f - 1.0f;
    const float a = Unit(rng) * glm::two_pi<float>();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

glm::vec3 AnyPerpendicular(const glm::vec3& d) {
    const glm::vec3 other = std::fabs(d.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(d, other));
}

// Keeps a direction to the axes the shake may use, so a flat shake (no z strength, as on an
// interface) swings fully in its plane instead of losing the part that pointed along z.
glm::vec3 Confine(const glm::vec3& dir, const glm::vec3& axes) {
    const glm::vec3 kept = dir * axes;
    const float len = glm::length(kept);
    if (len > 1e-4f) return kept / len;
    for (int i = 0; i < 3; ++i)
        if (axes[i] != 0.0f) {
            glm::vec3 axis(0.0f);
            axis[i] = dir[i] < 0.0f ? -1.0f : 1.0f;
            return axis;
        }
    return dir;
}

}  // namespace

void OffsetPathPlugin::InitAdd(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter) {
    Release();
    m_getVec = std::move(getter);
    m_setVec = std::move(setter);
    m_rotate = false;
    m_offsets.clear();
}

void OffsetPathPlugin::InitRotate(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter) {
    Release();
    m_getRot = std::move(getter);
    m_setRot = std::move(setter);
    m_rotate = true;
    m_offsets.clear();
}

void OffsetPathPlugin::BuildShake(const glm::vec3& strength, int swings, float randomness, bool fadeOut,
                                  std::mt19937& rng) {
    swings = std::max(2, swings);
    m_offsets.clear();
    const glm::vec3 axes(strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                         strength.z != 0.0f ? 1.0f : 0.0f);
    glm::vec3 dir = Confine(RandomDirection(rng), axes);
    const float spread = glm::radians(glm::clamp(randomness, 0.0f, 180.0f));
    for (int i = 0; i < swings - 1; ++i) {
        const float reach = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings - 1) : 1.0f;
        m_offsets.push_back(dir * strength * reach);
        // Next swing: back the other way, tilted off that line about a random perpendicular axis.
        const glm::vec3 back = -dir;
        const glm::vec3 base = AnyPerpendicular(back);
        const glm::vec3 axis =
            glm::angleAxis(Unit(rng) * glm::two_pi<float>(), back) * base;
        const float tilt = (Unit(rng) * 2.0f - 1.0f) * spread;
        dir = Confine(glm::normalize(glm::angleAxis(tilt, axis) * back), axes);
    }
    m_offsets.emplace_back(0.0f);
}

void OffsetPathPlugin::BuildPunch(const glm::vec3& punch, int swings, float elasticity) {
    swings = std::max(2, swings);
    elasticity = glm::clamp(elasticity, 0.0f, 1.0f);
    m_offsets.clear();
    for (int i = 0; i < swings - 1; ++i) {
        const float reach = 1.0f - static_cast<float>(i) / static_cast<float>(swings - 1);
        const float side = i % 2 == 0 ? 1.0f : -elasticity;
        m_offsets.push_back(punch * reach * side);
    }
    m_offsets.emplace_back(0.0f);
}

void OffsetPathPlugin::Startup() {
    if (m_rotate) {
        m_startRot = m_getRot();
        m_turns.clear();
        for (const glm::vec3& degrees : m_offsets) m_turns.push_back(Transform::EulerToQuat(degrees));
    } else {
        m_startVec = m_getVec();
    }
}

void OffsetPathPlugin::SwingAt(float progress, int& index, float& weight) const {
    const float p = glm::clamp(progress, 0.0f, 1.0f);
    const int n = static_cast<int>(m_offsets.size());
    const float s = p * static_cast<float>(n);
    index = std::min(static_cast<int>(s), n - 1);
    const float f = std::min(1.0f, s - static_cast<float>(index));
    // Each swing eases in and out (smoothstep) so its turns look like a shake, not a zigzag.
    weight = f * f * (3.0f - 2.0f * f);
}

void OffsetPathPlugin::Apply(float progress) {
    if (m_offsets.empty()) return;
    int i;
    float w;
    SwingAt(progress, i, w);
    if (m_rotate) {
        const glm::quat from = i == 0 ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : m_turns[i - 1];
        glm::quat to = m_turns[i];
        if (glm::dot(from, to) < 0.0f) to = -to;
        // Swings are small turns, where a normalised blend is as good as a slerp and far cheaper.
        const glm::quat turn = w >= 1.0f ? to : glm::normalize(from * (1.0f - w) + to * w);
        m_setRot(m_startRot * turn);
    } else {
        const glm::vec3 from = i == 0 ? glm::vec3(0.0f) : m_offsets[i - 1];
        const glm::vec3& to = m_offsets[i];
        m_setVec(m_startVec + (w >= 1.0f ? to : from + (to - from) * w));
    }
}

void OffsetPathPlugin::Release() {
    m_getVec = nullptr;
    m_setVec = nullptr;
    m_getRot = nullptr;
    m_setRot = nullptr;
}

}  // namespace engine
