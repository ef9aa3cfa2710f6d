/*
 * Hands out the engine's shared meshes, by name or directly. Each mesh is built on the first call
 * that needs it, held in a function-local static and returned by every later call, so a change
 * made through one pointer shows for all its holders.
 */
#include "engine/render/BuiltinMeshes.h"

#include "engine/render/BlockMesh.h"
#include "engine/render/Mesh.h"

namespace engine {

std::shared_ptr<Mesh> BuiltinMeshes::Get(std::string_view name) {
    if (name == "Block") return Block();
    if (name == "Cube") return Cube();
    if (name == "Quad") return Quad();
    return nullptr;
}

const std::shared_ptr<Mesh>& BuiltinMeshes::Block() {
    static const std::shared_ptr<Mesh> mesh = BlockMesh::Create();
    return mesh;
}

const std::shared_ptr<Mesh>& BuiltinMeshes::Cube() {
    static const std::shared_ptr<Mesh> mesh = [] {
        BlockMeshOptions options;
        options.roundness = 0.0f;
        // Zero roundness skips the chamfers, leaving 6 x 4 = 24 vertices and 6 x 2 = 12 triangles.
        auto cube = BlockMesh::Create(options);
        // Create names every mesh "Block", so the cube is renamed here.
        cube->SetName("Cube");
        return cube;
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& BuiltinMeshes::Quad() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto quad = std::make_shared<Mesh>("Quad");
        quad->SetVertices({{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}});
        quad->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0.0f, 0.0f, -1.0f)));
        quad->SetUV({{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}});
        // Seen from -z the corners run clockwise on screen: (0, 2, 1) has its cross along -z.
        quad->SetTriangles({0, 2, 1, 0, 3, 2});
        return quad;
    }();
    return mesh;
}

}  // namespace engine
