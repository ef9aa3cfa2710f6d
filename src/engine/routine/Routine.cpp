/*
 * Turns co_await expressions into records that the RoutineRunner can poll. Each await_transform
 * overwrites the promise's single Wait and suspends, and RoutineRunner::Ready later reads that
 * Wait to decide when to resume. A Routine owns its coroutine frame until Release passes it on,
 * while a RoutineHandle shares the RoutineState and can still be asked about a routine whose frame
 * is gone.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Time.h"
#include "engine/routine/RoutineRunner.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait{};
    wait.kind = Wait::Kind::Seconds;
    // The deadline is absolute: at time 10.0 a wait of 0.5 stores 10.5, and Ready holds from that
    // time on.
    wait.until = Time::Mutable().time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait{};
    wait.kind = Wait::Kind::Realtime;
    wait.until = Time::Mutable().unscaledTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait{};
    wait.kind = Wait::Kind::NextFrame;
    // Ready needs a higher frameCount, so a wait made in frame 7 cannot end before frame 8.
    wait.frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = Wait{};
    wait.kind = Wait::Kind::EndOfFrame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait{};
    wait.kind = Wait::Kind::Until;
    wait.predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(const RoutineHandle& h) {
    wait = Wait{};
    wait.kind = Wait::Kind::Routine;
    wait.other = h.State();
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

std::coroutine_handle<Routine::promise_type> Routine::Release() {
    auto h = m_handle;
    // With the handle cleared the destructor leaves the frame alone, so the caller must destroy
    // it.
    m_handle = nullptr;
    return h;
}

bool RoutineHandle::IsRunning() const { return m_state && !m_state->done; }

void RoutineHandle::Stop() const {
    // The runner frees the coroutine frame at its next walk, never while the routine runs.
    if (m_state) m_state->done = true;
}

const std::string& RoutineHandle::Name() const {
    static const std::string empty;
    return m_state ? m_state->name : empty;
}

Component* RoutineHandle::Host() const { return m_state ? m_state->host.Get() : nullptr; }

}  // namespace engine
