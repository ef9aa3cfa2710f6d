#include "engine/render/gl/VertexArray.h"

#include <cstdint>

#include "engine/render/gl/GlBuffer.h"

namespace engine {
namespace {

const void* OffsetPointer(std::size_t offset) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
}

}  // namespace

std::unique_ptr<VertexArray> VertexArray::Create() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return std::unique_ptr<VertexArray>(new VertexArray(id));
}

VertexArray::~VertexArray() {
    if (m_id) glDeleteVertexArrays(1, &m_id);
}

void VertexArray::SetAttribute(GLuint location, const GlBuffer& buffer, int components, GLenum type,
                               bool normalized, std::size_t stride, std::size_t offset, GLuint divisor) {
    glBindVertexArray(m_id);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, type, normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                          OffsetPointer(offset));
    glVertexAttribDivisor(location, divisor);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexArray::SetIntegerAttribute(GLuint location, const GlBuffer& buffer, int components, GLenum type,
                                      std::size_t stride, std::size_t offset, GLuint divisor) {
    glBindVertexArray(m_id);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glEnableVertexAttribArray(location);
    glVertexAttribIPointer(location, components, type, static_cast<GLsizei>(stride), OffsetPointer(offset));
    glVertexAttribDivisor(location, divisor);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexArray::SetIndexBuffer(const GlBuffer& buffer) {
    glBindVertexArray(m_id);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.id());
}

void VertexArray::Bind() const { glBindVertexArray(m_id); }

void VertexArray::Unbind() { glBindVertexArray(0); }

}  // namespace engine
