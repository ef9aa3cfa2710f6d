#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class ObjectTreeBuilder;
class Scene;
class SceneData;

// A scene being loaded across frames by SceneManager::LoadSceneAsync. As engines report it,
// progress runs from 0 to 0.9 while the scene's objects are built, stays at 0.9 while
// activation is held back, and reaches 1 (isDone) once the scene has replaced the active one.
class SceneLoadOperation {
public:
    using Completed = std::function<void(Scene&)>;
    ~SceneLoadOperation();

    const std::string& sceneName() const { return m_name; }
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }

    // When false the built scene waits (at 0.9) until it is set back to true.
    bool allowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }

private:
    friend class SceneManager;
    SceneLoadOperation(std::string name, std::shared_ptr<const SceneData> data, Completed completed);

    std::string m_name;
    std::shared_ptr<const SceneData> m_data;
    Completed m_completed;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_allowActivation = true;
    // Build state: the roots are built, held inactive, into a scene of their own that is not
    // active yet; activation hands that scene to the engine.
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<ObjectTreeBuilder> m_builder;
    size_t m_nextRoot = 0;
    bool m_built = false;
};

}  // namespace engine
