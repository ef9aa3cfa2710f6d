#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CloneMap;
class GameObject;
class Material;
class MeshFilter;
class MeshRenderer;
class Rigidbody;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

// One picture cube of a board, on the root of a block template copy. The root stands on the
// block's grid cell; the body below it carries the collider picking hits and the rigid body
// that lets an eliminated block fall; the mesh shows the picture.
//
// Template properties: "body" (the body object), "meshRenderer", "meshFilter" and
// "BodyRigidbody" (components). Left out, they are found by convention: the child "Body", and
// the first renderer, mesh and rigid body below the root.
class Card3D final : public engine::Component {
public:
    using Cell = std::array<int, 3>;
    // Minimum and maximum corner of a shape, per axis.
    using Difference = std::array<Cell, 2>;

    // Picking accepts the block only while true; the board sets it once a board is laid out.
    bool IfCanSelect = true;

    // Prepares a pooled block for a new level: tags, upright full-size kinematic body, name
    // "Card3D_<orderIndex>", normal look, the picture material and the place of its cell.
    void SetBlockForNewGame(int orderIndex, const std::shared_ptr<engine::Material>& blockMaterial,
                            const Cell& iPosition, const Difference& iDifference);
    // Puts the block on its cell, the shape centred on the middle of its bounding box; one
    // cell is half a side length.
    void Locate(const Cell& iPosition, const Difference& iDifference);
    // The renderer draws a copy of `material` of its own, which becomes the normal look.
    void SetMaterial(const std::shared_ptr<engine::Material>& material);
    // "ORIGINAL_COLOR", "CLICK_COLOR", "DERYTOR_COLOR", "TIP_COLOR" or "LoopColor"; other names
    // change nothing.
    void ChangeColor(const std::string& name);
    // Shrinks the body, then lets it fall; the root moves under the destroy area.
    void SetElimination();
    // Moves the block to a new local place for a shuffle; the block moved last ends the shuffle.
    void RearrangeMovement(float x, float y, float z, bool ifLast);
    // An endless small wobble of the root.
    void ShakeSelf();
    // A short sideways shake of the root, a "no": the block was picked with one of another
    // picture. It turns the root only, so stopping it (KillShakeAndResetRotation) leaves the
    // block upright on its place.
    void ShakeRefused();
    static constexpr float REFUSED_SHAKE_SECONDS = 0.4f;
    // Stops the root's tweens and stands it upright. A shuffle move that is cut short lands at
    // once, so a shuffle always ends and no block is left between places.
    void KillShakeAndResetRotation();

    const std::string& GetContent() const { return m_strContent; }
    void SetContent(std::string content) { m_strContent = std::move(content); }
    const std::string& GetColor() const { return m_strColor; }
    void SetColor(std::string color) { m_strColor = std::move(color); }
    const Cell& GetPosTiled() const { return m_iPosTiled; }
    bool GetIsClick() const { return m_bIsClick; }
    void SetIsClick(bool click) { m_bIsClick = click; }

    // Fades the current material's alpha to 0.25 / back to 1 over 0.25 s.
    void DimMaterial();
    void RestoreMaterialColor();
    // The sprite on the six face renderers.
    void DrawMapping(const std::shared_ptr<engine::Sprite>& sprite);
    // The six face renderers white with alpha fAlpaha / 255.
    void MappingAlpha(float fAlpaha);

    float SideLength() const { return m_SideLength; }
    glm::vec3 StartPosition() const { return m_startPosition; }
    engine::GameObject* Body() const;
    engine::MeshRenderer* Renderer() const;
    engine::Rigidbody* BodyRigidbody() const;
    const std::shared_ptr<engine::Material>& OriginalMaterial() const { return originalMaterial; }

    std::string TypeName() const override { return "Card3D"; }
    void Deserialize(const engine::PropertyReader& reader) override;
    // What Deserialize sets, taken from a block not yet woken, its parts mapped into the copy:
    // how a pool clones blocks from one prototype.
    void CopyPartsFrom(const Card3D& from, const engine::CloneMap& map);

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    void FindParts();
    void LoopColor();
    void FadeTo(float alpha);

    engine::Ref<engine::GameObject> m_body;
    engine::Ref<engine::MeshRenderer> m_meshRenderer;
    engine::Ref<engine::MeshFilter> m_meshFilter;
    engine::Ref<engine::Rigidbody> m_bodyRigidbody;

    std::string m_strColor = "ORIGINAL_COLOR";
    bool m_bIsClick = false;
    float m_SideLength = 1.0f;
    std::string m_strContent;
    Cell m_iPosTiled{0, 0, 0};
    glm::vec3 m_startPosition{0.0f};
    std::shared_ptr<engine::Material> originalMaterial;
    engine::Tween m_moveTween;
};

}  // namespace game
