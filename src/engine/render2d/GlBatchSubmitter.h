#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>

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
    int m_drawCalls = 0;
    int m_uploads = 0;
};

}  // namespace engine
