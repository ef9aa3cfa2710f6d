#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are pixels with the origin at the bottom-left.
// A finger that lifted this frame is still listed, with phase Ended, so its release is seen.
struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // pixels moved this frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
