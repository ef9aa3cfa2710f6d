#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class Mesh;

// Which mesh an object's renderer draws. The mesh is shared: every block of a board points at
// the one block mesh, which is what lets the renderer draw them all in one go.
class MeshFilter final : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    std::string TypeName() const override { return "MeshFilter"; }
    // Field "mesh": a built-in mesh name ("Block", "Cube", "Quad").
    void Deserialize(const PropertyReader& reader) override;

protected:
    bool WantsUpdate() const override { return false; }

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine
