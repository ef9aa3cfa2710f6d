/*
 * Keeps a process-wide list of the enabled mesh renderers and manages which material each one
 * draws. OnEnable and OnDisable maintain the list, with m_listIndex holding the renderer's own
 * place in it, or SIZE_MAX when it is not listed. The m_ownsMaterial flag decides whether
 * material() may return the current material or must first replace it with a copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/res/Material.h"
#include "engine/res/PropertyReader.h"
#include "engine/res/Resources.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::vector<MeshRenderer*>& EnabledList() {
    static std::vector<MeshRenderer*> list;
    return list;
}

}  // namespace

// Takes a renderer destroyed while enabled off the list, which would otherwise keep a dangling
// pointer; after an earlier OnDisable this does nothing.
MeshRenderer::~MeshRenderer() { OnDisable(); }

// Enabling or disabling a renderer changes this same vector, so neither may happen while a caller
// iterates over it.
const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() { return EnabledList(); }

void MeshRenderer::OnEnable() {
    if (m_listIndex != SIZE_MAX) return;
    auto& list = EnabledList();
    m_listIndex = list.size();
    list.push_back(this);
}

void MeshRenderer::OnDisable() {
    if (m_listIndex == SIZE_MAX) return;
    // Swap-remove keeps enabling and disabling thousands of blocks cheap; the draw list sorts anyway.
    auto& list = EnabledList();
    // Removing A from [A, B, C] gives [C, B]. The last entry may be this renderer itself, so its
    // own index is reset after the move.
    MeshRenderer* last = list.back();
    list[m_listIndex] = last;
    last->m_listIndex = m_listIndex;
    list.pop_back();
    m_listIndex = SIZE_MAX;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    m_ownsMaterial = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!m_ownsMaterial) {
        m_material = m_material ? m_material->Clone() : std::make_shared<Material>();
        m_ownsMaterial = true;
    }
    return m_material;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    // A null material is not owned, so the next material() creates a default one.
    m_ownsMaterial = m_material != nullptr;
}

MeshFilter* MeshRenderer::meshFilter() const {
    if (MeshFilter* cached = m_filter.Get()) return cached;
    // A failed lookup leaves nothing cached, and the next call searches again.
    m_filter = Ref<MeshFilter>(GetComponent<MeshFilter>());
    return m_filter.Get();
}

Bounds MeshRenderer::bounds() const {
    const Transform* t = transform();
    if (!t) return {};
    const MeshFilter* filter = meshFilter();
    if (!filter || !filter->sharedMesh()) return {t->position(), glm::vec3(0.0f)};
    return filter->sharedMesh()->bounds().Transformed(t->localToWorldMatrix());
}

void MeshRenderer::Deserialize(const PropertyReader& reader) {
    if (!reader.Has("material")) return;
    const std::string path = reader.GetString("material");
    Resources* resources = Resources::Current();
    std::shared_ptr<Material> material = resources ? resources->Load<Material>(path) : nullptr;
    if (!material) {
        Log::Warning(reader.Context() + ": material \"" + path + "\" is missing");
        return;
    }
    SetSharedMaterial(std::move(material));
}

}  // namespace engine
