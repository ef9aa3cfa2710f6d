#pragma once

#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenPlugin.h"

namespace engine {

// Tweens one value of type T (float, vec2, vec3, vec4 or quat) through a getter and a setter.
// Vector tweens may own only some components (a move along x, a fade of alpha): the setter then
// gets the target's current value with just those components changed.
template <class T>
class ValuePlugin final : public TweenPlugin {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    static constexpr unsigned ALL_COMPONENTS = 0xFu;

    void Init(Getter getter, Setter setter, const T& endValue, unsigned componentMask = ALL_COMPONENTS) {
        m_get = std::move(getter);
        m_set = std::move(setter);
        m_endInput = endValue;
        m_mask = componentMask;
        m_relative = false;
        m_fromSet = false;
    }

    void Startup() override {
        if (m_fromSet) return;  // a From tween fixed both ends when it was made
        m_start = m_get();
        m_end = m_relative ? Offset(m_start, m_endInput) : m_endInput;
        Prepare();
    }

    void Apply(float progress) override {
        T v = ValueAt(progress);
        if constexpr (!std::is_same_v<T, float> && !std::is_same_v<T, glm::quat>) {
            if (m_mask != ALL_COMPONENTS) {
                T current = m_get();
                for (int i = 0; i < T::length(); ++i)
                    if (m_mask & (1u << i)) current[i] = v[i];
                v = current;
            }
        }
        m_set(v);
    }

    bool MakeFrom(bool relative) override {
        m_end = m_get();
        m_start = relative ? Offset(m_end, m_endInput) : m_endInput;
        m_fromSet = true;
        Prepare();
        Apply(0.0f);
        return true;
    }

    bool SetRelative(bool relative) override {
        m_relative = relative;
        return true;
    }

    void Release() override {
        m_get = nullptr;
        m_set = nullptr;
    }

private:
    static T Offset(const T& base, const T& by) {
        if constexpr (std::is_same_v<T, glm::quat>)
            return base * by;
        else
            return base + by;
    }

    void Prepare() {
        if constexpr (std::is_same_v<T, glm::quat>) {
            // The shortest arc: q and -q are the same rotation, take the one within half a turn.
            glm::quat delta = glm::inverse(m_start) * m_end;
            if (delta.w < 0.0f) delta = -delta;
            const float w = glm::clamp(delta.w, -1.0f, 1.0f);
            m_angle = 2.0f * std::acos(w);
            const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
            m_axis = s > 1e-6f ? glm::vec3(delta.x, delta.y, delta.z) / s : glm::vec3(0, 1, 0);
        } else {
            m_change = m_end - m_start;
        }
    }

    T ValueAt(float progress) const {
        // The ends are written exactly, so a finished tween leaves the value it was asked for.
        if (progress == 0.0f) return m_start;
        if (progress == 1.0f) return m_end;
        if constexpr (std::is_same_v<T, glm::quat>)
            return m_start * glm::angleAxis(m_angle * progress, m_axis);
        else
            return m_start + m_change * progress;
    }

    // What Apply reads comes first, so a step touches as little of the plugin as it can.
    Setter m_set;
    T m_start{};
    T m_change{};
    unsigned m_mask = ALL_COMPONENTS;
    float m_angle = 0.0f;
    glm::vec3 m_axis{0, 1, 0};
    T m_end{};
    T m_endInput{};
    Getter m_get;
    bool m_relative = false;
    bool m_fromSet = false;
};

}  // namespace engine
