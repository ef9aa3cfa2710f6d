#pragma once

#include <functional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Originals to copies for one Clone call, so a copied reference to something inside the cloned
// tree points at the copy; references to anything outside stay as they were.
class UiCloneMap {
public:
    GameObject* Map(GameObject* original) const;
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        auto it = m_components.find(original);
        return it == m_components.end() ? original : static_cast<T*>(it->second);
    }

private:
    friend class UiCloner;
    std::unordered_map<const GameObject*, GameObject*> m_objects;
    std::unordered_map<const Component*, Component*> m_components;
};

// Copies a live interface branch: the objects with their names, tags, active flags and
// transforms, and every component a copier is registered for (the toolkit's own are built in).
// This is how a list or a dropdown turns its template child into items. A component without a
// copier is left out of the copy, logged once per type. The copy is built with its root held
// inactive so Awake and OnEnable see the copied fields; the root then takes the original's
// active flag.
class UiCloner {
public:
    static GameObject* Clone(const GameObject& original, GameObject* parent);

    // Makes type T copyable: `copy` fills a fresh T (added to the copy's object) from the original.
    template <class T>
    static void Register(std::function<void(const T& from, T& to, const UiCloneMap& map)> copy) {
        Entry entry;
        entry.create = [](GameObject& target) -> Component* {
            if constexpr (std::is_same_v<T, RectTransform>)
                return RectTransform::Require(&target);
            else
                return target.AddComponent<T>();
        };
        entry.copy = [copy](const Component& from, Component& to, const UiCloneMap& map) {
            copy(static_cast<const T&>(from), static_cast<T&>(to), map);
        };
        Entries()[std::type_index(typeid(T))] = std::move(entry);
    }

private:
    struct Entry {
        std::function<Component*(GameObject&)> create;
        std::function<void(const Component&, Component&, const UiCloneMap&)> copy;
    };
    static std::unordered_map<std::type_index, Entry>& Entries();
    static void RegisterBuiltins();
};

}  // namespace engine
