#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>

namespace engine {

// An offscreen framebuffer (colour and depth) the cameras draw into when the window has no
// depth buffer of its own, copied into the window before the overlays. A window without depth
// is what lets Mesa's software rasteriser set the interface's upright quads up as rectangles
// rather than triangles; the copy is one blit of the frame, too little to show in a level's
// frame times. What it holds stays from one frame to the next, so a still scene need not be
// drawn again. Needs a current GL context for its whole life.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds it for drawing at the drawable's size, making its buffers on first use and on a
    // change of size. False (logged once) when the driver refuses the framebuffer.
    bool Bind(int width, int height);
    // Copies the colour into the window's framebuffer (binding that for drawing).
    void CopyToWindow() const;
    GLuint framebuffer() const { return m_framebuffer; }
    // Counts the times its buffers were made: a picture kept in it is gone when this changes.
    std::uint64_t generation() const { return m_generation; }

private:
    void Release();

    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
    GLuint m_depth = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_failed = false;
    std::uint64_t m_generation = 0;
};

}  // namespace engine
