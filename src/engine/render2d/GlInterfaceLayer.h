#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class GlBuffer;
class GlRenderTarget;
class ShaderProgram;
class VertexArray;

// The interface's own picture: a colour texture the size of the drawable that the 2D layer draws
// into (premultiplied, transparent where nothing is drawn) and keeps from frame to frame, and
// the pass that puts it over the scene, premultiplied (ONE, ONE_MINUS_SRC_ALPHA), which leaves
// the same pixels as drawing the quads straight onto the scene would.
// Needs a current GL context for its whole life.
class GlInterfaceLayer {
public:
    // Null (logged) when the program does not build.
    static std::unique_ptr<GlInterfaceLayer> Create();
    ~GlInterfaceLayer();
    GlInterfaceLayer(const GlInterfaceLayer&) = delete;
    GlInterfaceLayer& operator=(const GlInterfaceLayer&) = delete;

    // Binds the picture for drawing at `width` x `height`, making it on first use and on a new
    // size; `fresh` tells the caller its old contents are gone. False (logged once a size) when
    // the driver will not make it.
    bool Bind(int width, int height, bool& fresh);
    // Clears the rect (x, y, width, height) of the bound picture to transparent.
    static void Clear(const glm::ivec4& rect);
    // Puts the picture over `framebuffer`: `copied` rects are copied as they are (the picture is
    // opaque there), `blended` ones blended over. Leaves `framebuffer` bound, blending on with
    // the 2D layer's function and the scissor off.
    void Composite(GLuint framebuffer, const std::vector<glm::ivec4>& copied, const std::vector<glm::ivec4>& blended);

private:
    GlInterfaceLayer() = default;
    void DrawRects(const std::vector<glm::ivec4>& rects, bool blend);

    std::unique_ptr<ShaderProgram> m_program;
    std::unique_ptr<GlBuffer> m_vertices;
    std::unique_ptr<VertexArray> m_layout;
    std::vector<glm::vec2> m_corners;
    std::unique_ptr<GlRenderTarget> m_target;
    glm::ivec2 m_refused{0};
};

}  // namespace engine
