#include "engine/render/gl/GpuMesh.h"

#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine {

std::unique_ptr<GpuMesh> GpuMesh::Create(const Mesh& mesh) {
    std::unique_ptr<GpuMesh> gpu(new GpuMesh());
    gpu->m_vertices = GlBuffer::Create(BufferKind::Vertex, BufferUsage::Static);
    gpu->m_indices = GlBuffer::Create(BufferKind::Index, BufferUsage::Static);
    gpu->m_vertexArray = VertexArray::Create();
    if (!gpu->Upload(mesh)) return nullptr;
    using namespace shader_sources;
    VertexArray& va = *gpu->m_vertexArray;
    va.SetAttribute(POSITION, *gpu->m_vertices, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, position));
    va.SetAttribute(NORMAL, *gpu->m_vertices, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, normal));
    va.SetAttribute(UV, *gpu->m_vertices, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, uv));
    va.SetIndexBuffer(*gpu->m_indices);
    VertexArray::Unbind();
    return gpu;
}

bool GpuMesh::Upload(const Mesh& mesh) {
    std::string why;
    if (!mesh.IsValid(&why)) {
        Log::Warning("Renderer: mesh " + mesh.GetName() + " cannot be drawn: " + why);
        return false;
    }
    std::vector<Vertex> vertices(mesh.vertices().size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        const glm::vec3& p = mesh.vertices()[i];
        const glm::vec3 n = mesh.normals().empty() ? glm::vec3(0.0f) : mesh.normals()[i];
        const glm::vec2 t = mesh.uv().empty() ? glm::vec2(0.0f) : mesh.uv()[i];
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}};
    }
    m_vertices->SetData(vertices);
    m_indices->SetData(mesh.triangles());
    m_indexCount = static_cast<int>(mesh.triangles().size());
    m_version = mesh.version();
    return true;
}

}  // namespace engine
