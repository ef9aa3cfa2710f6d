/*
 * Holds the geometry of a mesh and keeps two derived things in step with it: the bounds,
 * recomputed when positions are set, and a version taken from one process-wide counter at each
 * edit. The setters store their arrays unchecked; IsValid compares the arrays with each other.
 * RecalculateNormals relies on that check before it reaches positions through the indices.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

// One count for every mesh: a mesh made where a freed one lived never repeats its version, so
// whoever remembers (address, version) cannot mistake the newcomer for the old mesh.
std::uint64_t NextVersion() {
    // Relaxed order is enough: fetch_add is atomic, so two threads still get different numbers.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Mesh::Mesh(std::string name) : Asset(std::string()), m_version(NextVersion()) { SetName(std::move(name)); }

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    m_vertices = std::move(vertices);
    RecalculateBounds();
    m_version = NextVersion();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    m_normals = std::move(normals);
    m_version = NextVersion();
}

void Mesh::SetUV(std::vector<glm::vec2> uv) {
    m_uv = std::move(uv);
    m_version = NextVersion();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
    m_triangles = std::move(triangles);
    m_version = NextVersion();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(m_vertices.size(), glm::vec3(0.0f));
    // Keeps the indices below in range; when the check fails no triangle is read and each normal
    // gets the fallback further down.
    if (IsValid())
        for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
            const std::uint32_t a = m_triangles[i], b = m_triangles[i + 1], c = m_triangles[i + 2];
            // The cross product's length is twice the area: large faces weigh more.
            const glm::vec3 n = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            // Right triangles with legs of 1 and 2 add vectors of length 1 and 4 here.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    // A vertex without triangles, or whose contributions cancel, has a zero sum that normalize
    // cannot handle.
    for (auto& n : normals) n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0.0f, 0.0f, -1.0f);
    m_normals = std::move(normals);
    m_version = NextVersion();
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    glm::vec3 lo = m_vertices.front(), hi = m_vertices.front();
    for (const auto& v : m_vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_bounds = Bounds::FromMinMax(lo, hi);
}

bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!m_normals.empty() && m_normals.size() != m_vertices.size())
        return fail(std::to_string(m_normals.size()) + " normals for " + std::to_string(m_vertices.size()) +
                    " vertices");
    if (!m_uv.empty() && m_uv.size() != m_vertices.size())
        return fail(std::to_string(m_uv.size()) + " uv for " + std::to_string(m_vertices.size()) + " vertices");
    if (m_triangles.size() % 3 != 0)
        return fail(std::to_string(m_triangles.size()) + " indices is not a whole number of triangles");
    // The largest index speaks for the rest: with 4 vertices, 3 passes and 4 fails. Without
    // indices max_element returns end, which must not be dereferenced.
    const auto worst = std::max_element(m_triangles.begin(), m_triangles.end());
    if (worst != m_triangles.end() && *worst >= m_vertices.size())
        return fail("index " + std::to_string(*worst) + " past " + std::to_string(m_vertices.size()) + " vertices");
    return true;
}

}  // namespace engine
