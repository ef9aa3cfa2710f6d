#pragma once

#include <array>
#include <vector>

namespace editor {

// Which blocks of a shape a player could tap. A block stands on its cell and reaches one cell to
// every side, so every block face lies on whole cell coordinates and the shape is exactly a set of
// unit voxels, eight per block, none shared. A block can be tapped when a ray from outside reaches
// one of its faces before any other block: the board turns every way, so any direction will do.
//
// Directions are sampled (the 26 axis and diagonal ones and an even spread over the sphere) and
// so are the points aimed at on each open face, so the answer errs one way only: a block called
// pickable is, while one seen only through a sliver between the samples may be called hidden.
class BlockVisibility {
public:
    using Cell = std::array<int, 3>;

    explicit BlockVisibility(const std::vector<Cell>& cells);

    // Takes the block off the shape; it no longer hides anything.
    void Remove(int block);
    bool IsPresent(int block) const { return m_present[static_cast<std::size_t>(block)]; }
    // Whether some sampled ray reaches the block first. Removing blocks never turns a true into a
    // false.
    bool IsPickable(int block) const;

private:
    int VoxelIndex(int x, int y, int z) const { return (x * m_size[1] + y) * m_size[2] + z; }
    bool Occupied(int x, int y, int z) const;
    // Whether a ray leaving `from` along `dir` meets no block before it leaves the shape's box.
    bool Escapes(const std::array<double, 3>& from, const std::array<double, 3>& dir, const std::array<int, 3>& voxel) const;

    std::vector<Cell> m_cells;  // relative to the voxel box's corner
    std::vector<bool> m_present;
    std::array<int, 3> m_size{};
    std::vector<int> m_owner;  // block per voxel, -1 for empty
};

}  // namespace editor
