#pragma once

#include "pushtile/DragDirection.h"

namespace pushtile {

// One step of the solver: a pair removed, or a tile pushed `distance` cells (the tiles in front
// of it going along) so that it faces its partner.
struct UnbindStep {
    bool push = false;
    int x = 0;
    int y = 0;
    // The partner for a removal; the tile's new cell for a push.
    int toX = 0;
    int toY = 0;
    DragDirection direction = DragDirection::None;
    int distance = 0;
};

}  // namespace pushtile
