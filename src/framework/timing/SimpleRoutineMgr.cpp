/*
 * Starts and stops routines on a borrowed host component, so code without a component can use
 * them. Calls look up the current host and pass the work on to it. Routines that take a value are
 * kept here instead, as factories found by host and name, so RegisterRoutine must come before a
 * start by name with a value.
 */
#include "framework/timing/SimpleRoutineMgr.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace Vudura {
namespace {

// Both parameters are taken by value: the coroutine frame keeps its own copies, which must outlast
// the caller during the wait.
engine::Routine WaitThenCall(float time, std::function<void()> action) {
    co_await engine::WaitForSeconds{time};
    if (action) action();
}

}  // namespace

engine::Component* SimpleRoutineMgr::HostFor(const std::string& what) const {
    engine::Component* host = m_Behaviour.Get();
    if (!host) engine::Log::Error("SimpleRoutineMgr: no host component is set, " + what + " ignored");
    return host;
}

engine::RoutineHandle SimpleRoutineMgr::StartRoutine(engine::Routine routine) {
    engine::Component* host = HostFor("StartRoutine");
    if (!host) return {};
    return host->StartRoutine(std::move(routine));
}

engine::RoutineHandle SimpleRoutineMgr::StartRoutine(const std::string& methodName) {
    engine::Component* host = HostFor("StartRoutine(\"" + methodName + "\")");
    if (!host) return {};
    return host->StartRoutine(methodName);
}

engine::RoutineHandle SimpleRoutineMgr::StartRoutine(const std::string& methodName, const Object& value) {
    engine::Component* host = HostFor("StartRoutine(\"" + methodName + "\")");
    if (!host) return {};
    // A name registered for another host does not match, so a new host needs its own
    // registrations.
    for (const ValueRoutine& entry : m_ValueRoutines)
        if (entry.host.Get() == host && entry.methodName == methodName)
            return host->StartRoutine(entry.factory(value), methodName);
    engine::Log::Warning(host->TypeName() + " has no routine \"" + methodName + "\" taking a value");
    return {};
}

void SimpleRoutineMgr::RegisterRoutine(engine::Component* host, const std::string& methodName,
                                       std::function<engine::Routine(Object)> factory) {
    if (!host || !factory) return;
    // Entries of destroyed hosts are dropped here, the only place the list grows.
    std::erase_if(m_ValueRoutines, [&](const ValueRoutine& entry) {
        // The same host and name are dropped too, so a second registration replaces the first and
        // the search finds one entry at most.
        return !entry.host || (entry.host.Get() == host && entry.methodName == methodName);
    });
    m_ValueRoutines.push_back({engine::Ref<engine::Component>(host), methodName, std::move(factory)});
}

engine::RoutineHandle SimpleRoutineMgr::WaitSecondDoAction(float time, std::function<void()> action) {
    engine::Component* host = HostFor("WaitSecondDoAction");
    if (!host) return {};
    return host->StartRoutine(WaitThenCall(time, std::move(action)));
}

void SimpleRoutineMgr::StopRoutine(const engine::RoutineHandle& handle) {
    if (engine::Component* host = HostFor("StopRoutine")) host->StopRoutine(handle);
}

void SimpleRoutineMgr::StopRoutine(const std::string& methodName) {
    if (engine::Component* host = HostFor("StopRoutine(\"" + methodName + "\")")) host->StopRoutine(methodName);
}

void SimpleRoutineMgr::StopAllRoutines() {
    // Asks for the host directly, not through HostFor, which would log an error.
    if (engine::Component* host = m_Behaviour.Get()) host->StopAllRoutines();
}

}  // namespace Vudura
