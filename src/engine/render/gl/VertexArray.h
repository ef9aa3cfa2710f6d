#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <memory>

namespace engine {

class GlBuffer;

// Which buffers feed which shader inputs, and the index buffer, bound in one call. The vertex
// array records buffer ids, not ownership: the buffers must outlive it (keep them side by side).
// Needs a current GL context for its whole life.
class VertexArray {
public:
    static std::unique_ptr<VertexArray> Create();
    ~VertexArray();
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    // Input `location` reads `components` values of `type` from `buffer`, `stride` bytes apart,
    // starting at `offset`; integer types with `normalized` become 0..1 floats. `divisor` 1
    // advances once per instance instead of once per vertex.
    void SetAttribute(GLuint location, const GlBuffer& buffer, int components, GLenum type, bool normalized,
                      std::size_t stride, std::size_t offset, GLuint divisor = 0);
    // The same for inputs the shader declares as integers (int, uint, ivec...).
    void SetIntegerAttribute(GLuint location, const GlBuffer& buffer, int components, GLenum type, std::size_t stride,
                             std::size_t offset, GLuint divisor = 0);
    void SetIndexBuffer(const GlBuffer& buffer);

    void Bind() const;
    static void Unbind();
    GLuint id() const { return m_id; }

private:
    explicit VertexArray(GLuint id) : m_id(id) {}

    GLuint m_id = 0;
};

}  // namespace engine
