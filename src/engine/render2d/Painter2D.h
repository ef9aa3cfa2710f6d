#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render2d/FillGeometry.h"
#include "engine/render2d/ScreenRect.h"
#include "engine/render2d/TextLayout.h"
#include "engine/render2d/TextureTable2D.h"

namespace engine {

class Batch2D;
class GlyphCache;
class Sprite;
class Texture;
struct Quad2D;

// What the interface toolkit draws with during a frame: pictures, sliced and filled sprites,
// colour rectangles and texts, turned into quads of one Batch2D in the order they are called.
// Coordinates are screen pixels (bottom-left origin, y up) after the current transform, an
// affine map from the caller's space (a rotated or scaled element); clip rectangles are the
// screen bounds of the transformed rect, which glScissor can do.
class Painter2D {
public:
    Painter2D(Batch2D& batch, TextureTable2D& textures, TextLayout& text, GlyphCache& glyphs);

    void SetTransform(const glm::mat3& transform);
    void ResetTransform();
    const glm::mat3& Transform() const { return m_transform; }

    void PushClip(const ScreenRect& rect);
    void PopClip();

    void FillRect(const ScreenRect& rect, glm::vec4 colour);
    // `uvRect` (uMin, vMin, uMax, vMax), vMin on the picture's top row.
    void DrawTexture(const std::shared_ptr<const Texture>& texture, const ScreenRect& rect, glm::vec4 colour,
                     glm::vec4 uvRect = {0.0f, 0.0f, 1.0f, 1.0f});
    // A null sprite draws a colour rectangle, as an image without a picture does.
    void DrawSprite(const Sprite* sprite, const ScreenRect& rect, glm::vec4 colour);
    // Nine-slice by the sprite's border; `borderScale` sizes the borders on screen.
    void DrawSliced(const Sprite* sprite, const ScreenRect& rect, glm::vec4 colour, float borderScale = 1.0f,
                    bool fillCentre = true);
    void DrawFilled(const Sprite* sprite, const ScreenRect& rect, glm::vec4 colour, const FillSettings& fill);
    // Lays the text out in `rect` and draws it; returns the layout (valid until the next call).
    const TextLayoutResult& DrawText(std::string_view utf8, const TextStyle& style, const ScreenRect& rect);
    // Draws a kept layout, moved by `offset`; a layout whose pages were emptied since it was
    // made (TextLayout::IsCurrent false) must be laid out again instead.
    void DrawLayout(const TextLayoutResult& layout, glm::vec2 offset = glm::vec2(0.0f));

    // The texture area of a sprite as (uMin, vMin, uMax, vMax).
    static glm::vec4 SpriteUv(const Sprite& sprite);

private:
    void Emit(TextureId2D texture, Quad2D quad, glm::vec4 colour);
    TextureId2D PageId(int page);

    Batch2D& m_batch;
    TextureTable2D& m_textures;
    TextLayout& m_text;
    GlyphCache& m_glyphs;
    glm::mat3 m_transform{1.0f};
    bool m_identity = true;
    std::vector<TextureId2D> m_pageIds;
    TextLayoutResult m_scratch;
};

}  // namespace engine
