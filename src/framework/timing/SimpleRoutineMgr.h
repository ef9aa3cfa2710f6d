#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "framework/messaging/Object.h"
#include "framework/messaging/Singleton.h"

namespace Vudura {

// Lends one host component to code that has no component of its own (plain views, managers,
// utilities) so it can run routines. Routines belong to the host that was current when they
// started: they keep running on it after the host is replaced, and die with it.
//
// Starting or stopping without a host is a caller error: it is logged and nothing starts.
class SimpleRoutineMgr : public Singleton<SimpleRoutineMgr> {
public:
    // Null when none was set or the host has been destroyed.
    engine::Component* Behaviour() const { return m_Behaviour.Get(); }
    void SetBehaviour(engine::Component* host) { m_Behaviour = host; }

    engine::RoutineHandle StartRoutine(engine::Routine routine);
    // The host's routine registered under this name (Component::RegisterRoutine).
    engine::RoutineHandle StartRoutine(const std::string& methodName);
    // The routine registered for the host under this name with RegisterRoutine below, given
    // `value`. It runs under that name, so StopRoutine(methodName) stops it too.
    engine::RoutineHandle StartRoutine(const std::string& methodName, const Object& value);

    // Makes a routine that takes a value startable by name on `host`. The value comes by copy:
    // a routine keeps its parameters across its waits, and a reference would outlive the caller's
    // object. Have the factory call a coroutine function rather than be a coroutine lambda, whose
    // captures would live in the factory.
    void RegisterRoutine(engine::Component* host, const std::string& methodName,
                         std::function<engine::Routine(Object)> factory);

    // Waits `time` seconds of game time, then calls `action` once. Stopped before then, the
    // action never runs.
    engine::RoutineHandle WaitSecondDoAction(float time, std::function<void()> action);

    void StopRoutine(const engine::RoutineHandle& handle);
    void StopRoutine(const std::string& methodName);
    // Does nothing without a host.
    void StopAllRoutines();

private:
    struct ValueRoutine {
        engine::Ref<engine::Component> host;
        std::string methodName;
        std::function<engine::Routine(Object)> factory;
    };

    // The host, or null after logging that `what` needs one.
    engine::Component* HostFor(const std::string& what) const;

    engine::Ref<engine::Component> m_Behaviour;
    std::vector<ValueRoutine> m_ValueRoutines;
};

}  // namespace Vudura
