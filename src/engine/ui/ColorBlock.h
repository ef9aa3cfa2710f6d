#pragma once

#include <glm/glm.hpp>

namespace engine {

// The tints a Selectable gives its target graphic in each state; multiplied by colorMultiplier
// and reached over fadeDuration seconds (unscaled time).
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    glm::vec4 pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
    glm::vec4 selectedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    glm::vec4 disabledColor{0.7843f, 0.7843f, 0.7843f, 0.5020f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    bool operator==(const ColorBlock&) const = default;
};

}  // namespace engine
