/*
 * Checks the shape of generated block meshes by geometry rather than by vertex lists, so the
 * generator may order its vertices as it likes. The parameterised tests run on several sizes and
 * roundings and check the bounds, a closed surface and outward normals. The picture test checks
 * how each of the six faces shows the texture. The remaining tests cover the shared built-in
 * meshes and the rules by which Mesh calls its data valid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "engine/render/BlockMesh.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

using Key = std::tuple<long, long, long>;

// Rounds to steps of a ten thousandth, so that seam vertices which differ only by float error get
// the same key. For example 0.5 and 0.500001 both become 5000. Rounding to integers also makes
// -0.0 and 0.0 equal.
Key Quantise(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

struct Shape {
    const char* name;
    BlockMeshOptions options;
};

// Holds no state; it only ties the tests below to the shapes listed further down.
class BlockMeshShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(BlockMeshShapes, BoundsAreTheSideLengthOnEveryAxis) {
    const auto mesh = BlockMesh::Create(GetParam().options);
    std::string why;
    ASSERT_TRUE(mesh->IsValid(&why)) << why;
    const glm::vec3 size = mesh->bounds().size();
    const float side = GetParam().options.size;
    EXPECT_NEAR(size.x, side, 1e-5f);
    EXPECT_NEAR(size.y, side, 1e-5f);
    EXPECT_NEAR(size.z, side, 1e-5f);
    // The tests for outward normals rely on this, since they take a vertex's position as its
    // direction from the centre.
    EXPECT_NEAR(glm::length(mesh->bounds().center), 0.0f, 1e-6f);
}

// Welding the vertices the faces share at their seams, every edge must border exactly two
// triangles that run along it in opposite directions: no holes, no flipped triangle.
TEST_P(BlockMeshShapes, IsClosedAndConsistentlyWound) {
    const auto mesh = BlockMesh::Create(GetParam().options);
    std::map<Key, int> weld;
    std::vector<int> id(mesh->vertices().size());
    // The next free id is the map's size before the insert. When the key is already there, emplace
    // inserts nothing and returns the old entry, so vertices at one place share an id.
    for (size_t i = 0; i < id.size(); ++i)
        id[i] = weld.emplace(Quantise(mesh->vertices()[i]), static_cast<int>(weld.size())).first->second;
    // Counts each edge with its direction. A triangle 0, 1, 2 gives 0 to 1, 1 to 2 and 2 to 0, and
    // its neighbour across the first edge must give 1 to 0.
    std::map<std::pair<int, int>, int> directed;
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            // The remainder leads the third corner back to the first, which closes the triangle.
            const int a = id[t[i + e]], b = id[t[i + (e + 1) % 3]];
            // Two corners with one id mean a side of no length. A strip left at zero width in a
            // shape without rounding would show up here.
            ASSERT_NE(a, b) << "degenerate triangle " << i / 3;
            ++directed[{a, b}];
        }
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "edge used twice in the same direction";
        // Looked up with find, because the index operator would add missing edges to the map while
        // the loop runs over it.
        const auto back = directed.find({edge.second, edge.first});
        EXPECT_TRUE(back != directed.end() && back->second == 1) << "open edge";
    }
}

TEST_P(BlockMeshShapes, NormalsAndWindingPointOutwards) {
    const auto mesh = BlockMesh::Create(GetParam().options);
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    ASSERT_EQ(n.size(), v.size());
    // For a convex shape around the origin, an outward normal and the vertex's own position point
    // into the same half space, so their dot product is positive.
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(glm::length(n[i]), 1.0f, 1e-4f);
        EXPECT_GT(glm::dot(n[i], v[i]), 0.0f) << "vertex " << i;
    }
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        // Points to the side from which the corners run the way this mesh winds its front faces.
        // It is compared with the centroid and with the corner normals, so winding and lighting
        // must agree; a triangle without area gives zero and fails too.
        const glm::vec3 face = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f) << "triangle " << i / 3;
    }
}

// Empty braces take the default options. The names become part of the test names, where GoogleTest
// allows only letters, digits and underscores and wants each one unique.
INSTANTIATE_TEST_SUITE_P(Sizes, BlockMeshShapes,
                         ::testing::Values(Shape{"Default", {}}, Shape{"Sharp", {1.0f, 0.0f}},
                                           Shape{"LargeRound", {2.0f, 0.3f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each face as a viewer outside it sees it: which way is the picture's right and its top.
// The world is left-handed (a camera looking along +z has +x on its right).
struct FaceView {
    // The three directions depend on each other: right is the cross product of up and the reversed
    // normal. For the front face, (0, 1, 0) cross (0, 0, 1) gives (1, 0, 0). A new row must keep
    // this, or the test would ask for a mirrored picture.
    const char* name;
    glm::vec3 normal;
    glm::vec3 right;
    glm::vec3 up;
};

TEST(BlockMeshPicture, EveryFaceShowsTheWholePictureUpright) {
    const FaceView faces[] = {
        {"front -z", {0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {"back +z", {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {"left -x", {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {"right +x", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"top +y", {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    {"bottom -y", {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    const auto mesh = BlockMesh::Create();
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& uv = mesh->uv();
    ASSERT_EQ(uv.size(), v.size());
    // Vertices of the chamfers carry coordinates outside 0 to 1, which is how they are told apart
    // from the picture's corners.
    auto onPicture = [&](size_t i) { return uv[i].x >= 0.0f && uv[i].x <= 1.0f && uv[i].y >= 0.0f && uv[i].y <= 1.0f; };
    for (const FaceView& face : faces) {
        SCOPED_TRACE(face.name);
        // Collects the corners of this face's picture. The normal must lie within about 0.8
        // degrees of the face's own, which leaves out the other faces.
        std::vector<size_t> flat;
        for (size_t i = 0; i < v.size(); ++i)
            if (glm::dot(n[i], face.normal) > 0.9999f && onPicture(i)) flat.push_back(i);
        ASSERT_EQ(flat.size(), 4u);
        // Starts beyond any real position, so the first corner replaces all four values.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (size_t i : flat) {
            // Half of the default side length of 1.
            EXPECT_NEAR(glm::dot(v[i], face.normal), 0.5f, 1e-5f) << "on the face's plane";
            minX = std::min(minX, glm::dot(v[i], face.right));
            maxX = std::max(maxX, glm::dot(v[i], face.right));
            minY = std::min(minY, glm::dot(v[i], face.up));
            maxY = std::max(maxY, glm::dot(v[i], face.up));
        }
        EXPECT_GT(maxX - minX, 0.7f) << "the picture takes most of the face";
        for (size_t i : flat) {
            // u grows to the viewer's right, v from the top (0) down to the bottom (1).
            EXPECT_NEAR(uv[i].x, (glm::dot(v[i], face.right) - minX) / (maxX - minX), 1e-4f);
            EXPECT_NEAR(uv[i].y, (maxY - glm::dot(v[i], face.up)) / (maxY - minY), 1e-4f);
        }
    }
    // A triangle lies on one face's picture or wholly off the picture (the chamfers): none
    // stretches the picture round an edge.
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // One or two corners on the picture would mean a triangle that runs from a face onto a
        // chamfer.
        const int on = int(onPicture(t[i])) + int(onPicture(t[i + 1])) + int(onPicture(t[i + 2]));
        EXPECT_TRUE(on == 0 || on == 3) << "triangle " << i / 3;
        if (on == 3) {
            // Coordinates alone cannot tell the faces apart, as each one uses the full range.
            // Equal normals show that the triangle stays on one face.
            EXPECT_EQ(n[t[i]], n[t[i + 1]]);
            EXPECT_EQ(n[t[i]], n[t[i + 2]]);
        }
    }
}

TEST(BuiltinMeshes, NamesGiveSharedMeshes) {
    // Compares pointers, so asking by name must give the very same mesh and not an equal copy. An
    // unknown name gives null.
    EXPECT_EQ(BuiltinMeshes::Get("Block"), BuiltinMeshes::Block());
    EXPECT_EQ(BuiltinMeshes::Get("Cube"), BuiltinMeshes::Cube());
    EXPECT_EQ(BuiltinMeshes::Get("Quad"), BuiltinMeshes::Quad());
    EXPECT_EQ(BuiltinMeshes::Get("Sphere"), nullptr);
    EXPECT_NEAR(BuiltinMeshes::Block()->bounds().size().x, 1.0f, 1e-5f);
    // The quad faces a camera on -z: its winding's normal points there.
    const auto& quad = *BuiltinMeshes::Quad();
    // The cross product of two sides gives the side the winding faces; a negative z means towards
    // -z.
    const auto& v = quad.vertices();
    const auto& t = quad.triangles();
    for (size_t i = 0; i < t.size(); i += 3)
        EXPECT_LT(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).z, 0.0f);
}

TEST(Mesh, MismatchedAttributesAreInvalid) {
    Mesh mesh("Broken");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetTriangles({0, 1, 2});
    std::string why;
    EXPECT_TRUE(mesh.IsValid(&why)) << why;
    // One coordinate for three vertices is refused, while none at all is accepted, as the check
    // above shows.
    mesh.SetUV({{0, 0}});
    EXPECT_FALSE(mesh.IsValid(&why));
    EXPECT_NE(why.find("uv"), std::string::npos);
    // Cleared so that the next two failures can come only from the triangles: index 3 is past the
    // last of three vertices, and two indices do not make a whole triangle.
    mesh.SetUV({});
    mesh.SetTriangles({0, 1, 3});
    EXPECT_FALSE(mesh.IsValid(&why));
    mesh.SetTriangles({0, 1});
    EXPECT_FALSE(mesh.IsValid(&why));
}

}  // namespace
}  // namespace engine
