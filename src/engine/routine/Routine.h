#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
struct RoutineState;

// What a routine waits for between two steps. Routines say it with co_await:
//   co_await WaitForSeconds{0.5f};      game (scaled) seconds
//   co_await WaitForSecondsRealtime{1};  unscaled seconds
//   co_await NextFrame{};                 resume in the next frame
//   co_await EndOfFrame{};                resume after this frame's updates
//   co_await WaitUntil{[&]{ return ready; }};
//   co_await otherHandle;                 until another routine ends
// With g++ 12, a braced temporary awaited directly ("co_await WaitUntil{...}") is destroyed twice
// when it owns resources (a lambda capturing a shared_ptr): name the wait first
// ("WaitUntil ready{...}; co_await ready;") or capture by reference.
struct WaitForSeconds { float seconds; };
struct WaitForSecondsRealtime { float seconds; };
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil { std::function<bool()> predicate; };

class RoutineHandle;

// A sequence that resumes across frames, written as a C++ coroutine:
//   Routine Blink(Widget* w) { for (;;) { w->Toggle(); co_await WaitForSeconds{0.5f}; } }
// A Routine does nothing until a component starts it; it then belongs to that component.
class Routine {
public:
    struct Wait {
        enum class Kind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Routine } kind = Kind::None;
        double until = 0;
        long long frame = 0;
        std::function<bool()> predicate;
        std::shared_ptr<RoutineState> other;
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(const RoutineHandle& h);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_handle); }
    // Hands the coroutine frame to the runner.
    std::coroutine_handle<promise_type> Release();

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    std::coroutine_handle<promise_type> m_handle;
};

// Refers to a started routine; stays valid (and reports not running) after it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : m_state(std::move(state)) {}

    bool IsRunning() const;
    void Stop() const;
    const std::string& Name() const;
    Component* Host() const;
    bool operator==(const RoutineHandle& other) const { return m_state == other.m_state; }
    explicit operator bool() const { return m_state != nullptr; }
    const std::shared_ptr<RoutineState>& State() const { return m_state; }

private:
    std::shared_ptr<RoutineState> m_state;
};

}  // namespace engine
