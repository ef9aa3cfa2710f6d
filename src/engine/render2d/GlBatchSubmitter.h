#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/render2d/TextureTable2D.h"

namespace engine {

class Batch2D;
class GlBuffer;
class GlTexture;
class ShaderProgram;
class VertexArray;

// Draws a Batch2D with OpenGL 3.3: one vertex buffer streamed per frame, one index buffer of
// the fixed quad pattern grown as needed, one draw call per batch with its scissor and its tint
// as a uniform, blending premultiplied (ONE, ONE_MINUS_SRC_ALPHA), or none for a run of opaque
// quads. Pictures are uploaded premultiplied on first use; glyph pages as their one coverage
// channel, sampled as premultiplied white, re-sent in the rows that changed.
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

    int DrawCalls() const { return m_drawCalls; }
    int Uploads() const { return m_uploads; }
    int GpuTextureCount() const { return static_cast<int>(m_textures.size()); }

private:
    GlBatchSubmitter() = default;
    void Upload(const TextureTable2D::Upload& upload);
    void EnsureIndices(std::size_t quads);

    std::unique_ptr<ShaderProgram> m_program;
    int m_tintLocation = -1;
    std::unique_ptr<GlBuffer> m_vertices;
    std::unique_ptr<GlBuffer> m_indices;
    std::unique_ptr<VertexArray> m_layout;
    std::unique_ptr<GlTexture> m_white;
    std::unordered_map<TextureId2D, std::unique_ptr<GlTexture>> m_textures;
    std::size_t m_indexQuads = 0;
    int m_drawCalls = 0;
    int m_uploads = 0;
};

}  // namespace engine
