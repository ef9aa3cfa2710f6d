#pragma once

#include <array>
#include <glm/vec3.hpp>

namespace editor {

// Where an editor block of size (sx, sy, sz) stands for a grid cell: grid x and y lie in the
// horizontal plane with the 16 cells of a row spanning 8 block widths about the middle, and the
// layer is the height with layer 0 resting on 0 (cells are half-block steps, as in the game).
struct EditorPlacement {
    // s x (k / 2 - 3.5) for k >= 0.
    static float P(int k, float s) { return (k % 2 != 0 ? s : s / 2.f) + s * static_cast<float>(k / 2 - 4); }
    // s x (k / 2 + 0.5) for k >= 0.
    static float Q(int k, float s) { return (k % 2 != 0 ? s : s / 2.f) + s * static_cast<float>(k / 2); }

    static glm::vec3 LocalPosition(const std::array<int, 3>& cell, float sx, float sy, float sz) {
        return {P(cell[0], sx), Q(cell[2], sz), P(cell[1], sy)};
    }
};

}  // namespace editor
