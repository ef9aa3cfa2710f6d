/*
 * Turns a recorded batch of textured quads into OpenGL draw calls. A frame starts with
 * PrepareTextures, which drops the textures the table gives up, uploads what the batch needs and
 * clears the per-frame flags; Draw may then run repeatedly on the same batch. The first Draw sends
 * the vertices and the first limited one works out the bounds of the runs, and both are reused
 * until the next PrepareTextures. m_textures holds the GPU copies, and m_reduced remembers which
 * pictures went up below their own size so that a later frame can replace them.
 */
#include "engine/render2d/GlBatchSubmitter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/GlBuffer.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/render/gl/GlTextureArray.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/VertexArray.h"
#include "engine/render2d/Batch2D.h"
#include "engine/render2d/DrawnTextureSize.h"
#include "engine/render2d/GlyphPage.h"
#include "engine/render2d/Premultiply.h"
#include "engine/res/Texture.h"

namespace engine {

namespace {

// Positions are in pixels: with u_screen.x at 800, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
// Neither axis is flipped, so pixel row 0 is the bottom row of GL's window space, and scissor
// rects can go to glScissor in the same coordinates as the vertices.
constexpr const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
uniform vec2 u_screen;
out vec2 v_uv;
void main() {
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
    v_uv = a_uv;
}
)";

// Every instruction here runs for every pixel on a software rasteriser. The tint is a uniform
// because a flat colour from the vertices makes Mesa's llvmpipe cut every quad into two
// triangles, where it otherwise bins an upright quad as one rectangle. Its span
// shaders for such rectangles do not take over this program on Mesa 22.3 (a frame costs the
// same with LP_PERF=no_rast_linear, whether the texels are RGBA or BGRA, filtered or nearest),
// so the pixels are still filled by the general shader. Tints and texels are both
// premultiplied; glyph pages are sampled as premultiplied white.
constexpr const char* FRAGMENT_SHADER = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_tint;
out vec4 o_colour;
void main() { o_colour = u_tint * texture(u_texture, v_uv); }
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
    submitter->m_program = ShaderProgram::Create("Interface2D", VERTEX_SHADER, FRAGMENT_SHADER);
    if (!submitter->m_program) return nullptr;
    submitter->m_tintLocation = submitter->m_program->UniformLocation("u_tint");
    submitter->m_vertices = GlBuffer::Create(BufferKind::Vertex, BufferUsage::Stream);
    submitter->m_indices = GlBuffer::Create(BufferKind::Index, BufferUsage::Dynamic);
    submitter->m_layout = VertexArray::Create();
    // A white texel multiplies to exactly the tint, so flat-coloured quads go through the same
    // program as textured ones.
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
    layout.SetIndexBuffer(*submitter->m_indices);
    VertexArray::Unbind();
    return submitter;
}

GlBatchSubmitter::~GlBatchSubmitter() = default;

// The index data depends on the number of quads alone, not on what the batch holds, so it is
// rebuilt only when the capacity grows. Doubling from 1024 makes that rare: a first frame of 1500
// quads gives room for 2048, or 12288 indices.
void GlBatchSubmitter::EnsureIndices(std::size_t quads) {
    if (quads <= m_indexQuads) return;
    std::size_t capacity = m_indexQuads ? m_indexQuads : 1024;
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q) {
        // A quad owns four consecutive vertices and is cut along its 0-2 diagonal: quad 1 gives 4,
        // 5, 6 and 4, 6, 7.
        const std::uint32_t v = static_cast<std::uint32_t>(q * 4);
        const std::uint32_t pattern[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        for (int k = 0; k < 6; ++k) indices[q * 6 + k] = pattern[k];
    }
    m_indices->SetData(indices);
    m_indexQuads = capacity;
}

glm::ivec2 GlBatchSubmitter::GpuTextureSize(TextureId2D id) const {
    auto it = m_textures.find(id);
    return it == m_textures.end() ? glm::ivec2(0) : glm::ivec2(it->second->width(), it->second->height());
}

// Replaces the GPU copy only once the new texture exists, so after a failure m_textures and
// m_reduced still describe the old one. Colours are premultiplied before resampling, which keeps
// the colour of transparent texels from bleeding into visible edges.
void GlBatchSubmitter::UploadPicture(TextureId2D id, const Texture& picture, glm::ivec2 size) {
    ++m_uploads;
    std::vector<std::uint8_t> premultiplied = PremultiplyRgba(picture.pixels());
    // The GPU holds its own copy now; the picture decodes again should it be needed.
    picture.ReleasePixels();
    if (premultiplied.empty()) return;
    const glm::ivec2 own(picture.width(), picture.height());
    if (size != own)
        premultiplied = ResampleTexels(premultiplied.data(), own.x, own.y, 4, size.x, size.y);
    auto texture = GlTexture::Create(size.x, size.y, premultiplied.data(), InterfaceSampling(TextureFormat::Rgba8));
    if (!texture) return;
    m_textures[id] = std::move(texture);
    // m_reduced holds an id only while its copy differs in size from the picture; PrepareTextures
    // relies on this to find copies worth sending again.
    if (size != own)
        m_reduced[id] = size;
    else
        m_reduced.erase(id);
}

