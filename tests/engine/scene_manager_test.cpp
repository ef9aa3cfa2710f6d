#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/PropertyReader.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/engine/fixtures";

std::vector<std::string> g_events;

class SceneProbe : public Component {
public:
    std::string id;
    Object* target = nullptr;

    std::string TypeName() const override { return "SceneProbe"; }
    void Deserialize(const PropertyReader& reader) override {
        id = reader.GetString("id");
        target = reader.GetReference("target");
    }

protected:
    void Awake() override { g_events.push_back(id + ".Awake"); }
    void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
};

const ComponentRegistration<SceneProbe> kProbe("SceneProbe");

// Asks for a scene change from inside its own Update, as a button handler would.
class SceneSwitcher : public Component {
public:
    std::string next;

protected:
    void Update() override {
        if (next.empty()) return;
        Engine::Current()->GetService<SceneManager>().LoadScene(next);
        g_events.push_back("asked while in " + Engine::Current()->ActiveScene()->name());
        next.clear();  // touches this component after the request: it must still exist
    }
    void OnDestroy() override { g_events.push_back("switcher.OnDestroy"); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        engine.GetService<Resources>().SetRoot(FIXTURES);
    }
    static std::vector<std::string> RootNames(Scene* scene) {
        std::vector<std::string> names;
        for (GameObject* root : scene->GetRootGameObjects()) names.push_back(root->GetName());
        return names;
    }
    static SceneProbe* ProbeOf(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        return o ? o->GetComponent<SceneProbe>() : nullptr;
    }

    Engine engine;
    SceneManager& scenes = engine.GetService<SceneManager>();
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(SceneManagerTest, LoadSceneReplacesTheActiveSceneAndKeepsPersistentObjects) {
    GameObject* old = GameObject::Create("Old");
    old->AddComponent<SceneProbe>()->id = "old";
    GameObject* keeper = GameObject::Create("GlobalMgr");
    engine.DontDestroyOnLoad(keeper);
    g_events.clear();

    ASSERT_TRUE(scenes.LoadScene("Menu"));
    Scene* menu = scenes.GetActiveScene();
    EXPECT_EQ(menu->name(), "Menu");
    EXPECT_EQ(RootNames(menu), (Names{"Main", "Canvas"}));
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
    EXPECT_EQ(GameObject::Find("GlobalMgr"), keeper);
    // The first root refers into the second, which did not exist when the first was built.
    EXPECT_EQ(ProbeOf("Main")->target, GameObject::Find("Canvas/Button"));
    EXPECT_EQ(g_events, (Names{"old.OnDestroy", "main.Awake", "button.Awake"}));
}

TEST_F(SceneManagerTest, UnknownScenesLeaveTheCurrentOne) {
    scenes.LoadScene("Menu");
    Scene* menu = scenes.GetActiveScene();
    for (const char* name : {"Nowhere", "../Scenes/Menu", ""}) {
        ScopedLogCapture log;
        EXPECT_FALSE(scenes.LoadScene(name)) << name;
        EXPECT_EQ(scenes.LoadSceneAsync(name), nullptr) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown scene \"" + std::string(name) + "\"")) << name;
        engine.StepFrames(2, 1 / 60.f);
        EXPECT_EQ(scenes.GetActiveScene(), menu) << name;
    }
}

TEST_F(SceneManagerTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    GameObject* button = GameObject::Create("Button");
    auto* switcher = button->AddComponent<SceneSwitcher>();
    switcher->next = "Menu";
    Ref<SceneSwitcher> handle(switcher);
    engine.Step(1 / 60.f);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Menu");
    EXPECT_FALSE(handle) << "the old scene went, at the end of the frame";
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events[0], "asked while in Untitled");
    EXPECT_EQ(g_events[1], "switcher.OnDestroy");
    EXPECT_TRUE(GameObject::Find("Canvas/Button"));
}

TEST_F(SceneManagerTest, AsyncLoadBuildsAcrossFramesAndSwapsWhenDone) {
    scenes.LoadScene("Menu");
    scenes.SetRootsPerFrame(2);
    Scene* completedWith = nullptr;
    auto op = scenes.LoadSceneAsync("Big", [&](Scene& s) { completedWith = &s; });
    ASSERT_TRUE(op);
    EXPECT_EQ(op->progress(), 0.0f);

    // Roots R1..R5 are built two per frame (R0 comes last, in the new scene); nothing wakes and
    // the old scene stays active until the swap.
    std::vector<float> progress;
    while (!op->isDone() && progress.size() < 10) {
        g_events.clear();
        engine.Step(1 / 60.f);
        progress.push_back(op->progress());
        if (!op->isDone()) {
            EXPECT_EQ(scenes.GetActiveScene()->name(), "Menu");
            EXPECT_TRUE(g_events.empty());
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress[0], 0.9f);
    EXPECT_EQ(progress.back(), 1.0f);

    Scene* big = scenes.GetActiveScene();
    EXPECT_EQ(completedWith, big);
    EXPECT_EQ(big->name(), "Big");
    EXPECT_EQ(RootNames(big), (Names{"R0", "R1", "R2", "R3", "R4", "R5"}));
    EXPECT_EQ(g_events,
              (Names{"main.OnDestroy", "button.OnDestroy", "r0.Awake", "r1.Awake", "r2.Awake", "r4.Awake", "r5.Awake"}))
        << "roots wake in file order; R3 is inactive";
    for (int i = 0; i < 6; ++i) {
        GameObject* root = big->GetRoot(i);
        EXPECT_EQ(root->GetComponent<SceneProbe>()->target, big->GetRoot((i + 1) % 6)) << root->GetName();
    }
    EXPECT_FALSE(big->GetRoot(3)->activeSelf());
    EXPECT_EQ(engine.PersistentScene()->rootCount(), 0) << "the building area is cleared away";
}

TEST_F(SceneManagerTest, HeldActivationWaitsAtNinetyPercent) {
    auto op = scenes.LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    op->SetAllowSceneActivation(false);
    engine.StepFrames(5, 1 / 60.f);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_NE(scenes.GetActiveScene()->name(), "Menu");
    op->SetAllowSceneActivation(true);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Menu");
}

TEST_F(SceneManagerTest, QueuedAsyncLoadsFinishInOrder) {
    std::vector<std::string> done;
    auto record = [&](Scene& s) { done.push_back(s.name()); };
    auto first = scenes.LoadSceneAsync("Single", record);
    auto second = scenes.LoadSceneAsync("Empty", record);
    auto third = scenes.LoadSceneAsync("Menu", record);
    engine.StepFrames(6, 1 / 60.f);
    EXPECT_TRUE(first->isDone() && second->isDone() && third->isDone());
    EXPECT_EQ(done, (Names{"Single", "Empty", "Menu"}));
    EXPECT_EQ(RootNames(scenes.GetActiveScene()), (Names{"Main", "Canvas"}));
}

TEST_F(SceneManagerTest, ASingleRootSceneFromAnInclude) {
    scenes.LoadScene("Single");
    EXPECT_EQ(RootNames(scenes.GetActiveScene()), (Names{"Lonely"})) << "scene roots are not clones";
    EXPECT_TRUE(GameObject::Find("Lonely/Label"));
}
