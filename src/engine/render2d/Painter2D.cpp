/*
 * Turns drawing calls into quads that all pass through Emit, which applies the current transform
 * and hands them to the batch with a texture id. Pictures get their id from the texture table,
 * plain colours use the white texture, and glyphs use the id of their atlas page. Text is laid out
 * first and then drawn glyph by glyph like any other picture.
 */
#include "engine/render2d/Painter2D.h"

#include "engine/render2d/Batch2D.h"
#include "engine/render2d/GlyphCache.h"
#include "engine/render2d/NineSlice.h"
#include "engine/render2d/Quad2D.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"

namespace engine {

Painter2D::Painter2D(Batch2D& batch, TextureTable2D& textures, TextLayout& text, GlyphCache& glyphs)
    : m_batch(batch), m_textures(textures), m_text(text), m_glyphs(glyphs) {}

// The sole place that changes the transform, so m_identity stays in step with it. Emit and
// PushClip rely on that flag to skip the matrix work.
void Painter2D::SetTransform(const glm::mat3& transform) {
    m_transform = transform;
    m_identity = transform == glm::mat3(1.0f);
}

void Painter2D::ResetTransform() { SetTransform(glm::mat3(1.0f)); }

void Painter2D::PushClip(const ScreenRect& rect) {
    if (m_identity) {
        m_batch.PushClip(rect);
        return;
    }
    // The transform is applied at the time of the push, so later changes do not move this clip.
    // Bounds can be larger than the shape: a 100 x 100 rect turned by 45 degrees clips to about
    // 141 x 141.
    m_batch.PushClip(Quad2D::FromRect(rect).Transformed(m_transform).Bounds());
}

void Painter2D::PopClip() { m_batch.PopClip(); }

void Painter2D::Emit(TextureId2D texture, Quad2D quad, glm::vec4 colour) {
    m_batch.Draw(texture, m_identity ? quad : quad.Transformed(m_transform), colour, m_textures.IsOpaque(texture));
}

void Painter2D::FillRect(const ScreenRect& rect, glm::vec4 colour) {
    // All four corners sample the same point, so the size of the rect has no effect on the texel
    // read.
    Emit(WHITE_TEXTURE_2D, Quad2D::FromRect(rect, {0.5f, 0.5f, 0.5f, 0.5f}), colour);
}

void Painter2D::DrawTexture(const std::shared_ptr<const Texture>& texture, const ScreenRect& rect, glm::vec4 colour,
                            glm::vec4 uvRect) {
    if (!texture) {
        FillRect(rect, colour);
        return;
    }
    Emit(m_textures.Acquire(texture), Quad2D::FromRect(rect, uvRect), colour);
}

glm::vec4 Painter2D::SpriteUv(const Sprite& sprite) {
    const Texture* texture = sprite.texture().get();
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    // The rect is x, y, width, height in pixels: (32, 0, 32, 64) in a 128 x 64 texture gives
    // (0.25, 0, 0.5, 1).
    const glm::vec4 r = sprite.rect();
    const float w = float(texture->width()), h = float(texture->height());
    return {r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h};
}

void Painter2D::DrawSprite(const Sprite* sprite, const ScreenRect& rect, glm::vec4 colour) {
    if (!sprite || !sprite->texture()) {
        FillRect(rect, colour);
        return;
    }
    Emit(m_textures.Acquire(sprite->texture()), Quad2D::FromRect(rect, SpriteUv(*sprite)), colour);
}

void Painter2D::DrawSliced(const Sprite* sprite, const ScreenRect& rect, glm::vec4 colour, float borderScale,
                           bool fillCentre) {
    // With no border there is nothing to slice, so one quad does; borderScale and fillCentre then
    // have no effect. DrawSprite also deals with the null cases.
    if (!sprite || !sprite->texture() || sprite->border() == glm::vec4(0.0f)) {
        DrawSprite(sprite, rect, colour);
        return;
    }
    std::array<Quad2D, NineSlice::MAX_QUADS> quads;
    const glm::vec4 r = sprite->rect();
    const int count = NineSlice::Build(rect, SpriteUv(*sprite), {r.z, r.w}, sprite->border(), quads, borderScale, fillCentre);
    // Acquired once, so every piece carries the same id.
    const TextureId2D id = m_textures.Acquire(sprite->texture());
    for (int i = 0; i < count; ++i) Emit(id, quads[i], colour);
}

void Painter2D::DrawFilled(const Sprite* sprite, const ScreenRect& rect, glm::vec4 colour, const FillSettings& fill) {
    std::array<Quad2D, FillGeometry::MAX_QUADS> quads;
    const bool pictured = sprite && sprite->texture();
    // Without a picture every corner samples the middle of the white texture, as in FillRect, so
    // only the colour shows.
    const glm::vec4 uv = pictured ? SpriteUv(*sprite) : glm::vec4(0.5f);
    const int count = FillGeometry::Build(rect, uv, fill, quads);
    const TextureId2D id = pictured ? m_textures.Acquire(sprite->texture()) : WHITE_TEXTURE_2D;
    for (int i = 0; i < count; ++i) Emit(id, quads[i], colour);
}

TextureId2D Painter2D::PageId(int page) {
    // WHITE_TEXTURE_2D doubles as the mark for "no id yet". Asking for page 2 first makes three
    // entries, and pages 0 and 1 are acquired when a glyph needs them.
    if (page >= static_cast<int>(m_pageIds.size())) m_pageIds.resize(page + 1, WHITE_TEXTURE_2D);
    // Pages are never replaced, only emptied, so a page's id stays the same for its life.
    if (m_pageIds[page] == WHITE_TEXTURE_2D)
        m_pageIds[page] = m_textures.Acquire(std::shared_ptr<const GlyphPage>(m_glyphs.Page(page)));
    return m_pageIds[page];
}

const TextLayoutResult& Painter2D::DrawText(std::string_view utf8, const TextStyle& style, const ScreenRect& rect) {
    m_text.Layout(utf8, style, rect, m_scratch);
    DrawLayout(m_scratch);
    return m_scratch;
}

void Painter2D::DrawLayout(const TextLayoutResult& layout, glm::vec2 offset) {
    for (const LaidGlyph& glyph : layout.glyphs) {
        // A copy, so the kept layout is unchanged and can be drawn again at another offset.
        ScreenRect rect = glyph.rect;
        rect.x += offset.x;
        rect.y += offset.y;
        Emit(PageId(glyph.page), Quad2D::FromRect(rect, glyph.uv), glyph.colour);
    }
}

}  // namespace engine
