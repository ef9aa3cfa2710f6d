/*
 * Checks how a description becomes a dealt board: fixed layouts read as given, impossible sizes
 * and counts refused with a logged reason, and random deals that keep their pair count and can be
 * cleared. CardHelp::GetCardArrange returns a grid of tiles, while GetCardAllangeLegal returns
 * bare ids, indexed by column and then row. Random deals draw on the shared CardRandom sequence
 * and on the card skin held by the game model, so a test that needs a certain deal seeds, and
 * where it matters sets the skin, before dealing.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "pushtile/CardHelp.h"
#include "pushtile/CardRandom.h"
#include "pushtile/CommonConfig.h"
#include "pushtile/PushTileCommandLine.h"
#include "pushtile_fixture.h"

namespace {

using pushtile::CardHelp;
using pushtile::CardRandom;
using pushtile::CommonConfig;

using LayoutTest = PushTileTest;

std::string Text(const pushtile::CardGrid& grid) { return pushtile::PushTileCommandLine::LayoutText(grid); }

// Takes the id from the picture name, since counting by value would merge ids such as 135 and 138.
// Empty cells are skipped.
std::map<int, int> IdCounts(const pushtile::CardGrid& grid) {
    std::map<int, int> counts;
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (const auto* t = grid.At(x, y)) ++counts[CommonConfig::IdOfImage(t->Name)];
    return counts;
}

TEST_F(LayoutTest, FixedDescriptionIsReadRowByRow) {
    // Width 4, height 3, rows top to bottom; more than ten numbers makes it a fixed layout.
    const pushtile::CardGrid grid = CardHelp::GetCardArrange({4, 3,
                                                              101, 0, 2, 1,
                                                              0, 135, 0, 0,
                                                              201, 0, 0, 139});
    ASSERT_EQ(grid.Width(), 4);
    ASSERT_EQ(grid.Height(), 3);
    struct CellCase { int x, y; const char* name; int value; bool pairs; bool moves; };
    // Cell (x, y) is number 2 + y x 4 + x of the description: the 201 at (0,2) is number 10 and
    // the 139 at (3,2) is number 13, counting from 0.
    const CellCase kCells[] = {
        {0, 0, "card_11", 101, true, true}, {2, 0, "barrier", 2, false, false}, {3, 0, "blank", 1, false, true},
        {1, 1, "card_48_1", 135, true, true}, {0, 2, "prop_1", 201, true, true}, {3, 2, "card_49_1", 136, true, true},
    };
    for (const CellCase& c : kCells) {
        const pushtile::CardItemStructure* t = grid.At(c.x, c.y);
        ASSERT_NE(t, nullptr) << c.x << "," << c.y;
        EXPECT_EQ(t->Name, c.name);
        EXPECT_EQ(t->MatrixX, c.x);
        EXPECT_EQ(t->MatrixY, c.y);
        EXPECT_EQ(t->value, c.value);
        EXPECT_EQ(t->canAllay, c.pairs);
        // cantMove holds true for a tile that can be pushed, so it is compared with moves
        // directly.
        EXPECT_EQ(t->cantMove, c.moves);
    }
    // The barrier and the blank count as tiles; only the zeros are left out.
    EXPECT_EQ(grid.TileCount(), 6);
    EXPECT_EQ(grid.At(1, 0), nullptr);
}

TEST_F(LayoutTest, DescriptionsThatCannotFitAreRefused) {
    struct RefusedCase { const char* what; std::vector<int> cards; const char* log; };
    // Some messages show numbers worked out from the input. With 3 barriers and 2 blanks the odd
    // total of 5 is first raised to 6, hence 6 obstacles on 4 cells. A 2 by 2 board has only 4
    // neighbouring pairs, so 5 cannot be met. The huge size has to fail on its sides, as 100000 x
    // 100000 does not fit a 32-bit int.
    const RefusedCase kCases[] = {
        {"no size", {4}, "width and a height"},
        {"zero width", {0, 4, 2, 0, 0}, "size 0x4"},
        {"negative height", {4, -2, 2, 0, 0}, "size 4x-2"},
        {"huge size", {100000, 100000, 1, 0, 0}, "size 100000x100000"},
        {"one side too long", {17, 2, 1, 0, 0}, "size 17x2"},
        {"counts missing", {4, 4, 2}, "pairs, barriers and blanks"},
        {"negative pairs", {4, 4, -1, 0, 0}, "negative count"},
        {"negative barriers", {4, 4, 2, -1, 0}, "negative count"},
        {"negative blanks", {4, 4, 2, 0, -3}, "negative count"},
        {"more obstacles than cells", {2, 2, 0, 3, 2}, "6 obstacles on 4 cells"},
        {"odd tile count", {3, 3, 1, 0, 0}, "9 tiles cannot all be paired"},
        {"more pairs than neighbours", {2, 2, 5, 0, 0}, "5 adjacent pairs"},
        {"fixed layout too short", {4, 4, 101, 101, 101, 101, 101, 101, 101, 101, 101}, "needs 16 cells"},
        {"fixed layout of zero width", {0, 4, 101, 101, 101, 101, 101, 101, 101, 101, 101}, "size 0x4"},
    };
    for (const RefusedCase& c : kCases) {
        // A fresh capture for each case, so a message logged by an earlier one cannot satisfy this
        // check.
        engine::ScopedLogCapture log;
        EXPECT_TRUE(CardHelp::GetCardArrange(c.cards).IsEmpty()) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.log)) << c.what;
    }
    engine::ScopedLogCapture log;
    // Called directly, this step does not round the obstacles up: 16 cells less 1 barrier leave 15
    // tiles, and the deal is refused.
    EXPECT_TRUE(CardHelp::GetLegalCardArray(4, 4, 1, 1, 0).IsEmpty());
    EXPECT_TRUE(log.Contains("15 tiles cannot all be paired"));
}

// On 36 cells, 3 obstacles would leave 33 tiles and one without a partner. A fourth barrier brings
// that to 32. When blanks are asked for too, the extra one is still a barrier and the blank count
// stays as given.
TEST_F(LayoutTest, AnOddObstacleCountGetsOneMoreBarrier) {
    CardRandom::Seed(7);
    const pushtile::CardGrid grid = CardHelp::GetCardArrange({6, 6, 3, 3, 0});
    ASSERT_FALSE(grid.IsEmpty());
    EXPECT_EQ(IdCounts(grid)[CommonConfig::BARRIER_ID], 4);
    CardRandom::Seed(7);
    const pushtile::CardGrid mixed = CardHelp::GetCardArrange({6, 6, 3, 2, 1});
    ASSERT_FALSE(mixed.IsEmpty());
    EXPECT_EQ(IdCounts(mixed)[CommonConfig::BARRIER_ID], 3);
    EXPECT_EQ(IdCounts(mixed)[CommonConfig::BLANK_ID], 1);
}

// The 144 cells take all 36 groups of four, so the ids dealt do not depend on the shuffle, only
// their places do. That is why multisets are compared.
TEST_F(LayoutTest, FullMahjongBoardDealsEachIdOfTheSetOnce) {
    CardRandom::Seed(11);
    const pushtile::IdGrid ids = CardHelp::GetCardAllangeLegal(12, 12, 10, 0, 0);
    ASSERT_EQ(ids.size(), 12u);
    std::multiset<int> dealt;
    for (const auto& column : ids) dealt.insert(column.begin(), column.end());
    std::multiset<int> set;
    for (const pushtile::CardGroup& g : CommonConfig::FullMahPairList12()) set.insert(g.begin(), g.end());
    EXPECT_EQ(dealt, set);
    // Obstacles take the place of the first ids of the pool, four of one id here.
    CardRandom::Seed(11);
    const pushtile::IdGrid withObstacles = CardHelp::GetCardAllangeLegal(12, 12, 10, 2, 2);
    std::multiset<int> rest;
    for (const auto& column : withObstacles) rest.insert(column.begin(), column.end());
    EXPECT_EQ(rest.count(2), 2u);
    EXPECT_EQ(rest.count(1), 2u);
    EXPECT_EQ(rest.count(101), 0u);
}

TEST_F(LayoutTest, AdjustReachesTheExactPairCountOrGivesUp) {
    CardRandom::Seed(3);
    // The seed is set once before the loop, so each deal carries on the random sequence of the one
    // before it, and changing this list changes the later layouts.
    for (int want : {0, 3, 10}) {
        pushtile::IdGrid ids = CardHelp::GetCardAllangeLegal(6, 6, want, 0, 0);
        ASSERT_FALSE(ids.empty()) << want;
        // The count must match exactly, not just reach the minimum: asking for 0 has to leave no
        // equal neighbours at all.
        EXPECT_EQ(CardHelp::AdjacentPairs(ids).size(), static_cast<std::size_t>(want));
    }
    // Four different tiles can never make a pair: the loop ends, logged.
    pushtile::IdGrid distinct{{101, 102}, {103, 104}};
    engine::ScopedLogCapture log;
    EXPECT_FALSE(CardHelp::AdjuctMinPair(distinct, 2));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AdjuctMinPair gave up after"));
    // A single row has no cell below to make a pair with.
    pushtile::IdGrid row{{101}, {102}, {101}};
    EXPECT_FALSE(CardHelp::AdjuctMinPair(row, 1));
}

// Every layout dealt for a description is one the greedy solver clears, and holds every value
// an even number of times.
TEST_F(LayoutTest, SeededLayoutsAreClearableAndRepeat) {
    struct GenCase { std::vector<int> cards; bool fruit; };
    const GenCase kCases[] = {
        {{12, 12, 12, 0, 0}, false}, {{12, 12, 20, 2, 2}, false}, {{8, 6, 4, 0, 0}, false},
        {{6, 6, 3, 1, 1}, true},     {{10, 10, 8, 0, 0}, true},   {{5, 4, 1, 1, 0}, true},
        {{2, 1, 1, 0, 0}, false},
    };
    for (const GenCase& c : kCases) {
        // The skin outlives this case in the shared model, so it is set for every case, not only
        // for the fruit ones.
        game::GameModel::Ins().SetCardSkin(!c.fruit);
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            CardRandom::Seed(seed);
            const pushtile::CardGrid grid = CardHelp::GetCardArrange(c.cards);
            ASSERT_FALSE(grid.IsEmpty()) << c.cards[0] << "x" << c.cards[1] << " seed " << seed;
            // Runs before the tiles are counted and the text is compared, so a solver that took
            // tiles off this grid would make the checks below fail.
            EXPECT_TRUE(CardHelp::CheckAllayUnbind(grid)) << seed;
            std::map<int, int> values;
            for (int x = 0; x < grid.Width(); ++x)
                for (int y = 0; y < grid.Height(); ++y) {
                    const auto* t = grid.At(x, y);
                    ASSERT_NE(t, nullptr);
                    if (t->canAllay) {
                        // Counted by value because partners may be different pictures, such as 135
                        // and 138.
                        ++values[t->value];
                        // Fruit values start at 201 and the mahjong ones stay below that, so 200
                        // separates the two sets.
                        EXPECT_EQ(t->value > 200, c.fruit) << t->Name;
                    }
                }
            for (const auto& [value, n] : values) EXPECT_EQ(n % 2, 0) << value;
            // The first deal used up part of the random sequence, so the seed must be set again to
            // get the same layout.
            CardRandom::Seed(seed);
            EXPECT_EQ(Text(CardHelp::GetCardArrange(c.cards)), Text(grid)) << seed;
        }
    }
}

TEST_F(LayoutTest, AnOddGridKeepsEveryValueEven) {
    // 15 cells and one barrier: the pool comes out one id long, which must not cost a tile its
    // partner.
    for (bool fruit : {false, true}) {
        game::GameModel::Ins().SetCardSkin(!fruit);
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            CardRandom::Seed(seed);
            // Calls the id step directly, because GetCardArrange would raise the single barrier to
            // two and leave 13 tiles. Here 15 cells less 1 barrier leave 14.
            const pushtile::IdGrid ids = CardHelp::GetCardAllangeLegal(5, 3, 1, 1, 0);
            ASSERT_FALSE(ids.empty()) << seed;
            std::map<int, int> values;
            for (const auto& column : ids)
                for (int id : column) ++values[CardHelp::getCardRes(id)->mValue];
            EXPECT_EQ(values[2], 1) << seed;
            // Values up to 3 belong to the blank, barrier and null types, which never pair and so
            // may be odd in number.
            for (const auto& [value, n] : values)
                if (value > 3) {
                    EXPECT_EQ(n % 2, 0) << "value " << value << " seed " << seed;
                }
        }
    }
}

}  // namespace
