#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/render2d/Quad2D.h"
#include "engine/render2d/ScreenRect.h"

namespace engine {

// Splits a bordered picture into up to nine quads so it stretches to any rect without
// distorting its frame: corners keep their size, edges stretch along their length, the centre
// both ways. A rect narrower (or lower) than its two borders shrinks those borders in proportion
// until they meet, so a small button still shows its whole frame, only thinner.
class NineSlice {
public:
    static constexpr int MAX_QUADS = 9;

    // `uvRect` is the picture's area of its texture (uMin, vMin, uMax, vMax, vMin on top),
    // `pixels` the picture's size in texture pixels, `border` its insets in those pixels (left,
    // bottom, right, top) as sprites carry them; `borderScale` sizes the borders on screen (the
    // interface's scale). Quads come bottom row first, left to right; cells with no area and the
    // centre when `fillCentre` is false are left out. Returns the number of quads written.
    static int Build(const ScreenRect& rect, glm::vec4 uvRect, glm::vec2 pixels, glm::vec4 border,
                     std::array<Quad2D, MAX_QUADS>& out, float borderScale = 1.0f, bool fillCentre = true);
};

}  // namespace engine
