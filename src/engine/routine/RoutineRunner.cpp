/*
 * Keeps the started routines in one list and polls them in two phases per frame. Start runs the
 * first step at once; after that Tick and TickEndOfFrame ask Ready about each stored Wait and call
 * Resume when it is met. Stopping only sets the done flag, and Compact, at the end of a walk,
 * destroys the frames of finished routines and drops their entries.
 */
#include "engine/routine/RoutineRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

namespace engine {

RoutineRunner::~RoutineRunner() {
    for (auto& state : m_routines) Finish(*state);
}

RoutineHandle RoutineRunner::Start(Component* host, Routine routine, std::string name) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->host = Ref<Component>(host);
    state->name = std::move(name);
    if (!state->handle) {
        state->done = true;
        return RoutineHandle(state);
    }
    m_routines.push_back(state);
    // The state is already listed here, so a first step that calls StopAll or StopNamed on its own
    // host marks this routine too.
    Resume(state);
    return RoutineHandle(state);
}

void RoutineRunner::Stop(const std::shared_ptr<RoutineState>& state) {
    if (state) state->done = true;
}

void RoutineRunner::StopAll(const Component* host) {
    for (auto& state : m_routines)
        if (state->host.Get() == host) state->done = true;
}

void RoutineRunner::StopNamed(const Component* host, const std::string& name) {
    for (auto& state : m_routines)
        if (state->host.Get() == host && state->name == name) state->done = true;
}

bool RoutineRunner::Ready(const RoutineState& state, bool endOfFrame) const {
    const Routine::Wait& w = state.handle.promise().wait;
    using Kind = Routine::Wait::Kind;
    if (endOfFrame) return w.kind == Kind::EndOfFrame;
    switch (w.kind) {
        case Kind::None: return true;
        case Kind::Seconds: return Time::Mutable().time >= w.until;
        case Kind::Realtime: return Time::Mutable().unscaledTime >= w.until;
        case Kind::NextFrame: return Time::frameCount() > w.frame;
        case Kind::EndOfFrame: return false;
        case Kind::Until: return !w.predicate || w.predicate();
        // A stopped routine counts as ended, and so does an empty handle. If the awaited routine
        // ends earlier in the same Tick walk, the waiter resumes in that walk, otherwise in the
        // next one.
        case Kind::Routine: return !w.other || w.other->done;
    }
    return true;
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineState>& state) {
    state->resuming = true;
    // Cleared before resuming, because the step writes its next wait into this same record.
    state->handle.promise().wait = Routine::Wait{};
    state->handle.resume();
    state->resuming = false;
    auto& promise = state->handle.promise();
    if (promise.error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Component* host = state->host.Get();
        Log::Error("routine " + (state->name.empty() ? std::string("(unnamed)") : state->name) + " on " +
                   (host ? host->TypeName() : std::string("a destroyed component")) + " failed: " + what);
        state->done = true;
    }
    // final_suspend always suspends, so a finished frame still exists and can be queried until
    // Finish destroys it.
    if (state->handle.done()) state->done = true;
}

void RoutineRunner::Tick() {
    // Routines started during the walk have already run their first step; they wait until the
    // next frame like everything else.
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, not a reference: the resumed step may start routines, and growing the vector
        // would invalidate a reference into it.
        std::shared_ptr<RoutineState> state = m_routines[i];
        if (state->done) continue;
        Component* host = state->host.Get();
        // An inactive host ends the routine rather than pausing it, so activating the object again
        // does not continue it.
        if (!host || !host->gameObject() || !host->gameObject()->activeInHierarchy()) {
            state->done = true;
            continue;
        }
        if (Ready(*state, false)) Resume(state);
    }
    Compact();
}

void RoutineRunner::TickEndOfFrame() {
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = m_routines[i];
        if (state->done || !state->host.Get()) continue;
        if (Ready(*state, true)) Resume(state);
    }
    Compact();
}

void RoutineRunner::Finish(RoutineState& state) {
    state.done = true;
    // A coroutine may be destroyed only while suspended. One in the middle of Resume keeps its
    // handle, and Compact then leaves its entry for a later pass.
    if (state.handle && !state.resuming) {
        state.handle.destroy();
        state.handle = nullptr;
    }
}

void RoutineRunner::Compact() {
    for (auto& state : m_routines)
        if (state->done) Finish(*state);
    m_routines.erase(std::remove_if(m_routines.begin(), m_routines.end(),
                                    [](const std::shared_ptr<RoutineState>& s) { return s->done && !s->handle; }),
                     m_routines.end());
}

}  // namespace engine
