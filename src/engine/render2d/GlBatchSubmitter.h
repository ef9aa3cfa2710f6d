#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render2d/TextureTable2D.h"

namespace engine {

class Batch2D;
class GlBuffer;
class GlTexture;
class Texture;
class ShaderProgram;
class VertexArray;

// Draws a Batch2D with OpenGL 3.3: one vertex buffer streamed per frame, one index buffer of
// the fixed quad pattern grown as needed, one draw call per batch with its scissor and its tint
// as a uniform, blending premultiplied (ONE, ONE_MINUS_SRC_ALPHA), or none for a run of opaque
// quads. Pictures are uploaded premultiplied on first use, halved down to the size the frame
// draws them at (and sent again at their own size should a later frame draw them larger);
// glyph pages as their one coverage channel, sampled as premultiplied white, re-sent in the
// rows that changed.
// Needs a current GL context for its whole life.
class GlBatchSubmitter {
public:
    // Null (logged) when the program does not build.
    static std::unique_ptr<GlBatchSubmitter> Create();
    ~GlBatchSubmitter();
    GlBatchSubmitter(const GlBatchSubmitter&) = delete;
    GlBatchSubmitter& operator=(const GlBatchSubmitter&) = delete;

    // Draws on the bound framebuffer of `width` x `height` pixels (the viewport is the
    // caller's). Leaves blending on and the scissor test off.
    void Submit(const Batch2D& batch, TextureTable2D& textures, int width, int height);

    // Submit in two steps, for a caller that draws the same batch more than once or wants to
    // know which pixels changed: first the uploads the batch needs (what each one changed)...
    std::vector<TextureChange2D> PrepareTextures(const Batch2D& batch, TextureTable2D& textures);
    // ...then the drawing (as often as wanted until the next PrepareTextures), all of it or (with `limit`, x, y, width, height) only what falls
    // inside that rect, runs wholly outside it left out. Returns the quads sent.
    int Draw(const Batch2D& batch, int width, int height, const glm::ivec4* limit = nullptr);

    int DrawCalls() const { return m_drawCalls; }
    int Uploads() const { return m_uploads; }
    int GpuTextureCount() const { return static_cast<int>(m_textures.size()); }
    // The size of the GPU copy of a texture; 0, 0 without one.
    glm::ivec2 GpuTextureSize(TextureId2D id) const;

private:
    GlBatchSubmitter() = default;
    void Upload(const TextureTable2D::Upload& upload);
    void UploadPicture(TextureId2D id, const Texture& picture, glm::ivec2 size);
    void EnsureIndices(std::size_t quads);
    void SendVertices(const Batch2D& batch);
    // Each batch's bounds in whole pixels (x0, y0, x1, y1), worked out once a frame when drawing
    // is limited to a rect.
    const std::vector<glm::ivec4>& RunBounds(const Batch2D& batch);

    std::unique_ptr<ShaderProgram> m_program;
    int m_tintLocation = -1;
    std::unique_ptr<GlBuffer> m_vertices;
    std::unique_ptr<GlBuffer> m_indices;
    std::unique_ptr<VertexArray> m_layout;
    std::unique_ptr<GlTexture> m_white;
    std::unordered_map<TextureId2D, std::unique_ptr<GlTexture>> m_textures;
    // Pictures whose GPU copy is smaller than the picture, with its size.
    std::unordered_map<TextureId2D, glm::ivec2> m_reduced;
    std::unordered_map<TextureId2D, glm::vec2> m_drawn;
    std::size_t m_indexQuads = 0;
    // PrepareTextures starts a frame: its vertices go to the GPU once, at the first Draw.
    bool m_verticesSent = false;
    std::vector<glm::ivec4> m_runBounds;
    bool m_runBoundsValid = false;
    int m_drawCalls = 0;
    int m_uploads = 0;
};

}  // namespace engine
