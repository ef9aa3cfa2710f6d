#include "levels/LevelCatalogue.h"

namespace tools {
namespace {

using R = ShapeRecipes;
using Shape = R::Shape;
using Layer = R::Layer;

// Flat pictures, drawn as a player sees them before the first turn: x to the right, y up.
const R::Drawing SMALL_HEART = {
    "##.##",
    "#####",
    ".###.",
    "..#..",
};
const R::Drawing PLUS = {
    "..##..",
    "..##..",
    "######",
    "######",
    "..##..",
    "..##..",
};
const R::Drawing STAR = {
    "...##...",
    "...##...",
    "########",
    ".######.",
    "..####..",
    ".##..##.",
    "##....##",
};
const R::Drawing SMILEY = {
    "..####..",
    ".#....#.",
    "#.#..#.#",
    "#......#",
    "#.#..#.#",
    "#..##..#",
    ".#....#.",
    "..####..",
};
const R::Drawing LETTER_C = {
    ".####.",
    "##..##",
    "##....",
    "##....",
    "##..##",
    ".####.",
};
const R::Drawing LETTER_U = {
    "##..##",
    "##..##",
    "##..##",
    "##..##",
    "######",
    ".####.",
};
const R::Drawing LETTER_B = {
    "#####.",
    "##..##",
    "#####.",
    "##..##",
    "##..##",
    "#####.",
};
const R::Drawing LETTER_E = {
    "######",
    "##....",
    "#####.",
    "##....",
    "##....",
    "######",
};
const R::Drawing LETTER_P = {
    "#####.",
    "##..##",
    "##..##",
    "#####.",
    "##....",
    "##....",
};
const R::Drawing LETTER_A = {
    "..##..",
    ".####.",
    "##..##",
    "######",
    "##..##",
    "##..##",
};
const R::Drawing CAT_FACE = {
    "#......#",
    "##....##",
    "########",
    "#.####.#",
    "########",
    "##.##.##",
    ".######.",
    "..####..",
};
const R::Drawing CAT_BACK = {
    "........",
    "........",
    ".######.",
    ".######.",
    ".######.",
    ".######.",
    "..####..",
    "........",
};
const R::Drawing FISH = {
    "..###...",
    ".#####.#",
    "#.######",
    "########",
    ".#####.#",
    "..###...",
};
const R::Drawing FISH_BODY = {
    "........",
    "..###...",
    ".####...",
    ".####...",
    "..###...",
    "........",
};
const R::Drawing DUCK = {
    "..###...",
    ".#.###..",
    "######..",
    "..####.#",
    ".#######",
    ".#######",
    "..#####.",
};
const R::Drawing BUTTERFLY = {
    "##....##",
    "###..###",
    "####.###",
    ".######.",
    ".######.",
    "###.####",
    "##....##",
};
const R::Drawing MUSHROOM_CAP = {
    "..####..",
    ".######.",
    "########",
    "########",
    "...##...",
    "...##...",
    "..####..",
};
const R::Drawing TREE = {
    "...##...",
    "..####..",
    ".######.",
    "..####..",
    ".######.",
    "########",
    "...##...",
    "..####..",
};
const R::Drawing ANCHOR = {
    "..###...",
    "..#.#...",
    "..###...",
    "#######.",
    "...#....",
    "#..#..#.",
    ".#####..",
};
const R::Drawing HOUSE = {
    "...##...",
    "..####..",
    ".######.",
    "########",
    ".##..##.",
    ".##..##.",
    ".######.",
};

// A turtle: a flat body with four feet, the shell rising over it in rounder layers.
Shape Turtle() {
    return R::Layers({
        {{".#....#.", "..####..", ".######.", "########", ".######.", "..####..", ".#....#."}},
        {{"........", "..####..", ".######.", ".######.", ".######.", "..####..", "........"}, 0, 0},
        {{"........", "........", "..###...", "..###...", "..###...", "........", "........"}, 1, 0},
    });
}

// An owl face on a round body, the ears standing up at the back.
Shape Owl() {
    return R::Layers({
        {{"#.....#", "##...##", "#######", "#.#.#.#", "#######", "###.###", ".#####.", "..#.#.."}},
        {{".......", ".#####.", "#######", "#######", "#######", "#######", ".#####.", "......."}},
    });
}

Shape Rabbit() {
    return R::Layers({
        {{".#..#.", ".#..#.", ".#..#.", "######", "#.##.#", "######", ".####.", "##..##"}},
        {{"......", ".#..#.", "......", ".####.", "######", "######", ".####.", "......"}},
    });
}

Shape Frog() {
    return R::Layers({
        {{".##..##.", "#.#..#.#", "########", "########", ".#....#.", "..####..", "#.#..#.#"}},
        {{"........", ".##..##.", ".######.", "########", "########", ".######.", "##....##"}},
    });
}

Shape Penguin() {
    return R::Layers({
        {{"..###.", ".#.#.#", ".#####", "##.##.", "#.###.", "#####.", ".####.", ".#..#."}},
        {{"..###.", ".#####", ".#####", "######", "######", "######", ".####.", "......"}},
        {{"......", "..###.", "..###.", ".####.", ".####.", ".####.", "......", "......"}},
    });
}

Shape Snail() {
    return R::Layers({
        {{"...####.", "..#....#", ".#.###.#", ".#.#.#.#", ".#..#..#", "#.####.#", "########"}},
        {{"...####.", "..######", ".#######", ".#######", ".#######", "..######", "########"}},
        {{"........", "...####.", "..######", "..##.###", "..######", "...####.", "........"}},
    });
}

Shape Elephant() {
    return R::Layers({
        {{"..####..", ".######.", "##.##.##", "########", ".######.", "..#..#..", "..#..#..", "..#....."}},
        {{"........", ".######.", "########", "########", "########", ".######.", "..#..#..", "........"}},
        {{"........", "..####..", ".######.", ".######.", ".######.", "..####..", "........", "........"}},
        {{"........", "........", "..####..", "..####..", "..####..", "........", "........", "........"}},
    });
}

// A mushroom: the cap drawn in front, a dome of shrinking layers behind it.
Shape Mushroom() {
    return R::Layers({
        {MUSHROOM_CAP},
        {{"..####..", ".######.", "########", "########", "...##...", "...##...", "........"}},
        {{"........", ".######.", ".######.", "........", "........", "........", "........"}, 0, 0},
        {{"........", "..###...", "........", "........", "........", "........", "........"}, 1, 0},
    });
}

// A castle: a walled yard with a tower at each corner.
Shape Castle() {
    Shape walls = R::HollowBox(6, 6, 3);
    Shape shape;
    for (const auto& c : walls) {
        // The yard is open to the sky.
        if (c[2] == 4 && c[0] > 0 && c[0] < 10 && c[1] > 0 && c[1] < 10) continue;
        shape.push_back(c);
    }
    for (int x : {0, 10}) {
        for (int y : {0, 10}) {
            shape.push_back({x, y, 6});
            shape.push_back({x, y, 8});
        }
    }
    return shape;
}

// An arch: two pillars under a beam, a keystone hanging half a block off the grid of the rest.
Shape Arch() {
    Shape shape;
    for (int z = 0; z < 2; ++z) {
        for (int y = 0; y < 5; ++y) {
            shape.push_back({0, 2 * y, 2 * z});
            shape.push_back({14, 2 * y, 2 * z});
        }
        for (int x = 0; x < 8; ++x) shape.push_back({2 * x, 10, 2 * z});
        shape.push_back({2, 8, 2 * z});
        shape.push_back({12, 8, 2 * z});
        shape.push_back({7, 8, 2 * z});
    }
    return shape;
}

// A stepped pyramid on a plinth two blocks thick.
Shape Temple() { return R::Join({R::Box(8, 8, 2), R::Shift(R::Pyramid(7, 4), 1, 1, 4)}); }

// A solid block with its four upright edges cut away.
Shape Monolith() {
    Shape shape;
    for (const auto& c : R::Box(8, 8, 5)) {
        if ((c[0] == 0 || c[0] == 14) && (c[1] == 0 || c[1] == 14)) continue;
        shape.push_back(c);
    }
    return shape;
}

// A ball, flattened to fit six layers deep.
Shape Planet() {
    Shape shape;
    for (int z = -2; z <= 3; ++z) {
        for (int y = -3; y <= 4; ++y) {
            for (int x = -3; x <= 4; ++x) {
                const double dx = x - 0.5, dy = y - 0.5, dz = z - 0.5;
                if (dx * dx / 16.0 + dy * dy / 16.0 + dz * dz / 9.0 <= 1.0) shape.push_back({2 * x, 2 * y, 2 * z});
            }
        }
    }
    return shape;
}

// Two towers, the second standing half a block higher on the grid.
Shape TwinTowers() {
    return R::Join({R::Box(2, 2, 6), R::Shift(R::Box(2, 2, 5), 7, 1, 0)});
}

// Layers of a word stacked front to back: C, U, B, E.
Shape CubeWord() {
    return R::Layers({{LETTER_C}, {LETTER_U, 1, 0}, {LETTER_B}, {LETTER_E, 1, 0}});
}

Shape PairWord() {
    const R::Drawing I = {"######", "..##..", "..##..", "..##..", "..##..", "######"};
    const R::Drawing LETTER_R = {"#####.", "##..##", "#####.", "####..", "##.##.", "##..##"};
    return R::Layers({{LETTER_P}, {LETTER_A}, {I}, {LETTER_R}});
}

}  // namespace

std::vector<LevelCatalogue::Entry> LevelCatalogue::Shapes() {
    std::vector<Entry> shapes = {
        // The first real level: one flat layer the player can read at a glance.
        {"slab", R::Box(4, 3, 1)},
        {"small heart", R::Extrude(SMALL_HEART, 1)},
        {"little pyramid", R::Pyramid(3)},
        {"two layers", R::Box(3, 3, 2)},
        {"plus", R::Extrude(PLUS, 1)},
        {"small diamond", R::Diamond(2)},
        {"smiley", R::Extrude(SMILEY, 1)},
        {"ring", R::Ring(3.2, 1.9, 1)},
        {"star", R::Extrude(STAR, 1)},
        {"letter C", R::Extrude(LETTER_C, 2)},
        {"arch", Arch()},
        {"twin towers", TwinTowers()},
        {"fish", R::Layers({{FISH}, {FISH_BODY}})},
        {"anchor", R::Extrude(ANCHOR, 2)},
        {"rabbit", Rabbit()},
        {"twisted tower", R::TwistedTower(3, 6)},
        {"thick ring", R::Ring(3.6, 1.9, 2)},
        {"staggered stairs", R::StaggeredStairs(3, 6)},
        {"turtle", Turtle()},
        {"frog", Frog()},
        {"cat", R::Layers({{CAT_FACE}, {CAT_BACK}})},
        {"owl", Owl()},
        {"mushroom", Mushroom()},
        {"penguin", Penguin()},
        {"ziggurat", R::Ziggurat(7)},
        {"castle", Castle()},
        {"tall pyramid", R::Pyramid(6)},
        {"word PAIR", PairWord()},
        {"word CUBE", CubeWord()},
        {"hollow cube", R::HollowBox(5, 5, 5)},
        {"snail", Snail()},
        {"elephant", Elephant()},
        {"great ziggurat", R::Ziggurat(8)},
        {"duck", R::Extrude(DUCK, 3)},
        {"grand stairs", R::Stairs(6, 6)},
        {"stepped pyramid", R::Pyramid(7, 6)},
        {"big tree", R::Extrude(TREE, 4)},
        {"house", R::Extrude(HOUSE, 4)},
        {"cylinder", R::Cylinder(3.3, 4)},
        {"tower of five", R::TwistedTower(5, 6)},
        {"hollow hall", R::HollowBox(6, 6, 6)},
        {"high wall", R::BrickWall(7, 8, 3)},
        {"block", R::Box(6, 6, 5)},
        {"round tower", R::Cylinder(3.3, 5)},
        {"hollow keep", R::HollowBox(7, 7, 6)},
        {"thick wall", R::BrickWall(7, 7, 4)},
        {"great pyramid", R::Pyramid(8, 6)},
        {"planet", Planet()},
        {"hollow block", R::HollowBox(8, 8, 5)},
        {"spiral tower", R::TwistedTower(6, 6)},
        {"tall cylinder", R::Cylinder(3.3, 6)},
        {"fortress", R::BrickWall(7, 8, 4)},
        {"big hollow", R::HollowBox(8, 8, 6)},
        {"butterfly", R::Extrude(BUTTERFLY, 6)},
        {"temple", Temple()},
        {"great slab", R::Box(8, 8, 4)},
        {"cat statue", R::Layers({{CAT_FACE}, {CAT_FACE}, {CAT_FACE}, {CAT_FACE}, {CAT_BACK}, {CAT_BACK}})},
        {"great wall", R::BrickWall(7, 8, 5)},
        {"spiral keep", R::TwistedTower(7, 6)},
        {"monolith", Monolith()},
    };
    for (Entry& e : shapes) e.shape = ShapeRecipes::MakeEven(ShapeRecipes::FitToGrid(std::move(e.shape)));
    return shapes;
}

}  // namespace tools
