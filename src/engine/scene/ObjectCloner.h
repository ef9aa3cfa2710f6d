#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

// Originals to copies for one Clone call, so a copied reference to something inside the cloned
// tree points at the copy; references to anything outside stay as they were.
// Sorted pairs rather than hash maps: a copied tree is small and copied often.
class CloneMap {
public:
    GameObject* Map(GameObject* original) const { return Find(m_objects, original); }
    template <class T>
    T* Map(T* original) const {
        return static_cast<T*>(Find(m_components, static_cast<Component*>(original)));
    }

private:
    friend class ObjectCloner;
    template <class U>
    using Pairs = std::vector<std::pair<const U*, U*>>;
    template <class U>
    static U* Find(const Pairs<U>& pairs, U* original) {
        if (!original) return nullptr;
        auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                                   [](const std::pair<const U*, U*>& p, const U* o) { return p.first < o; });
        return it != pairs.end() && it->first == original ? it->second : original;
    }
    void Sort();
    Pairs<GameObject> m_objects;
    Pairs<Component> m_components;
};

// Copies a live branch of objects: their names, tags, active flags and local transforms, and
// every component a copier is registered for. Copying a built tree skips what building it from
// a template costs (looking up types by name, reading JSON, resolving references by path),
// which is what a board of a thousand blocks from one template needs.
//
// The copy is built with its root held inactive, so Awake and OnEnable see the copied fields;
// then the root takes `rootActive`. A copier copies what a component's data block sets, so a
// copy of a freshly built, never woken tree is what building the template again would give.
class ObjectCloner {
public:
    // What Clone does with a component that has no copier.
    enum class Missing {
        Refuse,  // copy nothing and return null: the caller builds the tree another way
        Skip,    // leave it out of the copy, logged once per type
    };

    // Under `parent`, or at the root of the active scene when null.
    static GameObject* Clone(const GameObject& original, GameObject* parent, bool rootActive,
                             Missing missing = Missing::Refuse);
    // Whether every component below `original` has a copier.
    static bool CanClone(const GameObject& original);

    // Makes type T copyable: `copy` fills a fresh T from the original. `create` adds the fresh
    // T to the copy's object (AddComponent unless the type is made another way).
    template <class T>
    static void Register(std::function<void(const T& from, T& to, const CloneMap& map)> copy,
                         std::function<T*(GameObject& target)> create = nullptr) {
        Entry entry;
        if (create)
            entry.create = [create](GameObject& target) -> Component* { return create(target); };
        else
            entry.create = [](GameObject& target) -> Component* { return target.AddComponent<T>(); };
        entry.copy = [copy](const Component& from, Component& to, const CloneMap& map) {
            copy(static_cast<const T&>(from), static_cast<T&>(to), map);
        };
        const std::type_index type(typeid(T));
        for (auto& [known, existing] : Entries())
            if (known == type) {
                existing = std::move(entry);
                return;
            }
        Entries().emplace_back(type, std::move(entry));
    }

private:
    struct Entry {
        std::function<Component*(GameObject&)> create;
        std::function<void(const Component&, Component&, const CloneMap&)> copy;
    };
    // A short list: a few dozen types, found by comparing type records, beats hashing type names.
    static std::vector<std::pair<std::type_index, Entry>>& Entries();
    static const Entry* Find(const std::type_info& type);
};

}  // namespace engine
