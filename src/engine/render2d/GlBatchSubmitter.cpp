#include "engine/render2d/GlBatchSubmitter.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/GlBuffer.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/VertexArray.h"
#include "engine/render2d/Batch2D.h"
#include "engine/render2d/GlyphPage.h"
#include "engine/render2d/Premultiply.h"
#include "engine/res/Texture.h"

namespace engine {

namespace {

constexpr const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_screen;
noperspective out vec2 v_uv;
flat out vec4 v_colour;
void main() {
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_colour = a_colour;
}
)";

// Tints are premultiplied; a picture texel is too. Every instruction here runs for every pixel
// on a software rasteriser, so pictures and glyph pages have a program each.
constexpr const char* PICTURE_FRAGMENT_SHADER = R"(#version 330 core
noperspective in vec2 v_uv;
flat in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = v_colour * texture(u_texture, v_uv); }
)";

// A glyph page gives coverage only, which as premultiplied white is (c, c, c, c).
constexpr const char* COVERAGE_FRAGMENT_SHADER = R"(#version 330 core
noperspective in vec2 v_uv;
flat in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = v_colour * texture(u_texture, v_uv).a; }
)";

GlTextureOptions InterfaceSampling(TextureFormat format) {
    GlTextureOptions options;
    // Interface pictures are drawn near their own size; mip levels would bleed neighbouring
    // sprites of an atlas into each other.
    options.mipmaps = false;
    options.filter = TextureFilter::Linear;
    options.wrap = TextureWrap::Clamp;
    options.format = format;
    return options;
}

}  // namespace

std::unique_ptr<GlBatchSubmitter> GlBatchSubmitter::Create() {
    std::unique_ptr<GlBatchSubmitter> submitter(new GlBatchSubmitter());
    submitter->m_program = ShaderProgram::Create("Interface2D", VERTEX_SHADER, PICTURE_FRAGMENT_SHADER);
    submitter->m_coverageProgram = ShaderProgram::Create("Interface2D/Text", VERTEX_SHADER, COVERAGE_FRAGMENT_SHADER);
    if (!submitter->m_program || !submitter->m_coverageProgram) return nullptr;
    submitter->m_vertices = GlBuffer::Create(BufferKind::Vertex, BufferUsage::Stream);
    submitter->m_indices = GlBuffer::Create(BufferKind::Index, BufferUsage::Dynamic);
    submitter->m_layout = VertexArray::Create();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    submitter->m_white = GlTexture::Create(1, 1, white, InterfaceSampling(TextureFormat::Rgba8));
    if (!submitter->m_vertices || !submitter->m_indices || !submitter->m_layout || !submitter->m_white) {
        Log::Error("Renderer2D: cannot create its GL buffers");
        return nullptr;
    }
    const std::size_t stride = sizeof(Vertex2D);
    VertexArray& layout = *submitter->m_layout;
    layout.SetAttribute(0, *submitter->m_vertices, 2, GL_FLOAT, false, stride, offsetof(Vertex2D, position));
    layout.SetAttribute(1, *submitter->m_vertices, 2, GL_FLOAT, false, stride, offsetof(Vertex2D, uv));
    layout.SetAttribute(2, *submitter->m_vertices, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(Vertex2D, colour));
    layout.SetIndexBuffer(*submitter->m_indices);
    VertexArray::Unbind();
    return submitter;
}

GlBatchSubmitter::~GlBatchSubmitter() = default;

void GlBatchSubmitter::EnsureIndices(std::size_t quads) {
    if (quads <= m_indexQuads) return;
    std::size_t capacity = m_indexQuads ? m_indexQuads : 1024;
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q) {
        const std::uint32_t v = static_cast<std::uint32_t>(q * 4);
        const std::uint32_t pattern[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        for (int k = 0; k < 6; ++k) indices[q * 6 + k] = pattern[k];
    }
    m_indices->SetData(indices);
    m_indexQuads = capacity;
}

void GlBatchSubmitter::Upload(const TextureTable2D::Upload& upload) {
    ++m_uploads;
    if (upload.source.image) {
        const Texture& picture = *upload.source.image;
        const std::vector<std::uint8_t> premultiplied = PremultiplyRgba(picture.pixels());
        // The GPU holds its own copy now; the picture decodes again should it be needed.
        picture.ReleasePixels();
        auto texture = GlTexture::Create(picture.width(), picture.height(), premultiplied.data(),
                                         InterfaceSampling(TextureFormat::Rgba8));
        if (texture) m_textures[upload.id] = std::move(texture);
        m_coverage[upload.id] = false;
        return;
    }
    if (!upload.source.glyphs) return;
    const GlyphPage& page = *upload.source.glyphs;
    auto it = m_textures.find(upload.id);
    if (upload.first || it == m_textures.end()) {
        auto texture = GlTexture::Create(page.Width(), page.Height(), page.Coverage().data(),
                                         InterfaceSampling(TextureFormat::Alpha8));
        if (texture) m_textures[upload.id] = std::move(texture);
        m_coverage[upload.id] = true;
        return;
    }
    const int rows = upload.rowEnd - upload.rowBegin;
    if (rows > 0)
        it->second->Update(0, upload.rowBegin, page.Width(), rows,
                           page.Coverage().data() + static_cast<std::size_t>(upload.rowBegin) * page.Width());
}

void GlBatchSubmitter::Submit(const Batch2D& batch, TextureTable2D& textures, int width, int height) {
    m_drawCalls = 0;
    for (TextureId2D gone : textures.Sweep()) {
        m_textures.erase(gone);
        m_coverage.erase(gone);
    }
    for (const TextureTable2D::Upload& upload : textures.TakeUploads(batch.Batches())) Upload(upload);
    if (batch.Vertices().empty() || width <= 0 || height <= 0) return;

    // The buffer keeps its storage and grows only for a busier frame than any before it.
    const std::size_t bytes = batch.Vertices().size() * sizeof(Vertex2D);
    if (bytes > m_vertices->size()) m_vertices->SetData(nullptr, bytes + bytes / 2);
    m_vertices->SetSubData(0, batch.Vertices().data(), bytes);
    EnsureIndices(batch.Vertices().size() / 4);

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (ShaderProgram* program : {m_coverageProgram.get(), m_program.get()}) {
        program->Use();
        program->SetVec2("u_screen", glm::vec2(float(width), float(height)));
        program->SetInt("u_texture", 0);
    }
    m_layout->Bind();
    bool scissor = false;
    bool blending = true;
    // Pictures and glyph pages alternate on most screens: switch programs only when it changes.
    bool coverageSet = false;
    for (const DrawBatch2D& run : batch.Batches()) {
        const GlTexture* texture = m_white.get();
        bool coverage = false;
        if (run.texture != WHITE_TEXTURE_2D) {
            auto it = m_textures.find(run.texture);
            if (it == m_textures.end()) continue;  // its upload failed (logged there)
            texture = it->second.get();
            coverage = m_coverage[run.texture];
        }
        if (run.clipped != scissor) {
            scissor = run.clipped;
            if (scissor)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        if (scissor) glScissor(run.scissor.x, run.scissor.y, run.scissor.z, run.scissor.w);
        texture->Bind(0);
        if (coverage != coverageSet) {
            coverageSet = coverage;
            (coverage ? m_coverageProgram : m_program)->Use();
        }
        if (run.opaque == blending) {
            blending = !run.opaque;
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++m_drawCalls;
    }
    // A scissor left on would also cut the next frame's clear.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    VertexArray::Unbind();
}

}  // namespace engine
