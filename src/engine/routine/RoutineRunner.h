#pragma once

#include <coroutine>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

struct RoutineState {
    std::coroutine_handle<Routine::promise_type> handle;
    Ref<Component> host;
    std::string name;
    bool done = false;
    bool resuming = false;
};

// Advances every running routine once per frame. Owned by the engine.
class RoutineRunner {
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine to its first wait at once, as callers expect a started routine to
    // have begun; returns a handle even when it ended during that first step.
    RoutineHandle Start(Component* host, Routine routine, std::string name);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAll(const Component* host);
    void StopNamed(const Component* host, const std::string& name);

    // Frame phases: after Update, and after the frame's late updates.
    void Tick();
    void TickEndOfFrame();

    std::size_t Count() const { return m_routines.size(); }

private:
    bool Ready(const RoutineState& state, bool endOfFrame) const;
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> m_routines;
};

}  // namespace engine
