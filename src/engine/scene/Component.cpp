/*
 * Drives a component's lifecycle callbacks and links it to the engine's services for updates,
 * delayed calls and routines. GameObject calls RefreshLiveState when activity may have changed,
 * and SetEnabled calls it when the flag flips; it compares the wanted state with m_live and fires
 * only the callbacks that are due. RunDestroy ends that cycle once, before the destructor runs.
 * Named methods and routine factories sit in two tables, so they must be registered before they
 * can be called by name.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/Transform.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    if (m_registered) {
        if (Engine* e = Engine::Current()) e->UnregisterComponent(this);
    }
}

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    RefreshLiveState();
}

bool Component::isActiveAndEnabled() const { return m_live; }

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Logs and data files use the bare class name.
    size_t colon = name.rfind("::");
    // For example, "engine::Transform" becomes "Transform".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Component::Deserialize(const PropertyReader&) {}

void Component::RefreshLiveState() {
    if (m_destroyed || !m_gameObject) return;
    const bool objectActive = m_gameObject->activeInHierarchy();
    if (objectActive && !m_awoken) {
        // Set before Awake runs, so an Awake that leads back here, say through SetEnabled, does
        // not run twice.
        m_awoken = true;
        if (Engine* e = Engine::Current(); e && !m_registered && WantsUpdate()) {
            e->RegisterComponent(this);
            m_registered = true;
        }
        Awake();
        if (m_destroyed) return;
    }
    // m_enabled is read after Awake, so a component that disables itself there gets no OnEnable.
    // One that is disabled on an active object still wakes up, but OnEnable and the queued Start
    // wait until it is enabled.
    const bool want = objectActive && m_enabled;
    if (want == m_live) return;
    // Updated before the callback, so a nested call made from OnEnable or OnDisable compares
    // against the new state.
    m_live = want;
    if (want) {
        OnEnable();
        if (!m_started && !m_startQueued) {
            if (Engine* e = Engine::Current()) {
                m_startQueued = true;
                e->QueueStart(this);
            }
        }
    } else {
        OnDisable();
    }
}

void Component::RunDestroy() {
    if (m_destroyed) return;
    if (m_live) {
        m_live = false;
        OnDisable();
    }
    // Must come before the lines below: RefreshLayoutSlot skips components with this flag, and
    // StartRoutine refuses them, so OnDestroy cannot start a new routine.
    m_destroyed = true;
    if (m_gameObject && m_gameObject->m_layoutSlot == this) m_gameObject->RefreshLayoutSlot();
    if (Engine* e = Engine::Current()) {
        e->CancelInvokes(this, nullptr);
        e->Routines().StopAll(this);
    }
    // Only components that woke up ran their set-up, so only they get the matching tear-down.
    if (m_awoken) OnDestroy();
}

void Component::RegisterMethod(const std::string& name, std::function<void()> method) {
    m_methods[name] = std::move(method);
}

bool Component::HasMethod(const std::string& name) const { return m_methods.count(name) != 0; }

bool Component::CallMethod(const std::string& name) {
    auto it = m_methods.find(name);
    if (it == m_methods.end()) {
        Log::Warning(TypeName() + " has no method \"" + name + "\" to call");
        return false;
    }
    auto method = it->second;  // the method may register others and rehash the table
    method();
    return true;
}

// Shares the unknown-name check with InvokeRepeating.
void Component::Invoke(const std::string& method, float delaySeconds) { InvokeRepeating(method, delaySeconds, -1.0f); }

void Component::InvokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds) {
    if (!HasMethod(method)) {
        Log::Warning(TypeName() + ": cannot invoke unknown method \"" + method + "\"");
        return;
    }
    if (Engine* e = Engine::Current()) e->ScheduleInvoke(this, method, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
    if (Engine* e = Engine::Current()) e->CancelInvokes(this, nullptr);
}

void Component::CancelInvoke(const std::string& method) {
    if (Engine* e = Engine::Current()) e->CancelInvokes(this, &method);
}

bool Component::IsInvoking(const std::string& method) const {
    Engine* e = Engine::Current();
    return e && e->IsInvoking(this, method);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    Engine* e = Engine::Current();
    // Only the object's activity counts, not the enabled flag, so a disabled component can run
    // routines. On refusal the Routine parameter frees its frame without any of the body having
    // run.
    if (!e || m_destroyed || !m_gameObject || !m_gameObject->activeInHierarchy()) {
        Log::Warning("routine " + name + " not started: " + TypeName() + " on " +
                     (m_gameObject ? m_gameObject->GetName() : std::string("nothing")) + " is inactive");
        return {};
    }
    return e->Routines().Start(this, std::move(routine), std::move(name));
}

RoutineHandle Component::StartRoutine(const std::string& name) {
    auto it = m_routineFactories.find(name);
    if (it == m_routineFactories.end()) {
        Log::Warning(TypeName() + " has no routine \"" + name + "\"");
        return {};
    }
    // The factory makes a fresh coroutine on each call, so one name can have several running at
    // once; StopRoutine by name ends them all.
    return StartRoutine(it->second(), name);
}

void Component::RegisterRoutine(const std::string& name, std::function<Routine()> factory) {
    m_routineFactories[name] = std::move(factory);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // Handles to routines hosted by another component are ignored.
    if (handle && handle.Host() == this) handle.Stop();
}

void Component::StopRoutine(const std::string& name) {
    if (Engine* e = Engine::Current()) e->Routines().StopNamed(this, name);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->Routines().StopAll(this);
}

}  // namespace engine
