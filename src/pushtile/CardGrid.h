#pragma once

#include <memory>
#include <vector>

#include "pushtile/CardItemStructure.h"

namespace pushtile {

// The tiles of a layout by cell, indexed [column, row] with column 0 on the left and row 0 at
// the top. The grid owns its tiles; an empty cell holds none. A grid of no cells is what a
// refused layout returns.
class CardGrid {
public:
    CardGrid() = default;
    CardGrid(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Null for an empty cell and for a cell outside the grid.
    CardItemStructure* At(int x, int y) const;
    // Puts the tile in the cell and gives it that cell; a cell outside the grid drops it.
    void Set(int x, int y, std::unique_ptr<CardItemStructure> tile);
    std::unique_ptr<CardItemStructure> Take(int x, int y);
    // The tile's own record goes along, so a tile held by a pair list keeps pointing at it.
    void Move(int fromX, int fromY, int toX, int toY);

    // Every tile copied (cell, flags, name, value; no display objects, no direction).
    CardGrid Clone() const;
    int TileCount() const;

private:
    int m_width = 0;
    int m_height = 0;
    // Column-major, the order every scan of the rules walks.
    std::vector<std::unique_ptr<CardItemStructure>> m_cells;
};

}  // namespace pushtile
