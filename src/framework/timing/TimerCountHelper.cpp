/*
 * Runs delayed and repeating calls from one shared list of pooled events. The In overloads and
 * Start go through Schedule, which makes sure the host object exists, fills an event from the pool
 * or a new one, and appends it to m_Active. The host's component calls Update once a frame, which
 * walks the list backwards and hands due or cancelled events to Event::Execute. Cancelling only
 * marks an event, because a callback may cancel while Update is walking the list. InNotDestroy
 * uses a separate list, stepped after the main one.
 */
#include "framework/timing/TimerCountHelper.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/messaging/Singleton.h"
#include "framework/timing/TimerCountHelperBehaviour.h"

namespace Vudura {

engine::Ref<engine::GameObject> TimerCountHelper::m_MainObject;
std::vector<TimerCountHelper::EventPtr> TimerCountHelper::m_Active;
std::deque<TimerCountHelper::EventPtr> TimerCountHelper::m_Pool;
std::vector<TimerCountHelper::EventPtr> TimerCountHelper::m_ActiveDotDestroryOnChangeMap;
std::vector<std::string> TimerCountHelper::m_NotRemoveActive;
int TimerCountHelper::m_EventCount = 0;
int TimerCountHelper::m_EventBatch = 0;
int TimerCountHelper::m_EventIterator = 0;

namespace {

constexpr float NO_INTERVAL = -1.0f;

[[maybe_unused]] const bool g_ResetRegistered = [] {
    SingletonRegistry::RegisterReset(&TimerCountHelper::ResetForTesting);
    return true;
}();

}  // namespace

void TimerCountHelper::In(float delay, Callback callback, Handle* timerHandle) {
    Schedule(delay, std::move(callback), {}, {}, timerHandle, 1, NO_INTERVAL, {}, nullptr);
}

void TimerCountHelper::In(float delay, Callback callback, int iterations, Handle* timerHandle) {
    Schedule(delay, std::move(callback), {}, {}, timerHandle, iterations, NO_INTERVAL, {}, nullptr);
}

void TimerCountHelper::In(float delay, Callback callback, int iterations, float interval, Handle* timerHandle) {
    Schedule(delay, std::move(callback), {}, {}, timerHandle, iterations, interval, {}, nullptr);
}

void TimerCountHelper::In(float delay, ArgCallback callback, Object arguments, Handle* timerHandle) {
    Schedule(delay, {}, std::move(callback), std::move(arguments), timerHandle, 1, NO_INTERVAL, {}, nullptr);
}

void TimerCountHelper::In(float delay, ArgCallback callback, Object arguments, int iterations, Handle* timerHandle) {
    Schedule(delay, {}, std::move(callback), std::move(arguments), timerHandle, iterations, NO_INTERVAL, {}, nullptr);
}

void TimerCountHelper::In(float delay, ArgCallback callback, Object arguments, int iterations, float interval,
                          Handle* timerHandle) {
    Schedule(delay, {}, std::move(callback), std::move(arguments), timerHandle, iterations, interval, {}, nullptr);
}

void TimerCountHelper::In(const std::string& sModle, float delay, Callback callback, Handle* timerHandle) {
    Schedule(delay, std::move(callback), {}, {}, timerHandle, 1, NO_INTERVAL, sModle, nullptr);
}

void TimerCountHelper::In(const engine::Object* owner, float delay, Callback callback, Handle* timerHandle) {
    Schedule(delay, std::move(callback), {}, {}, timerHandle, 1, NO_INTERVAL, {}, owner);
}

void TimerCountHelper::In(const engine::Object* owner, float delay, Callback callback, int iterations,
                          Handle* timerHandle) {
    Schedule(delay, std::move(callback), {}, {}, timerHandle, iterations, NO_INTERVAL, {}, owner);
}

void TimerCountHelper::In(const engine::Object* owner, float delay, Callback callback, int iterations,
                          float interval, Handle* timerHandle) {
    Schedule(delay, std::move(callback), {}, {}, timerHandle, iterations, interval, {}, owner);
}

void TimerCountHelper::In(const engine::Object* owner, float delay, ArgCallback callback, Object arguments,
                          Handle* timerHandle) {
    Schedule(delay, {}, std::move(callback), std::move(arguments), timerHandle, 1, NO_INTERVAL, {}, owner);
}

void TimerCountHelper::In(const engine::Object* owner, const std::string& sModle, float delay, Callback callback,
                          Handle* timerHandle) {
    Schedule(delay, std::move(callback), {}, {}, timerHandle, 1, NO_INTERVAL, sModle, owner);
}

// The callback does nothing but must exist, since Schedule rejects an empty one.
void TimerCountHelper::Start(Handle* timerHandle) {
    Schedule(STOPWATCH_DELAY, Callback([] {}), {}, {}, timerHandle, 1, NO_INTERVAL, {}, nullptr);
}

void TimerCountHelper::Schedule(float time, Callback func, ArgCallback argFunc, Object args, Handle* timerHandle,
                                int iterations, float interval, std::string sModle, const engine::Object* owner) {
    if (!func && !argFunc) {
        engine::Log::Error("Error: (TimerCountHelper) Aborted event because function is null.");
        return;
    }
    EnsureMainObject();

    time = std::max(0.0f, time);
    iterations = std::max(0, iterations);
    // Uses the clamped delay: a delay of 2 with 3 iterations and no interval is due after 2 s,
    // then 2 s after each call.
    interval = interval == NO_INTERVAL ? time : std::max(0.0f, interval);

    EventPtr event;
    if (!m_Pool.empty()) {
        event = std::move(m_Pool.front());
        m_Pool.pop_front();
    } else {
        event = std::make_shared<Event>();
    }

    const float now = engine::Time::time();
    m_EventCount += 1;
    event->Id = m_EventCount;
    // Recycle emptied both callables and the arguments, so only the supplied one has to be set; a
    // leftover Function would win over ArgFunction in Execute.
    if (func) {
        event->Function = std::move(func);
    } else {
        event->ArgFunction = std::move(argFunc);
        event->Arguments = std::move(args);
    }
    // Recycle leaves the tag, count, interval, lifetime and pause flag as they were, so a reused
    // event would carry them over from its previous timer if they were not set here.
    event->SModle = std::move(sModle);
    event->StartTime = now;
    event->DueTime = now + time;
    event->Iterations = iterations;
    event->Interval = interval;
    event->LifeTime = 0.0f;
    event->Paused = false;
    event->Cancelled = false;
    // Only the alive token is kept, not the owner pointer, so the later check does not touch a
    // deleted owner. The owner must still exist at this call.
    event->OwnerAlive = owner ? owner->AliveToken() : nullptr;
    m_Active.push_back(event);

    if (!timerHandle) return;
    // Has to come before the new id is stored, because Cancel works on the timer the handle
    // carries now and zeroes m_Id. When a callback reschedules through its own handle, this flags
    // the running event as cancelled, and Execute then gives it no new due time.
    if (timerHandle->Active()) Cancel(timerHandle);
    const int id = m_EventCount;
    timerHandle->m_Id = id;
    timerHandle->m_Event.reset();
    for (auto it = m_Active.rbegin(); it != m_Active.rend(); ++it) {
        if ((*it)->Id != id) continue;
        timerHandle->m_Event = *it;
        timerHandle->m_StartIterations = (*it)->Iterations;
        timerHandle->m_FirstDueTime = (*it)->DueTime;
        return;
    }
    engine::Log::Error("Error: (TimerCountHelper.Handle) Failed to assign event with Id '" + std::to_string(id) + "'.");
}

void TimerCountHelper::EnsureMainObject() {
    if (engine::GameObject* host = m_MainObject.Get(); host && !host->IsDestroying()) {
        if (!host->GetComponent<TimerCountHelperBehaviour>()) host->AddComponent<TimerCountHelperBehaviour>();
        return;
    }
    // The host goes with its engine (tests make a new engine each time), so a dead reference
    // just means it is time to make another.
    m_MainObject = nullptr;
    engine::Engine* engine = engine::Engine::Current();
    // Without an engine the event is still queued, and it waits until a later scheduling can make
    // the host.
    if (!engine) return;
    engine::GameObject* host = engine::GameObject::Create("Timers");
    if (!host) return;
    // Set before the component is added, because the component's Awake removes it from any object
    // that IsMainObject does not recognise.
    m_MainObject = host;
    host->AddComponent<TimerCountHelperBehaviour>();
    engine->DontDestroyOnLoad(host);
}

bool TimerCountHelper::IsMainObject(const engine::GameObject* object) {
    return object && object == m_MainObject.Get();
}

// Builds a fresh event instead of going through Schedule, so the delay is not clamped; a negative
// one is simply due at the next step. The shared counter keeps its id apart from those of ordinary
// timers, and the default count of 1 makes it a single call.
int TimerCountHelper::InNotDestroy(float delay, Callback callback) {
    auto event = std::make_shared<Event>();
    EnsureMainObject();
    m_EventCount += 1;
    event->Id = m_EventCount;
    event->DueTime = engine::Time::time() + delay;
    event->Function = std::move(callback);
    m_ActiveDotDestroryOnChangeMap.push_back(event);
    return event->Id;
}

void TimerCountHelper::RemoveInNotDestroy(int nid) {
    auto& list = m_ActiveDotDestroryOnChangeMap;
    auto it = std::find_if(list.begin(), list.end(), [nid](const EventPtr& e) { return e->Id == nid; });
    if (it != list.end()) list.erase(it);
}

void TimerCountHelper::Cancel(Handle* handle) {
    if (!handle) return;
    std::shared_ptr<Event> event = handle->Live();
    if (!event) return;
    handle->m_Id = 0;
    // The zero due time gets the event picked up at its next examination, and the flag makes
    // Execute free it without calling. Until then it stays in m_Active with its id, while this
    // handle reads as inactive at once.
    event->DueTime = 0.0f;
    event->Cancelled = true;
}

void TimerCountHelper::Cancel(const std::string& sModle) {
    // Untagged timers carry an empty tag, so accepting one here would cancel them all.
    if (sModle.empty()) {
        engine::Log::Warning(sModle + " SModle is Null or Empty ......");
        return;
    }
    for (const EventPtr& event : m_Active)
        if (event->SModle == sModle) event->Id = 0;
}

void TimerCountHelper::CancelAll() {
    for (const EventPtr& event : m_Active) {
        const bool spared = !event->SModle.empty() &&
                            std::find(m_NotRemoveActive.begin(), m_NotRemoveActive.end(), event->SModle) !=
                                m_NotRemoveActive.end();
        if (!spared) event->Id = 0;
    }
}

void TimerCountHelper::CancelAll(const std::string& methodName) {
    // An unnamed callable has no name to match, not even the empty one.
    if (methodName.empty()) return;
    for (const EventPtr& event : m_Active) {
        const std::string& name = event->Function ? event->Function.MethodName() : event->ArgFunction.MethodName();
        if (name == methodName) event->Id = 0;
    }
}

void TimerCountHelper::AddNotRemoveActive(const std::string& sActiveName) {
    if (std::find(m_NotRemoveActive.begin(), m_NotRemoveActive.end(), sActiveName) == m_NotRemoveActive.end())
        m_NotRemoveActive.push_back(sActiveName);
}

// Drops the events at once, protected tags included, without calling anything. Handles hold weak
// references and go inactive with them; an event whose callback is running lives until that call
// returns.
void TimerCountHelper::DestroyAll() {
    m_Active.clear();
    m_Pool.clear();
}

TimerCountHelper::Stats TimerCountHelper::EditorGetStats() {
    Stats stats;
    stats.Active = static_cast<int>(m_Active.size());
    stats.Inactive = static_cast<int>(m_Pool.size());
    stats.Created = stats.Active + stats.Inactive;
    return stats;
}

std::string TimerCountHelper::EditorGetMethodInfo(int i) {
    if (i < 0 || i >= static_cast<int>(m_Active.size())) return "Argument out of range.";
    return m_Active[static_cast<size_t>(i)]->MethodInfo();
}

int TimerCountHelper::EditorGetMethodId(int i) {
    if (i < 0 || i >= static_cast<int>(m_Active.size())) return 0;
    return m_Active[static_cast<size_t>(i)]->Id;
}

void TimerCountHelper::Update() {
    const float now = engine::Time::time();
    const float delta = engine::Time::deltaTime();
    m_EventBatch = 0;
    // One pass from the newest event to the oldest, spread over frames when there are more than
    // MaxEventsPerFrame. A callback that throws leaves the iterator on its event, so the next
    // frame examines that event again.
    while (!m_Active.empty() && m_EventBatch < MaxEventsPerFrame) {
        const int last = static_cast<int>(m_Active.size()) - 1;
        // The pass is over: go back to the newest event and stop for this frame, so a short list
        // is not walked repeatedly. With 1200 waiting events a pass takes three frames, examining
        // 500, 500 and 200.
        if (m_EventIterator < 0) {
            m_EventIterator = last;
            break;
        }
        if (m_EventIterator > last) m_EventIterator = last;

        Event& event = *m_Active[static_cast<size_t>(m_EventIterator)];
        if (now >= event.DueTime || event.Id == 0 || event.OwnerGone()) {
            // Held for the call: the callback may empty the lists.
            EventPtr keep = m_Active[static_cast<size_t>(m_EventIterator)];
            keep->Execute();
        } else if (event.Paused) {
            // When examined every frame, the due time moves along with the clock: 3 s left at the
            // pause is still 3 s on resuming.
            event.DueTime += delta;
        } else {
            event.LifeTime += delta;
        }
        // Stepped only after Execute, because Recycle hands this index to MoveToPool as the
        // event's position. Going down keeps removal harmless: erasing index 5 shifts 6 and up,
        // which are already done, and leaves 4 as the next one.
        m_EventIterator -= 1;
        m_EventBatch += 1;
    }
    UpdateNotDestroyEvents();
}

void TimerCountHelper::UpdateNotDestroyEvents() {
    auto& list = m_ActiveDotDestroryOnChangeMap;
    if (list.empty()) return;
    const float now = engine::Time::time();
    // A callback may add to or remove from the list, so walk a copy and find each event again.
    const std::vector<EventPtr> pending = list;
    for (const EventPtr& event : pending) {
        if (now < event->DueTime && event->Id != 0) continue;
        if (std::find(list.begin(), list.end(), event) == list.end()) continue;
        event->Execute();
        // Looked up afresh because the callback may have changed the list and invalidated the
        // earlier position.
        auto it = std::find(list.begin(), list.end(), event);
        if (it != list.end()) list.erase(it);
    }
}

// Also reached by events that are not in m_Active: those of InNotDestroy, and one whose callback
// ran DestroyAll. They are not found and so not pooled. Trying the position first usually spares
// the search.
void TimerCountHelper::MoveToPool(const Event* event, int position) {
    auto at = m_Active.end();
    if (position >= 0 && position < static_cast<int>(m_Active.size()) &&
        m_Active[static_cast<size_t>(position)].get() == event) {
        at = m_Active.begin() + position;
    } else {
        at = std::find_if(m_Active.begin(), m_Active.end(), [event](const EventPtr& e) { return e.get() == event; });
    }
    if (at == m_Active.end()) return;
    EventPtr freed = std::move(*at);
    m_Active.erase(at);
    m_Pool.push_back(std::move(freed));
}

void TimerCountHelper::ResetForTesting() {
    if (engine::GameObject* host = m_MainObject.Get()) engine::Destroy(host);
    // Cleared at once, because the old host may live until its frame ends and its component must
    // stop stepping the timers.
    m_MainObject = nullptr;
    m_Active.clear();
    m_Pool.clear();
    m_ActiveDotDestroryOnChangeMap.clear();
    m_NotRemoveActive.clear();
    m_EventCount = 0;
    m_EventBatch = 0;
    m_EventIterator = 0;
}

}  // namespace Vudura
