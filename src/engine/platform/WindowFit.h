#pragma once

#include <glm/glm.hpp>

namespace engine {

// The size a window opens at when no size was asked for: the largest of the wanted shape that
// the display's usable area (without panels and docks) holds once a title bar is added, and
// never larger than wanted. A laptop 768 points tall cannot hold 960 points of window.
class WindowFit {
public:
    // What a window manager's title bar and frame take, in points; generous rather than exact,
    // since a window cut off at the bottom hides the buttons.
    static constexpr int TITLE_BAR_ALLOWANCE = 48;
    // The smallest window worth opening; a display smaller than that gets it anyway.
    static constexpr int MIN_HEIGHT = 160;

    // `wanted` keeps its exact proportions (540x960 stays 9:16) by shrinking in whole steps of
    // its reduced ratio. A usable area of no size (SDL could not tell) leaves `wanted` as it is.
    static glm::ivec2 Fit(glm::ivec2 wanted, glm::ivec2 usable, int titleBar = TITLE_BAR_ALLOWANCE);
};

}  // namespace engine
