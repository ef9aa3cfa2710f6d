#include "engine/render/BlockMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

struct Face {
    glm::vec3 normal;
    glm::vec3 up;
};

// Seen from outside, the picture's right is cross(normal, up) in the engine's left-handed view.
constexpr std::array<Face, 6> FACES = {{
    {{0, 0, -1}, {0, 1, 0}},
    {{0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, 1}},
}};

// Where the chamfers point their texture coordinates: off the picture.
constexpr glm::vec2 OFF_PICTURE(-1.0f, -1.0f);

struct Builder {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> triangles;

    std::uint32_t Add(const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // The cube is convex and centred on the origin, so a triangle faces out when its normal
    // points away from the centre.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(n, positions[a] + positions[b] + positions[c]) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
};

}  // namespace

std::shared_ptr<Mesh> BlockMesh::Create(const BlockMeshOptions& options) {
    const float h = std::max(options.size, 1e-4f) * 0.5f;
    const float radius = std::clamp(options.roundness, 0.0f, 0.45f) * h * 2.0f;
    const float flat = h - radius;
    Builder mesh;
    // Per face: its flat corners (with the picture), then the same corners for the chamfers.
    // Corner k sits at (right, up) signs ((k & 1) ? + : -, (k & 2) ? + : -).
    std::array<std::array<std::uint32_t, 4>, 6> chamferCorner{};
    for (size_t f = 0; f < FACES.size(); ++f) {
        const Face& face = FACES[f];
        const glm::vec3 right = glm::cross(face.normal, face.up);
        std::array<std::uint32_t, 4> corner{};
        for (int k = 0; k < 4; ++k) {
            const float a = (k & 1) ? 1.0f : -1.0f, b = (k & 2) ? 1.0f : -1.0f;
            const glm::vec3 p = face.normal * h + right * (a * flat) + face.up * (b * flat);
            corner[size_t(k)] = mesh.Add(p, face.normal, {(a + 1.0f) * 0.5f, (1.0f - b) * 0.5f});
        }
        mesh.Triangle(corner[0], corner[1], corner[3]);
        mesh.Triangle(corner[0], corner[3], corner[2]);
        if (radius > 0.0f)
            for (int k = 0; k < 4; ++k)
                chamferCorner[f][size_t(k)] = mesh.Add(mesh.positions[corner[size_t(k)]], face.normal, OFF_PICTURE);
    }
    if (radius > 0.0f) {
        // A chamfer strip along every edge where two faces meet: the two corners of each face
        // that lean towards the other face.
        for (size_t f = 0; f < FACES.size(); ++f)
            for (size_t g = f + 1; g < FACES.size(); ++g) {
                if (glm::dot(FACES[f].normal, FACES[g].normal) != 0.0f) continue;
                std::vector<std::uint32_t> fromF, fromG;
                for (std::uint32_t v : chamferCorner[f])
                    if (glm::dot(mesh.positions[v], FACES[g].normal) > 0.0f) fromF.push_back(v);
                for (std::uint32_t v : chamferCorner[g])
                    if (glm::dot(mesh.positions[v], FACES[f].normal) > 0.0f) fromG.push_back(v);
                // Pair the ends along the edge.
                const glm::vec3 along = glm::cross(FACES[f].normal, FACES[g].normal);
                auto byAlong = [&](std::uint32_t a, std::uint32_t b) {
                    return glm::dot(mesh.positions[a], along) < glm::dot(mesh.positions[b], along);
                };
                std::sort(fromF.begin(), fromF.end(), byAlong);
                std::sort(fromG.begin(), fromG.end(), byAlong);
                mesh.Triangle(fromF[0], fromF[1], fromG[1]);
                mesh.Triangle(fromF[0], fromG[1], fromG[0]);
            }
        // A triangle at every cube corner, joining the three faces' corners there.
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 sign((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f);
            std::vector<std::uint32_t> joined;
            for (size_t f = 0; f < FACES.size(); ++f) {
                if (glm::dot(FACES[f].normal, sign) < 0.0f) continue;
                for (std::uint32_t v : chamferCorner[f]) {
                    const glm::vec3 p = mesh.positions[v];
                    if (p.x * sign.x > 0.0f && p.y * sign.y > 0.0f && p.z * sign.z > 0.0f) joined.push_back(v);
                }
            }
            mesh.Triangle(joined[0], joined[1], joined[2]);
        }
    }
    auto out = std::make_shared<Mesh>("Block");
    out->SetVertices(std::move(mesh.positions));
    out->SetNormals(std::move(mesh.normals));
    out->SetUV(std::move(mesh.uv));
    out->SetTriangles(std::move(mesh.triangles));
    out->SetIsBox(true);
    return out;
}

}  // namespace engine