void GlBatchSubmitter::Upload(const TextureTable2D::Upload& upload) {
    if (upload.source.image) {
        const Texture& picture = *upload.source.image;
        auto drawn = m_drawn.find(upload.id);
        UploadPicture(upload.id, picture,
                      DrawnTextureSize::UploadSize({picture.width(), picture.height()},
                                                   drawn == m_drawn.end() ? glm::vec2(0.0f) : drawn->second));
        return;
    }
    ++m_uploads;
    if (!upload.source.glyphs) return;
    const GlyphPage& page = *upload.source.glyphs;
    auto it = m_textures.find(upload.id);
    // A partial update needs a texture to write into, so a page whose earlier creation failed is
    // also sent whole.
    if (upload.first || it == m_textures.end()) {
        auto texture = GlTexture::Create(page.Width(), page.Height(), page.Coverage().data(),
                                         InterfaceSampling(TextureFormat::Coverage8));
        if (texture) m_textures[upload.id] = std::move(texture);
        return;
    }
    // rowEnd is exclusive. Coverage is one byte per texel, so on a page 1024 wide rows 40 to 56
    // start at byte 40 * 1024 = 40960, and 16 rows are sent.
    const int rows = upload.rowEnd - upload.rowBegin;
    if (rows <= 0) return;
    const std::size_t first = static_cast<std::size_t>(upload.rowBegin) * page.Width();
    it->second->Update(0, upload.rowBegin, page.Width(), rows, page.Coverage().data() + first);
}

void GlBatchSubmitter::Submit(const Batch2D& batch, TextureTable2D& textures, int width, int height) {
    PrepareTextures(batch, textures);
    Draw(batch, width, height);
}

std::vector<TextureChange2D> GlBatchSubmitter::PrepareTextures(const Batch2D& batch, TextureTable2D& textures) {
    // The per-frame state is cleared first, so the coming Draw sends vertices and works out bounds
    // afresh. m_drawCalls then adds up over the Draws until the next call.
    m_drawCalls = 0;
    m_verticesSent = false;
    m_runBoundsValid = false;
    for (TextureId2D gone : textures.Sweep()) {
        m_textures.erase(gone);
        m_reduced.erase(gone);
    }
    const std::vector<TextureTable2D::Upload> uploads = textures.TakeUploads(batch.Batches());
    // Only pictures going up now, or held smaller than they are, need their drawn size.
    m_drawn.clear();
    std::vector<TextureId2D> measured;
    for (const TextureTable2D::Upload& upload : uploads)
        if (upload.source.image) measured.push_back(upload.id);
    if (!measured.empty() || !m_reduced.empty())
        DrawnTextureSize::Measure(
            batch,
            [&](TextureId2D id) {
                return m_reduced.count(id) || std::find(measured.begin(), measured.end(), id) != measured.end();
            },
            m_drawn);
    std::vector<TextureChange2D> changes;
    // Held smaller than this frame draws them: up again at their own size, once. Every quad
    // sampling such a picture looks sharper now, so the whole picture counts as changed.
    std::vector<TextureId2D> larger;
    // Collected before the uploads, because UploadPicture inserts into and erases from m_reduced,
    // which must not happen during this loop. One larger side is enough: a copy held at 64 x 64
    // and drawn at 100 x 40 is listed.
    for (const auto& [id, size] : m_reduced) {
        auto drawn = m_drawn.find(id);
        if (drawn != m_drawn.end() && (drawn->second.x > float(size.x) || drawn->second.y > float(size.y)))
            larger.push_back(id);
    }
    for (const TextureTable2D::Upload& upload : uploads) {
        Upload(upload);
        TextureChange2D change;
        change.id = upload.id;
        // Changed rows become a range of v, widened by one row on each side because linear
        // filtering also reads the neighbouring row: rows 40 to 56 of 1024 give 39/1024 to
        // 57/1024. The range may pass slightly below 0 or above 1.
        if (!upload.first && upload.source.glyphs && upload.source.glyphs->Height() > 0) {
            const float rows = float(upload.source.glyphs->Height());
            change.vMin = float(upload.rowBegin - 1) / rows;
            change.vMax = float(upload.rowEnd + 1) / rows;
        }
        changes.push_back(change);
    }
    for (TextureId2D id : larger) {
        const TextureTable2D::Source source = textures.Find(id);
        if (!source.image) continue;
        UploadPicture(id, *source.image, {source.image->width(), source.image->height()});
        TextureChange2D change;
        change.id = id;
        changes.push_back(change);
    }
    return changes;
}

// Later Draws of the frame reuse what the first one sent, so they must be given the same batch.
void GlBatchSubmitter::SendVertices(const Batch2D& batch) {
    if (m_verticesSent) return;
    m_verticesSent = true;
    // The buffer keeps its storage and grows only for a busier frame than any before it.
    const std::size_t bytes = batch.Vertices().size() * sizeof(Vertex2D);
    if (bytes > m_vertices->size()) m_vertices->SetData(nullptr, bytes + bytes / 2);
    m_vertices->SetSubData(0, batch.Vertices().data(), bytes);
    EnsureIndices(batch.Vertices().size() / 4);
}

