#pragma once

#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/Object.h"
#include "framework/timing/TimerCallback.h"

namespace Vudura {

class TimerCountHelperBehaviour;

// Process-wide scheduler of delayed and repeating calls, checked once per frame in game time
// (the scaled clock) by a component on the persistent object "Timers", which is made on the
// first scheduling. Callbacks run synchronously inside that frame step and may schedule or
// cancel timers themselves.
//
//   TimerCountHelper::In(1.5f, [] { ... });                      once, 1.5 s from now
//   TimerCountHelper::In(0.1f, Named("OnTick", fn), 0, &handle);  every 0.1 s until cancelled
//   TimerCountHelper::In(this, 2.0f, fn);                          skipped if `this` is gone by then
//
// Tags group timers so a family can be cancelled together (Cancel(sModle)).
class TimerCountHelper {
public:
    class Event;
    class Handle;

    using Callback = TimerCallback<void()>;
    using ArgCallback = TimerCallback<void(const Object&)>;

    struct Stats {
        int Created = 0;   // active + pooled
        int Inactive = 0;  // pooled
        int Active = 0;
    };

    static constexpr int MaxEventsPerFrame = 500;
    // Ten years: the stopwatch of Start never fires in practice.
    static constexpr float STOPWATCH_DELAY = 315360000.0f;

    TimerCountHelper() = delete;

    // A callback that CancelAll(methodName) can find and the listing can name. Gives a Callback
    // for a callable taking nothing and an ArgCallback for one taking the argument object.
    template <class F>
    static auto Named(std::string methodName, F fn) {
        if constexpr (std::is_invocable_v<F&>)
            return Callback(std::move(methodName), std::move(fn));
        else
            return ArgCallback(std::move(methodName), std::move(fn));
    }

    // Scheduling. An iteration count of 0 repeats without end; an interval of -1 means "the
    // same as the delay". A handle, when given, is bound to the new timer (and lets go of the
    // one it carried before, which is cancelled).
    // A zero delay scheduled at game time 0, before the first frame, still fires in that frame:
    // cancellation is flagged on the event, not read from a due time of 0.
    static void In(float delay, Callback callback, Handle* timerHandle = nullptr);
    static void In(float delay, Callback callback, int iterations, Handle* timerHandle = nullptr);
    static void In(float delay, Callback callback, int iterations, float interval, Handle* timerHandle = nullptr);
    static void In(float delay, ArgCallback callback, Object arguments, Handle* timerHandle = nullptr);
    static void In(float delay, ArgCallback callback, Object arguments, int iterations, Handle* timerHandle = nullptr);
    static void In(float delay, ArgCallback callback, Object arguments, int iterations, float interval,
                   Handle* timerHandle = nullptr);
    static void In(const std::string& sModle, float delay, Callback callback, Handle* timerHandle = nullptr);

    // Owner-aware forms: when `owner` (a scene object or a component) has been deleted by the
    // time the timer is examined, the timer is freed without being called.
    static void In(const engine::Object* owner, float delay, Callback callback, Handle* timerHandle = nullptr);
    static void In(const engine::Object* owner, float delay, Callback callback, int iterations,
                   Handle* timerHandle = nullptr);
    static void In(const engine::Object* owner, float delay, Callback callback, int iterations, float interval,
                   Handle* timerHandle = nullptr);
    static void In(const engine::Object* owner, float delay, ArgCallback callback, Object arguments,
                   Handle* timerHandle = nullptr);
    static void In(const engine::Object* owner, const std::string& sModle, float delay, Callback callback,
                   Handle* timerHandle = nullptr);

    // A stopwatch: a timer that does nothing for ten years, whose handle reports elapsed time.
    static void Start(Handle* timerHandle);

    // One-shot calls on a list of their own, which no cancel except RemoveInNotDestroy touches.
    static int InNotDestroy(float delay, Callback callback);
    static void RemoveInNotDestroy(int nid);

    static void Cancel(Handle* handle);
    static void Cancel(const std::string& sModle);
    static void CancelAll();
    static void CancelAll(const std::string& methodName);
    // Tags that CancelAll() leaves alone (the object pools' timers, for one).
    static void AddNotRemoveActive(const std::string& sActiveName);
    static void DestroyAll();

    static Stats EditorGetStats();
    static std::string EditorGetMethodInfo(int i);
    static int EditorGetMethodId(int i);

    // Puts every static back to how the process started; registered with SingletonRegistry.
    static void ResetForTesting();

private:
    friend class TimerCountHelperBehaviour;

    using EventPtr = std::shared_ptr<Event>;

    static void Schedule(float time, Callback func, ArgCallback argFunc, Object args, Handle* timerHandle,
                         int iterations, float interval, std::string sModle, const engine::Object* owner);
    static void EnsureMainObject();
    static bool IsMainObject(const engine::GameObject* object);
    // The per-frame step, run by the host component.
    static void Update();
    static void UpdateNotDestroyEvents();
    // Moves a freed event from m_Active to the pool; `position` is where it most likely is.
    static void MoveToPool(const Event* event, int position);

    // Events are shared so that one stays alive through its own callback even if that
    // callback empties the lists (DestroyAll), and so handles can see a deleted event as gone.
    static engine::Ref<engine::GameObject> m_MainObject;
    static std::vector<EventPtr> m_Active;
    static std::deque<EventPtr> m_Pool;
    static std::vector<EventPtr> m_ActiveDotDestroryOnChangeMap;
    static std::vector<std::string> m_NotRemoveActive;
    static int m_EventCount;
    static int m_EventBatch;
    static int m_EventIterator;
};

}  // namespace Vudura

#include "framework/timing/TimerCountHelperEvent.h"
#include "framework/timing/TimerCountHelperHandle.h"
