#pragma once

#include <glm/glm.hpp>
#include <optional>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// Decides, frame by frame, when a control may be tapped the way a finger would: it is on top at
// its centre, interactable, and has stood still for a few frames (screens slide and pop in, and
// a tap on a moving button can land beside it).
class TapWatch {
public:
    static constexpr int STILL_FRAMES = 5;

    // Where a tap lands on `object`: the centre of its rectangle, when the interface's top-most
    // graphic there is the object or one of its children. None while something covers it, it is
    // inactive, or it is off screen.
    static std::optional<glm::vec2> PointOf(const engine::GameObject* object);

    // Call once a frame with the control as it is now; true once it is ready.
    bool Ready(const engine::GameObject* target);
    // Where to tap, once Ready said yes.
    glm::vec2 Point() const { return m_last.value_or(glm::vec2(0.0f)); }

private:
    std::optional<glm::vec2> m_last;
    int m_stillFrames = 0;
};

}  // namespace game
