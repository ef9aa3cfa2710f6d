#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Delivers an event to the components implementing its handler interface:
//   ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(hit, data, &IPointerClickHandler::OnPointerClick);
// Only enabled components of active objects count. A handler may destroy, add or move objects;
// the components are gathered before the first call and checked for life before each.
class ExecuteEvents {
public:
    template <class Handler>
    static bool CanHandle(const GameObject* object) {
        if (!object || !object->activeInHierarchy()) return false;
        for (const auto& c : object->Components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    // `start` or its nearest ancestor that handles the event; null when none does.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* go = start; go; go = go->parent())
            if (CanHandle<Handler>(go)) return go;
        return nullptr;
    }

    // Calls the handler on every component of `target` that has it; true when any did.
    template <class Handler, class Data>
    static bool Execute(GameObject* target, std::type_identity_t<Data>& data, void (Handler::*method)(Data&)) {
        if (!target || !target->activeInHierarchy()) return false;
        std::vector<Ref<Component>> components;
        components.reserve(target->Components().size());
        for (const auto& c : target->Components())
            if (dynamic_cast<Handler*>(c.get())) components.emplace_back(c.get());
        bool handled = false;
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            (dynamic_cast<Handler*>(c)->*method)(data);
            handled = true;
        }
        return handled;
    }

    // Execute on GetEventHandler(start); returns the object that handled it, or null.
    template <class Handler, class Data>
    static GameObject* ExecuteHierarchy(GameObject* start, std::type_identity_t<Data>& data,
                                        void (Handler::*method)(Data&)) {
        GameObject* target = GetEventHandler<Handler>(start);
        if (!target) return nullptr;
        Execute<Handler, Data>(target, data, method);
        return target;
    }
};

}  // namespace engine
