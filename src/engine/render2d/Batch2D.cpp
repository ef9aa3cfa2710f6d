#include "engine/render2d/Batch2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How many runs back a quad may look for one of its texture, clip and tint. Interface screens
// interleave two or three textures (an atlas, a glyph page, the white texel) row after row,
// in a few tints each.
constexpr std::size_t LOOKBACK = 16;
// Occluders smaller than this share of the screen hide too little to pay for the tests; the
// newest few are kept, since a later one covers what an earlier one does and more.
constexpr float OCCLUDER_SHARE = 1.0f / 4.0f;
constexpr std::size_t MAX_OCCLUDERS = 4;

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
    return ScreenRect::FromCorners({std::min(a.Left(), b.Left()), std::min(a.Bottom(), b.Bottom())},
                                   {std::max(a.Right(), b.Right()), std::max(a.Top(), b.Top())});
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.Left() >= outer.Left() && inner.Right() <= outer.Right() && inner.Bottom() >= outer.Bottom() &&
           inner.Top() <= outer.Top();
}

// Edges along the axes, its texture mapped along them too.
bool IsUpright(const Quad2D& quad) {
    const auto& p = quad.position;
    const auto& t = quad.uv;
    return p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x && t[0].y == t[1].y &&
           t[2].y == t[3].y && t[0].x == t[3].x && t[1].x == t[2].x;
}

// Cuts an upright quad (edges along the axes, its texture mapped along them too) to `box`,
// texture coordinates following the edges. False for any other quad: it keeps the scissor.
bool CutUpright(Quad2D& quad, const ScreenRect& box) {
    const auto& p = quad.position;
    const auto& t = quad.uv;
    if (!IsUpright(quad) || p[0].x == p[1].x || p[0].y == p[3].y) return false;
    auto cut = [](float a, float b, float ta, float tb, float low, float high, float& na, float& nb, float& nta,
                  float& ntb) {
        na = std::clamp(a, low, high);
        nb = std::clamp(b, low, high);
        nta = ta + (tb - ta) * (na - a) / (b - a);
        ntb = ta + (tb - ta) * (nb - a) / (b - a);
    };
    float x0, x1, u0, u1, y0, y1, v0, v1;
    cut(p[0].x, p[1].x, t[0].x, t[1].x, box.Left(), box.Right(), x0, x1, u0, u1);
    cut(p[0].y, p[3].y, t[0].y, t[3].y, box.Bottom(), box.Top(), y0, y1, v0, v1);
    quad.position = {glm::vec2(x0, y0), glm::vec2(x1, y0), glm::vec2(x1, y1), glm::vec2(x0, y1)};
    quad.uv = {glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u1, v1), glm::vec2(u0, v1)};
    return true;
}

}  // namespace

std::array<std::uint8_t, 4> Batch2D::PremultipliedColour(glm::vec4 colour) {
    const float a = std::clamp(colour.a, 0.0f, 1.0f);
    return {ToByte(colour.r * a), ToByte(colour.g * a), ToByte(colour.b * a), ToByte(a)};
}

void Batch2D::Begin(int screenWidth, int screenHeight) {
    m_screenWidth = std::max(1, screenWidth);
    m_screenHeight = std::max(1, screenHeight);
    // The runs keep their storage from frame to frame: a screen draws much the same each time.
    for (std::size_t i = 0; i < m_runCount; ++i) {
        m_runs[i].vertices.clear();
        m_runs[i].order.clear();
    }
    m_runCount = 0;
    m_occluders.clear();
    m_submitted = 0;
    m_laidOut = false;
    m_stats = {};
    m_clip.Reset({0.0f, 0.0f, float(m_screenWidth), float(m_screenHeight)});
}

