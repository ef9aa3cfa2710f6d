#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>

namespace engine {

// A picture drawn off screen: a colour texture, with a depth and stencil buffer of the same size
// unless the passes drawing into it need none.
// A pass binds it, draws as it would on the drawable (viewport at the origin), and the picture
// is then copied onto the drawable wherever it belongs, as often as wanted.
// Needs a current GL context for its whole life.
class GlRenderTarget {
public:
    // Null (logged) for a size of zero, beyond the driver's limit, or a framebuffer the driver
    // will not complete.
    static std::unique_ptr<GlRenderTarget> Create(int width, int height, bool withDepth = true);
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The colour texture, rows from the bottom up as GL draws them.
    GLuint texture() const { return m_texture; }
    GLuint framebuffer() const { return m_framebuffer; }

    // Draws from now on land in the picture.
    void Bind() const;
    // Draws land on the drawable again: the window's framebuffer, or the framebuffer the
    // scene is drawn into before it goes to the window (SetDrawable).
    static void BindDrawable();
    // Which framebuffer counts as the drawable from now on (0: the window's).
    static void SetDrawable(GLuint framebuffer);
    // True when the window's drawable has more than one sample a pixel.
    static bool DrawableIsMultisampled();
    // Copies the whole picture onto the drawable at `viewport` (x, y, width, height, bottom-left
    // origin, the picture's own size), one pixel for one; leaves the drawable bound.
    void CopyToDrawable(const glm::ivec4& viewport) const;

private:
    GlRenderTarget() = default;
    static GLuint s_drawable;

    GLuint m_framebuffer = 0;
    GLuint m_texture = 0;
    GLuint m_depthStencil = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine
