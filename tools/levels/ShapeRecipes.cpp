#include "levels/ShapeRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "game/core/ShapeSizeConstants.h"

namespace tools {
namespace {

using Shape = ShapeRecipes::Shape;

// Highest cell coordinate the editor's grid offers on each axis.
constexpr int GRID_MAX[3] = {game::ShapeSizeConstants::EDITOR_ROW_SIZE - 1, game::ShapeSizeConstants::EDITOR_COL_SIZE - 1,
                             game::ShapeSizeConstants::EDITOR_LAYER_SIZE - 1};

}  // namespace

Shape ShapeRecipes::Layers(const std::vector<Layer>& layers) {
    Shape shape;
    for (std::size_t z = 0; z < layers.size(); ++z) {
        const Layer& layer = layers[z];
        const int rows = static_cast<int>(layer.rows.size());
        for (int row = 0; row < rows; ++row) {
            const std::string& line = layer.rows[static_cast<std::size_t>(row)];
            for (std::size_t col = 0; col < line.size(); ++col) {
                if (line[col] != '#') continue;
                shape.push_back({2 * static_cast<int>(col) + layer.dx, 2 * (rows - 1 - row) + layer.dy, 2 * static_cast<int>(z)});
            }
        }
    }
    return shape;
}

Shape ShapeRecipes::Extrude(const Drawing& rows, int depth) {
    return Layers(std::vector<Layer>(static_cast<std::size_t>(depth), Layer{rows}));
}

Shape ShapeRecipes::Box(int nx, int ny, int nz) {
    Shape shape;
    for (int z = 0; z < nz; ++z) {
        for (int y = 0; y < ny; ++y) {
            for (int x = 0; x < nx; ++x) shape.push_back({2 * x, 2 * y, 2 * z});
        }
    }
    return shape;
}

Shape ShapeRecipes::HollowBox(int nx, int ny, int nz) {
    Shape shape;
    for (const Cell& c : Box(nx, ny, nz)) {
        const bool inside = c[0] > 0 && c[0] < 2 * (nx - 1) && c[1] > 0 && c[1] < 2 * (ny - 1) && c[2] > 0 &&
                            c[2] < 2 * (nz - 1);
        if (!inside) shape.push_back(c);
    }
    return shape;
}

Shape ShapeRecipes::Pyramid(int base, int layers) {
    Shape shape;
    for (int k = 0; k < (layers > 0 ? layers : base); ++k) {
        for (int y = 0; y < base - k; ++y) {
            for (int x = 0; x < base - k; ++x) shape.push_back({2 * x + k, 2 * y + k, 2 * k});
        }
    }
    return shape;
}

Shape ShapeRecipes::Ziggurat(int base) {
    Shape shape;
    for (int k = 0; base - 2 * k > 0; ++k) {
        for (int y = 0; y < base - 2 * k; ++y) {
            for (int x = 0; x < base - 2 * k; ++x) shape.push_back({2 * (x + k), 2 * (y + k), 2 * k});
        }
    }
    return shape;
}

Shape ShapeRecipes::Stairs(int width, int steps) {
    Shape shape;
    for (int j = 0; j < steps; ++j) {
        for (int w = 0; w < width; ++w) {
            for (int h = 0; h <= j; ++h) shape.push_back({2 * j, 2 * w, 2 * h});
        }
    }
    return shape;
}

Shape ShapeRecipes::StaggeredStairs(int width, int steps) {
    Shape shape;
    for (int j = 0; j < steps; ++j) {
        for (int w = 0; w < width; ++w) {
            for (int h = 0; h <= j; ++h) shape.push_back({2 * j, 2 * w + j % 2, 2 * h});
        }
    }
    return shape;
}

Shape ShapeRecipes::Ring(double outer, double inner, int depth) {
    Shape shape;
    const int r = static_cast<int>(std::ceil(outer));
    for (int z = 0; z < depth; ++z) {
        for (int y = -r; y <= r; ++y) {
            for (int x = -r; x <= r; ++x) {
                const double d = std::sqrt(double(x * x + y * y));
                if (d <= outer && d >= inner) shape.push_back({2 * x, 2 * y, 2 * z});
            }
        }
    }
    return shape;
}

Shape ShapeRecipes::Cylinder(double radius, int depth) { return Ring(radius, 0.0, depth); }

Shape ShapeRecipes::Ball(double radius) {
    Shape shape;
    const int r = static_cast<int>(std::ceil(radius));
    for (int z = -r; z <= r; ++z) {
        for (int y = -r; y <= r; ++y) {
            for (int x = -r; x <= r; ++x) {
                if (x * x + y * y + z * z <= radius * radius) shape.push_back({2 * x, 2 * y, 2 * z});
            }
        }
    }
    return shape;
}

Shape ShapeRecipes::Diamond(int radius) {
    Shape shape;
    for (int z = -radius; z <= radius; ++z) {
        for (int y = -radius; y <= radius; ++y) {
            for (int x = -radius; x <= radius; ++x) {
                if (std::abs(x) + std::abs(y) + std::abs(z) <= radius) shape.push_back({2 * x, 2 * y, 2 * z});
            }
        }
    }
    return shape;
}

Shape ShapeRecipes::Cross3D(int arm) {
    Shape shape{{0, 0, 0}};
    for (int i = 1; i <= arm; ++i) {
        for (int s : {-1, 1}) {
            shape.push_back({2 * i * s, 0, 0});
            shape.push_back({0, 2 * i * s, 0});
            shape.push_back({0, 0, 2 * i * s});
        }
    }
    return shape;
}

Shape ShapeRecipes::BrickWall(int nx, int ny, int nz) {
    Shape shape;
    for (int z = 0; z < nz; ++z) {
        for (int y = 0; y < ny; ++y) {
            for (int x = 0; x < nx; ++x) shape.push_back({2 * x + (y + z) % 2, 2 * y, 2 * z});
        }
    }
    return shape;
}

Shape ShapeRecipes::TwistedTower(int side, int layers) {
    Shape shape;
    // The half-block shift walks round a square: +x, +y, -x, -y.
    constexpr int DX[4] = {0, 1, 1, 0};
    constexpr int DY[4] = {0, 0, 1, 1};
    for (int k = 0; k < layers; ++k) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) shape.push_back({2 * x + DX[k % 4], 2 * y + DY[k % 4], 2 * k});
        }
    }
    return shape;
}

