#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class PropertyReader;

// Behaviour attached to a scene object. The engine drives the lifecycle:
//   Awake      once, when the object is first active in the hierarchy (at AddComponent if it is)
//   OnEnable   each time the component becomes enabled while its object is active
//   Start      once, before the first Update after the component is first enabled
//   Update / LateUpdate   every frame while enabled and active
//   OnDisable  when it stops being enabled and active (disable, deactivate, destroy)
//   OnDestroy  once, when the object or the component is destroyed
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Name used in logs and by template data; defaults to the demangled C++ type name.
    virtual std::string TypeName() const;

    // Templates and scene files fill a component from its data block. References to other
    // objects are resolved once the whole tree is built, so they come through the reader.
    virtual void Deserialize(const PropertyReader& reader);

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;

    // Delayed calls by method name, as template data and tutorial scripts name them. A component
    // makes a method callable by registering it; the call still fires while the object is
    // hidden, and stops only when the component is destroyed or the call is cancelled.
    void RegisterMethod(const std::string& name, std::function<void()> method);
    bool HasMethod(const std::string& name) const;
    bool CallMethod(const std::string& name);
    void Invoke(const std::string& method, float delaySeconds);
    void InvokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

    // Routines run on this component and die with it, or when its object is deactivated.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    // Starts a routine registered under a name (RegisterRoutine), as data-driven code asks for.
    RoutineHandle StartRoutine(const std::string& name);
    void RegisterRoutine(const std::string& name, std::function<Routine()> factory);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(const std::string& name);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Components without an Update skip the per-frame walk.
    virtual bool WantsUpdate() const { return true; }
    // The one component of an object that the interface layout reads every frame says so, and
    // its object keeps a pointer to it (GetComponent of that exact type reads the pointer).
    virtual bool FillsLayoutSlot() const { return false; }

private:
    friend class GameObject;
    friend class Engine;

    // Brings the component's live state (awake, enabled callbacks) in line with its flags and
    // its object's activity.
    void RefreshLiveState();
    void RunDestroy();

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false;  // OnEnable called, OnDisable not yet
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyed = false;
    bool m_registered = false;
    std::unordered_map<std::string, std::function<void()>> m_methods;
    std::unordered_map<std::string, std::function<Routine()>> m_routineFactories;
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject ? m_gameObject->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
