/*
 * Checks the Transform maths: Euler conversion, world values derived through a parent,
 * reparenting, turning in either space, and the difference between directions and vectors. Most
 * tests create GameObjects, set local values and compare the world values read back with results
 * worked out by hand. Comparisons go through ExpectNear or a quaternion dot product, since
 * trigonometry leaves small rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    // GameObject::Create is not handed an engine, so the fixture keeps one alive for the whole of
    // each test.
    Engine engine;
};

}  // namespace

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    // Z first: the x axis turns to y; then X turns y to z; then Y turns z to x.
    glm::quat q = Transform::EulerToQuat({90, 90, 90});
    ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
    ExpectNear(Transform::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(Transform::EulerToQuat({90, 0, 0}) * glm::vec3(0, 1, 0), {0, 0, 1});
    ExpectNear(Transform::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST_F(TransformTest, EulerRoundTrips) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 180, 0}, {45, 300, 10}, {350, 10, 270}, {0, 0, 0}};
    for (const glm::vec3& e : cases) {
        const glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(e));
        // Compare the rotations, not the numbers: several triples name one rotation.
        const glm::quat a = Transform::EulerToQuat(e), b = Transform::EulerToQuat(back);
        // A quaternion and its negation are the same rotation, so the dot product may come out as
        // 1 or -1; fabs accepts both.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
        // The angles must also be normalised to 0 up to but not including 360, so 360 itself has
        // to come back as 0.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

TEST_F(TransformTest, WorldFollowsParentRotationAndScale) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    child->transform()->SetLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned about Y to (2, 0, 0), then moved by 10
    // to x = 12.
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
    ExpectNear(child->transform()->forward(), {1, 0, 0});

    // Moving the parent again must refresh the child's cached matrix.
    parent->transform()->SetLocalPosition({0, 5, 0});
    ExpectNear(child->transform()->position(), {2, 5, 0});
    ExpectNear(child->transform()->InverseTransformPoint(child->transform()->position()), {0, 0, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalValues) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetLocalPosition({5, 0, 0});
    b->transform()->SetLocalEulerAngles({0, 0, 90});
    b->transform()->SetLocalScale({2, 2, 2});
    GameObject* obj = GameObject::Create("Obj", a);
    obj->transform()->SetLocalPosition({1, 1, 0});

    // Keeping the world pose means the local values must cancel b's turn and scale of 2; the local
    // scale, for one, becomes 0.5.
    obj->SetParent(b, true);
    ExpectNear(obj->transform()->position(), {1, 1, 0});
    ExpectNear(obj->transform()->lossyScale(), {1, 1, 1});
    // glm's constructor takes w first, so this is the identity rotation.
    EXPECT_NEAR(std::fabs(glm::dot(obj->transform()->rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);

    GameObject* obj2 = GameObject::Create("Obj2", a);
    obj2->transform()->SetLocalPosition({1, 0, 0});
    obj2->SetParent(b, false);
    ExpectNear(obj2->transform()->localPosition(), {1, 0, 0});
    // With the local values kept, b acts on them: (1, 0, 0) scales to (2, 0, 0), turns about Z to
    // (0, 2, 0) and moves by 5 along x.
    ExpectNear(obj2->transform()->position(), {5, 2, 0});
}

TEST_F(TransformTest, RotateInWorldAndLocalSpace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    GameObject* obj = GameObject::Create("Obj", parent);

    // Self space turns about the object's own axis (its x is the world's -z here).
    obj->transform()->Rotate({1, 0, 0}, 90, Space::Self);
    // The local turn takes up from y to the object's z, which the parent's turn points along the
    // world's x.
    ExpectNear(obj->transform()->up(), {1, 0, 0});

    // Back to the starting rotation, or the world turn would be added to the one just made.
    obj->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    obj->transform()->Rotate({1, 0, 0}, 90, Space::World);
    ExpectNear(obj->transform()->up(), {0, 0, 1});

    GameObject* orbit = GameObject::Create("Orbit");
    orbit->transform()->SetPosition({1, 0, 0});
    orbit->transform()->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // A quarter turn about Y takes z to x and therefore x to -z.
    ExpectNear(orbit->transform()->position(), {0, 0, -1});
}

TEST_F(TransformTest, DirectionsIgnoreScaleButVectorsDoNot) {
    GameObject* obj = GameObject::Create("Obj");
    obj->transform()->SetLocalScale({3, 3, 3});
    ExpectNear(obj->transform()->TransformDirection({0, 0, 1}), {0, 0, 1});
    ExpectNear(obj->transform()->TransformVector({0, 0, 1}), {0, 0, 3});
    ExpectNear(obj->transform()->InverseTransformVector({0, 0, 3}), {0, 0, 1});
}
