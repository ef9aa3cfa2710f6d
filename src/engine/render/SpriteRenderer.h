#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

class Sprite;

// Draws a sprite as a flat picture in the object's local x-y plane (seen from -z, like a camera
// that looks along +z), one world unit per `pixelsPerUnit` pixels of the sprite, placed so its
// pivot sits on the object's origin. Always alpha blended, after the opaque scene, ordered by
// sortingOrder first and then from far to near.
class SpriteRenderer final : public Component {
public:
    SpriteRenderer() = default;
    ~SpriteRenderer() override;

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    // Multiplies the picture; alpha fades it.
    glm::vec4 color() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }

    // The sprite's rectangle in local units (x0, y0, x1, y1), pivot at the origin; empty
    // without a sprite.
    glm::vec4 LocalRect() const;
    // World-space box around the quad.
    Bounds bounds() const;

    std::string TypeName() const override { return "SpriteRenderer"; }
    // Fields: "sprite" (resource path), "color", "sortingOrder", "flipX", "flipY".
    void Deserialize(const PropertyReader& reader) override;

    static const std::vector<SpriteRenderer*>& enabledRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    std::shared_ptr<Sprite> m_sprite;
    glm::vec4 m_color{1.0f};
    int m_sortingOrder = 0;
    bool m_flipX = false;
    bool m_flipY = false;
    std::size_t m_listIndex = SIZE_MAX;
};

}  // namespace engine
