/*
 * Exercises the scene tree: objects are created, looked up by path, name or tag, reordered,
 * reparented, hidden and destroyed, and the outcome is read back from the objects and the active
 * scene. The static GameObject calls take no engine, yet what they create shows up in the fixture
 * engine's scenes. Destruction depends on time, so those tests step the engine and watch the
 * objects through Ref handles.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

class SceneObjectTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so every test starts with an engine of its
    // own.
    Engine engine;
};

}  // namespace

TEST_F(SceneObjectTest, FindsByNameAndByPath) {
    GameObject* main = GameObject::Create("Main");
    GameObject* canvas = GameObject::Create("Canvas3", main);
    GameObject* button = GameObject::Create("Button", canvas);
    GameObject::Create("Canvas3Sibling", main);

    EXPECT_EQ(GameObject::Find("Main/Canvas3"), canvas);
    EXPECT_EQ(GameObject::Find("Main/Canvas3/Button"), button);
    // A bare name matches at any depth, while a path with a slash is anchored at a root.
    EXPECT_EQ(GameObject::Find("Button"), button);
    EXPECT_EQ(main->FindChild("Canvas3/Button"), button);
    EXPECT_EQ(main->FindChild(""), main);
    EXPECT_EQ(GameObject::Find("Main/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas3/Button"), nullptr) << "a path starts at a root object";
    EXPECT_EQ(button->Path(), "Main/Canvas3/Button");

    // Scene-wide search skips inactive objects, as a path lookup of a hidden screen should.
    canvas->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(main->FindChild("Canvas3/Button"), button) << "a relative lookup still finds hidden children";
}

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsAncestors) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    GameObject* c = GameObject::Create("C", b);
    c->SetActive(false);
    // Now b is hidden only through a, and c through both a and its own flag.
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(b->activeSelf());
    a->SetActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy()) << "its own flag still holds it back";
    // Reparenting keeps c's own flag, so an active parent alone does not show it.
    c->SetParent(a);
    EXPECT_FALSE(c->activeInHierarchy());
    c->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(SceneObjectTest, SiblingOrderAndReparenting) {
    GameObject* root = GameObject::Create("Root");
    GameObject* x = GameObject::Create("X", root);
    GameObject* y = GameObject::Create("Y", root);
    GameObject* z = GameObject::Create("Z", root);
    // X, Y, Z becomes Z, X, Y; sending X to the end then gives Z, Y, X.
    z->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), z);
    EXPECT_EQ(root->GetChild(1), x);
    EXPECT_EQ(root->GetChild(2), y);
    x->transform()->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), x);

    // Refuses to make a cycle.
    root->SetParent(y);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(y->parent(), root);

    // A null parent turns y into a root of the active scene and leaves z and x behind.
    y->SetParent(nullptr);
    EXPECT_EQ(root->childCount(), 2);
    EXPECT_EQ(engine.ActiveScene()->FindRoot("Y"), y);
}

TEST_F(SceneObjectTest, TagsAndFindWithTag) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    b->SetTag("Card");
    EXPECT_EQ(GameObject::FindWithTag("Card"), b);
    EXPECT_TRUE(b->CompareTag("Card"));
    EXPECT_EQ(a->tag(), "Untagged");
    EXPECT_EQ(GameObject::FindWithTag("Nothing"), nullptr);
}

TEST_F(SceneObjectTest, DestructionWaitsForTheEndOfTheFrame) {
    GameObject* a = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", a);
    // A Ref turns false once its object is gone; the raw pointers must not be used after the step
    // below.
    Ref<GameObject> ref(a), childRef(child);
    Destroy(a);
    EXPECT_TRUE(ref) << "still there during the frame of the call";
    EXPECT_TRUE(a->IsDestroying());
    engine.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(engine.ActiveScene()->rootCount(), 0);
}

TEST_F(SceneObjectTest, DelayedDestructionUsesGameTime) {
    Ref<GameObject> ref(GameObject::Create("A"));
    Destroy(ref.Get(), 0.5f);
    engine.StepFrames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    // 26 steps make 0.52 s, one step past the delay, so float rounding at 0.5 s does not decide
    // the result.
    engine.StepFrames(6, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneObjectTest, PersistentObjectsSurviveASceneChange) {
    GameObject* keep = GameObject::Create("GlobalMgr");
    GameObject* child = GameObject::Create("Child", keep);
    Ref<GameObject> gone(GameObject::Create("Level"));
    engine.DontDestroyOnLoad(child);  // the whole tree moves with its root
    engine.SetActiveScene(std::make_unique<Scene>("Next"));
    // No step is needed here: the old scene's objects are gone as soon as it is replaced.
    EXPECT_FALSE(gone);
    EXPECT_EQ(keep->scene(), engine.PersistentScene());
    EXPECT_EQ(GameObject::Find("GlobalMgr/Child"), child);
    EXPECT_EQ(engine.ActiveScene()->name(), "Next");
}
