#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
class MeshRenderer;
class Sprite;
}  // namespace engine

namespace editor {

// A block of the editor's 3D views ("Prefabs/TestCard3D/Card3D_Editor"): a cube standing on a
// grid cell with one sprite on its six faces, like the game's block without any of its play.
class Card3DEditor final : public engine::Component {
public:
    static constexpr int FACE_COUNT = 6;

    // Stands the block on `cell`, with its own measured sizes.
    void Locate(const std::array<int, 3>& cell);
    // The same sprite on every face; null leaves the faces empty.
    void DrawMapping(const std::shared_ptr<engine::Sprite>& sprite);
    // What the block is drawn with: the game's material of its picture (null: the plain tile).
    // The faces keep their sprite for the record; the material is what shows, so a view of
    // hundreds of blocks is one instanced draw instead of six sprite draws a block.
    void ShowPicture(const std::shared_ptr<engine::Material>& material);

    void SetColor(const std::string& color) { m_strColor = color; }
    const std::string& GetColor() const { return m_strColor; }
    void SetContent(const std::string& content) { m_strContent = content; }
    const std::string& GetContent() const { return m_strContent; }
    const std::array<int, 3>& GetPosTiled() const { return m_iPosTiled; }
    float SizeX() const { return m_fSizeX; }
    float SizeY() const { return m_fSizeY; }
    float SizeZ() const { return m_fSizeZ; }

    std::string TypeName() const override { return "Card3DEditor"; }
    // "meshRenderer": the cube's renderer, whose mesh gives the block's size.
    void Deserialize(const engine::PropertyReader& reader) override;

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    float m_fSizeX = 1.0f;
    float m_fSizeY = 1.0f;
    float m_fSizeZ = 1.0f;
    std::string m_sName;
    std::string m_strColor = "ORIGINAL_COLOR";
    bool m_bIsClick = false;
    std::string m_strContent;
    std::array<int, 3> m_iPosTiled{0, 0, 0};
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<engine::Material> m_plainMaterial;
};

}  // namespace editor
