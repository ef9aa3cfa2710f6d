#include "editor/Card3DEditor.h"

#include "editor/EditorPlacement.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace editor {

void Card3DEditor::Deserialize(const engine::PropertyReader& reader) {
    meshRenderer = engine::Ref<engine::MeshRenderer>(dynamic_cast<engine::MeshRenderer*>(reader.GetReference("meshRenderer")));
}

void Card3DEditor::Awake() {
    m_sName = gameObject()->GetName();
    engine::MeshRenderer* renderer = meshRenderer.Get();
    auto* filter = renderer ? renderer->gameObject()->GetComponent<engine::MeshFilter>() : nullptr;
    if (!filter || !filter->sharedMesh()) return;
    // The root's scale shrinks the cube in the view; the placement steps shrink with it.
    const glm::vec3 size = filter->sharedMesh()->bounds().size() * transform()->localScale().x;
    m_fSizeX = size.x;
    m_fSizeY = size.y;
    m_fSizeZ = size.z;
}

void Card3DEditor::Locate(const std::array<int, 3>& cell) {
    m_iPosTiled = cell;
    transform()->SetLocalPosition(EditorPlacement::LocalPosition(cell, m_fSizeX, m_fSizeY, m_fSizeZ));
}

void Card3DEditor::ShowPicture(const std::shared_ptr<engine::Material>& material) {
    engine::MeshRenderer* renderer = meshRenderer.Get();
    if (!renderer) return;
    if (!m_plainMaterial) m_plainMaterial = renderer->sharedMaterial();
    renderer->SetSharedMaterial(material ? material : m_plainMaterial);
}

void Card3DEditor::DrawMapping(const std::shared_ptr<engine::Sprite>& sprite) {
    for (int i = 0; i < FACE_COUNT; ++i) {
        engine::GameObject* face = gameObject()->FindInDescendants("Mapping_" + std::to_string(i));
        if (auto* renderer = face ? face->GetComponent<engine::SpriteRenderer>() : nullptr) renderer->SetSprite(sprite);
    }
}

}  // namespace editor
