#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/EngineService.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/Object.h"
#include "engine/routine/RoutineRunner.h"

namespace engine {

class Component;
class GameObject;
class Scene;

struct EngineConfig {
    std::unique_ptr<Backend> backend;  // headless when empty
    std::string activeSceneName = "Untitled";
};

// Owns the scenes and drives the frame. One engine is current at a time (tests make one each);
// scene objects reach it through Current(). A frame is:
//   clocks -> input -> Start of new components -> Update -> routines, delayed calls, services
//   -> LateUpdate -> render and present -> end-of-frame routines -> deferred destruction.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // One frame with a fixed delta in unscaled seconds: how tests and headless runs advance.
    void Step(float unscaledDelta);
    void StepFrames(int frames, float unscaledDelta);
    // Steps until `seconds` of unscaled time have passed, in frames of `frameDelta`.
    void StepSeconds(float seconds, float frameDelta = 1.0f / 60.0f);
    // Real-time loop on the backend until Quit or the window closes. Returns the exit code.
    int Run();
    void Quit(int exitCode = 0);
    // Ctrl-C and SIGTERM end the real-time loop at the end of the current frame, so nothing is
    // left half-written.
    static void InstallSignalHandlers();
    bool QuitRequested() const { return m_quit; }
    // True while Step runs: work that would pull objects out from under running code (a scene
    // swap) waits for the end of the frame then.
    bool InFrame() const { return m_inFrame; }

    Backend& GetBackend() { return *m_backend; }

    // Off until asked for: each frame's work, from the start of Step until its drawing is done,
    // goes into frameTimes(); the swap's wait for the display and the pacing sleep stay out.
    void RecordFrameTimes(bool on) { m_recordFrameTimes = on; }
    const FrameTimes& frameTimes() const { return m_frameTimes; }
    // Called during a frame: that frame's time also goes into frameGroups()[group], so one
    // screen's frames can be read apart from the run's. One group a frame (the last call wins).
    void MarkFrame(const std::string& group) { m_frameGroup = group; }
    const std::map<std::string, FrameTimes>& frameGroups() const { return m_frameGroups; }

    Scene* ActiveScene() const { return m_activeScene.get(); }
    Scene* PersistentScene() const { return m_persistentScene.get(); }
    // Every scene that holds objects: the active one, then the persistent one.
    std::vector<Scene*> LoadedScenes() const;
    // Replaces the active scene; its objects are destroyed, persistent objects stay.
    void SetActiveScene(std::unique_ptr<Scene> scene);
    // Moves a root object (or the root of the given object's tree) into the persistent scene.
    void DontDestroyOnLoad(GameObject* object);

    template <class T>
    T& GetService();
    template <class T>
    T* FindService() const;

    RoutineRunner& Routines() { return m_routines; }

    // Delayed calls of named component methods.
    void ScheduleInvoke(Component* target, const std::string& method, float delay, float repeat);
    void CancelInvokes(const Component* target, const std::string* method);
    bool IsInvoking(const Component* target, const std::string& method) const;

    // Destruction happens at the end of the frame (after `delay` game seconds when given), so
    // code running this frame never sees an object vanish under it.
    void QueueDestroy(Object* object, float delay);

    // Bookkeeping called by components.
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void QueueStart(Component* component);

private:
    struct Invocation {
        Ref<Component> target;
        std::string method;
        double due;
        float repeat;
        bool cancelled = false;
    };
    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };

    void RunStarts();
    void RunUpdates(bool late);
    void RunInvokes();
    void RunDestroys();
    void DestroyNow(Object* object);
    void DestroyScene(std::unique_ptr<Scene> scene);
    template <class Fn>
    void ForEachService(Fn fn);

    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_persistentScene;
    std::vector<Component*> m_behaviours;
    bool m_behavioursDirty = false;
    std::vector<Ref<Component>> m_pendingStarts;
    std::vector<Invocation> m_invocations;
    std::vector<PendingDestroy> m_destroys;
    RoutineRunner m_routines;
    std::vector<std::type_index> m_serviceOrder;
    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> m_services;
    double m_startWallClock = 0;
    bool m_quit = false;
    bool m_inFrame = false;
    bool m_recordFrameTimes = false;
    FrameTimes m_frameTimes;
    std::map<std::string, FrameTimes> m_frameGroups;
    std::string m_frameGroup;
    int m_exitCode = 0;
    Engine* m_previous = nullptr;
};

template <class T>
T& Engine::GetService() {
    auto it = m_services.find(typeid(T));
    if (it != m_services.end()) return static_cast<T&>(*it->second);
    auto service = std::make_unique<T>();
    T& ref = *service;
    m_services.emplace(typeid(T), std::move(service));
    m_serviceOrder.emplace_back(typeid(T));
    return ref;
}

template <class T>
T* Engine::FindService() const {
    auto it = m_services.find(typeid(T));
    return it == m_services.end() ? nullptr : static_cast<T*>(it->second.get());
}

// Destroys a scene object or a component at the end of the frame (the Transform of an object
// cannot be destroyed on its own).
void Destroy(Object* object, float delaySeconds = 0.0f);

}  // namespace engine
