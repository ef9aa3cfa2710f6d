/*
 * Maintains the tree of scene objects and passes activity changes down it. Each object is owned by
 * exactly one list, its parent's children or its scene's roots, and SetParent moves it with
 * DetachFromOwner followed by AttachTo. UpdateActiveInHierarchy recomputes the effective state
 * from the top down and has each component bring its callbacks in line. Destruction has two
 * stages: RunDestroy fires the callbacks while the tree is still whole, and the destructor later
 * frees children and then components.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Empty segments are dropped, so "a//b/" gives "a" and "b", and an empty path gives no parts. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform->m_gameObject = this;
    transform->SetName(GetName());
    m_transform = transform.get();
    // The transform is always the first component and skips AddComponent; it is first told of its
    // state when AttachTo updates the activity.
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, so a child's OnDestroy can still reach its parent.
    m_children.clear();
    m_layoutSlot = nullptr;
    m_components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    // Ownership moves into the parent or scene list, so the returned pointer does not own the
    // object. If there is neither a parent nor an engine, the unique_ptr frees the object on
    // return.
    GameObject* raw = object.get();
    if (parent) {
        raw->AttachTo(parent, nullptr, std::move(object));
    } else {
        Engine* engine = Engine::Current();
        if (!engine) {
            Log::Error("GameObject::Create(" + raw->GetName() + ") needs a running engine");
            return nullptr;
        }
        raw->AttachTo(nullptr, engine->ActiveScene(), std::move(object));
    }
    return raw;
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    // The cast selects the overload taking a parent, which falls back to the active scene.
    if (!scene) return Create(std::move(name), static_cast<GameObject*>(nullptr));
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->AttachTo(nullptr, scene, std::move(object));
    return raw;
}

void GameObject::AttachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self, int index) {
    m_parent = parent;
    // Only roots store a scene; scene() finds it for the others by walking up. Without a parent,
    // the scene must not be null.
    m_scene = parent ? nullptr : scene;
    auto& list = parent ? parent->m_children : scene->m_roots;
    // A negative or too large index appends: with 3 entries, both -1 and 5 become 3.
    if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, std::move(self));
    // The new parent is already set, so this change is counted under the new ancestors, as
    // DetachFromOwner counted it under the old ones.
    m_transform->NoteOwnChange();
    m_transform->MarkDirty();
    UpdateActiveInHierarchy(parent ? parent->m_activeInHierarchy : true);
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    // Counted while the old ancestors are still above: they lose what was under them.
    m_transform->NoteOwnChange();
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    // The result is now the sole owner, and dropping it would destroy the whole subtree.
    // m_activeInHierarchy is left as it was, so AttachTo can compare old and new: a move between
    // two active parents fires no OnDisable or OnEnable.
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    m_parent = nullptr;
    m_scene = nullptr;
    return self;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Under an inactive parent only m_activeSelf changes; it takes effect once the parent becomes
    // active.
    UpdateActiveInHierarchy(m_parent ? m_parent->m_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    const bool changed = now != m_activeInHierarchy;
    // Stored before the callbacks, because RefreshLiveState reads it through activeInHierarchy().
    m_activeInHierarchy = now;
    if (changed || now) {
        // Components are told before the children. By index up to the count at the start: a
        // callback may add components (AddComponent tells those itself, so they are not told
        // twice) and may grow the vector, but none is removed before the end of the frame.
        // Hiding and showing a board of blocks runs this for every node, so it copies nothing.
        const size_t count = m_components.size();
        for (size_t i = 0; i < count; ++i) m_components[i]->RefreshLiveState();
        // Runs after the OnDisable calls, so routines started there are stopped as well. It also
        // covers disabled components, which get no OnDisable but may have routines running.
        if (!now && changed) {
            if (Engine* e = Engine::Current())
                for (size_t i = 0; i < count; ++i) e->Routines().StopAll(m_components[i].get());
        }
    }
    // A child's state depends only on this result and its own flag, so an unchanged result has
    // nothing to pass down.
    if (!changed) return;
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->UpdateActiveInHierarchy(now);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent && (parent || m_scene)) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too.
    // Either case would leave a subtree that owns itself and hangs from no scene.
    for (GameObject* p = parent; p; p = p->m_parent) {
        if (p == this) {
            Log::Error("cannot parent " + GetName() + " under its own descendant " + parent->GetName());
            return;
        }
    }
    // The world pose and the scene are both found through the old ancestors, so they must be read
    // before DetachFromOwner cuts the link.
    const glm::vec3 worldPos = m_transform->position();
    const glm::quat worldRot = m_transform->rotation();
    const glm::vec3 worldScale = m_transform->lossyScale();
    Scene* targetScene = parent ? nullptr : scene();
    if (!parent && !targetScene) {
        if (Engine* e = Engine::Current()) targetScene = e->ActiveScene();
    }
    std::unique_ptr<GameObject> self = DetachFromOwner();
    AttachTo(parent, targetScene, std::move(self));
    if (worldPositionStays) {
        m_transform->SetPosition(worldPos);
        m_transform->SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->m_transform->lossyScale() : glm::vec3(1.0f);
        glm::vec3 local = worldScale;
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. No local scale
        // can restore the size under a zero parent scale, so 0 is used instead of dividing.
        for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
        m_transform->SetLocalScale(local);
    }
}

int GameObject::GetSiblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    int current = GetSiblingIndex();
    // The index is the final position, counted after the object is taken out: moving a to 2 in a,
    // b, c, d gives b, c, a, d. Out-of-range values go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (current == index) return;
    std::unique_ptr<GameObject> self = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* node = this;
    for (std::string_view part : SplitPath(path)) {
        const GameObject* next = nullptr;
        // Takes the first child with a matching name and never goes back to try a later namesake.
        // Inactive children match too, and an empty path returns this object itself.
        for (const auto& child : node->m_children)
            if (child->GetName() == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<GameObject*>(node);
}

// Depth first: a child's whole subtree is searched before its next sibling. Inactive objects are
// included, this object is not.
GameObject* GameObject::FindInDescendants(std::string_view name) const {
    for (const auto& child : m_children) {
        if (child->GetName() == name) return child.get();
        if (GameObject* found = child->FindInDescendants(name)) return found;
    }
    return nullptr;
}

namespace {
GameObject* FindActiveByName(GameObject* node, std::string_view name) {
    // Nothing below an inactive node can be active, so the whole branch is skipped.
    if (!node->activeInHierarchy()) return nullptr;
    if (node->GetName() == name) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (GameObject* found = FindActiveByName(node->GetChild(i), name)) return found;
    return nullptr;
}

GameObject* FindActiveByTag(GameObject* node, std::string_view tag) {
    if (!node->activeInHierarchy()) return nullptr;
    if (node->CompareTag(tag)) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (GameObject* found = FindActiveByTag(node->GetChild(i), tag)) return found;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    std::vector<std::string_view> parts = SplitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    for (Scene* scene : engine->LoadedScenes()) {
        // A single name matches at any depth, while a path must start at a root. Scenes are
        // searched in the order LoadedScenes gives, and the first match wins.
        if (parts.size() == 1) {
            for (GameObject* root : scene->GetRootGameObjects())
                if (GameObject* found = FindActiveByName(root, parts[0])) return found;
            continue;
        }
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->GetName() != parts[0]) continue;
            GameObject* node = root;
            for (size_t i = 1; node && i < parts.size(); ++i) node = node->FindChild(parts[i]);
            // Checking the last node is enough, since it can be active only if all its ancestors
            // are. Otherwise the next root of the same name is tried.
            if (node && node->activeInHierarchy()) return node;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (Scene* scene : engine->LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (GameObject* found = FindActiveByTag(root, tag)) return found;
    return nullptr;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->m_parent) root = root->m_parent;
    return root->m_scene;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->SetName(GetName());
    m_components.push_back(std::move(component));
    // The first component that claims the slot keeps it; later ones are ignored until
    // RefreshLayoutSlot chooses again.
    if (!m_layoutSlot && raw->FillsLayoutSlot()) m_layoutSlot = raw;
    // An object being destroyed still takes ownership but does not wake the component. On an
    // active object, Awake and, if enabled, OnEnable have run by the time this function returns.
    if (m_destroying) return raw;
    raw->RefreshLiveState();
    return raw;
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [component](const auto& p) { return p.get() == component; });
    if (it == m_components.end()) return;
    // Frees the component without running OnDisable or OnDestroy, which belong to
    // Component::RunDestroy. Afterwards the pointer serves only for the address comparison below.
    m_components.erase(it);
    if (m_layoutSlot == component) RefreshLayoutSlot();
}

void GameObject::RefreshLayoutSlot() {
    m_layoutSlot = nullptr;
    // A destroyed component can still be in the list when RunDestroy calls this, so the flag is
    // checked to avoid choosing it again.
    for (const auto& c : m_components)
        if (!c->m_destroyed && c->FillsLayoutSlot()) {
            m_layoutSlot = c.get();
            return;
        }
}

void GameObject::MarkDestroying() {
    if (m_destroying) return;
    m_destroying = true;
}

void GameObject::RunDestroy() {
    // Children go first, so their OnDestroy still finds the parent's components undestroyed. The
    // index loops allow callbacks to add entries, and a repeated call fires nothing twice because
    // Component::RunDestroy returns early.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->RunDestroy();
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->RunDestroy();
}

std::string GameObject::Path() const {
    // Names run from the root down, as in "Board/Row/Cell", the form that Find splits.
    return m_parent ? m_parent->Path() + "/" + GetName() : GetName();
}

}  // namespace engine
