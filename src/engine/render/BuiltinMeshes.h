#pragma once

#include <memory>
#include <string_view>

namespace engine {

class Mesh;

// Meshes the engine makes itself, shared by every renderer that names them:
//   "Block"  the picture tile with chamfered edges (BlockMesh with its defaults), side 1
//   "Cube"   a sharp-edged cube, side 1, the picture on every face
//   "Quad"   a 1 x 1 square in the local x-y plane facing -z (towards a camera on -z), centred
// Templates name them in a renderer's "mesh" field.
class BuiltinMeshes {
public:
    // Null for a name that is none of the above.
    static std::shared_ptr<Mesh> Get(std::string_view name);
    static const std::shared_ptr<Mesh>& Block();
    static const std::shared_ptr<Mesh>& Cube();
    static const std::shared_ptr<Mesh>& Quad();
};

}  // namespace engine
