#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/res/Asset.h"

namespace engine {

// Triangles in an object's local space: positions with optional normals and texture
// coordinates (one per position), and indices, three per triangle. Triangles face the side from
// which their corners run counter-clockwise in the engine's maths (cross(b - a, c - a) points
// out of the surface). Texture coordinates follow the pictures as stored: v = 0 is the top row.
//
// Meshes are shared (shared_ptr) by every renderer that draws them; the renderer uploads a mesh
// once and again only when version() changes.
class Mesh final : public Asset {
public:
    explicit Mesh(std::string name = {});

    const std::vector<glm::vec3>& vertices() const { return m_vertices; }
    const std::vector<glm::vec3>& normals() const { return m_normals; }
    const std::vector<glm::vec2>& uv() const { return m_uv; }
    const std::vector<std::uint32_t>& triangles() const { return m_triangles; }
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    int triangleCount() const { return static_cast<int>(m_triangles.size() / 3); }

    // Setting the positions recomputes the bounds. Normals and uv must come in the same count as
    // the positions (or be empty); a mismatch is logged and the mesh draws nothing until fixed.
    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUV(std::vector<glm::vec2> uv);
    void SetTriangles(std::vector<std::uint32_t> triangles);
    // Face-weighted vertex normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();

    // In local units; empty (zero size at the origin) for a mesh without vertices.
    const Bounds& bounds() const { return m_bounds; }

    // A box whose six axis-aligned faces fill its bounds (the block tile): where two such meshes
    // touch face to face, the renderer may skip the faces pressed together.
    bool isBox() const { return m_isBox; }
    void SetIsBox(bool box) { m_isBox = box; }

    // Consistent counts and every index in range; `why` says what is wrong otherwise.
    bool IsValid(std::string* why = nullptr) const;
    // Changes with every edit and never repeats within a run, across all meshes.
    std::uint64_t version() const { return m_version; }

private:
    std::vector<glm::vec3> m_vertices;
    std::vector<glm::vec3> m_normals;
    std::vector<glm::vec2> m_uv;
    std::vector<std::uint32_t> m_triangles;
    Bounds m_bounds;
    std::uint64_t m_version = 1;
    bool m_isBox = false;
};

}  // namespace engine
