#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class RectTransform;
class Transform;
class Scene;

// A node of the scene tree. A parent owns its children and a scene owns its root objects, so
// deleting a subtree can never leave a dangling child. Sibling order is the order of the
// children list (later siblings draw on top in the interface).
class GameObject final : public Object {
public:
    // Makes an object at the root of the active scene, or under `parent`.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // Makes a root object of `scene`, which need not be active yet (a scene loading across frames).
    static GameObject* Create(std::string name, Scene* scene);
    ~GameObject() override;

    Transform* transform() const { return m_transform; }

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    GameObject* parent() const { return m_parent; }
    // With worldPositionStays the object keeps where it is in the world; otherwise it keeps its
    // local values and moves with the new parent.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    // Null outside 0..childCount()-1.
    GameObject* GetChild(int index) const {
        return index >= 0 && index < childCount() ? m_children[size_t(index)].get() : nullptr;
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Path below this object, "Canvas3/Panel/Button"; an empty path yields this object.
    GameObject* FindChild(std::string_view path) const;
    // A direct or deeper descendant with this name, depth first.
    GameObject* FindInDescendants(std::string_view name) const;
    // Scene-wide: a plain name finds the first active object of that name in any loaded scene; a
    // path ("Main/Canvas3") starts at a root object of that name.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);

    Scene* scene() const;
    // True from Destroy until the object is deleted at the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Full path from the scene root, for log lines.
    std::string Path() const;

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string name);

    void UpdateActiveInHierarchy(bool parentActive);
    std::unique_ptr<GameObject> DetachFromOwner();
    void AttachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self, int index = -1);
    void MarkDestroying();
    // Runs OnDisable/OnDestroy over the subtree, children first.
    void RunDestroy();
    void RemoveComponent(Component* component);
    // Points the layout slot at the first live component that fills it, or at nothing.
    void RefreshLayoutSlot();

    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;  // set on roots only; children ask their root
    Transform* m_transform = nullptr;
    // The interface layout pass and every hit test ask each element for its RectTransform every
    // frame; keeping it here spares a dynamic_cast over every component of every element.
    Component* m_layoutSlot = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine

#include "engine/scene/Component.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, RectTransform>) {
        return static_cast<T*>(m_layoutSlot);
    } else {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) return t;
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->m_parent)
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : m_children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
