#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/render2d/Quad2D.h"
#include "engine/render2d/ScreenRect.h"

namespace engine {

// How much of a picture a filled image shows: progress bars (horizontal, vertical) and wipes
// around a point (a corner, the middle of an edge, or the centre).
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct FillSettings {
    FillMethod method = FillMethod::Radial360;
    // Where the fill starts.
    //   Horizontal: 0 left, 1 right.          Vertical: 0 bottom, 1 top.
    //   Radial90 (turns about a corner): 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    //   Radial180 (about the middle of an edge): 0 bottom, 1 left, 2 top, 3 right.
    //   Radial360 (about the centre, the edge the wipe starts from): 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    // 0 shows nothing, 1 the whole picture; clamped.
    float amount = 1.0f;
    // Radial only: the turn the wipe sweeps in, as seen on the screen.
    bool clockwise = true;
};

// The quads that show `settings.amount` of a picture drawn in `rect` with texture area `uvRect`
// (uMin, vMin, uMax, vMax, vMin on top). Texture coordinates follow the cut, so the part shown
// is not squeezed. Radial angles are measured as if the rect were square, so a Radial360 at
// 1/8 always ends on a corner and at 1/4 in the middle of the next edge, whatever the rect's
// proportions. Pieces of a radial fill are convex quads (or triangles, a quad with its last
// corner repeated) fanned from the pivot.
class FillGeometry {
public:
    static constexpr int MAX_QUADS = 6;
    // Returns the number of quads written.
    static int Build(const ScreenRect& rect, glm::vec4 uvRect, const FillSettings& settings,
                     std::array<Quad2D, MAX_QUADS>& out);
};

}  // namespace engine
