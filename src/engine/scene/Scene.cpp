/*
 * Serves lookups over a scene's root objects and deletes them with the scene; each root owns its
 * children, so the tree below goes too.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : m_name(std::move(name)) {}

Scene::~Scene() { m_roots.clear(); }

GameObject* Scene::GetRoot(int index) const {
    if (index < 0 || index >= rootCount()) return nullptr;
    return m_roots[index].get();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (const auto& root : m_roots) out.push_back(root.get());
    return out;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    // Duplicates resolve to the earliest root, and inactive roots count as well.
    for (const auto& root : m_roots)
        if (root->GetName() == name) return root.get();
    return nullptr;
}

}  // namespace engine
