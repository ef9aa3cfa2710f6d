#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/EngineService.h"
#include "engine/scene/SceneLoadOperation.h"

namespace engine {

class Scene;
class SceneData;

// Loads scene files ("Scenes/<name>.scene", the template format's list of root objects) in
// place of the active scene; objects made persistent (Engine::DontDestroyOnLoad) stay.
class SceneManager final : public EngineService {
public:
    SceneManager();
    ~SceneManager() override;

    // Replaces the active scene. Outside a frame (start-up, tests) that happens before the call
    // returns; during a frame it happens at the end of the frame, so the component that asked,
    // which usually belongs to the old scene, is not destroyed while its code still runs.
    // An unknown scene is logged and leaves the current one (false).
    bool LoadScene(const std::string& name);

    // Builds the scene a few root objects per frame and swaps it in at the end of the frame in
    // which it is complete (and activation is allowed), then calls `completed`. Loads asked for
    // while one runs wait their turn. Null (logged) for an unknown scene.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                       SceneLoadOperation::Completed completed = {});

    Scene* GetActiveScene() const;

    // Root objects an asynchronous load builds per frame (at least 1).
    void SetRootsPerFrame(int count) { m_rootsPerFrame = count < 1 ? 1 : count; }
    int RootsPerFrame() const { return m_rootsPerFrame; }

    void OnUpdate() override;
    void OnEndOfFrame() override;

private:
    std::shared_ptr<SceneData> FindScene(const std::string& name) const;
    void SwapIn(const std::string& name, const SceneData& data);
    void BuildSome(SceneLoadOperation& op);
    void Activate(SceneLoadOperation& op);

    std::deque<std::shared_ptr<SceneLoadOperation>> m_loads;
    std::string m_pendingName;
    std::shared_ptr<SceneData> m_pendingScene;
    int m_rootsPerFrame = 4;
};

}  // namespace engine
