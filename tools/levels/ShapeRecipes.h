#pragma once

#include <array>
#include <string>
#include <vector>

namespace tools {

// Ways to draw a level's blocks on the editor's grid. Cells are in half-block steps, so blocks
// side by side are 2 apart and a layer can sit half a block off the one below.
class ShapeRecipes {
public:
    using Cell = std::array<int, 3>;
    using Shape = std::vector<Cell>;
    // One layer drawn as text, top row first: '#' is a block, anything else is empty.
    using Drawing = std::vector<std::string>;

    // Layer i of the drawing stands at z = 2i; each layer may be moved by its own offset (in
    // cells, so 1 is half a block).
    struct Layer {
        Drawing rows;
        int dx = 0;
        int dy = 0;
    };
    static Shape Layers(const std::vector<Layer>& layers);
    // The same drawing `depth` layers deep.
    static Shape Extrude(const Drawing& rows, int depth);

    static Shape Box(int nx, int ny, int nz);
    // Only the outside of a box.
    static Shape HollowBox(int nx, int ny, int nz);
    // Square layers from base x base shrinking by one, each half a block in from the one below;
    // `layers` of them (all the way up to 1 x 1 when 0).
    static Shape Pyramid(int base, int layers = 0);
    // Square layers shrinking by two, centred on whole cells: a stepped ziggurat.
    static Shape Ziggurat(int base);
    // Columns rising by one block per step, `width` blocks wide.
    static Shape Stairs(int width, int steps);
    // A staircase whose every other column stands half a block back.
    static Shape StaggeredStairs(int width, int steps);
    // Blocks whose centres lie between two circles, `depth` layers deep.
    static Shape Ring(double outer, double inner, int depth);
    static Shape Cylinder(double radius, int depth);
    static Shape Ball(double radius);
    // Blocks within `radius` steps of the centre block (an octahedron).
    static Shape Diamond(int radius);
    // A 3D plus: a centre block and six arms of `arm` blocks.
    static Shape Cross3D(int arm);
    // A wall whose every other row of bricks is shifted half a block.
    static Shape BrickWall(int nx, int ny, int nz);
    // A tower whose every layer turns half a block round the one below.
    static Shape TwistedTower(int side, int layers);

    static Shape Shift(Shape shape, int dx, int dy, int dz);
    static Shape Join(const std::vector<Shape>& parts);
    // Moves a shape into the editor's grid (x and y in 0..15, centred; z from 0 up to at most 11);
    // empty when it does not fit.
    static Shape FitToGrid(Shape shape);
    // Drops the block with the greatest (z, y, x) until the count is even.
    static Shape MakeEven(Shape shape);
};

}  // namespace tools
