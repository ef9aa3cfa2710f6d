#pragma once

#include <memory>

namespace engine {

class Mesh;

// The picture tile every block is drawn with: a cube centred on its pivot whose six faces each
// carry the whole picture (upright when seen from outside, "up" being +y for the four sides and
// +z for the top and bottom), with chamfered edges and corners so a block reads as a solid tile.
// Texture coordinates run 0..1 over the flat part of each face (v = 0 at the top). The chamfers
// share their corners' positions with the faces but carry texture coordinates outside 0..1, which
// the block shader draws in the plain tile body colour; their normals run from one face's to the
// next, so under per-pixel lighting the edges look rounded.
//
// The mesh is kept small on purpose (48 vertices, 44 triangles): a board draws a thousand of
// them, and a software rasteriser pays for every vertex and triangle.
struct BlockMeshOptions {
    float size = 1.0f;       // side length; bounds are size on every axis
    float roundness = 0.1f;  // chamfer width as a fraction of the side (0..0.45); 0 for a sharp cube
};

class BlockMesh {
public:
    static std::shared_ptr<Mesh> Create(const BlockMeshOptions& options = {});
};

}  // namespace engine
