/*
 * Exercises the CardHelp rules: which two tiles pair, how far a tile can be pushed, what a hint
 * lists and which cell a dragged tile belongs to. The tests lay out small grids with GridOfRows,
 * from rows of ids given top to bottom, and pass the rule functions tile pointers taken from those
 * grids. At(x, y) is column first and row 0 is the top one, so a push Up lowers y, while positions
 * on the board have y growing upwards. A rule that takes a tile also accepts null, and cases that
 * should leave a log line open their capture before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "pushtile/CardHelp.h"
#include "pushtile/CommonConfig.h"
#include "pushtile_fixture.h"

namespace {

using pushtile::CardHelp;
using pushtile::CardItemStructure;
using pushtile::CommonConfig;
using pushtile::DragDirection;

using CardRulesTest = PushTileTest;

// One layout with two cells in it: rows is indexed by row first, but the cells are given as
// column, then row. The flag pairs is the answer expected for the two tiles in either order.
struct PairCase {
    const char* what;
    std::vector<std::vector<int>> rows;
    int ax, ay, bx, by;
    bool pairs;
};

// Two tiles pair when their type may pair, their values are equal and the cells between them on a
// shared row or column are empty. Value, not id, is what counts: 135 and 138 share value 135 and
// pair, while the neighbouring ids 138 and 139 have values 135 and 136 and do not.
TEST_F(CardRulesTest, PairRuleByLayout) {
    const PairCase kCases[] = {
        {"same row, empty between", {{101, 0, 101}}, 0, 0, 2, 0, true},
        {"same row, side by side", {{101, 101, 0}}, 0, 0, 1, 0, true},
        {"same row, a blank between", {{101, 1, 101}}, 0, 0, 2, 0, false},
        {"same row, another tile between", {{101, 102, 101}}, 0, 0, 2, 0, false},
        {"same column, empty between", {{101}, {0}, {0}, {101}}, 0, 0, 0, 3, true},
        {"same column, a barrier between", {{101}, {2}, {101}}, 0, 0, 0, 2, false},
        {"neither row nor column", {{101, 0}, {0, 101}}, 0, 0, 1, 1, false},
        {"other value", {{101, 0, 102}}, 0, 0, 2, 0, false},
        {"one family of pictures", {{135, 0, 138}}, 0, 0, 2, 0, true},
        {"two families", {{138, 0, 139}}, 0, 0, 2, 0, false},
        {"second family", {{139, 142}}, 0, 0, 1, 0, true},
        {"blanks do not pair", {{1, 0, 1}}, 0, 0, 2, 0, false},
        {"barriers do not pair", {{2, 2}}, 0, 0, 1, 0, false},
        {"the same cell", {{101, 0}}, 0, 0, 0, 0, false},
        {"fruits", {{201, 0, 0, 201}}, 0, 0, 3, 0, true},
    };
    for (const PairCase& c : kCases) {
        const pushtile::CardGrid grid = GridOfRows(c.rows);
        EXPECT_EQ(CardHelp::CheckTwocanAllay(grid.At(c.ax, c.ay), grid.At(c.bx, c.by), grid), c.pairs) << c.what;
        // The same two tiles with the arguments swapped, so a rule that only looks right or down
        // from its first tile would fail here.
        EXPECT_EQ(CardHelp::CheckTwocanAllay(grid.At(c.bx, c.by), grid.At(c.ax, c.ay), grid), c.pairs) << c.what;
    }
    // The tile on the other side is a good one in both calls, so the refusal can come only from
    // the null.
    const pushtile::CardGrid grid = GridOfRows({{101, 101}});
    EXPECT_FALSE(CardHelp::CheckTwocanAllay(nullptr, grid.At(1, 0), grid));
    EXPECT_FALSE(CardHelp::CheckTwocanAllay(grid.At(0, 0), nullptr, grid));
}

// An id names a picture and a value names what it matches. The rows sit at the ends of the id
// runs, where the mapping jumps: id 109 is card_19 but id 110 is card_21, and 138 still has value
// 135 while 139 starts value 136.
TEST_F(CardRulesTest, TileTypesFollowTheTable) {
    struct TypeCase { int id; int value; bool moves; bool pairs; const char* image; };
    const TypeCase kCases[] = {
        {1, 1, true, false, "blank"},       {2, 2, false, false, "barrier"},  {3, 3, false, false, "null"},
        {101, 101, true, true, "card_11"},  {109, 109, true, true, "card_19"}, {110, 110, true, true, "card_21"},
        {127, 127, true, true, "card_39"},  {128, 128, true, true, "card_41"}, {134, 134, true, true, "card_47"},
        {135, 135, true, true, "card_48_1"}, {138, 135, true, true, "card_48_4"},
        {139, 136, true, true, "card_49_1"}, {142, 136, true, true, "card_49_4"},
        {201, 201, true, true, "prop_1"},   {250, 250, true, true, "prop_50"},
    };
    for (const TypeCase& c : kCases) {
        const pushtile::CardResStruct* res = CardHelp::getCardRes(c.id);
        // A missing entry has to stop the test here, because the next lines read through the
        // pointer.
        ASSERT_NE(res, nullptr) << c.id;
        EXPECT_EQ(res->mValue, c.value) << c.id;
        EXPECT_EQ(res->mCanMove, c.moves) << c.id;
        EXPECT_EQ(res->mCanAllay, c.pairs) << c.id;
        EXPECT_EQ(res->mImageName, c.image) << c.id;
        // The way back from picture to id must keep pictures of one value apart: card_48_4 gives
        // 138, not the 135 that is its value.
        EXPECT_EQ(CommonConfig::IdOfImage(c.image), c.id);
    }
    engine::ScopedLogCapture log;
    EXPECT_EQ(CardHelp::getCardRes(143), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "---------->没有定义牌结构:143"));
    // An unknown id stays on the board as a fixed tile that never pairs.
    const pushtile::CardGrid grid = GridOfRows({{143, 0, 143}});
    ASSERT_NE(grid.At(0, 0), nullptr);
    EXPECT_FALSE(grid.At(0, 0)->canAllay);
    // cantMove is true for a tile that can be pushed, the reverse of how it reads, so false is
    // what makes this tile fixed.
    EXPECT_FALSE(grid.At(0, 0)->cantMove);
    EXPECT_FALSE(CardHelp::CheckTwocanAllay(grid.At(0, 0), grid.At(2, 0), grid));
}

// The 36 groups of four in the set for 12 make 144 tiles, exactly the cells of a 12 by 12 board.
TEST_F(CardRulesTest, TileSetsHoldEvenGroups) {
    EXPECT_EQ(CommonConfig::NormalMahList().size(), 34u);
    EXPECT_EQ(CommonConfig::NormalFruitsList().size(), 50u);
    EXPECT_EQ(CommonConfig::FullMahPairList().size(), 34u);
    EXPECT_EQ(CommonConfig::FullMahPairList12().size(), 36u);
    // Stops the test on a wrong size, since groups 48 and 49 are read by index at the end.
    ASSERT_EQ(CommonConfig::FullFruitsPairList().size(), 50u);
    // Every group is four tiles of one value, so a drawn group can always be cleared; the last
    // two fruit groups included, which must not hold a mahjong tile.
    for (const auto* set : {&CommonConfig::FullMahPairList(), &CommonConfig::FullMahPairList12(),
                            &CommonConfig::FullFruitsPairList()})
        for (const pushtile::CardGroup& group : *set) {
            // The first id sets the value for its group. Comparing values rather than ids lets a
            // group mix pictures of one family, such as 135 to 138.
            const int value = CardHelp::getCardRes(group[0])->mValue;
            for (int id : group) EXPECT_EQ(CardHelp::getCardRes(id)->mValue, value) << id;
        }
    EXPECT_EQ(CommonConfig::FullFruitsPairList()[48], (pushtile::CardGroup{249, 249, 249, 249}));
    EXPECT_EQ(CommonConfig::FullFruitsPairList()[49], (pushtile::CardGroup{250, 250, 250, 250}));
}

// The longer component picks the axis and its sign the direction, with positive y as Up: (-4, 3)
// is Left. On a tie the vertical axis wins, so (3, -3) is Down, and a zero vector also gives Down,
// not None.
TEST_F(CardRulesTest, VectorDirection) {
    struct DirCase { glm::vec2 v; DragDirection dir; };
    const DirCase kCases[] = {
        {{3, -3}, DragDirection::Down}, {{-4, 3}, DragDirection::Left}, {{5, 1}, DragDirection::Right},
        {{1, 5}, DragDirection::Up},    {{0, 0}, DragDirection::Down},  {{-1, -2}, DragDirection::Down},
    };
    for (const DirCase& c : kCases) EXPECT_EQ(CardHelp::GetVectorDirection(c.v), c.dir) << c.v.x << "," << c.v.y;
}

TEST_F(CardRulesTest, PushRoomPassesPushableTilesAndStopsAtFixedOnes) {
    // Column 0, bottom to top: the tile, a pushable tile, one empty cell, then the top row's tile.
    const pushtile::CardGrid open = GridOfRows({{104}, {0}, {102}, {101}});
    // From row 3 going up, the 102 in row 2 is passed, the empty cell in row 1 counts one, and the
    // 104 in row 0 ends the run.
    EXPECT_EQ(CardHelp::PushRoom(open.At(0, 3), open, DragDirection::Up), 1);
    const pushtile::CardGrid blocked = GridOfRows({{0}, {2}, {102}, {101}});
    // The 102 could move, but the barrier lies right behind it, before any empty cell, so there is
    // no room.
    EXPECT_EQ(CardHelp::PushRoom(blocked.At(0, 3), blocked, DragDirection::Up), 0);
    // The run of empty cells is the room; what lies past it does not count.
    const pushtile::CardGrid runs = GridOfRows({{101, 102, 0, 0, 103, 0}});
    // Passes the 102, counts columns 2 and 3, and stops at the 103, so the empty column 5 adds
    // nothing.
    EXPECT_EQ(CardHelp::PushRoom(runs.At(0, 0), runs, DragDirection::Right), 2);
    EXPECT_EQ(CardHelp::PushRoom(runs.At(0, 0), runs, DragDirection::Left), 0);
    EXPECT_EQ(CardHelp::PushRoom(runs.At(4, 0), runs, DragDirection::Left), 2);
    // A barrier never moves; a blank does.
    const pushtile::CardGrid obstacles = GridOfRows({{2, 0, 1, 0}});
    EXPECT_EQ(CardHelp::PushRoom(obstacles.At(0, 0), obstacles, DragDirection::Right), 0);
    EXPECT_EQ(CardHelp::PushRoom(obstacles.At(2, 0), obstacles, DragDirection::Left), 1);
}

TEST_F(CardRulesTest, HintsIncludeDirectAndPushedPairs) {
    // 101s face each other at once; the 105 at (0,1) meets the one at (1,0) when pushed Up.
    const pushtile::CardGrid grid = GridOfRows({{0, 105, 101, 0, 101},
                                                {105, 103, 104, 106, 107}});
    // The list is flat: entries 0 and 1 are one pair, 2 and 3 the next, with the scanned tile
    // first. A pair that needs a push shows up once for each tile that can be pushed, while the
    // two 101s that already face each other show up once.
    const pushtile::CardList hint = CardHelp::GetHintPair(grid, false);
    // Scan order is column outer: (0,1) pushed Up meets (1,0); (1,0) pushed Left meets (0,1);
    // then the two 101s of the top row.
    ASSERT_EQ(hint.size(), 6u);
    EXPECT_EQ(hint[0], grid.At(0, 1));
    EXPECT_EQ(hint[1], grid.At(1, 0));
    EXPECT_EQ(hint[2], grid.At(1, 0));
    EXPECT_EQ(hint[3], grid.At(0, 1));
    EXPECT_EQ(hint[4], grid.At(2, 0));
    EXPECT_EQ(hint[5], grid.At(4, 0));
    // The direction is written on the partner, not on the tile to push: (1,0) holds Up because
    // (0,1) is the one pushed Up to meet it. The scan writes these fields even though the grid is
    // const.
    EXPECT_EQ(grid.At(1, 0)->SimulateDirection, DragDirection::Up);
    EXPECT_EQ(grid.At(0, 1)->SimulateDirection, DragDirection::Left);
    // The first tile with a pair ends a one-pair scan.
    EXPECT_EQ(CardHelp::GetHintPair(grid, true).size(), 2u);
    // Cell numbers are column + row x width, each pair once, smaller first.
    const auto numbers = CardHelp::GetNumberPair(grid);
    ASSERT_EQ(numbers.size(), 2u);
    // With width 5, (1,0) is cell 1 and (0,1) is 0 + 1 x 5 = 5. The two hints for the 105s fold
    // into this one entry.
    EXPECT_EQ(numbers[0], (std::array<int, 2>{1, 5}));
    EXPECT_EQ(numbers[1], (std::array<int, 2>{2, 4}));
    EXPECT_TRUE(CardHelp::SimulateCanAllayList(nullptr, grid).empty());
    EXPECT_TRUE(CardHelp::CheckOneCardcanAllay(nullptr, grid).empty());
    EXPECT_TRUE(CardHelp::CheckMovecanAllay(nullptr, grid, DragDirection::Up).empty());
}

// Equal tiles sit on the diagonals and no cell is empty, so none face each other and none can be
// pushed.
TEST_F(CardRulesTest, NoHintsOnAStuckBoard) {
    const pushtile::CardGrid grid = GridOfRows({{101, 102}, {102, 101}});
    EXPECT_TRUE(CardHelp::GetHintPair(grid, false).empty());
    EXPECT_TRUE(CardHelp::GetNumberPair(grid).empty());
    EXPECT_FALSE(CardHelp::IsAllClear(grid));
    // Counts tiles whose type may pair, whether or not a partner can be reached now.
    EXPECT_EQ(CardHelp::GetCanAllayList(grid).size(), 4u);
    // Barriers and blanks may stay behind on a cleared board.
    EXPECT_TRUE(CardHelp::IsAllClear(GridOfRows({{2, 1, 0}})));
}

TEST_F(CardRulesTest, ClosestCellAndDraggedPairs) {
    pushtile::PositionGrid homes(3, std::vector<glm::vec2>(2));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) homes[x][y] = {x * 100.0f, -y * 100.0f};
    CardItemStructure card;
    card.value = 101;
    // In x this is 49 from column 1 and 51 from column 2; in y it is 49 from row 1 and 51 from row
    // 0. The nearest home is therefore (1,1), at (100, -100).
    card.originalPosition = {149.0f, -51.0f};
    const auto cell = CardHelp::GetClosestCell(&card, homes);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->MatrixX, 1);
    EXPECT_EQ(cell->MatrixY, 1);
    EXPECT_EQ(cell->originalPosition, glm::vec2(100.0f, -100.0f));
    EXPECT_TRUE(cell->canAllay);
    EXPECT_EQ(cell->value, 101);
    // Halfway between two homes keeps the lower index.
    card.originalPosition = {50.0f, 0.0f};
    EXPECT_EQ(CardHelp::GetClosestCell(&card, homes)->MatrixX, 0);
    engine::ScopedLogCapture log;
    EXPECT_EQ(CardHelp::GetClosestCell(nullptr, homes), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "card为空"));

    // The tile at (1,0) dragged down to about its home in row 1 faces the 101 at (0,1) across
    // that row; the tile at (0,1) itself is in the row, not across it.
    engine::Engine engine;
    // Built after the engine, so it is destroyed first, while the engine its card object was
    // created under still exists.
    const pushtile::CardGrid grid = GridOfRows({{0, 101, 0}, {101, 0, 0}});
    CardItemStructure* dragged = grid.At(1, 0);
    dragged->originalPosition = homes[1][0];
    dragged->SetCardObj(engine::GameObject::Create("card"));
    // Within 4 and 8 units of the home of (1,1), while originalPosition still names (1,0). The
    // check has to work from where the object is now, and the grid itself keeps the tile in its
    // old cell.
    dragged->CardObj()->transform()->SetLocalPosition({104.0f, -92.0f, 0.0f});
    const pushtile::CardList pairs = CardHelp::CheckListCanAllay({dragged}, grid, homes);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], dragged);
    EXPECT_EQ(pairs[1], grid.At(0, 1));
    // Not dragged far enough to leave its cell: nothing across its own row pairs.
    dragged->CardObj()->transform()->SetLocalPosition({100.0f, -30.0f, 0.0f});
    // At y = -30 the tile is 30 from row 0 and 70 from row 1, so its nearest cell is still its
    // own.
    EXPECT_TRUE(CardHelp::CheckListCanAllay({dragged}, grid, homes).empty());
}

// The input list is emptied by the call, so a caller that needs the old order must copy it first.
// The sorted comparison shows nothing is lost or doubled without fixing the shuffled order.
TEST_F(CardRulesTest, DisruptOrderMovesEveryElement) {
    std::vector<std::string> input{"a", "b", "c", "d", "e"};
    const std::vector<std::string> out = CardHelp::DisruptOrder(input);
    EXPECT_TRUE(input.empty());
    std::vector<std::string> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

}  // namespace
