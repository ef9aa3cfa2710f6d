/*
 * Checks the grid's click rules and the block positions directly, with no engine or scene running.
 * The grid tests click cells through Toggle on a fresh EditorGrid, then read the result back as
 * frames and a block count. The last test compares EditorPlacement's output with positions worked
 * out by hand.
 */
#include "editor/EditorGrid.h"

#include <gtest/gtest.h>

#include "editor/EditorPlacement.h"

namespace editor {
namespace {

using Cell = EditorGrid::Cell;

int FramesTaken(const EditorGrid& grid) {
    int taken = 0;
    for (int z = 0; z < EditorGrid::LAYERS; ++z)
        for (int x = 0; x < EditorGrid::ROWS; ++x)
            for (int y = 0; y < EditorGrid::COLS; ++y) taken += !grid.HasFrame({x, y, z});
    return taken;
}

TEST(EditorGridTest, APlacedBlockTakesTheFramesOfItsNeighboursInsideTheGrid) {
    struct Case {
        Cell cell;
        int taken;
    };
    // A block reaches one cell each way on all three axes, less its own cell: 3 * 3 * 3 - 1 = 26
    // inside the grid, 2 * 2 * 2 - 1 = 7 in a corner, 2 * 3 * 3 - 1 = 17 on one face.
    const Case cases[] = {{{5, 5, 3}, 26}, {{0, 0, 0}, 7}, {{15, 15, 11}, 7}, {{0, 5, 5}, 17}};
    for (const Case& c : cases) {
        EditorGrid grid;
        ASSERT_EQ(grid.Toggle(c.cell), EditorGrid::Click::Placed);
        EXPECT_EQ(FramesTaken(grid), c.taken);
        EXPECT_EQ(static_cast<int>(grid.ChangedFrames().size()), c.taken);
        EXPECT_TRUE(grid.HasFrame(c.cell)) << "the block's own frame holds its mark";
        for (const Cell& n : grid.ChangedFrames()) {
            for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(n[i] - c.cell[i]), 1);
        }
    }
}

TEST(EditorGridTest, RemovingABlockGivesBackOnlyFramesNoOtherBlockIsNextTo) {
    EditorGrid grid;
    grid.Toggle({5, 5, 3});
    grid.Toggle({7, 5, 3});
    ASSERT_EQ(grid.Toggle({5, 5, 3}), EditorGrid::Click::Removed);
    // Both blocks reach x = 6, so the removal may give back x = 4 and x = 5 but not the column
    // between them.
    for (int y = 4; y <= 6; ++y)
        for (int z = 2; z <= 4; ++z) {
            EXPECT_TRUE(grid.HasFrame({4, y, z}));
            EXPECT_TRUE(grid.HasFrame({5, y, z}));
            EXPECT_FALSE(grid.HasFrame({6, y, z})) << "next to the block at x = 7";
        }
    EXPECT_EQ(grid.BlockCount(), 1);
}

TEST(EditorGridTest, ClickingAFrameTwiceLeavesTheGridAsBefore) {
    EditorGrid grid;
    grid.Toggle({3, 3, 3});
    grid.Toggle({3, 3, 3});
    EXPECT_EQ(FramesTaken(grid), 0);
    EXPECT_EQ(grid.BlockCount(), 0);
    // A cell whose frame a block took cannot be clicked until the block goes.
    grid.Toggle({3, 3, 3});
    EXPECT_EQ(grid.Toggle({4, 3, 3}), EditorGrid::Click::Ignored);
    EXPECT_EQ(grid.Toggle({-1, 0, 0}), EditorGrid::Click::Ignored);
}

TEST(EditorGridTest, BlocksStandWhereTheirCellsSay) {
    struct Case {
        Cell cell;
        glm::vec3 at;
    };
    // Neighbouring cells are half a block apart. For {7, 8, 1}, x = -3.5 + 7 * 0.5 = 0, the layer
    // gives the height 0.5 + 1 * 0.5 = 1, and the second index gives z = -3.5 + 8 * 0.5 = 0.5.
    const Case cases[] = {{{0, 0, 0}, {-3.5f, 0.5f, -3.5f}}, {{15, 15, 11}, {4.f, 6.f, 4.f}}, {{7, 8, 1}, {0.f, 1.f, 0.5f}}};
    for (const Case& c : cases) {
        const glm::vec3 p = EditorPlacement::LocalPosition(c.cell, 1.f, 1.f, 1.f);
        EXPECT_FLOAT_EQ(p.x, c.at.x);
        EXPECT_FLOAT_EQ(p.y, c.at.y);
        EXPECT_FLOAT_EQ(p.z, c.at.z);
    }
}

}  // namespace
}  // namespace editor
