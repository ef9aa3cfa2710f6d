#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: the root objects it owns. The engine keeps the active scene and a persistent
// one whose objects survive scene loads.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    GameObject* GetRoot(int index) const;
    std::vector<GameObject*> GetRootGameObjects() const;
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class GameObject;
    friend class Engine;

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace engine
