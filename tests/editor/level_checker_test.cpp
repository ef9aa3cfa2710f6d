#include "editor/LevelChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace editor {
namespace {

using Cell = game::LevelDataModel::Cell;
using Cells = std::vector<Cell>;

struct Level {
    Cells cells;
    std::vector<int> pictures;
};

bool Has(const Cells& cells, const Cell& c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); }

bool IsInner(const Cells& cells, const Cell& c) {
    const Cell steps[] = {{2, 0, 0}, {-2, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, 2}, {0, 0, -2}};
    for (const Cell& s : steps) {
        if (!Has(cells, {c[0] + s[0], c[1] + s[1], c[2] + s[2]})) return false;
    }
    return true;
}

// A ball of 304 blocks, 160 of them enclosed on all six sides. Every block on the surface shares
// its picture with an enclosed one, so no two blocks that can be tapped ever match. It takes 152
// pictures: a level can only get stuck when more blocks are hidden than can be tapped, and a
// shape that hides that many shows more blocks than there are materials, so no shape file
// holds such a level.
Level StuckBall() {
    Cells ball;
    for (int x = -5; x <= 5; ++x) {
        for (int y = -5; y <= 5; ++y) {
            for (int z = -5; z <= 5; ++z) {
                const double r2 = (x + 0.5) * (x + 0.5) + (y + 0.5) * (y + 0.5) + (z + 0.5) * (z + 0.5);
                if (r2 <= 4.1 * 4.1) ball.push_back({2 * x + 12, 2 * y + 12, 2 * z + 12});
            }
        }
    }
    std::vector<int> surface;
    std::vector<int> inner;
    for (std::size_t i = 0; i < ball.size(); ++i) (IsInner(ball, ball[i]) ? inner : surface).push_back(static_cast<int>(i));
    EXPECT_GE(inner.size(), surface.size());
    Level level{ball, std::vector<int>(ball.size(), 0)};
    for (std::size_t i = 0; i < surface.size(); ++i) {
        level.pictures[static_cast<std::size_t>(surface[i])] = static_cast<int>(i);
        level.pictures[static_cast<std::size_t>(inner[i])] = static_cast<int>(i);
    }
    for (std::size_t i = surface.size(); i < inner.size(); ++i) {
        level.pictures[static_cast<std::size_t>(inner[i])] = 1000 + static_cast<int>(i) / 2;
    }
    return level;
}

Cells Cube(int n) {
    Cells cells;
    for (int z = 0; z < n; ++z) {
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) cells.push_back({2 * x, 2 * y, 2 * z});
        }
    }
    return cells;
}

// A 3 x 3 x 3 cube and a block beside it; the centre's partner is that block, so the centre goes
// only once a face neighbour has gone.
Level CubeWithBuriedCentre() {
    Level level{Cube(3), {}};
    level.cells.push_back({10, 2, 2});
    int next = 10;
    for (std::size_t i = 0; i < 27; ++i) {
        level.pictures.push_back(level.cells[i] == Cell{2, 2, 2} ? 1 : next / 2);
        if (level.cells[i] != Cell{2, 2, 2}) ++next;
    }
    level.pictures.push_back(1);
    return level;
}

Level WithFreePair(Level level) {
    level.cells.push_back({40, 40, 40});
    level.cells.push_back({44, 40, 40});
    level.pictures.push_back(-7);
    level.pictures.push_back(-7);
    return level;
}

TEST(LevelCheckerTest, ALevelIsSolvableWhenSomeOrderOfTappablePairsEmptiesIt) {
    struct Case {
        const char* what;
        Level level;
        bool solvable;
        int blocksLeft;
        int removals;
    };
    const Case cases[] = {
        {"two blocks apart", {{{0, 0, 0}, {6, 0, 0}}, {3, 3}}, true, 0, 1},
        {"a cube of eight, partners on opposite corners", {Cube(2), {1, 2, 3, 4, 4, 3, 2, 1}}, true, 0, 4},
        {"a cube whose centre waits for a face neighbour", CubeWithBuriedCentre(), true, 0, 14},
        {"a ball whose open blocks all match hidden ones", StuckBall(), false, 304, 0},
        {"the same ball beside a pair that can go", WithFreePair(StuckBall()), false, 304, 1},
        {"two blocks that do not match", {{{0, 0, 0}, {6, 0, 0}}, {3, 4}}, false, 2, 0},
    };
    for (const Case& c : cases) {
        const LevelChecker::Verdict verdict = LevelChecker::Check(c.level.cells, c.level.pictures);
        EXPECT_EQ(verdict.solvable, c.solvable) << c.what;
        EXPECT_EQ(verdict.blocksLeft, c.blocksLeft) << c.what;
        EXPECT_EQ(static_cast<int>(verdict.removals.size()), c.removals) << c.what;
        std::set<int> gone;
        for (const auto& [a, b] : verdict.removals) {
            EXPECT_EQ(c.level.pictures[static_cast<std::size_t>(a)], c.level.pictures[static_cast<std::size_t>(b)])
                << c.what << ": a removed pair does not match";
            EXPECT_TRUE(gone.insert(a).second && gone.insert(b).second) << c.what << ": a block removed twice";
        }
    }
}

TEST(LevelCheckerTest, ABuriedBlockGoesOnlyAfterABlockInFrontOfIt) {
    const Level level = CubeWithBuriedCentre();
    const LevelChecker::Verdict verdict = LevelChecker::Check(level.cells, level.pictures);
    ASSERT_TRUE(verdict.solvable);
    const int centre = 13;
    ASSERT_EQ(level.cells[centre], (Cell{2, 2, 2}));
    const std::set<Cell> neighbours{{0, 2, 2}, {4, 2, 2}, {2, 0, 2}, {2, 4, 2}, {2, 2, 0}, {2, 2, 4}};
    bool neighbourGone = false;
    for (const auto& [a, b] : verdict.removals) {
        if (a == centre || b == centre) {
            EXPECT_TRUE(neighbourGone) << "the centre was removed while all six faces were covered";
            break;
        }
        neighbourGone = neighbourGone || neighbours.contains(level.cells[static_cast<std::size_t>(a)]) ||
                        neighbours.contains(level.cells[static_cast<std::size_t>(b)]);
    }
}

TEST(LevelCheckerTest, CodesMatchWhenTheyLandOnTheSameMaterial) {
    struct Case {
        std::vector<int> codes;
        bool solvable;
    };
    // Set 1 picture 5 and set 0 picture 35 share a material; set 2 picture 5 is material 65.
    const Case cases[] = {{{35, 105}, true}, {{65, 205}, true}, {{35, 205}, false}, {{5, 105}, false}};
    for (const Case& c : cases) {
        game::LevelDataModel level;
        level.id = 1;
        level.shapePos = Cells{{0, 0, 0}, {4, 0, 0}};
        level.shapePosColor = c.codes;
        EXPECT_EQ(LevelChecker::Check(level).solvable, c.solvable) << c.codes[0] << " and " << c.codes[1];
        EXPECT_EQ(LevelChecker::PictureCount(level), c.solvable ? 1 : 2);
    }
}

}  // namespace
}  // namespace editor
