#include "editor/BlockVisibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace editor {
namespace {

using Cell = BlockVisibility::Cell;
using Cells = std::vector<Cell>;

Cells Cube3() {
    Cells cells;
    for (int z : {0, 2, 4}) {
        for (int y : {0, 2, 4}) {
            for (int x : {0, 2, 4}) cells.push_back({x, y, z});
        }
    }
    return cells;
}

Cells Without(Cells cells, std::initializer_list<Cell> gone) {
    for (const Cell& g : gone) cells.erase(std::remove(cells.begin(), cells.end(), g), cells.end());
    return cells;
}

Cells With(Cells cells, std::initializer_list<Cell> added) {
    cells.insert(cells.end(), added);
    return cells;
}

// A block at the origin whose sides and bottom touch neighbours and whose top opens into a pocket:
// four blocks round the pocket and a cap over it. The pocket meets the open corners of the shape
// only along its four vertical edges.
Cells Pocket() {
    return {{0, 0, 0}, {2, 0, 0}, {-2, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, -2},
            {2, 0, 2}, {-2, 0, 2}, {0, 2, 2}, {0, -2, 2}, {0, 0, 4}};
}

Cells Cross() { return {{0, 0, 0}, {2, 0, 0}, {-2, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, 2}, {0, 0, -2}}; }

TEST(BlockVisibilityTest, ABlockCanBeTappedExactlyWhenARayFromOutsideReachesIt) {
    struct Case {
        const char* what;
        Cells cells;
        Cell block;
        bool pickable;
    };
    const Case cases[] = {
        {"the centre of a full cube", Cube3(), {2, 2, 2}, false},
        {"a corner of a full cube", Cube3(), {0, 0, 0}, true},
        {"the middle of a cube face", Cube3(), {2, 2, 4}, true},
        {"the centre with a face neighbour gone", Without(Cube3(), {{2, 2, 4}}), {2, 2, 2}, true},
        {"the centre with an edge block gone", Without(Cube3(), {{2, 0, 4}}), {2, 2, 2}, false},
        {"the centre with a corner gone", Without(Cube3(), {{0, 0, 0}, {4, 4, 4}}), {2, 2, 2}, false},
        // The block over the centre moves half a block aside: a strip of the centre's top shows.
        {"the centre under a half-step gap", With(Without(Cube3(), {{2, 2, 4}, {4, 2, 4}}), {{3, 2, 4}}), {2, 2, 2},
         true},
        {"the centre under a capped hole", With(Without(Cube3(), {{2, 2, 4}}), {{2, 2, 6}}), {2, 2, 2}, false},
        // Rays out of the pocket could only slip out exactly along its edges, between two blocks
        // that touch there.
        {"a block in a pocket open only at its edges", Pocket(), {0, 0, 0}, false},
        // With one wall gone the block shows through the side window, at a slant only: the cap
        // hides it from above.
        {"a block seen through a side window", Without(Pocket(), {{2, 0, 2}}), {0, 0, 0}, true},
        {"the centre of a cross", Cross(), {0, 0, 0}, false},
        {"the centre of a cross without an arm", Without(Cross(), {{0, 0, 2}}), {0, 0, 0}, true},
        {"a block standing alone", {{5, 7, 3}}, {5, 7, 3}, true},
    };
    for (const Case& c : cases) {
        const auto it = std::find(c.cells.begin(), c.cells.end(), c.block);
        ASSERT_NE(it, c.cells.end()) << c.what;
        BlockVisibility visibility(c.cells);
        EXPECT_EQ(visibility.IsPickable(static_cast<int>(it - c.cells.begin())), c.pickable) << c.what;
    }
}

TEST(BlockVisibilityTest, RemovingABlockOpensWhatItHid) {
    const Cells cube = Cube3();
    const int centre = static_cast<int>(std::find(cube.begin(), cube.end(), Cell{2, 2, 2}) - cube.begin());
    const int top = static_cast<int>(std::find(cube.begin(), cube.end(), Cell{2, 2, 4}) - cube.begin());
    const int edge = static_cast<int>(std::find(cube.begin(), cube.end(), Cell{2, 0, 4}) - cube.begin());
    BlockVisibility visibility(cube);
    visibility.Remove(edge);
    EXPECT_FALSE(visibility.IsPickable(centre));
    visibility.Remove(top);
    EXPECT_TRUE(visibility.IsPickable(centre));
    EXPECT_FALSE(visibility.IsPresent(top));
    EXPECT_FALSE(visibility.IsPickable(top)) << "a removed block cannot be tapped";
}

}  // namespace
}  // namespace editor
