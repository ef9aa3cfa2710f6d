#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;
class MeshFilter;

// Draws the mesh of the object's MeshFilter with a material.
//
// Materials are shared: a material loaded from the resources is used by every renderer given
// it, so editing it changes all of them. A renderer that needs its own look asks material(),
// which the first time replaces what it draws with a Clone() and keeps that copy from then on;
// the loaded material itself is never touched.
//   sharedMaterial()       what the renderer draws (its own copy once it has one)
//   SetSharedMaterial(m)   draw m, shared with whoever else uses it; the next material()
//                          clones it again
//   material()             the renderer's own copy, made on first call
//   SetMaterial(m)         draw m as the renderer's own: material() returns m itself, so the
//                          caller must not hand the same m to other renderers it edits through
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;

    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> material);
    // True once the renderer draws a material of its own (after material() or SetMaterial).
    bool hasOwnMaterial() const { return m_ownsMaterial; }

    // The world-space box around the mesh as the object's transform places it; a point box at
    // the object's position when there is no mesh.
    Bounds bounds() const;
    // The sibling MeshFilter (looked up once and remembered), or null.
    MeshFilter* meshFilter() const;

    std::string TypeName() const override { return "MeshRenderer"; }
    // Field "material": a material resource path.
    void Deserialize(const PropertyReader& reader) override;

    // Renderers that are enabled on active objects, in no particular order: what a frame draws.
    static const std::vector<MeshRenderer*>& enabledRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    std::shared_ptr<Material> m_material;
    bool m_ownsMaterial = false;
    mutable Ref<MeshFilter> m_filter;
    std::size_t m_listIndex = SIZE_MAX;
};

}  // namespace engine
