#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "pushtile/CardHelp.h"
#include "pushtile_fixture.h"

namespace {

using pushtile::CardHelp;
using pushtile::DragDirection;

using SolverTest = PushTileTest;

struct SolveCase {
    const char* what;
    std::vector<std::vector<int>> rows;
    bool clears;
};

TEST_F(SolverTest, HandMadeGrids) {
    const SolveCase kCases[] = {
        {"an empty board", {{0, 0}}, true},
        {"obstacles only", {{2, 1}, {1, 2}}, true},
        {"one pair across a gap", {{101, 0, 0, 101}}, true},
        {"nested pairs", {{101, 102, 102, 101}}, true},
        {"a pair behind a barrier", {{101, 2, 101}}, false},
        {"crossed pairs", {{101, 102}, {102, 101}}, false},
        {"a lone tile", {{101, 0}}, false},
        {"two families never mix", {{135, 139}}, false},
        {"a push opens the way",
         {{0, 105, 0},
          {105, 103, 103}},
         true},
        {"a blank in the row, a push down instead", {{101, 1, 0, 0}, {0, 0, 0, 101}}, true},
        {"fixed tiles in every way", {{2, 101, 2}, {2, 2, 2}, {2, 101, 2}}, false},
    };
    for (const SolveCase& c : kCases) {
        const pushtile::CardGrid grid = GridOfRows(c.rows);
        std::vector<pushtile::UnbindStep> steps;
        EXPECT_EQ(CardHelp::CheckAllayUnbind(grid, &steps), c.clears) << c.what;
        // The solver works on a copy: the layout it judged is untouched.
        EXPECT_EQ(grid.TileCount(), GridOfRows(c.rows).TileCount()) << c.what;
    }
}

TEST_F(SolverTest, PushesThenRemovesAndReportsItsSteps) {
    // The 105 at (0,1) goes Up one cell to face the 105 at (1,0); then the 103s lie side by side.
    const pushtile::CardGrid grid = GridOfRows({{0, 105, 0},
                                                {105, 103, 103}});
    std::vector<pushtile::UnbindStep> steps;
    ASSERT_TRUE(CardHelp::CheckAllayUnbind(grid, &steps));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(steps[0].push);
    EXPECT_EQ(steps[0].x, 0);
    EXPECT_EQ(steps[0].y, 1);
    EXPECT_EQ(steps[0].direction, DragDirection::Up);
    EXPECT_EQ(steps[0].distance, 1);
    EXPECT_EQ(steps[0].toY, 0);
    EXPECT_FALSE(steps[1].push);
    EXPECT_EQ((std::array<int, 4>{steps[1].x, steps[1].y, steps[1].toX, steps[1].toY}), (std::array<int, 4>{0, 0, 1, 0}));
    EXPECT_FALSE(steps[2].push);
}

TEST_F(SolverTest, APushGoesAsFarAsThePartnersRow) {
    // The 104 at (0,2) must go Up two cells to face the one at (1,0); the barrier keeps it
    // from going Right instead.
    const pushtile::CardGrid grid = GridOfRows({{0, 104, 0},
                                                {0, 0, 0},
                                                {104, 2, 0}});
    std::vector<pushtile::UnbindStep> steps;
    ASSERT_TRUE(CardHelp::CheckAllayUnbind(grid, &steps));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(steps[0].push);
    EXPECT_EQ(steps[0].direction, DragDirection::Up);
    EXPECT_EQ(steps[0].distance, 2);
}

TEST_F(SolverTest, APushCarriesTheTilesInFront) {
    // The 104 at (0,2) pushed Up shoves the 106 above it into the top row; the 104s then sit
    // side by side. The 106 could then go Down two cells or Right one to meet its partner: the
    // way found last for a partner is the one its pair is pushed by.
    const pushtile::CardGrid grid = GridOfRows({{0, 0},
                                                {106, 104},
                                                {104, 106}});
    std::vector<pushtile::UnbindStep> steps;
    ASSERT_TRUE(CardHelp::CheckAllayUnbind(grid, &steps));
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_TRUE(steps[0].push);
    EXPECT_EQ((std::array<int, 3>{steps[0].x, steps[0].y, steps[0].distance}), (std::array<int, 3>{0, 2, 1}));
    EXPECT_FALSE(steps[1].push);
    EXPECT_EQ((std::array<int, 4>{steps[1].x, steps[1].y, steps[1].toX, steps[1].toY}), (std::array<int, 4>{0, 1, 1, 1}));
    EXPECT_TRUE(steps[2].push);
    EXPECT_EQ(steps[2].direction, DragDirection::Right);
    EXPECT_EQ((std::array<int, 3>{steps[2].x, steps[2].y, steps[2].distance}), (std::array<int, 3>{0, 0, 1}));
}

}  // namespace
