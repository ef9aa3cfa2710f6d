#include "editor/BlockVisibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace editor {
namespace {

using Vec = std::array<double, 3>;

// Sphere points besides the 26 axis and diagonal directions: enough that a face seen only at a
// slant through a gap of half a block is still found.
constexpr int SPREAD_DIRECTIONS = 230;
// Two crossings of voxel walls closer than this (in ray length) count as one corner crossing.
constexpr double TIE = 1e-9;
// Least slant between a ray and a face for the face to count as facing it.
constexpr double FACING = 1e-6;

std::vector<Vec> MakeDirections() {
    std::vector<Vec> dirs;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            for (int z = -1; z <= 1; ++z) {
                if (x == 0 && y == 0 && z == 0) continue;
                const double len = std::sqrt(double(x * x + y * y + z * z));
                dirs.push_back({x / len, y / len, z / len});
            }
        }
    }
    // Fibonacci spiral: points evenly spread, none on an axis plane.
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < SPREAD_DIRECTIONS; ++i) {
        const double z = 1.0 - (2.0 * i + 1.0) / SPREAD_DIRECTIONS;
        const double r = std::sqrt(1.0 - z * z);
        const double phi = golden * i + 0.1;
        dirs.push_back({r * std::cos(phi), r * std::sin(phi), z});
    }
    return dirs;
}

const std::vector<Vec>& Directions() {
    static const std::vector<Vec> dirs = MakeDirections();
    return dirs;
}

}  // namespace

BlockVisibility::BlockVisibility(const std::vector<Cell>& cells) {
    Cell lo{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    Cell hi{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    for (const Cell& c : cells) {
        for (std::size_t a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], c[a]);
            hi[a] = std::max(hi[a], c[a]);
        }
    }
    // A block on cell c fills voxels c-1 and c on each axis; one empty voxel all round means a ray
    // that leaves the box has left the shape.
    m_cells.reserve(cells.size());
    for (const Cell& c : cells) m_cells.push_back({c[0] - lo[0] + 2, c[1] - lo[1] + 2, c[2] - lo[2] + 2});
    for (std::size_t a = 0; a < 3; ++a) m_size[a] = cells.empty() ? 1 : hi[a] - lo[a] + 4;
    m_owner.assign(static_cast<std::size_t>(m_size[0]) * static_cast<std::size_t>(m_size[1]) *
                       static_cast<std::size_t>(m_size[2]),
                   -1);
    m_present.assign(cells.size(), true);
    for (std::size_t b = 0; b < m_cells.size(); ++b) {
        const Cell& c = m_cells[b];
        for (int dx = -1; dx <= 0; ++dx) {
            for (int dy = -1; dy <= 0; ++dy) {
                for (int dz = -1; dz <= 0; ++dz) {
                    m_owner[static_cast<std::size_t>(VoxelIndex(c[0] + dx, c[1] + dy, c[2] + dz))] = static_cast<int>(b);
                }
            }
        }
    }
}

void BlockVisibility::Remove(int block) {
    if (!IsPresent(block)) return;
    m_present[static_cast<std::size_t>(block)] = false;
    const Cell& c = m_cells[static_cast<std::size_t>(block)];
    for (int dx = -1; dx <= 0; ++dx) {
        for (int dy = -1; dy <= 0; ++dy) {
            for (int dz = -1; dz <= 0; ++dz) m_owner[static_cast<std::size_t>(VoxelIndex(c[0] + dx, c[1] + dy, c[2] + dz))] = -1;
        }
    }
}

bool BlockVisibility::Occupied(int x, int y, int z) const {
    if (x < 0 || y < 0 || z < 0 || x >= m_size[0] || y >= m_size[1] || z >= m_size[2]) return false;
    return m_owner[static_cast<std::size_t>(VoxelIndex(x, y, z))] >= 0;
}

