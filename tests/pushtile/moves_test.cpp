/*
 * Checks four things about card moves: how many cells a drag may cover, the same limit as a
 * length, the points and time of a flight, and the animations that bring tiles home. The limit
 * tests build a small grid from drawn rows, pick a tile by column and row, and pass the cells
 * found in the drag direction on to the counter. The animation test drives an Engine by hand with
 * fixed frame times, so its result does not hang on the real clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "pushtile/CardMoveHelp.h"
#include "pushtile_fixture.h"

namespace {

using pushtile::CardMoveHelp;
using pushtile::DragDirection;

using MovesTest = PushTileTest;

// One drawn grid, the tile dragged (x is the column, y the row, both from 0 at the top left), the
// way, and the number of cells it may travel.
struct LimitCase {
    const char* what;
    std::vector<std::vector<int>> rows;
    int x, y;
    DragDirection dir;
    int cells;
};

TEST_F(MovesTest, DragLimitsAgainstWallsAndTiles) {
    // Tiles touching the dragged one move along with it, and the free cells behind them count: in
    // 0, 0, 102, 101 the 101 pushes the 102 over two cells. Once a gap follows, the next tile ends
    // the run: 101, 0, 103, 0, 0 gives 1, not 3.
    const LimitCase kCases[] = {
        {"open row to the wall", {{101, 0, 0, 0}}, 0, 0, DragDirection::Right, 3},
        {"at the wall", {{0, 0, 101}}, 2, 0, DragDirection::Right, 0},
        {"next to a barrier", {{101, 2, 0}}, 0, 0, DragDirection::Right, 0},
        {"a barrier after one cell", {{101, 0, 2, 0}}, 0, 0, DragDirection::Right, 1},
        {"pushing a tile ahead", {{0, 0, 102, 101}}, 3, 0, DragDirection::Left, 2},
        {"pushing a blank ahead", {{0, 1, 101}}, 2, 0, DragDirection::Left, 1},
        {"a tile ahead, then a barrier", {{2, 102, 101}}, 2, 0, DragDirection::Left, 0},
        {"the run stops at the next tile", {{101, 0, 103, 0, 0}}, 0, 0, DragDirection::Right, 1},
        {"up past one tile", {{0}, {102}, {101}}, 0, 2, DragDirection::Up, 1},
        {"up, a barrier above", {{2}, {102}, {101}}, 0, 2, DragDirection::Up, 0},
        {"down to the wall", {{101}, {0}, {0}}, 0, 0, DragDirection::Down, 2},
        {"no way given", {{101, 0}}, 0, 0, DragDirection::None, 0},
        {"a combined way", {{101, 0}}, 0, 0, DragDirection::LeftOrRight, 0},
    };
    for (const LimitCase& c : kCases) {
        const pushtile::CardGrid grid = GridOfRows(c.rows);
        const auto cells = CardMoveHelp::DirectionCells(grid.At(c.x, c.y), c.dir, grid);
        EXPECT_EQ(CardMoveHelp::GetDirctionMaxCount(cells, c.dir), c.cells) << c.what;
    }
    // Hand-made lists pin the counting alone: 5, 4 are neighbours going up and the jump to 2 ends
    // the run, giving 2; a leading -1 gives 0, and a -1 after 3, 4, 5 leaves 3.
    EXPECT_EQ(CardMoveHelp::GetDirctionMaxCount({5, 4, 2}, DragDirection::Up), 2);
    EXPECT_EQ(CardMoveHelp::GetDirctionMaxCount({-1, 4}, DragDirection::Down), 0);
    EXPECT_EQ(CardMoveHelp::GetDirctionMaxCount({3, 4, 5, -1}, DragDirection::Right), 3);
}

TEST_F(MovesTest, DragLimitIsInTemplateCells) {
    engine::Engine engine;
    engine::GameObject* templ = engine::GameObject::Create("card");
    // Width and height differ so that a mix-up of the axes shows: two free cells to the right give
    // 2 * 90 = 180, one free row below gives 1 * 120 = 120.
    templ->AddComponent<engine::RectTransform>()->SetSizeDelta({90.0f, 120.0f});
    const pushtile::CardGrid grid = GridOfRows({{101, 0, 0}, {0, 0, 0}});
    EXPECT_FLOAT_EQ(CardMoveHelp::GetDirectionMaxMove(grid.At(0, 0), DragDirection::Right, templ, grid), 180.0f);
    EXPECT_FLOAT_EQ(CardMoveHelp::GetDirectionMaxMove(grid.At(0, 0), DragDirection::Down, templ, grid), 120.0f);
    EXPECT_FLOAT_EQ(CardMoveHelp::GetDirectionMaxMove(grid.At(0, 0), DragDirection::Left, templ, grid), 0.0f);
    EXPECT_FLOAT_EQ(CardMoveHelp::GetDirectionMaxMove(grid.At(0, 0), DragDirection::UpOrDown, templ, grid), 0.0f);
    // Without a template there is no cell size, and the limit is expected to be 0 although two
    // cells are free.
    EXPECT_FLOAT_EQ(CardMoveHelp::GetDirectionMaxMove(grid.At(0, 0), DragDirection::Right, nullptr, grid), 0.0f);
}

TEST_F(MovesTest, RadianPathAndDuration) {
    const glm::vec3 start{0, 0, 0};
    const glm::vec3 target{300, 400, 0};
    const auto path = CardMoveHelp::RadianPath(start, target, false);
    // 500 units away: 20 blended points, then the target.
    ASSERT_EQ(path.size(), 21u);
    EXPECT_EQ(path.front(), start);
    EXPECT_EQ(path.back(), target);
    const auto slow = CardMoveHelp::RadianPath(start, target, true);
    ASSERT_EQ(slow.size(), 23u);
    // With the flag set, the path overshoots before it settles: (348, 464) is 1.16 times the
    // target, 580 units out instead of 500, and the target itself still comes last.
    EXPECT_NEAR(slow[21].x, 348.0f, 1e-3f);
    EXPECT_NEAR(slow[21].y, 464.0f, 1e-3f);
    EXPECT_EQ(slow[22], target);
    // A trip of only 3 units still gets 11 points, so short paths do not shrink in step with the
    // distance.
    EXPECT_EQ(CardMoveHelp::RadianPath(start, {3, 0, 0}, false).size(), 11u);
    // The second argument picks the pace: these values work out at 1000 units a second for 3, 900
    // for 1 and 750 for 2.
    EXPECT_FLOAT_EQ(CardMoveHelp::MoveDuration(500.0f, 3), 0.5f);
    EXPECT_FLOAT_EQ(CardMoveHelp::MoveDuration(450.0f, 1), 0.5f);
    EXPECT_FLOAT_EQ(CardMoveHelp::MoveDuration(450.0f, 2), 0.6f);
}

TEST_F(MovesTest, TilesFlyHomeAndTheHandlerRunsOnce) {
    engine::Engine engine;
    pushtile::CardGrid grid = GridOfRows({{101, 0}, {102, 103}});
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            if (auto* t = grid.At(x, y)) {
                // Rows grow downwards while y grows upwards, hence the minus: the tile at (1,1)
                // has its home at (100, -100). The empty cell (1,0) is skipped, which leaves three
                // tiles.
                t->originalPosition = {x * 100.0f, -y * 100.0f};
                t->SetCardObj(engine::GameObject::Create("card"));
            }
    int handled = 0;
    CardMoveHelp::StartGameTween(grid, [&] { ++handled; }, 3);
    // Read before the first Step: the call itself must already have put the tile at its starting
    // point, away from home.
    EXPECT_EQ(grid.At(1, 1)->CardObj()->transform()->localPosition(), glm::vec3(-200.0f, -300.0f, 0.0f));
    // 120 frames of 1/60 s are two seconds, enough for each tile to land; the handler still counts
    // 1 for the whole grid, not 3.
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_EQ(handled, 1);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            if (auto* t = grid.At(x, y)) {
                const glm::vec3 p = t->CardObj()->transform()->localPosition();
                EXPECT_NEAR(p.x, t->originalPosition.x, 1e-3f);
                EXPECT_NEAR(p.y, t->originalPosition.y, 1e-3f);
            }
    // Moved off and sent home again, each tile reports; the handler waits for the last cell.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            if (auto* t = grid.At(x, y)) t->CardObj()->transform()->SetLocalPosition({500.0f, 500.0f, 0.0f});
    int arrived = 0;
    CardMoveHelp::ChipsMovePlayerAnim(grid, 2, [&](engine::GameObject*) { ++arrived; }, false, [&] { ++handled; });
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    // Half a second in, no tile may have reported yet; by one second all three have, and the
    // shared handler count has gone from 1 to 2.
    EXPECT_EQ(arrived, 0);
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_EQ(arrived, 3);
    EXPECT_EQ(handled, 2);
    // Another type starts nothing and hands over at once.
    CardMoveHelp::StartGameTween(grid, [&] { ++handled; }, 7);
    // No Step runs in between, so the handler must have been called inside StartGameTween.
    EXPECT_EQ(handled, 3);
}

}  // namespace
