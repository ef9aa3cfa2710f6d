/*
 * Stores the tiles of a layout in one flat array and keeps each tile's MatrixX and MatrixY equal
 * to the cell that holds it, as long as tiles go in through Set or Move.
 */
#include "pushtile/CardGrid.h"

namespace pushtile {

CardGrid::CardGrid(int width, int height) {
    // A refused size leaves both sides at 0, so Contains rejects every cell.
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
    m_cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

CardItemStructure* CardGrid::At(int x, int y) const {
    if (!Contains(x, y)) return nullptr;
    // In a grid 4 high, column 2, row 1 is index 2 * 4 + 1 = 9.
    return m_cells[static_cast<std::size_t>(x) * m_height + y].get();
}

void CardGrid::Set(int x, int y, std::unique_ptr<CardItemStructure> tile) {
    if (!Contains(x, y)) return;
    if (tile) {
        tile->MatrixX = x;
        tile->MatrixY = y;
    }
    m_cells[static_cast<std::size_t>(x) * m_height + y] = std::move(tile);
}

std::unique_ptr<CardItemStructure> CardGrid::Take(int x, int y) {
    if (!Contains(x, y)) return nullptr;
    return std::move(m_cells[static_cast<std::size_t>(x) * m_height + y]);
}

void CardGrid::Move(int fromX, int fromY, int toX, int toY) {
    // Tested before Take, since Set would destroy a tile bound for a cell outside. An empty source
    // clears the target.
    if (!Contains(toX, toY)) return;
    Set(toX, toY, Take(fromX, fromY));
}

CardGrid CardGrid::Clone() const {
    CardGrid copy(m_width, m_height);
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const CardItemStructure* tile = m_cells[i].get();
        if (!tile) continue;
        auto twin = std::make_unique<CardItemStructure>();
        twin->canAllay = tile->canAllay;
        twin->cantMove = tile->cantMove;
        twin->Name = tile->Name;
        twin->value = tile->value;
        twin->MatrixX = tile->MatrixX;
        twin->MatrixY = tile->MatrixY;
        copy.m_cells[i] = std::move(twin);
    }
    return copy;
}

int CardGrid::TileCount() const {
    int n = 0;
    for (const auto& tile : m_cells)
        if (tile) ++n;
    return n;
}

}  // namespace pushtile