bool BlockVisibility::IsPickable(int block) const {
    if (!IsPresent(block)) return false;
    const Cell& c = m_cells[static_cast<std::size_t>(block)];

    // A face is covered where a voxel touches it from outside; a ray aimed at a covered quarter of
    // a face would have to pass through that voxel. Open quarters are where rays are aimed.
    struct Target {
        Vec point;
        std::array<int, 3> voxel;  // the voxel just outside the face at that point
    };
    struct Face {
        std::size_t axis;
        int side;  // +1 or -1: which way the face looks
        std::vector<Target> targets;
    };
    std::vector<Face> faces;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::size_t u = (axis + 1) % 3;
        const std::size_t v = (axis + 2) % 3;
        for (int side : {-1, 1}) {
            Face face{axis, side, {}};
            const int plane = c[axis] + side;        // the face's coordinate
            const int outside = side > 0 ? plane : plane - 1;  // voxel layer beyond it
            for (int du = -1; du <= 0; ++du) {
                for (int dv = -1; dv <= 0; ++dv) {
                    std::array<int, 3> voxel{};
                    voxel[axis] = outside;
                    voxel[u] = c[u] + du;
                    voxel[v] = c[v] + dv;
                    if (Occupied(voxel[0], voxel[1], voxel[2])) continue;
                    // Four points inside the open quarter, clear of its edges.
                    for (double pu : {0.25, 0.75}) {
                        for (double pv : {0.25, 0.75}) {
                            Target t;
                            t.point[axis] = plane;
                            t.point[u] = voxel[u] + pu;
                            t.point[v] = voxel[v] + pv;
                            t.voxel = voxel;
                            face.targets.push_back(t);
                        }
                    }
                }
            }
            if (!face.targets.empty()) faces.push_back(std::move(face));
        }
    }
    if (faces.empty()) return false;

    for (const Face& face : faces) {
        for (const Vec& dir : Directions()) {
            // The ray runs from the face out towards the viewer.
            if (dir[face.axis] * face.side < FACING) continue;
            for (const Target& t : face.targets) {
                if (Escapes(t.point, dir, t.voxel)) return true;
            }
        }
    }
    return false;
}

bool BlockVisibility::Escapes(const Vec& from, const Vec& dir, const std::array<int, 3>& start) const {
    // Voxel walk (Amanatides and Woo). Where the ray crosses an edge or a corner exactly, every
    // voxel meeting there must be empty, so a ray never slips between two blocks that touch.
    std::array<int, 3> voxel = start;
    std::array<int, 3> step{};
    Vec tMax{};
    Vec tDelta{};
    constexpr double INF = std::numeric_limits<double>::infinity();
    for (std::size_t a = 0; a < 3; ++a) {
        if (dir[a] > 0) {
            step[a] = 1;
            tMax[a] = (voxel[a] + 1 - from[a]) / dir[a];
            tDelta[a] = 1.0 / dir[a];
        } else if (dir[a] < 0) {
            step[a] = -1;
            tMax[a] = (voxel[a] - from[a]) / dir[a];
            tDelta[a] = -1.0 / dir[a];
        } else {
            tMax[a] = INF;
            tDelta[a] = INF;
        }
    }
    for (;;) {
        if (voxel[0] < 0 || voxel[1] < 0 || voxel[2] < 0 || voxel[0] >= m_size[0] || voxel[1] >= m_size[1] ||
            voxel[2] >= m_size[2]) {
            return true;
        }
        if (Occupied(voxel[0], voxel[1], voxel[2])) return false;
        const double t = std::min({tMax[0], tMax[1], tMax[2]});
        std::array<bool, 3> crossing{};
        int crossings = 0;
        for (std::size_t a = 0; a < 3; ++a) {
            crossing[a] = tMax[a] - t <= TIE;
            crossings += crossing[a] ? 1 : 0;
        }
        if (crossings > 1) {
            // The voxels beside the edge or corner: every proper subset of the crossing axes.
            for (int mask = 1; mask < 7; ++mask) {
                bool proper = true;
                bool all = true;
                std::array<int, 3> side = voxel;
                for (std::size_t a = 0; a < 3; ++a) {
                    const bool take = (mask >> a) & 1;
                    if (take && !crossing[a]) proper = false;
                    if (crossing[a] && !take) all = false;
                    if (take) side[a] += step[a];
                }
                if (proper && !all && Occupied(side[0], side[1], side[2])) return false;
            }
        }
        for (std::size_t a = 0; a < 3; ++a) {
            if (crossing[a]) {
                voxel[a] += step[a];
                tMax[a] += tDelta[a];
            }
        }
    }
}

}  // namespace editor