void Batch2D::Draw(TextureId2D texture, const Quad2D& quad, glm::vec4 colour, bool opaqueTexture) {
    ++m_stats.quadsSubmitted;
    const std::array<std::uint8_t, 4> packed = PremultipliedColour(colour);
    // A quad that adds nothing to the picture costs a quarter of a batch's vertices for nothing;
    // fades often leave whole panels at alpha 0.
    if (packed[3] == 0 || m_clip.Culls(quad.Bounds())) {
        ++m_stats.quadsCulled;
        return;
    }
    Quad2D drawn = quad;
    ScreenRect bounds = quad.Bounds();
    bool clipped = m_clip.Active();
    glm::ivec4 scissor(0);
    if (clipped) {
        scissor = m_clip.ScissorBox();
        const ScreenRect box{float(scissor.x), float(scissor.y), float(scissor.z), float(scissor.w)};
        // A quad the clip does not cut, or an upright one cut here, needs no scissor: it can go
        // out with unclipped quads of its texture, and a scissor change costs a draw call.
        if (Inside(bounds, box)) {
            clipped = false;
        } else if (CutUpright(drawn, box)) {
            clipped = false;
            bounds = drawn.Bounds();
            if (bounds.IsEmpty()) {
                ++m_stats.quadsCulled;
                return;
            }
        }
        if (!clipped) scissor = glm::ivec4(0);
    }

    const bool opaque = opaqueTexture && packed[3] == 255;
    const std::uint32_t order = m_submitted++;
    if (opaque && !clipped && IsUpright(drawn) &&
        bounds.width * bounds.height >= OCCLUDER_SHARE * float(m_screenWidth) * float(m_screenHeight)) {
        if (m_occluders.size() == MAX_OCCLUDERS) m_occluders.erase(m_occluders.begin());
        m_occluders.push_back({bounds, order});
    }

    // The quad joins the latest run of its texture and clip unless a run drawn after that one
    // lies under it: quads that do not overlap may be drawn in either order.
    Run* target = nullptr;
    for (std::size_t i = m_runCount, looked = 0; i-- > 0 && looked < LOOKBACK; ++looked) {
        Run& run = m_runs[i];
        if (run.batch.texture == texture && run.batch.clipped == clipped && run.batch.scissor == scissor &&
            run.batch.opaque == opaque && run.batch.colour == packed) {
            target = &run;
            break;
        }
        if (run.bounds.Overlaps(bounds)) break;
    }
    if (!target) {
        if (m_runCount > 0) {
            const Run& last = m_runs[m_runCount - 1];
            if (last.batch.texture != texture)
                ++m_stats.textureBreaks;
            else if (last.batch.clipped != clipped || last.batch.scissor != scissor)
                ++m_stats.clipBreaks;
            // (a change of tint or blending alone counts as neither)
        }
        if (m_runCount == m_runs.size()) m_runs.emplace_back();
        target = &m_runs[m_runCount++];
        target->batch = DrawBatch2D{};
        target->batch.texture = texture;
        target->batch.clipped = clipped;
        target->batch.scissor = scissor;
        target->batch.opaque = opaque;
        target->batch.colour = packed;
        target->bounds = bounds;
    } else {
        target->bounds = Union(target->bounds, bounds);
    }
    for (int i = 0; i < 4; ++i) target->vertices.push_back({drawn.position[i], drawn.uv[i], packed});
    target->order.push_back(order);
    ++target->batch.quadCount;
    ++m_stats.quadsDrawn;
    m_laidOut = false;
}

bool Batch2D::Hidden(const Vertex2D* corners, std::uint32_t order) const {
    for (const Occluder& occluder : m_occluders) {
        if (occluder.order <= order) continue;
        bool inside = true;
        for (int i = 0; i < 4 && inside; ++i) {
            const glm::vec2 p = corners[i].position;
            inside = p.x >= occluder.rect.Left() && p.x <= occluder.rect.Right() && p.y >= occluder.rect.Bottom() &&
                     p.y <= occluder.rect.Top();
        }
        if (inside) return true;
    }
    return false;
}

void Batch2D::LayOut() const {
    if (m_laidOut) return;
    m_vertices.clear();
    m_batches.clear();
    m_stats.drawCalls = 0;
    for (std::size_t i = 0; i < m_runCount; ++i) {
        const Run& run = m_runs[i];
        DrawBatch2D batch = run.batch;
        batch.firstQuad = static_cast<std::uint32_t>(m_vertices.size() / 4);
        if (m_occluders.empty()) {
            m_vertices.insert(m_vertices.end(), run.vertices.begin(), run.vertices.end());
        } else {
            batch.quadCount = 0;
            for (std::size_t q = 0; q < run.order.size(); ++q) {
                const Vertex2D* corners = run.vertices.data() + q * 4;
                if (Hidden(corners, run.order[q])) {
                    ++m_stats.quadsHidden;
                    ++m_stats.quadsCulled;
                    --m_stats.quadsDrawn;
                    continue;
                }
                m_vertices.insert(m_vertices.end(), corners, corners + 4);
                ++batch.quadCount;
            }
            if (batch.quadCount == 0) continue;
        }
        m_batches.push_back(batch);
        ++m_stats.drawCalls;
    }
    m_laidOut = true;
}

void Batch2D::DrawRect(TextureId2D texture, const ScreenRect& rect, glm::vec4 uvRect, glm::vec4 colour) {
    Draw(texture, Quad2D::FromRect(rect, uvRect), colour);
}

void Batch2D::DrawColour(const ScreenRect& rect, glm::vec4 colour) {
    // The middle of the one-pixel white texture, so filtering never reaches an edge.
    Draw(WHITE_TEXTURE_2D, Quad2D::FromRect(rect, {0.5f, 0.5f, 0.5f, 0.5f}), colour, true);
}

}  // namespace engine
