/*
 * Pins the order in which component callbacks run and when they take effect. Test components
 * append their callbacks to one global list, or count their updates, while a test switches objects
 * on and off and steps the engine by hand. Creation, enabling and activation are expected to act
 * at once; Start, updates, delayed calls and destruction are checked after a step. Because the
 * list is shared, it is emptied before each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Updates are counted rather than logged, so the exact call lists do not depend on how many frames
// have run.
class Recorder : public Component {
public:
    explicit Recorder(std::string id = "r") : m_id(std::move(id)) {
        // Registers the name that Invoke looks up later. The lambda holds a raw this, so it must
        // never run after the component is gone.
        RegisterMethod("Ping", [this] { g_calls.push_back(m_id + ".Ping"); });
    }
    int updates = 0;

protected:
    void Awake() override { g_calls.push_back(m_id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(m_id + ".OnEnable"); }
    void Start() override { g_calls.push_back(m_id + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { g_calls.push_back(m_id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(m_id + ".OnDestroy"); }

private:
    std::string m_id;
};

// Counts before throwing, so the counter shows how often Update was entered even though it never
// completes.
class Thrower : public Component {
public:
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

class Marker : public Component {};
class DerivedMarker : public Marker {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, FullLifecycleInOrder) {
    GameObject* go = GameObject::Create("Obj");
    Recorder* r = go->AddComponent<Recorder>();
    // Both calls happen inside AddComponent, whereas Start waits for the first step and runs ahead
    // of the first Update.
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(r->updates, 0);
    engine.Step(0.016f);
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable", "r.Start"}));
    EXPECT_EQ(r->updates, 1);

    g_calls.clear();
    r->SetEnabled(false);
    engine.Step(0.016f);
    EXPECT_EQ(r->updates, 1) << "a disabled component is not updated";
    r->SetEnabled(true);
    go->SetActive(false);
    go->SetActive(true);
    Destroy(go);
    engine.Step(0.016f);
    // Disabling the component and deactivating its object each yield one OnDisable, and undoing
    // either yields one OnEnable. Destroying an enabled component disables it first, and Start
    // does not come again.
    EXPECT_EQ(g_calls, (Calls{"r.OnDisable", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* go = GameObject::Create("Obj", parent);
    Recorder* r = go->AddComponent<Recorder>();
    engine.Step(0.016f);
    // The object itself was never switched off; an inactive parent is enough to hold back even
    // Awake.
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable"}));
    engine.Step(0.016f);
    EXPECT_EQ(g_calls.back(), "r.Start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    GameObject* go = GameObject::Create("Obj");
    Recorder* r = go->AddComponent<Recorder>();
    // Disabled before any step, so Start is still owed and must wait for the first step after
    // enabling.
    r->SetEnabled(false);
    engine.StepFrames(2, 0.016f);
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    r->SetEnabled(true);
    engine.Step(0.016f);
    EXPECT_EQ(g_calls.back(), "r.Start");
    engine.StepFrames(3, 0.016f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Start"), 1);
}

TEST_F(LifecycleTest, ComponentLookupOnObjectAndAncestors) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    DerivedMarker* m = root->AddComponent<DerivedMarker>();
    // GetComponent looks at the object alone, while the parent and children searches widen it. The
    // children search also covers the object it starts from, as the root finds its own component.
    EXPECT_EQ(child->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(child->GetComponentInParent<Marker>(), m) << "derived types answer for their base";
    EXPECT_EQ(root->GetComponentInChildren<DerivedMarker>(), m);
    EXPECT_EQ(child->GetComponent<Transform>(), child->transform());
    EXPECT_EQ(m->TypeName(), "DerivedMarker");
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("Obj");
    go->AddComponent<Recorder>();
    Recorder* r = go->GetComponent<Recorder>();
    Destroy(r);
    engine.Step(0.016f);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(g_calls.back(), "r.OnDestroy");
    ScopedLogCapture log;
    // An object must keep its transform, so this request is refused with a warning instead of
    // being carried out.
    Destroy(go->transform());
    engine.Step(0.016f);
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Transform cannot be destroyed"));
}

TEST_F(LifecycleTest, FailingUpdateIsLoggedAndTheFrameGoesOn) {
    GameObject* go = GameObject::Create("Obj");
    Thrower* t = go->AddComponent<Thrower>();
    Recorder* r = go->AddComponent<Recorder>();
    ScopedLogCapture log;
    // The thrower was added first, so the recorder's count shows the exception does not cut the
    // frame short. The second frame shows that the failing component goes on being updated.
    engine.StepFrames(2, 0.016f);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(r->updates, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update of Thrower on Obj failed: boom"));
}

TEST_F(LifecycleTest, InvokeByNameFiresWhileHiddenAndStopsWithTheComponent) {
    GameObject* go = GameObject::Create("Obj");
    Recorder* r = go->AddComponent<Recorder>();
    g_calls.clear();
    r->Invoke("Ping", 0.5f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    go->SetActive(false);
    // 1/64 is exact in binary, so the sums carry no rounding: 31 steps make 0.484375 s and the
    // 32nd makes exactly 0.5 s. A step such as 0.016 could put the call on either side of the
    // boundary.
    engine.StepFrames(31, 1.0f / 64);  // just short of 0.5 s
    EXPECT_TRUE(std::find(g_calls.begin(), g_calls.end(), "r.Ping") == g_calls.end());
    engine.Step(1.0f / 64);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Ping"), 1);
    EXPECT_FALSE(r->IsInvoking("Ping"));

    r->InvokeRepeating("Ping", 0.125f, 0.125f);
    engine.StepFrames(24, 1.0f / 64);  // 0.375 s: at 0.125, 0.25, 0.375
    // Three repeats on top of the single call counted earlier.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Ping"), 4);
    r->CancelInvoke("Ping");
    engine.StepFrames(24, 1.0f / 64);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Ping"), 4);

    // Leaves a call pending when the object is destroyed; the 0.375 s that follow run well past
    // its due time.
    r->Invoke("Ping", 0.125f);
    Destroy(go);
    engine.StepFrames(24, 1.0f / 64);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Ping"), 4) << "a destroyed component is never called";
}

TEST_F(LifecycleTest, InvokeOfUnknownMethodIsLogged) {
    GameObject* go = GameObject::Create("Obj");
    Recorder* r = go->AddComponent<Recorder>();
    ScopedLogCapture log;
    r->Invoke("Nope", 0.1f);
    // Nothing is queued for an unregistered name; the warning comes from Invoke itself, without
    // any step.
    EXPECT_FALSE(r->IsInvoking("Nope"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nope"));
}

TEST_F(LifecycleTest, TimeScaleStopsGameTimeButNotUnscaledTime) {
    Time::SetTimeScale(0.0f);
    engine.StepFrames(10, 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    Time::SetTimeScale(2.0f);
    // A step of 0.1 s at scale 2 adds 0.2 s of game time but only 0.1 s of unscaled time, giving
    // 1.1 s in total. The ten frames at scale zero still count, hence 11.
    engine.Step(0.1f);
    EXPECT_NEAR(Time::time(), 0.2f, 1e-6f);
    EXPECT_EQ(Time::frameCount(), 11);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.1f, 1e-5f) << "headless real time is stepped time";
}
