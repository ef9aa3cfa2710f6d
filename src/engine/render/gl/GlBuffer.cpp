/*
 * Owns one GL buffer object from Create to destruction. SetData allocates the store and records
 * its size, which SetSubData then checks its writes against, so SetData has to come first.
 */
#include "engine/render/gl/GlBuffer.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

GLenum UsageEnum(BufferUsage usage) {
    switch (usage) {
        case BufferUsage::Static: return GL_STATIC_DRAW;
        case BufferUsage::Dynamic: return GL_DYNAMIC_DRAW;
        case BufferUsage::Stream: return GL_STREAM_DRAW;
    }
    return GL_STATIC_DRAW;
}

}  // namespace

std::unique_ptr<GlBuffer> GlBuffer::Create(BufferKind kind, BufferUsage usage) {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return std::unique_ptr<GlBuffer>(new GlBuffer(id, kind, usage));
}

GlBuffer::~GlBuffer() {
    if (m_id) glDeleteBuffers(1, &m_id);
}

void GlBuffer::SetData(const void* data, std::size_t bytes) {
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_id);
    // Null data still allocates the store, with undefined contents, ready for SetSubData to fill.
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes), data, UsageEnum(m_usage));
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    m_size = bytes;
}

void GlBuffer::SetSubData(std::size_t offset, const void* data, std::size_t bytes) {
    // A write may end exactly at the end: with 64 bytes, 16 at offset 48 fit, while 17 are refused
    // whole and nothing is written.
    if (offset + bytes > m_size) {
        Log::Warning("GlBuffer: write of " + std::to_string(bytes) + " bytes at " + std::to_string(offset) +
                     " passes the end of " + std::to_string(m_size));
        return;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_id);
    glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

void GlBuffer::Bind() const {
    // An index buffer attaches to the vertex array bound at this moment, so bind that array first.
    glBindBuffer(m_kind == BufferKind::Vertex ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER, m_id);
}

}  // namespace engine
