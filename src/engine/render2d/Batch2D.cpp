#include "engine/render2d/Batch2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::array<std::uint8_t, 4> Batch2D::PremultipliedColour(glm::vec4 colour) {
    const float a = std::clamp(colour.a, 0.0f, 1.0f);
    return {ToByte(colour.r * a), ToByte(colour.g * a), ToByte(colour.b * a), ToByte(a)};
}

void Batch2D::Begin(int screenWidth, int screenHeight) {
    m_screenWidth = std::max(1, screenWidth);
    m_screenHeight = std::max(1, screenHeight);
    m_vertices.clear();
    m_batches.clear();
    m_stats = {};
    m_clip.Reset({0.0f, 0.0f, float(m_screenWidth), float(m_screenHeight)});
}

void Batch2D::Draw(TextureId2D texture, const Quad2D& quad, glm::vec4 colour) {
    ++m_stats.quadsSubmitted;
    const std::array<std::uint8_t, 4> packed = PremultipliedColour(colour);
    // A quad that adds nothing to the picture costs a quarter of a batch's vertices for nothing;
    // fades often leave whole panels at alpha 0.
    if (packed[3] == 0 || m_clip.Culls(quad.Bounds())) {
        ++m_stats.quadsCulled;
        return;
    }
    const bool clipped = m_clip.Active();
    const glm::ivec4 scissor = clipped ? m_clip.ScissorBox() : glm::ivec4(0);
    DrawBatch2D* last = m_batches.empty() ? nullptr : &m_batches.back();
    const bool sameClip = last && last->clipped == clipped && (!clipped || last->scissor == scissor);
    if (!last || last->texture != texture || !sameClip) {
        if (last) ++(last->texture != texture ? m_stats.textureBreaks : m_stats.clipBreaks);
        DrawBatch2D batch;
        batch.texture = texture;
        batch.clipped = clipped;
        batch.scissor = scissor;
        batch.firstQuad = static_cast<std::uint32_t>(m_vertices.size() / 4);
        m_batches.push_back(batch);
        last = &m_batches.back();
        ++m_stats.drawCalls;
    }
    for (int i = 0; i < 4; ++i) m_vertices.push_back({quad.position[i], quad.uv[i], packed});
    ++last->quadCount;
    ++m_stats.quadsDrawn;
}

void Batch2D::DrawRect(TextureId2D texture, const ScreenRect& rect, glm::vec4 uvRect, glm::vec4 colour) {
    Draw(texture, Quad2D::FromRect(rect, uvRect), colour);
}

void Batch2D::DrawColour(const ScreenRect& rect, glm::vec4 colour) {
    // The middle of the one-pixel white texture, so filtering never reaches an edge.
    DrawRect(WHITE_TEXTURE_2D, rect, {0.5f, 0.5f, 0.5f, 0.5f}, colour);
}

}  // namespace engine
