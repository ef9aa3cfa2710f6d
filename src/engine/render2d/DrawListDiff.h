#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render2d/Batch2D.h"
#include "engine/render2d/TextureTable2D.h"

namespace engine {

// Tells which pixels of the interface can differ from the last frame, by comparing this
// frame's laid-out draw list with the one it was given last time: quad by quad, each with
// everything that decides its pixels (corners, texture coordinates and tint, texture and the
// texels of it that changed, clip, blending). A pixel no changed quad touches is drawn by the
// same quads in the same order as before, so its colour is the same.
//
// Quads that match from the front and from the back of the two lists are passed over; what is
// left in between is compared pair by pair when both sides hold as many quads, and is changed
// as a whole otherwise (an element appearing, going, or a text growing by a glyph).
class DrawListDiff {
public:
    struct Result {
        bool full = false;                // everything (the first frame, a new size, Forget)
        std::vector<glm::ivec4> rects;    // x, y, width, height in pixels, inside the screen
        bool Unchanged() const { return !full && rects.empty(); }
    };

    // At most this many separate rects; more are joined into their common bounds.
    static constexpr std::size_t MAX_RECTS = 4;
    // Changes covering more than this share of the screen count as a full redraw.
    static constexpr float FULL_SHARE = 0.6f;

    // Compares `batch` with the batch given last time and keeps it for the next call.
    // `changedTextures` lists the texels uploaded since that frame.
    void Compare(const Batch2D& batch, const std::vector<TextureChange2D>& changedTextures, Result& out);
    // The next Compare reports a full redraw (the picture the results were drawn into is gone).
    void Forget() { m_valid = false; }

private:
    struct QuadRecord {
        std::array<Vertex2D, 4> corners;
        TextureId2D texture;
        glm::ivec4 scissor;
        std::array<std::uint8_t, 4> colour;
        bool clipped;
        bool opaque;
        bool operator==(const QuadRecord& other) const;
    };
    void Record(const Batch2D& batch, std::vector<QuadRecord>& out) const;
    bool Touched(const QuadRecord& quad, const std::vector<TextureChange2D>& changed) const;
    glm::ivec4 Footprint(const QuadRecord& quad) const;
    void Add(const glm::ivec4& rect, Result& out) const;

    std::vector<QuadRecord> m_last;
    std::vector<QuadRecord> m_current;
    int m_width = 0;
    int m_height = 0;
    bool m_valid = false;
};

}  // namespace engine
