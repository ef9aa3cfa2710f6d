#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "game/core/ShapeSizeConstants.h"

namespace editor {

// Which cells of the editor's twelve 16 x 16 layers have a clickable frame and which hold a
// block. A block reaches one cell to each side, so placing one takes away the frames of its
// up to 26 neighbours on its own layer and the layers above and below; removing it gives back
// those frames that no other block is next to. The scene's frames mirror this model, which
// answers a click without walking the scene.
class EditorGrid {
public:
    using Cell = std::array<int, 3>;
    static constexpr int ROWS = game::ShapeSizeConstants::EDITOR_ROW_SIZE;      // x
    static constexpr int COLS = game::ShapeSizeConstants::EDITOR_COL_SIZE;      // y
    static constexpr int LAYERS = game::ShapeSizeConstants::EDITOR_LAYER_SIZE;  // z

    EditorGrid();

    static bool Inside(const Cell& c);
    // The cells whose x, y and z each differ from c by -1, 0 or +1, other than c, inside the grid.
    static std::vector<Cell> Neighbours(const Cell& c);

    bool HasFrame(const Cell& c) const;
    bool HoldsBlock(const Cell& c) const;
    int BlockCount() const { return m_blocks; }

    // A click on the cell's frame: places a block when the frame is free, removes it when it
    // holds one. A cell without a frame (next to a block) ignores the click.
    enum class Click { Ignored, Placed, Removed };
    Click Toggle(const Cell& c);

    // Frames taken away by the last placement, or given back by the last removal.
    const std::vector<Cell>& ChangedFrames() const { return m_changed; }

    // Puts a block on a cell whatever frames are there (loading a level the file holds).
    void PlaceLoaded(const Cell& c);

private:
    static int Index(const Cell& c) { return (c[2] * ROWS + c[0]) * COLS + c[1]; }
    bool BlockNear(const Cell& n, const Cell& except) const;
    void Place(const Cell& c);
    void Remove(const Cell& c);

    std::bitset<ROWS * COLS * LAYERS> m_frame;
    std::bitset<ROWS * COLS * LAYERS> m_block;
    int m_blocks = 0;
    std::vector<Cell> m_changed;
};

}  // namespace editor
