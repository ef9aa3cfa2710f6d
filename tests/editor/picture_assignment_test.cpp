#include "editor/PictureAssignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/DealRandom.h"
#include "engine/core/Log.h"

namespace editor {
namespace {

using engine::LogLevel;
using Cell = PictureAssignment::Cell;
using Input = PictureAssignment::Input;

std::vector<std::string> Keys(const std::vector<Cell>& cells) {
    std::vector<std::string> keys;
    for (const Cell& c : cells) keys.push_back(PictureAssignment::CellKey(c));
    return keys;
}

std::vector<Cell> Row(std::initializer_list<int> xs) {
    std::vector<Cell> cells;
    for (int x : xs) cells.push_back({x, 0, 0});
    return cells;
}

std::vector<Cell> Box(int nx, int ny, int nz) {
    std::vector<Cell> cells;
    for (int z = 0; z < nz; ++z) {
        for (int y = 0; y < ny; ++y) {
            for (int x = 0; x < nx; ++x) cells.push_back({2 * x, 2 * y, 2 * z});
        }
    }
    return cells;
}

Input Deal(const std::vector<Cell>& cells, std::array<std::vector<int>, 3> pairs, int level) {
    Input input;
    input.cellKeys = Keys(cells);
    input.pairCounts = std::move(pairs);
    input.iDisLevel = level;
    return input;
}

// Blocks (by index) that show the same code, as a set of groups: what a player sees of a deal.
std::set<std::set<int>> Groups(const PictureAssignment::Result& r) {
    std::map<int, std::set<int>> byCode;
    for (std::size_t i = 0; i < r.listCardColor.size(); ++i) byCode[r.listCardColor[i]].insert(static_cast<int>(i));
    std::set<std::set<int>> groups;
    for (auto& [code, blocks] : byCode) groups.insert(blocks);
    return groups;
}

// Per picture set, the sorted numbers of pairs each of its codes is shown for.
std::array<std::vector<int>, 3> PairsPerSet(const PictureAssignment::Result& r) {
    std::map<int, int> blocksOfCode;
    for (int code : r.listCardColor) ++blocksOfCode[code];
    std::array<std::vector<int>, 3> pairs;
    for (auto [code, blocks] : blocksOfCode) {
        EXPECT_EQ(blocks % 2, 0) << "code " << code;
        pairs[static_cast<std::size_t>(code / 100)].push_back(blocks / 2);
    }
    for (auto& p : pairs) std::sort(p.begin(), p.end());
    return pairs;
}

std::array<std::vector<int>, 3> Sorted(std::array<std::vector<int>, 3> pairs) {
    for (auto& p : pairs) std::sort(p.begin(), p.end());
    return pairs;
}

TEST(PictureAssignmentTest, AFullDrawIsAPermutationThatEndsWithTheLastNumber) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        DealRandom generator(seed);
        const std::vector<int> drawn = PictureAssignment::GetRandom(3, 3, 0, generator);
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(drawn.back(), 2) << "seed " << seed;
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), (std::set<int>{0, 1, 2}));
    }
}

TEST(PictureAssignmentTest, ASetDrawStaysInsideTheSetAndNeverTakesItsLastSprite) {
    struct Case {
        int n, k, start;
    };
    // Set 1 (60 sprites) asked for every picture it can give; set 0 for a few.
    const Case cases[] = {{160, 59, 100}, {90, 5, 0}, {230, 29, 200}};
    for (const Case& c : cases) {
        for (std::uint32_t seed = 0; seed < 10; ++seed) {
            DealRandom generator(seed);
            const std::vector<int> drawn = PictureAssignment::GetRandom(c.n, c.k, c.start, generator);
            ASSERT_EQ(static_cast<int>(drawn.size()), c.k);
            EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size()) << "numbers repeat";
            for (int v : drawn) {
                EXPECT_GE(v, c.start);
                EXPECT_LE(v, c.n - 2) << "the last sprite of the set was drawn";
            }
        }
    }
}