const std::vector<glm::ivec4>& GlBatchSubmitter::RunBounds(const Batch2D& batch) {
    if (m_runBoundsValid) return m_runBounds;
    m_runBoundsValid = true;
    m_runBounds.clear();
    const std::vector<Vertex2D>& vertices = batch.Vertices();
    for (const DrawBatch2D& run : batch.Batches()) {
        glm::vec2 low(1e30f), high(-1e30f);
        const std::size_t first = std::size_t(run.firstQuad) * 4, end = first + std::size_t(run.quadCount) * 4;
        for (std::size_t v = first; v < end && v < vertices.size(); ++v) {
            low = glm::min(low, vertices[v].position);
            high = glm::max(high, vertices[v].position);
        }
        // Rounded outwards so that partly covered pixels count: x from 10.3 to 20.2 becomes 10 to
        // 21.
        glm::ivec4 box(int(std::floor(low.x)), int(std::floor(low.y)), int(std::ceil(high.x)), int(std::ceil(high.y)));
        if (run.clipped)
            box = {std::max(box.x, run.scissor.x), std::max(box.y, run.scissor.y),
                   std::min(box.z, run.scissor.x + run.scissor.z), std::min(box.w, run.scissor.y + run.scissor.w)};
        m_runBounds.push_back(box);
    }
    return m_runBounds;
}

int GlBatchSubmitter::Draw(const Batch2D& batch, int width, int height, const glm::ivec4* limit) {
    if (batch.Vertices().empty() || width <= 0 || height <= 0) return 0;
    SendVertices(batch);
    const std::vector<glm::ivec4>* bounds = limit ? &RunBounds(batch) : nullptr;

    // State is set on every call, since other GL code may have run in between. Alpha uses the same
    // factors as colour, so a target that starts transparent ends up premultiplied itself, which
    // GlInterfaceLayer::Composite relies on.
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    m_program->Use();
    m_program->SetVec2("u_screen", glm::vec2(float(width), float(height)));
    m_program->SetInt("u_texture", 0);
    m_layout->Bind();
    // These follow the GL state so that runs sharing it cause no redundant calls. Starting scissor
    // at false expects the scissor test to be off on entry. No starting tint is known to GL, so
    // tintSet forces the first drawn run to send its own.
    bool scissor = false;
    bool blending = true;
    std::array<std::uint8_t, 4> tint{};
    bool tintSet = false;
    int quads = 0;
    const std::vector<DrawBatch2D>& runs = batch.Batches();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const DrawBatch2D& run = runs[r];
        // x, y, width, height: the run's own scissor, cut to the limit.
        glm::ivec4 cut = run.scissor;
        bool cutOn = run.clipped;
        if (limit) {
            const glm::ivec4& b = (*bounds)[r];
            if (b.z <= limit->x || b.x >= limit->x + limit->z || b.w <= limit->y || b.y >= limit->y + limit->w) continue;
            // Both rects become corners, are intersected and turned back into a size: an unclipped
            // run on 800 x 600 under the limit 100, 50, 200, 100 gives corners 100, 50 and 300,
            // 150, so the cut is 100, 50, 200, 100.
            const glm::ivec4 own = run.clipped ? run.scissor : glm::ivec4(0, 0, width, height);
            const int x0 = std::max(own.x, limit->x), y0 = std::max(own.y, limit->y);
            const int x1 = std::min(own.x + own.z, limit->x + limit->z), y1 = std::min(own.y + own.w, limit->y + limit->w);
            if (x1 <= x0 || y1 <= y0) continue;
            cut = {x0, y0, x1 - x0, y1 - y0};
            cutOn = true;
        }
        const GlTexture* texture = m_white.get();
        if (run.texture != WHITE_TEXTURE_2D) {
            auto it = m_textures.find(run.texture);
            if (it == m_textures.end()) continue;  // its upload failed (logged there)
            texture = it->second.get();
        }
        if (cutOn != scissor) {
            scissor = cutOn;
            if (scissor)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        if (scissor) glScissor(cut.x, cut.y, cut.z, cut.w);
        texture->Bind(0);
        if (!tintSet || run.colour != tint) {
            tint = run.colour;
            tintSet = true;
            glUniform4f(m_tintLocation, tint[0] / 255.0f, tint[1] / 255.0f, tint[2] / 255.0f, tint[3] / 255.0f);
        }
        // Blending should be the opposite of opaque, so equal values mean the GL state does not
        // suit this run.
        if (run.opaque == blending) {
            blending = !run.opaque;
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        // With an index buffer bound the pointer is a byte offset: a run starting at quad 10
        // begins at 10 * 6 * 4 = 240 bytes.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++m_drawCalls;
        quads += static_cast<int>(run.quadCount);
    }
    // A scissor left on would also cut the next frame's clear.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    VertexArray::Unbind();
    return quads;
}

}  // namespace engine
