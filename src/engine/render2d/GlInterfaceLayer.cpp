/*
 * Keeps the interface in an offscreen colour picture that survives between frames, and lays it
 * over the scene. A caller binds the picture, clears and redraws what it needs to, then
 * composites. Opaque rects are blitted where the framebuffer has no multisampling; the others go
 * through a small textured-quad pass. While no picture exists, as after a refused size, Composite
 * does nothing.
 */
#include "engine/render2d/GlInterfaceLayer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/GlBuffer.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/VertexArray.h"

namespace engine {

namespace {

// One pixel position gives both outputs: x = 200 of 800 reads u = 0.25 and lands at clip x = -0.5.
constexpr const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 a_position;
uniform vec2 u_screen;
out vec2 v_uv;
void main() {
    v_uv = a_position / u_screen;
    gl_Position = vec4(v_uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A plain one-texel-for-one-pixel fetch: the simplest program a software rasteriser can run
// for it.
constexpr const char* FRAGMENT_SHADER = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_layer;
out vec4 o_colour;
void main() { o_colour = texture(u_layer, v_uv); }
)";

}  // namespace

std::unique_ptr<GlInterfaceLayer> GlInterfaceLayer::Create() {
    std::unique_ptr<GlInterfaceLayer> layer(new GlInterfaceLayer());
    layer->m_program = ShaderProgram::Create("InterfaceComposite", VERTEX_SHADER, FRAGMENT_SHADER);
    if (!layer->m_program) return nullptr;
    layer->m_vertices = GlBuffer::Create(BufferKind::Vertex, BufferUsage::Stream);
    layer->m_layout = VertexArray::Create();
    if (!layer->m_vertices || !layer->m_layout) {
        Log::Error("Renderer2D: cannot create the buffers of its picture");
        return nullptr;
    }
    layer->m_layout->SetAttribute(0, *layer->m_vertices, 2, GL_FLOAT, false, sizeof(glm::vec2), 0);
    VertexArray::Unbind();
    return layer;
}

GlInterfaceLayer::~GlInterfaceLayer() = default;

bool GlInterfaceLayer::Bind(int width, int height, bool& fresh) {
    fresh = false;
    if (width <= 0 || height <= 0) return false;
    if (!m_target || m_target->width() != width || m_target->height() != height) {
        // The old picture goes before a new one is made, so the layer never holds two, and a
        // refused size leaves none. m_refused keeps just the latest refused size, so asking for it
        // again neither retries nor logs; its start of 0, 0 cannot match, since such sizes have
        // returned above.
        m_target.reset();
        if (m_refused == glm::ivec2(width, height)) return false;
        fresh = true;
        // Only the interface is drawn into it, with no depth.
        m_target = GlRenderTarget::Create(width, height, false);
        if (!m_target) {
            Log::Error("Renderer2D: no picture of the interface at " + std::to_string(width) + " x " +
                       std::to_string(height) + "; it is drawn straight");
            m_refused = {width, height};
            return false;
        }
    }
    m_target->Bind();
    glViewport(0, 0, width, height);
    return true;
}

// glClear ignores the viewport but obeys the scissor, which confines it to the rect. It acts on
// whatever framebuffer is bound, so Bind comes first.
void GlInterfaceLayer::Clear(const glm::ivec4& rect) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Expects Composite to have bound the program, texture and vertex layout.
void GlInterfaceLayer::DrawRects(const std::vector<glm::ivec4>& rects, bool blend) {
    if (rects.empty()) return;
    m_corners.clear();
    for (const glm::ivec4& r : rects) {
        // Rect 10, 20, 30, 40 gives a = (10, 20), b = (40, 20), c = (40, 60) and d = (10, 60),
        // drawn as triangles a b c and a c d.
        const glm::vec2 a(float(r.x), float(r.y)), c(float(r.x + r.z), float(r.y + r.w));
        const glm::vec2 b(c.x, a.y), d(a.x, c.y);
        m_corners.insert(m_corners.end(), {a, b, c, a, c, d});
    }
    const std::size_t bytes = m_corners.size() * sizeof(glm::vec2);
    if (bytes > m_vertices->size()) m_vertices->SetData(nullptr, bytes + bytes / 2);
    m_vertices->SetSubData(0, m_corners.data(), bytes);
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_corners.size()));
}

void GlInterfaceLayer::Composite(GLuint framebuffer, const std::vector<glm::ivec4>& copied,
                                 const std::vector<glm::ivec4>& blended) {
    if (!m_target) return;
    // A scissor left on would clip the blits as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    // For a multisampled target the copied rects are drawn as quads with blending off instead,
    // which also overwrites what lies below.
    const bool blit = samples == 0;
    if (blit && !copied.empty()) {
        // Where the picture is opaque nothing below shows: a copy, which a software driver does
        // as a copy of memory rather than a pass of its shaders.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_target->framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        for (const glm::ivec4& r : copied)
            glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    if (blended.empty() && (blit || copied.empty())) return;
    // u_screen spans the whole viewport, so the viewport must have the picture's size for texels
    // and pixels to line up.
    glViewport(0, 0, m_target->width(), m_target->height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_program->Use();
    m_program->SetVec2("u_screen", glm::vec2(float(m_target->width()), float(m_target->height())));
    m_program->SetInt("u_layer", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_target->texture());
    m_layout->Bind();
    if (!blit) DrawRects(copied, false);
    DrawRects(blended, true);
    glEnable(GL_BLEND);
    VertexArray::Unbind();
}

}  // namespace engine