TEST(PictureAssignmentTest, UniformStaysInItsRangeAndAnEmptyRangeGivesItsStart) {
    DealRandom generator(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int v = generator.uniform(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(generator.uniform(5, 5), 5);
    EXPECT_EQ(generator.uniform(5, 2), 5);
}

// Blocks at x = 0, 2, 4, 6: from x = 0 the distinct distances are 2, 4 and 6, so level 5 aims at
// index 5 * 3 / 9 = 1, distance 4, and from x = 2 (distances 2, 4) also at 4. Whichever block the
// first picture starts on, both pictures end up split 4 apart.
TEST(PictureAssignmentTest, LevelFiveSplitsARowOfFourAtTheTargetDistance) {
    const std::set<std::set<int>> expected{{0, 2}, {1, 3}};
    for (std::uint32_t seed = 0; seed < 30; ++seed) {
        PictureAssignment dealer(PictureAssignment::FixedSeed(seed));
        const auto result = dealer.CreateFinishedProduct(Deal(Row({0, 2, 4, 6}), {{{1, 1}, {}, {}}}, 5));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->listFinalCardPos, Row({0, 2, 4, 6}));
        EXPECT_EQ(Groups(*result), expected) << "seed " << seed;
    }
}

// At level 1 the target is the nearest distance. The first picture starts on the block the deal's
// generator draws first; started on x = 4 it takes x = 2 (the first neighbour in list order), which
// leaves the two ends to the second picture.
TEST(PictureAssignmentTest, LevelOneGrowsEachPictureFromItsSeedToTheNearestBlock) {
    const std::map<int, std::set<std::set<int>>> bySeedBlock{
        {0, {{0, 1}, {2, 3}}},
        {1, {{0, 1}, {2, 3}}},
        {2, {{1, 2}, {0, 3}}},
        {3, {{0, 1}, {2, 3}}},
    };
    std::set<int> seedBlocksSeen;
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        // Every generator of a fixed-seed deal starts alike; the dealing path's first draw picks
        // the seed block among the four.
        const int seedBlock = DealRandom(seed).uniform(0, 4);
        seedBlocksSeen.insert(seedBlock);
        PictureAssignment dealer(PictureAssignment::FixedSeed(seed));
        const auto result = dealer.CreateFinishedProduct(Deal(Row({0, 2, 4, 6}), {{{1, 1}, {}, {}}}, 1));
        ASSERT_TRUE(result);
        EXPECT_EQ(Groups(*result), bySeedBlock.at(seedBlock)) << "seed " << seed;
    }
    EXPECT_EQ(seedBlocksSeen.size(), 4u) << "the seeds should start the deal on every block";
}

TEST(PictureAssignmentTest, ADistanceDealDependsOnlyOnTheSeedAndTheCellOrder) {
    const std::vector<Cell> cells = Box(4, 3, 2);
    for (int level = 1; level <= 5; ++level) {
        for (std::uint32_t seed : {3u, 99u}) {
            const Input input = Deal(cells, {{{2, 1, 1, 3}, {1, 2}, {1, 1}}}, level);
            const auto first = PictureAssignment(PictureAssignment::FixedSeed(seed)).CreateFinishedProduct(input);
            const auto second = PictureAssignment(PictureAssignment::FixedSeed(seed)).CreateFinishedProduct(input);
            ASSERT_TRUE(first && second);
            EXPECT_EQ(first->listCardColor, second->listCardColor) << "level " << level << " seed " << seed;
            EXPECT_EQ(first->listFinalCardPos, cells);
        }
    }
}

TEST(PictureAssignmentTest, EveryDealShowsEachPictureOnTwoBlocksPerPair) {
    struct Case {
        std::vector<Cell> cells;
        std::array<std::vector<int>, 3> pairs;
    };
    const Case cases[] = {
        {Row({0, 2, 4, 6}), {{{2}, {}, {}}}},
        {Row({0, 2, 4, 6}), {{{1, 1}, {}, {}}}},
        {Box(3, 2, 2), {{{1, 2}, {1}, {2}}}},
        {Box(5, 4, 3), {{{3, 1, 1, 2, 4, 1}, {2, 2, 3, 1}, {5, 1, 2, 1, 1}}}},
    };
    for (const Case& c : cases) {
        for (int level = 1; level <= PictureAssignment::DIS_LEVEL_COUNT; ++level) {
            PictureAssignment dealer(PictureAssignment::FixedSeed(static_cast<std::uint32_t>(level * 17)));
            const auto result = dealer.CreateFinishedProduct(Deal(c.cells, c.pairs, level));
            ASSERT_TRUE(result) << "level " << level;
            EXPECT_EQ(result->listFinalCardPos, c.cells);
            EXPECT_EQ(PairsPerSet(*result), Sorted(c.pairs)) << "level " << level << ", " << c.cells.size() << " blocks";
            for (int code : result->listCardColor) {
                const int set = code / 100;
                EXPECT_GE(code % 100, 1) << code;
                EXPECT_LE(code % 100, PictureAssignment::SPRITE_COUNTS[static_cast<std::size_t>(set)] - 1) << code;
            }
        }
    }
}

TEST(PictureAssignmentTest, OnePictureOfTwoPairsAtRandomCoversAllFourBlocks) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        PictureAssignment dealer(PictureAssignment::FixedSeed(seed));
        const auto result = dealer.CreateFinishedProduct(Deal(Row({0, 2, 4, 6}), {{{2}, {}, {}}}, 7));
        ASSERT_TRUE(result);
        const std::set<int> codes(result->listCardColor.begin(), result->listCardColor.end());
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_GE(*codes.begin(), 1);
        EXPECT_LE(*codes.begin(), 89);
    }
}

// Mean distance between blocks of one picture: higher levels aim further out, random deals
// spread pictures over the whole shape.
double MeanPartnerDistance(const PictureAssignment::Result& r) {
    std::map<int, std::vector<Cell>> byCode;
    for (std::size_t i = 0; i < r.listCardColor.size(); ++i) byCode[r.listCardColor[i]].push_back(r.listFinalCardPos[i]);
    double sum = 0;
    int pairs = 0;
    for (const auto& [code, cells] : byCode) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            for (std::size_t j = i + 1; j < cells.size(); ++j) {
                sum += PictureAssignment::Distance(cells[i], cells[j]);
                ++pairs;
            }
        }
    }
    return sum / pairs;
}