Shape ShapeRecipes::Shift(Shape shape, int dx, int dy, int dz) {
    for (Cell& c : shape) {
        c[0] += dx;
        c[1] += dy;
        c[2] += dz;
    }
    return shape;
}

Shape ShapeRecipes::Join(const std::vector<Shape>& parts) {
    Shape shape;
    for (const Shape& part : parts) shape.insert(shape.end(), part.begin(), part.end());
    return shape;
}

Shape ShapeRecipes::FitToGrid(Shape shape) {
    if (shape.empty()) return shape;
    for (std::size_t a = 0; a < 3; ++a) {
        int lo = shape.front()[a];
        int hi = lo;
        for (const Cell& c : shape) {
            lo = std::min(lo, c[a]);
            hi = std::max(hi, c[a]);
        }
        if (hi - lo > GRID_MAX[a]) return {};
        // Centred across the grid; from the first layer up, as the editor shows layer 1 first.
        const int to = a == 2 ? 0 : (GRID_MAX[a] - (hi - lo)) / 2;
        for (Cell& c : shape) c[a] += to - lo;
    }
    return shape;
}

Shape ShapeRecipes::MakeEven(Shape shape) {
    if (shape.size() % 2 == 0) return shape;
    const auto last = std::max_element(shape.begin(), shape.end(), [](const Cell& a, const Cell& b) {
        return std::tie(a[2], a[1], a[0]) < std::tie(b[2], b[1], b[0]);
    });
    shape.erase(last);
    return shape;
}

}  // namespace tools
