#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/gl/GlBuffer.h"
#include "engine/render/gl/VertexArray.h"

namespace engine {

class Mesh;

// A mesh uploaded to the GPU: interleaved position, normal and uv in one vertex buffer (missing
// normals and uv read as zero) and 32-bit indices, behind a vertex array with the inputs at the
// shader locations. Needs a current GL context for its whole life.
class GpuMesh {
public:
    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
    };

    // Null for a mesh that is not valid (the reason is logged).
    static std::unique_ptr<GpuMesh> Create(const Mesh& mesh);

    // Refills the buffers from the mesh (after an edit).
    bool Upload(const Mesh& mesh);

    VertexArray& vertexArray() { return *m_vertexArray; }
    const GlBuffer& vertexBuffer() const { return *m_vertices; }
    const GlBuffer& indexBuffer() const { return *m_indices; }
    int indexCount() const { return m_indexCount; }
    std::uint64_t version() const { return m_version; }

private:
    GpuMesh() = default;

    std::unique_ptr<GlBuffer> m_vertices;
    std::unique_ptr<GlBuffer> m_indices;
    std::unique_ptr<VertexArray> m_vertexArray;
    int m_indexCount = 0;
    std::uint64_t m_version = 0;
};

}  // namespace engine
