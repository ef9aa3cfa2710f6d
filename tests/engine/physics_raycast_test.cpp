#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
};

class RaycastTest : public ::testing::Test {
protected:
    static GameObject* Place(const std::string& name, GameObject* parent, const Pose& pose) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(pose.position);
        go->transform()->SetLocalEulerAngles(pose.euler);
        go->transform()->SetLocalScale(pose.scale);
        return go;
    }
    static BoxCollider* Box(const std::string& name, const glm::vec3& position, GameObject* parent = nullptr) {
        return Place(name, parent, {position})->AddComponent<BoxCollider>();
    }
    static std::string NameOf(const RaycastHit& hit) { return hit.gameObject ? hit.gameObject->GetName() : "nothing"; }
    // The name of the nearest hit, or "nothing".
    static std::string Pick(const Ray& ray, float maxDistance = Physics::INFINITE_DISTANCE) {
        RaycastHit hit;
        return Physics::Raycast(ray, hit, maxDistance) ? NameOf(hit) : "nothing";
    }

    Engine engine;
};

}  // namespace

// One box, at the end of a chain of transforms, hit or missed. The expected points and normals
// are worked out by hand from the geometry, not by the code under test.
TEST_F(RaycastTest, HitsTheBoxThroughEveryTransformAbove) {
    const float inv = 1.0f / std::sqrt(10.0f);  // the sheared face's normal is (-3, 1) / sqrt(10)
    struct Case {
        const char* name;
        Pose grandparent, parent, box;
        glm::vec3 center, size;
        Ray ray;
        float maxDistance;
        bool hits;
        glm::vec3 point, normal;
        float distance;
    };
    const float inf = Physics::INFINITE_DISTANCE;
    const Case cases[] = {
        {"unit box straight ahead", {}, {}, {{0, 0, 5}}, {0, 0, 0}, {1, 1, 1}, Ray({0, 0, 0}, {0, 0, 1}), inf, true,
         {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
        {"centre and size are local units", {}, {}, {{0, 0, 10}, {}, {2, 2, 2}}, {0, 0, 1}, {1, 1, 1},
         Ray({0, 0, 0}, {0, 0, 1}), inf, true, {0, 0, 11}, {0, 0, -1}, 11},
        // Turned a quarter about y: the child's local +z is world +x, so its long side lies along x.
        {"parent turned about y", {}, {{0, 0, 0}, {0, 90, 0}}, {{0, 0, 5}}, {0, 0, 0}, {1, 1, 4},
         Ray({0, 0, 0}, {1, 0, 0}), inf, true, {3, 0, 0}, {-1, 0, 0}, 3},
        // Tilted a quarter about x and doubled: the child ends up 6 below, 2 units wide.
        {"grandparent tilted and scaled", {{0, 0, 0}, {90, 0, 0}, {2, 2, 2}}, {{0, 0, 3}}, {}, {0, 0, 0}, {1, 1, 1},
         Ray({0, 0, 0}, {0, -1, 0}), inf, true, {0, -5, 0}, {0, 1, 0}, 5},
        // A box turned 45 degrees inside a parent stretched 3x in y is a rhombus with corners at
        // x = +-0.7071 and y = +-2.1213; at y = 1 its left edge is at x = -0.7071 * (1 - 1 / 2.1213).
        {"non-uniform parent scale shears a turned child", {}, {{0, 0, 0}, {}, {1, 3, 1}}, {{0, 0, 0}, {0, 0, 45}},
         {0, 0, 0}, {1, 1, 1}, Ray({-10, 1, 0}, {1, 0, 0}), inf, true, {-0.3737735f, 1, 0}, {-3 * inv, inv, 0},
         9.6262265f},
        // The slab along x is entered at x = 2, the one along z later, at z = 3: that face is hit.
        {"a diagonal ray enters through the last slab", {}, {}, {{3, 0, 4}}, {0, 0, 0}, {2, 2, 2},
         Ray({0, 0, 0}, {1, 0, 1}), inf, true, {3, 0, 3}, {0, 0, -1}, 3 * std::sqrt(2.0f)},
        {"passes beside", {}, {}, {{2, 0, 5}}, {0, 0, 0}, {1, 1, 1}, Ray({0, 0, 0}, {0, 0, 1}), inf, false, {}, {}, 0},
        {"behind the origin", {}, {}, {{0, 0, -5}}, {0, 0, 0}, {1, 1, 1}, Ray({0, 0, 0}, {0, 0, 1}), inf, false, {},
         {}, 0},
        {"origin inside the box", {}, {}, {{0, 0, 0.2f}}, {0, 0, 0}, {1, 1, 1}, Ray({0, 0, 0}, {0, 0, 1}), inf, false,
         {}, {}, 0},
        {"just out of reach", {}, {}, {{0, 0, 5}}, {0, 0, 0}, {1, 1, 1}, Ray({0, 0, 0}, {0, 0, 1}), 4.49f, false, {},
         {}, 0},
        {"reach is inclusive", {}, {}, {{0, 0, 5}}, {0, 0, 0}, {1, 1, 1}, Ray({0, 0, 0}, {0, 0, 1}), 4.5f, true,
         {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
        {"parent squashed to zero scale", {}, {{0, 0, 0}, {}, {1, 0, 1}}, {{0, 0, 5}}, {0, 0, 0}, {1, 1, 1},
         Ray({0, 0, 0}, {0, 0, 1}), inf, false, {}, {}, 0},
        {"box squashed to zero scale, ray along the flat side", {}, {}, {{0, 0, 5}, {}, {0, 1, 1}}, {0, 0, 0},
         {1, 1, 1}, Ray({0, 0, 0}, {0, 0, 1}), inf, false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        GameObject* grandparent = Place("Grandparent", nullptr, c.grandparent);
        GameObject* parent = Place("Parent", grandparent, c.parent);
        GameObject* boxObject = Place("Box", parent, c.box);
        auto* box = boxObject->AddComponent<BoxCollider>();
        box->SetCenter(c.center);
        box->SetSize(c.size);

        RaycastHit hit;
        const bool hits = Physics::Raycast(c.ray, hit, c.maxDistance);
        EXPECT_EQ(hits, c.hits) << c.name;
        if (hits && c.hits) {
            EXPECT_EQ(hit.collider, box) << c.name;
            EXPECT_EQ(hit.gameObject, boxObject) << c.name;
            EXPECT_EQ(hit.transform, boxObject->transform()) << c.name;
            ExpectNear(hit.point, c.point, 1e-4f, c.name);
            ExpectNear(hit.normal, c.normal, 1e-4f, c.name);
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        }
        if (hits) {
            EXPECT_TRUE(std::isfinite(hit.distance)) << c.name;
            EXPECT_FALSE(std::isnan(hit.normal.x)) << c.name;
        }
        EXPECT_EQ(Physics::RaycastAll(c.ray, c.maxDistance).size(), c.hits ? 1u : 0u) << c.name;
        Destroy(grandparent);
        engine.Step(0.0f);
    }
}

TEST_F(RaycastTest, FindsTheNearestOfSeveralAndListsAllInOrder) {
    // The nearest is neither the first nor the last one made.
    Box("Middle", {0, 0, 6});
    Box("Near", {0, 0, 3});
    Box("Far", {0, 0, 9});
    Box("Aside", {4, 0, 4});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Pick(ray), "Near");

    std::vector<std::string> names;
    std::vector<float> distances;
    for (const RaycastHit& hit : Physics::RaycastAll(ray)) {
        names.push_back(NameOf(hit));
        distances.push_back(hit.distance);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Middle", "Far"}));
    EXPECT_EQ(distances, (std::vector<float>{2.5f, 5.5f, 8.5f}));
    // A limited reach drops what lies beyond it.
    EXPECT_EQ(Physics::RaycastAll(ray, 6.0f).size(), 2u);

    // A box the ray starts in is passed over: the next one is what it enters.
    EXPECT_EQ(Pick(Ray({0, 0, 3}, {0, 0, 1})), "Middle");
}

// Whether the ray's nearest hit lies on one object: the pick's question, answered as Raycast
// would answer it, ties and all.
TEST_F(RaycastTest, ReachesOnlyTheObjectTheNearestHitLiesOn) {
    GameObject* near = Box("Near", {0, 0, 3})->gameObject();
    GameObject* far = Box("Far", {0, 0, 9})->gameObject();
    GameObject* aside = Box("Aside", {4, 0, 4})->gameObject();
    const Ray ray({0, 0, 0}, {0, 0, 1});
    Ray pointless = ray;  // built by hand: the constructor would give it a direction
    pointless.direction = glm::vec3(0.0f);
    struct Case {
        const char* what;
        Ray ray;
        const GameObject* target;
        float maxDistance;
        bool reaches;
    };
    const std::vector<Case> cases = {
        {"the nearest", ray, near, Physics::INFINITE_DISTANCE, true},
        {"one behind it", ray, far, Physics::INFINITE_DISTANCE, false},
        {"one off the ray", ray, aside, Physics::INFINITE_DISTANCE, false},
        {"the nearest, out of reach", ray, near, 2.0f, false},
        {"no object", ray, nullptr, Physics::INFINITE_DISTANCE, false},
        {"one behind a box the ray starts in", Ray({0, 0, 3}, {0, 0, 1}), far, Physics::INFINITE_DISTANCE, true},
        {"a ray of no direction", pointless, near, Physics::INFINITE_DISTANCE, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Physics::RaycastReaches(c.ray, c.target, c.maxDistance), c.reaches) << c.what;

    // Two boxes as near as each other: the one signed in later is the hit, and only it reaches.
    GameObject* twin = Box("Twin", {0, 0, 3})->gameObject();
    EXPECT_EQ(Pick(ray), "Twin");
    EXPECT_TRUE(Physics::RaycastReaches(ray, twin));
    EXPECT_FALSE(Physics::RaycastReaches(ray, near));
    // A second collider on the object behind brings it in front of both.
    BoxCollider* front = far->AddComponent<BoxCollider>();
    front->SetCenter({0, 0, -8});
    EXPECT_EQ(Pick(ray), "Far");
    EXPECT_TRUE(Physics::RaycastReaches(ray, far));
    EXPECT_FALSE(Physics::RaycastReaches(ray, twin));
    front->SetEnabled(false);
    EXPECT_FALSE(Physics::RaycastReaches(ray, far));
}

TEST_F(RaycastTest, IgnoresDisabledCollidersAndInactiveObjects) {
    GameObject* group = GameObject::Create("Group");
    BoxCollider* disabled = Box("Disabled", {0, 0, 2});
    BoxCollider* hidden = Box("Hidden", {0, 0, 4}, group);
    Box("Back", {0, 0, 6});
    const Ray ray({0, 0, 0}, {0, 0, 1});

    disabled->SetEnabled(false);
    group->SetActive(false);
    EXPECT_EQ(Pick(ray), "Back");

    group->SetActive(true);
    EXPECT_EQ(Pick(ray), "Hidden");
    disabled->SetEnabled(true);
    EXPECT_EQ(Pick(ray), "Disabled");

    // Destroyed: gone once the frame ends, even though the object behind it stays.
    Destroy(disabled->gameObject());
    Destroy(hidden);
    engine.Step(0.016f);
    EXPECT_EQ(Pick(ray), "Back");
}

// Picking runs in the frame in which the board turned; a cached shape would hit the old place.
TEST_F(RaycastTest, SeesCollidersWhereTheyAreNow) {
    GameObject* board = GameObject::Create("Board");
    BoxCollider* box = Box("Block", {0, 0, 5}, board);
    const Ray ahead({0, 0, 0}, {0, 0, 1});
    const Ray right({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(Pick(ahead), "Block");

    // The parent turns a quarter: the block swings from +z to +x.
    board->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_EQ(Pick(ahead), "nothing");
    EXPECT_EQ(Pick(right), "Block");

    // The box itself changes: shrunk off the ray, then moved along it.
    box->SetSize({0.1f, 0.1f, 0.1f});
    box->SetCenter({0, 1, 0});
    EXPECT_EQ(Pick(right), "nothing");
    box->SetCenter({0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(right, hit));
    EXPECT_NEAR(hit.distance, 4.95f, 1e-4f);
}

TEST_F(RaycastTest, ReadsTheBoxFromTemplateData) {
    const PropertyReader::Json block =
        PropertyReader::Json::parse(R"({"center": [0, 0, 1], "size": [2, -2, 2], "isTrigger": true})");
    BoxCollider* box = Box("Block", {0, 0, 5});
    box->Deserialize(PropertyReader(block, "Block", nullptr));
    EXPECT_TRUE(box->isTrigger());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // Centre 6, half size 1 (the negative size counts by its magnitude); triggers are hit too.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
}

TEST_F(RaycastTest, PicksTheBlockUnderThePointerThroughTheMainCamera) {
    Screen::Set(540, 960);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPosition({0, 0, -10});
    // A block left of centre, 10 in front of the camera: it covers the pixels around x = 135 at
    // mid-height (a quarter of the screen's width), since the half-width of the view at depth 10
    // is 10 * tan(30) * 540 / 960 = 3.248.
    BoxCollider* block = Box("Block", {-3.248f / 2.0f, 0, 0});
    block->gameObject()->SetTag("Card3D");

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Camera::main()->ScreenPointToRay({135, 480}), hit));
    EXPECT_TRUE(hit.gameObject->CompareTag("Card3D"));
    EXPECT_FALSE(Physics::Raycast(Camera::main()->ScreenPointToRay({405, 480}), hit));
}

// The hierarchy must only ever prune: on random boards, turned, moved, reparented, resized and
// switched off between casts, every cast finds exactly the collider, point and normal a walk over
// every collider finds.
TEST_F(RaycastTest, TheAcceleratedCastFindsWhatAWalkOverEveryColliderFinds) {
    std::mt19937 random(12);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto vec = [&](float scale) { return glm::vec3(unit(random), unit(random), unit(random)) * scale; };
    PhysicsWorld& world = engine.GetService<PhysicsWorld>();

    // Two boards of blocks with their colliders on a child body, a few loose boxes, and a block
    // whose collider sits on the block itself.
    std::vector<GameObject*> areas, containers, blocks;
    std::vector<BoxCollider*> colliders;
    for (int a = 0; a < 2; ++a) {
        GameObject* area = Place("Area" + std::to_string(a), nullptr, {vec(3.0f), vec(180.0f), glm::vec3(0.5f + a)});
        GameObject* container = Place("Container", area, {vec(1.0f), vec(90.0f)});
        areas.push_back(area);
        containers.push_back(container);
        for (int i = 0; i < 150; ++i) {
            GameObject* block = Place("Block", container, {vec(6.0f), vec(180.0f), glm::vec3(0.5f) + glm::abs(vec(1.0f))});
            BoxCollider* box = Place("Body", block, {vec(0.3f)})->AddComponent<BoxCollider>();
            box->SetSize(glm::vec3(0.5f) + glm::abs(vec(1.0f)));
            box->SetCenter(vec(0.2f));
            blocks.push_back(block);
            colliders.push_back(box);
        }
    }
    for (int i = 0; i < 5; ++i) colliders.push_back(Box("Loose" + std::to_string(i), vec(8.0f)));
    colliders.push_back(Place("Bare", containers[0], {vec(4.0f)})->AddComponent<BoxCollider>());

    int hits = 0, casts = 0;
    auto compare = [&](const char* after) {
        for (int r = 0; r < 200; ++r) {
            // From anywhere around, aimed somewhere at the boards.
            const glm::vec3 from = vec(20.0f);
            const Ray ray(from, vec(6.0f) - from);
            const float reach = r % 4 == 0 ? 10.0f : Physics::INFINITE_DISTANCE;
            RaycastHit fast, slow;
            const bool hitFast = world.Raycast(ray, fast, reach);
            const bool hitSlow = world.RaycastEveryCollider(ray, slow, reach);
            ++casts;
            ASSERT_EQ(hitFast, hitSlow) << after << ", ray " << r;
            const GameObject* anyBody = colliders[random() % colliders.size()]->gameObject();
            EXPECT_EQ(world.RaycastReaches(ray, anyBody, reach), hitSlow && slow.gameObject == anyBody)
                << after << ", ray " << r;
            if (!hitSlow) continue;
            ++hits;
            ASSERT_EQ(fast.collider, slow.collider) << after << ", ray " << r << ": " << fast.distance << " against " << slow.distance;
            EXPECT_EQ(fast.distance, slow.distance) << after;
            EXPECT_EQ(fast.point, slow.point) << after;
            EXPECT_EQ(fast.normal, slow.normal) << after;
            // Every hit, nearest first, ends with the nearest hit.
            const std::vector<RaycastHit> all = world.RaycastAll(ray, reach);
            ASSERT_FALSE(all.empty()) << after;
            EXPECT_EQ(all.front().distance, slow.distance) << after;
            // The nearest hit's object is reached; one hit further along is not, unless it
            // also owns the nearest.
            EXPECT_TRUE(world.RaycastReaches(ray, slow.gameObject, reach)) << after << ", ray " << r;
            for (size_t k = 1; k < all.size() && k < 4; ++k)
                EXPECT_EQ(world.RaycastReaches(ray, all[k].gameObject, reach), all[k].gameObject == slow.gameObject)
                    << after << ", ray " << r << ", hit " << k;
        }
    };

    compare("building");
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        areas[0]->transform()->Rotate(vec(1.0f) + glm::vec3(0.01f), 25.0f);
        compare("a turn of the first board");
        for (int i = 0; i < 10; ++i) blocks[random() % blocks.size()]->transform()->SetLocalPosition(vec(6.0f));
        compare("blocks moving on their board");
        for (int i = 0; i < 200; ++i) blocks[random() % blocks.size()]->transform()->SetLocalPosition(vec(6.0f));
        compare("a shuffle");
        blocks[random() % blocks.size()]->SetParent(containers[random() % 2], false);
        blocks[random() % blocks.size()]->SetParent(nullptr, true);
        compare("blocks taken to another board or off every board");
        colliders[random() % colliders.size()]->SetSize(vec(3.0f));
        colliders[random() % colliders.size()]->SetEnabled(false);
        colliders[random() % colliders.size()]->gameObject()->SetActive(false);
        compare("a box resized and colliders switched off");
        containers[1]->transform()->SetLocalScale(round % 2 ? glm::vec3(1.0f, 0.0f, 1.0f) : glm::vec3(1.0f));
        compare("a board squashed flat and back");
    }
    EXPECT_GT(hits, casts / 10) << "the rays must hit something for the comparison to mean anything";
}
