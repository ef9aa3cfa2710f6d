#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render2d/ClipStack.h"
#include "engine/render2d/Quad2D.h"
#include "engine/render2d/ScreenRect.h"
#include "engine/render2d/TextureTable2D.h"

namespace engine {

// One corner as the GPU reads it: screen pixels, texture coordinates, and the tint with its
// colour already multiplied by its alpha (bytes R, G, B, A).
struct Vertex2D {
    glm::vec2 position;
    glm::vec2 uv;
    std::array<std::uint8_t, 4> colour;
};

// A run of quads that share a texture, a clip, a tint and whether they blend: one draw call.
struct DrawBatch2D {
    TextureId2D texture = WHITE_TEXTURE_2D;
    bool clipped = false;
    glm::ivec4 scissor{0};  // x, y, width, height in pixels; meaningful when clipped
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    // Every quad of the run covers its pixels fully (an opaque texture at full alpha): it is
    // drawn without blending, which spares the rasteriser reading the pixels underneath.
    bool opaque = false;
    // The premultiplied tint of every quad of the run. One tint a draw lets the GPU take it as a
    // constant: a flat colour from the vertices makes a software rasteriser set every quad up
    // as two triangles instead of one rectangle.
    std::array<std::uint8_t, 4> colour{255, 255, 255, 255};
};

struct Batch2DStats {
    int quadsSubmitted = 0;
    int quadsCulled = 0;  // outside the clip or the screen, fully transparent, or hidden
    int quadsHidden = 0;  // of those, wholly under a later opaque quad
    int quadsDrawn = 0;
    int drawCalls = 0;
    int textureBreaks = 0;  // batches started because the texture changed
    int clipBreaks = 0;     // batches started because the clip changed (and the texture did not)
};

// Collects the interface's quads for a frame and groups them into as few draw calls as their
// order allows. Later quads cover earlier ones where they overlap, so a quad moves ahead to the
// last batch of its texture, clip and tint only past batches it does not overlap; a batch is one
// texture, one clip and one tint. An upright quad is cut to its clip here (a clip it lies inside needs no
// cut), so only turned quads ever need a scissor. Nothing here touches the GPU, so the grouping
// is the same with or without a window.
//
// A quad wholly under a large opaque upright quad submitted after it (a screen's background
// over the one below, a full-screen panel) cannot show, and is left out when the frame is laid
// out; filling pixels is most of what an interface costs a software rasteriser.
//
// Blending is premultiplied alpha (source ONE, destination ONE_MINUS_SRC_ALPHA): tints are
// premultiplied here, pictures when they are uploaded, and glyph coverage is read as
// premultiplied white. Callers pass ordinary (straight) colours.
class Batch2D {
public:
    // Starts a frame on a screen of the given size in pixels; drops everything submitted before.
    void Begin(int screenWidth, int screenHeight);

    // `opaqueTexture`: every texel the quad samples has alpha 1 (with a colour of alpha 1 the
    // quad then needs no blending and may hide what lies under it).
    void Draw(TextureId2D texture, const Quad2D& quad, glm::vec4 colour, bool opaqueTexture = false);
    // An upright rectangle; `uvRect` is (uMin, vMin, uMax, vMax) as Quad2D describes.
    void DrawRect(TextureId2D texture, const ScreenRect& rect, glm::vec4 uvRect, glm::vec4 colour);
    // A plain colour rectangle (the white texture, tinted).
    void DrawColour(const ScreenRect& rect, glm::vec4 colour);

    void PushClip(const ScreenRect& rect) { m_clip.Push(rect); }
    void PopClip() { m_clip.Pop(); }
    const ClipStack& Clip() const { return m_clip; }

    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    // Four vertices per drawn quad, batch after batch, each batch's quads in submission order.
    const std::vector<Vertex2D>& Vertices() const {
        LayOut();
        return m_vertices;
    }
    const std::vector<DrawBatch2D>& Batches() const {
        LayOut();
        return m_batches;
    }
    const Batch2DStats& Stats() const {
        LayOut();
        return m_stats;
    }

    // (r, g, b, a) in 0..1, straight alpha -> premultiplied bytes.
    static std::array<std::uint8_t, 4> PremultipliedColour(glm::vec4 colour);

private:
    struct Run {
        DrawBatch2D batch;
        ScreenRect bounds;  // of all its quads, to tell whether a later quad may pass it
        std::vector<Vertex2D> vertices;
        std::vector<std::uint32_t> order;  // each quad's place in submission order
    };
    // An opaque upright quad big enough to be worth testing everything drawn before it against.
    struct Occluder {
        ScreenRect rect;
        std::uint32_t order;
    };
    bool Hidden(const Vertex2D* corners, std::uint32_t order) const;
    // Puts the runs' vertices one after the other, once per frame, when they are first read.
    void LayOut() const;

    std::vector<Run> m_runs;
    std::size_t m_runCount = 0;
    mutable std::vector<Vertex2D> m_vertices;
    mutable std::vector<DrawBatch2D> m_batches;
    mutable bool m_laidOut = true;
    mutable Batch2DStats m_stats;
    std::vector<Occluder> m_occluders;
    std::uint32_t m_submitted = 0;
    ClipStack m_clip;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

}  // namespace engine