TEST(PictureAssignmentTest, HigherLevelsPutAPicturesBlocksFurtherApart) {
    const std::vector<Cell> cells = Box(6, 5, 4);
    const std::vector<int> pairs(60, 1);
    std::map<int, double> mean;
    for (int level : {1, 3, 5, 7}) {
        double sum = 0;
        for (std::uint32_t seed = 0; seed < 5; ++seed) {
            PictureAssignment dealer(PictureAssignment::FixedSeed(seed));
            const auto result = dealer.CreateFinishedProduct(Deal(cells, {pairs, {}, {}}, level));
            ASSERT_TRUE(result);
            sum += MeanPartnerDistance(*result);
        }
        mean[level] = sum / 5;
    }
    EXPECT_LT(mean[1], mean[3]);
    EXPECT_LT(mean[3], mean[5]);
    EXPECT_LT(mean[1] * 2, mean[7]) << "the nearest level keeps a picture's blocks together, unlike a shuffle";
}

// A 16 x 16 x 12 grid filled with blocks: the growth nests once per block placed, deeper than a
// thread's stack would hold if each step were a call.
TEST(PictureAssignmentTest, ABigShapeIsDealtCompletelyAtEveryDistanceLevel) {
    const std::vector<Cell> cells = Box(8, 8, 6);
    std::vector<int> pairs(89, 2);
    int total = 0;
    for (int p : pairs) total += p;
    pairs.back() += static_cast<int>(cells.size()) / 2 - total;
    for (int level = 1; level <= 5; ++level) {
        PictureAssignment dealer(PictureAssignment::FixedSeed(static_cast<std::uint32_t>(level)));
        const auto result = dealer.CreateFinishedProduct(Deal(cells, {pairs, {}, {}}, level));
        ASSERT_TRUE(result) << "level " << level;
        EXPECT_EQ(PairsPerSet(*result), Sorted({pairs, {}, {}})) << "level " << level;
    }
}

TEST(PictureAssignmentTest, InputsThatDoNotAddUpAreRefusedBeforeAnythingIsDealt) {
    struct Case {
        const char* what;
        Input input;
        const char* logged;
    };
    const auto four = Row({0, 2, 4, 6});
    Input badKey = Deal(four, {{{2}, {}, {}}}, 1);
    badKey.cellKeys[2] = "4_0";
    Input wordKey = Deal(four, {{{2}, {}, {}}}, 1);
    wordKey.cellKeys[0] = "a_b_c";
    Input twice = Deal(four, {{{2}, {}, {}}}, 1);
    twice.cellKeys[3] = twice.cellKeys[1];
    const Case cases[] = {
        {"too few pairs", Deal(four, {{{1}, {}, {}}}, 1), "1 pairs cannot cover 4 blocks"},
        {"too many pairs", Deal(four, {{{1, 1}, {1}, {}}}, 7), "3 pairs cannot cover 4 blocks"},
        {"a picture without pairs", Deal(four, {{{2, 0}, {}, {}}}, 1), "has a picture with 0 pairs"},
        {"difficulty 0", Deal(four, {{{2}, {}, {}}}, 0), "difficulty 0 is outside 1..8"},
        {"difficulty 9", Deal(four, {{{2}, {}, {}}}, 9), "difficulty 9 is outside 1..8"},
        {"every sprite of set 2", Deal(Box(10, 6, 1), {{{}, {}, std::vector<int>(30, 1)}}, 7),
         "set 2 is asked for 30 pictures but can give at most 29"},
        {"no blocks", Deal({}, {{{}, {}, {}}}, 1), "no blocks are placed"},
        {"a short key", badKey, "\"4_0\" is not three integers"},
        {"a key of words", wordKey, "\"a_b_c\" is not three integers"},
        {"a cell twice", twice, "two blocks are placed on 2_0_0"},
    };
    for (const Case& c : cases) {
        engine::ScopedLogCapture log;
        PictureAssignment dealer(PictureAssignment::FixedSeed(1));
        EXPECT_FALSE(dealer.CreateFinishedProduct(c.input)) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
        EXPECT_FALSE(log.Contains(LogLevel::Info, "chosen")) << c.what << ": pictures were chosen";
    }
}

TEST(PictureAssignmentTest, ASetMayGiveAllButItsLastSprite) {
    engine::ScopedLogCapture log;
    PictureAssignment dealer(PictureAssignment::FixedSeed(4));
    const auto result = dealer.CreateFinishedProduct(Deal(Box(29, 2, 1), {{{}, {}, std::vector<int>(29, 1)}}, 6));
    ASSERT_TRUE(result);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const std::set<int> codes(result->listCardColor.begin(), result->listCardColor.end());
    EXPECT_EQ(codes.size(), 29u);
    EXPECT_EQ(*codes.begin(), 201);
    EXPECT_EQ(*codes.rbegin(), 229);
}

}  // namespace
}  // namespace editor
