#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

enum class BufferKind { Vertex, Index };
// Static: written once. Dynamic: rewritten now and then. Stream: rewritten every frame.
enum class BufferUsage { Static, Dynamic, Stream };

// A vertex or index buffer on the GPU. Uploads go through the copy-write binding, so filling a
// buffer never disturbs the vertex array that happens to be bound. Needs a current GL context
// for its whole life.
class GlBuffer {
public:
    static std::unique_ptr<GlBuffer> Create(BufferKind kind, BufferUsage usage = BufferUsage::Static);
    ~GlBuffer();
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;

    // Replaces the whole store (a fresh allocation, so a frame still drawing from the old data
    // does not stall the upload).
    void SetData(const void* data, std::size_t bytes);
    template <class T>
    void SetData(const std::vector<T>& items) {
        SetData(items.data(), items.size() * sizeof(T));
    }
    // Writes into the existing store; a range past its end is refused (logged).
    void SetSubData(std::size_t offset, const void* data, std::size_t bytes);

    // Binds to its own target (element-array binding is part of the bound vertex array).
    void Bind() const;

    GLuint id() const { return m_id; }
    BufferKind kind() const { return m_kind; }
    std::size_t size() const { return m_size; }

private:
    GlBuffer(GLuint id, BufferKind kind, BufferUsage usage) : m_id(id), m_kind(kind), m_usage(usage) {}

    GLuint m_id = 0;
    BufferKind m_kind;
    BufferUsage m_usage;
    std::size_t m_size = 0;
};

}  // namespace engine
