/*
 * Wraps a framebuffer with a colour texture, and optionally a combined depth and stencil buffer,
 * as one object to draw into and copy from. Create builds the parts and hands the object out once
 * the driver reports the framebuffer complete. Bind sends drawing into the picture, and
 * BindDrawable or CopyToDrawable sends it back to the framebuffer named in s_drawable. That name
 * is shared by the whole class, so SetDrawable redirects later calls on other targets too.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

// Sizes are checked before any GL object is made, so a refusal has nothing to undo. Afterwards the
// window's framebuffer (0) is bound, whatever SetDrawable named, so a caller in the middle of a
// pass must bind its own again.
std::unique_ptr<GlRenderTarget> GlRenderTarget::Create(int width, int height, bool withDepth) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    if (width <= 0 || height <= 0 || width > limit || height > limit) {
        Log::Error("GlRenderTarget: cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                   " picture (the driver allows up to " + std::to_string(limit) + ")");
        return nullptr;
    }
    std::unique_ptr<GlRenderTarget> self(new GlRenderTarget());
    self->m_width = width;
    self->m_height = height;

    glGenTextures(1, &self->m_texture);
    glBindTexture(GL_TEXTURE_2D, self->m_texture);
    // The null pointer reserves storage without filling it: the pixels are undefined until
    // something clears or draws them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Copied one pixel for one, or sampled the same way by whoever draws it as a picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    if (withDepth) {
        glGenRenderbuffers(1, &self->m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, self->m_depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }

    glGenFramebuffers(1, &self->m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, self->m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, self->m_texture, 0);
    if (withDepth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, self->m_depthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Returning here destroys self, whose destructor deletes the names generated so far.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("GlRenderTarget: the driver will not draw into a " + std::to_string(width) + " x " +
                   std::to_string(height) + " picture (status " + std::to_string(status) + ")");
        return nullptr;
    }
    return self;
}

// Zero marks a part that was not made, such as the depth buffer when withDepth was false.
GlRenderTarget::~GlRenderTarget() {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_depthStencil) glDeleteRenderbuffers(1, &m_depthStencil);
    if (m_texture) glDeleteTextures(1, &m_texture);
}

GLuint GlRenderTarget::s_drawable = 0;

void GlRenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }

void GlRenderTarget::BindDrawable() { glBindFramebuffer(GL_FRAMEBUFFER, s_drawable); }

void GlRenderTarget::SetDrawable(GLuint framebuffer) { s_drawable = framebuffer; }

// GL_SAMPLES describes the bound framebuffer, so the window's is bound for the query. What is
// bound afterwards is s_drawable, not necessarily what was bound before the call.
bool GlRenderTarget::DrawableIsMultisampled() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    BindDrawable();
    return samples > 1;
}

void GlRenderTarget::CopyToDrawable(const glm::ivec4& viewport) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s_drawable);
    // The copy obeys the scissor: open it over the whole destination.
    glEnable(GL_SCISSOR_TEST);
    // A viewport of (100, 50, 640, 480) gives the blit the corners (100, 50) and (740, 530). The
    // scissor test stays on with this rectangle after the copy.
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    glBlitFramebuffer(0, 0, m_width, m_height, viewport.x, viewport.y, viewport.x + viewport.z, viewport.y + viewport.w,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s_drawable);
}

}  // namespace engine
