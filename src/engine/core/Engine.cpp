/*
 * Keeps the scenes, services and queues of one running game and advances them a frame at a time.
 * Step is the centre: it moves the shared Time clocks, then runs starts, updates, routines,
 * delayed calls, drawing and destruction in a fixed order, while Run and the StepFrames and
 * StepSeconds helpers only decide how often and with which delta it is called. Work asked for in
 * mid-frame goes into lists that a later phase drains, so callbacks can add or remove objects
 * while those lists are being walked. Due times are measured in scaled game time, so a time scale
 * of zero also halts delayed calls and delayed destruction.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

Engine* g_current = nullptr;
volatile std::sig_atomic_t g_signalled = 0;

// Storing to a volatile sig_atomic_t is about all a signal handler may portably do, so the real
// work of stopping is left to Step, which reads the flag.
extern "C" void OnQuitSignal(int) { g_signalled = 1; }

// A failing component must not take the frame down with it: the failure is logged with the
// component that raised it and the frame goes on, as players expect from a game.
template <class Fn>
void Guarded(const Component* c, const char* phase, Fn fn) {
    // Only exceptions derived from std::exception are caught and logged; anything else thrown
    // passes on to the caller of Step.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(phase) + " of " + c->TypeName() + " on " +
                   (c->gameObject() ? c->gameObject()->Path() : std::string("?")) + " failed: " + e.what());
    }
}

}  // namespace

Engine::Engine(EngineConfig config) : m_backend(std::move(config.backend)) {
    if (!m_backend) m_backend = std::make_unique<HeadlessBackend>();
    // Engines nest like a stack: each remembers the one it replaced and the destructor puts it
    // back, so they must be destroyed in reverse order of creation. The scenes are made after
    // this, when Current() already gives the new engine.
    m_previous = g_current;
    g_current = this;
    Time::Reset();
    m_startWallClock = m_backend->WallClock();
    m_activeScene = std::make_unique<Scene>(config.activeSceneName);
    m_persistentScene = std::make_unique<Scene>("DontDestroyOnLoad");
}

Engine::~Engine() {
    // Services go first: they may hold handles into the scenes.
    for (auto it = m_serviceOrder.rbegin(); it != m_serviceOrder.rend(); ++it) m_services.erase(*it);
    // Both scenes are torn down here rather than by the member destructors, so code run by their
    // destruction still finds this engine through Current() and can unregister from lists that
    // still exist.
    DestroyScene(std::move(m_activeScene));
    DestroyScene(std::move(m_persistentScene));
    g_current = m_previous;
}

Engine* Engine::Current() { return g_current; }

template <class Fn>
void Engine::ForEachService(Fn fn) {
    // Index walk: a service may create another while it runs.
    for (size_t i = 0; i < m_serviceOrder.size(); ++i) {
        // The order vector gives creation order, which the unordered map does not. The size is
        // read again on each pass, so a service created during the walk still gets this same phase
        // in this frame.
        auto it = m_services.find(m_serviceOrder[i]);
        if (it == m_services.end()) continue;
        try {
            fn(*it->second);
        } catch (const std::exception& e) {
            Log::Error(std::string("engine service ") + m_serviceOrder[i].name() + " failed: " + e.what());
        }
    }
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    if (m_activeScene) out.push_back(m_activeScene.get());
    if (m_persistentScene) out.push_back(m_persistentScene.get());
    return out;
}

void Engine::SetActiveScene(std::unique_ptr<Scene> scene) {
    // The new scene is in place before the old one is destroyed, so destroy callbacks that ask for
    // ActiveScene() get the new one. A null scene leaves no active scene.
    std::unique_ptr<Scene> old = std::move(m_activeScene);
    m_activeScene = std::move(scene);
    DestroyScene(std::move(old));
}

void Engine::DestroyScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // Roots run their destroy step while the scene still exists; its memory is released only after
    // the last of them.
    for (GameObject* root : scene->GetRootGameObjects()) {
        root->MarkDestroying();
        root->RunDestroy();
    }
    scene.reset();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    if (root->scene() == m_persistentScene.get()) return;
    // Detaching hands over ownership, and `self` keeps the tree alive until the persistent scene
    // takes it.
    std::unique_ptr<GameObject> self = root->DetachFromOwner();
    root->AttachTo(nullptr, m_persistentScene.get(), std::move(self));
}

void Engine::RegisterComponent(Component* component) { m_behaviours.push_back(component); }

void Engine::UnregisterComponent(Component* component) {
    auto it = std::find(m_behaviours.begin(), m_behaviours.end(), component);
    // The slot is set to null instead of erased, because RunUpdates may be walking the vector by
    // index and an erase would shift the next component past it. RunUpdates compacts the vector
    // after its walk.
    if (it != m_behaviours.end()) {
        *it = nullptr;
        m_behavioursDirty = true;
    }
}

void Engine::QueueStart(Component* component) { m_pendingStarts.emplace_back(component); }

void Engine::ScheduleInvoke(Component* target, const std::string& method, float delay, float repeat) {
    // Due times are in scaled time: at time 10 a delay of 2 is due at 12, which takes 4 unscaled
    // seconds at a time scale of 0.5. A negative delay counts as zero.
    m_invocations.push_back({Ref<Component>(target), method, Time::Mutable().time + std::max(0.0f, delay), repeat});
}

void Engine::CancelInvokes(const Component* target, const std::string* method) {
    // Entries are only marked, since this can be called from a method that RunInvokes is running;
    // RunInvokes erases them after its walk. A null `method` cancels all calls of the target.
    for (auto& inv : m_invocations)
        if (inv.target.Get() == target && (!method || inv.method == *method)) inv.cancelled = true;
}

bool Engine::IsInvoking(const Component* target, const std::string& method) const {
    for (const auto& inv : m_invocations)
        if (!inv.cancelled && inv.target.Get() == target && inv.method == method) return true;
    return false;
}

void Engine::QueueDestroy(Object* object, float delay) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // An immediate destroy marks the object now, though it is freed at the end of the frame; a
        // delayed one stays unmarked until DestroyNow reaches it.
        if (delay <= 0.0f) go->MarkDestroying();
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c == c->transform()) {
            Log::Warning("a Transform cannot be destroyed on its own; destroy its object instead");
            return;
        }
    }
    m_destroys.push_back({Ref<Object>(object), Time::Mutable().time + std::max(0.0f, delay)});
}

void Engine::RunStarts() {
    std::vector<Ref<Component>> pending;
    // Swapping the list out means a component queued by another's Start waits for the next frame
    // and cannot disturb this loop.
    pending.swap(m_pendingStarts);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->m_destroyed || c->m_started) continue;
        if (!c->isActiveAndEnabled()) {
            // Not enabled yet: it starts when it first is.
            c->m_startQueued = false;
            continue;
        }
        // Set before the call, so a Start that throws is not tried again and the component still
        // gets its updates.
        c->m_started = true;
        c->m_startQueued = false;
        Guarded(c, "Start", [c] { c->Start(); });
    }
}

void Engine::RunUpdates(bool late) {
    // Components added during the walk join next frame; removed ones leave a null slot.
    const size_t count = m_behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_behaviours[i];
        if (!c || !c->m_started || !c->isActiveAndEnabled()) continue;
        if (late)
            Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
        else
            Guarded(c, "Update", [c] { c->Update(); });
    }
    if (m_behavioursDirty) {
        m_behaviours.erase(std::remove(m_behaviours.begin(), m_behaviours.end(), nullptr), m_behaviours.end());
        m_behavioursDirty = false;
    }
}

void Engine::RunInvokes() {
    const double now = Time::Mutable().time;
    const size_t count = m_invocations.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_invocations[i].cancelled || now < m_invocations[i].due) continue;
        Component* c = m_invocations[i].target.Get();
        if (!c || c->m_destroyed) {
            m_invocations[i].cancelled = true;
            continue;
        }
        // The name is copied because the called method may schedule another call, and growing the
        // vector would move the entry it lives in.
        const std::string method = m_invocations[i].method;
        // The entry is settled before the call, so the method can cancel its own repeat, and
        // IsInvoking no longer counts a one-shot call. Repeats count from `now`, without catching
        // up: due at 1.0 with a repeat of 0.1 but run at 1.05, the next is due at 1.15.
        if (m_invocations[i].repeat > 0.0f)
            m_invocations[i].due = now + m_invocations[i].repeat;
        else
            m_invocations[i].cancelled = true;
        Guarded(c, method.c_str(), [c, &method] { c->CallMethod(method); });
    }
    m_invocations.erase(std::remove_if(m_invocations.begin(), m_invocations.end(),
                                       [](const Invocation& inv) { return inv.cancelled; }),
                        m_invocations.end());
}

void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Destroy callbacks run while the object is still attached to its owner; only then is it
        // detached and freed.
        go->MarkDestroying();
        go->RunDestroy();
        std::unique_ptr<GameObject> self = go->DetachFromOwner();
        self.reset();
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject* owner = c->gameObject();
        c->RunDestroy();
        if (owner) owner->RemoveComponent(c);
    }
}

void Engine::RunDestroys() {
    const double now = Time::Mutable().time;
    // Destroying may queue more (an OnDestroy that destroys a sibling): loop until settled.
    for (int guard = 0; guard < 16; ++guard) {
        std::vector<Ref<Object>> due;
        for (auto& d : m_destroys)
            if (now >= d.due) due.push_back(d.object);
        if (due.empty()) break;
        // Due entries leave the queue before anything is destroyed, as callbacks may add new ones.
        // Those due at once are taken by the next pass; after 16 passes the rest wait for the next
        // frame.
        m_destroys.erase(std::remove_if(m_destroys.begin(), m_destroys.end(),
                                        [now](const PendingDestroy& d) { return now >= d.due || !d.object; }),
                         m_destroys.end());
        for (auto& ref : due)
            if (Object* o = ref.Get()) DestroyNow(o);
    }
}

void Engine::Step(float unscaledDelta) {
    using Clock = std::chrono::steady_clock;
    const auto workStart = Clock::now();
    Time::State& t = Time::Mutable();
    unscaledDelta = std::max(0.0f, unscaledDelta);
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaledDelta;
    // With a delta of 0.02 and a time scale of 0.5, deltaTime is 0.01 while unscaledTime still
    // moves by 0.02.
    t.deltaTime = unscaledDelta * t.timeScale;
    t.unscaledTime += unscaledDelta;
    t.time += t.deltaTime;
    // Without a display, realtime follows the given deltas, so stepped runs do not depend on the
    // speed of the machine.
    t.realtime = m_backend->IsHeadless() ? t.unscaledTime : m_backend->WallClock() - m_startWallClock;

    m_inFrame = true;
    // Quitting does not cut the frame short: the flag is tested by the loops between frames. A
    // signal that arrives after this check is noticed in the next Step.
    if (!m_backend->PollEvents() || g_signalled) m_quit = true;
    ForEachService([](EngineService& s) { s.OnPreUpdate(); });
    RunStarts();
    RunUpdates(false);
    m_routines.Tick();
    RunInvokes();
    ForEachService([](EngineService& s) { s.OnUpdate(); });
    RunUpdates(true);
    ForEachService([](EngineService& s) { s.OnLateUpdate(); });
    const auto renderStart = Clock::now();
    ForEachService([](EngineService& s) { s.OnRender(); });
    Clock::duration display{};
    Clock::time_point finishStart{}, endStart{};
    if (m_recordFrameTimes) {
        // FinishDrawing is timed apart from Present, so that waiting for the display is not
        // counted as work.
        finishStart = Clock::now();
        m_backend->FinishDrawing();
        const auto presentStart = Clock::now();
        m_backend->Present();
        endStart = Clock::now();
        display = endStart - presentStart;
    } else {
        m_backend->Present();
    }
    m_routines.TickEndOfFrame();
    ForEachService([](EngineService& s) { s.OnEndOfFrame(); });
    RunDestroys();
    m_inFrame = false;
    if (m_recordFrameTimes) {
        const auto workEnd = Clock::now();
        auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
        FrameTimes::Phases phases;
        phases.frame = t.frameCount;
        phases.update = seconds(renderStart - workStart);
        phases.render = seconds(finishStart - renderStart);
        phases.finish = seconds(endStart - finishStart - display);
        phases.end = seconds(workEnd - endStart);
        // A frame of 10 ms with 4 ms in Present counts as 6 ms of work, which is also the sum of
        // the four phases.
        const double work = seconds(workEnd - workStart - display);
        m_frameTimes.Add(work, phases);
        if (!m_frameGroup.empty()) m_frameGroups[m_frameGroup].Add(work);
    }
    m_frameGroup.clear();
}

void Engine::StepFrames(int frames, float unscaledDelta) {
    for (int i = 0; i < frames && !m_quit; ++i) Step(unscaledDelta);
}

void Engine::StepSeconds(float seconds, float frameDelta) {
    if (frameDelta <= 0.0f) return;
    // Rounds to the nearest whole number of frames: 1 second in frames of 0.3 gives 3.33 + 0.5,
    // cut to 3 frames, or 0.9 seconds.
    const int frames = static_cast<int>(seconds / frameDelta + 0.5f);
    StepFrames(frames, frameDelta);
}

int Engine::Run() {
    double last = m_backend->WallClock();
    while (!m_quit) {
        const double frameStart = m_backend->WallClock();
        // A long stall (a debugger, a dragged window) must not become one giant game step.
        const float delta = static_cast<float>(std::min(frameStart - last, 1.0 / 3.0));
        last = frameStart;
        Step(delta);
        m_backend->WaitForNextFrame(frameStart, Time::targetFrameRate());
    }
    return m_exitCode;
}

void Engine::Quit(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
}

void Engine::InstallSignalHandlers() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

void Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    // With no current engine the request is ignored.
    if (Engine* e = Engine::Current()) e->QueueDestroy(object, delaySeconds);
}

}  // namespace engine
