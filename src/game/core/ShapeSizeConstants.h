#pragma once

namespace game {

// The level editor's layered grid: x runs over rows, y over columns, z over layers.
struct ShapeSizeConstants {
    static constexpr int EDITOR_ROW_SIZE = 16;
    static constexpr int EDITOR_COL_SIZE = 16;
    static constexpr int EDITOR_LAYER_SIZE = 12;
};

}  // namespace game
