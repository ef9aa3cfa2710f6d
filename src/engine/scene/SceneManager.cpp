/*
 * Replaces the active scene by either of two routes. LoadScene swaps at once outside a frame and
 * otherwise parks the data for OnEndOfFrame; LoadSceneAsync queues an operation that OnUpdate
 * builds in slices and OnEndOfFrame activates. Only the front of the queue advances, so a load
 * held back from activation also holds up those behind it. On both routes the new scene becomes
 * active before its objects are deserialized and its roots activated.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/ObjectTreeBuilder.h"
#include "engine/res/Resources.h"
#include "engine/res/SceneData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneManager::SceneManager() {
    // The store first, so it outlives the loads under way when the engine shuts down.
    if (Engine* engine = Engine::Current()) engine->GetService<Resources>();
}

SceneManager::~SceneManager() = default;

Scene* SceneManager::GetActiveScene() const {
    Engine* engine = Engine::Current();
    return engine ? engine->ActiveScene() : nullptr;
}

std::shared_ptr<SceneData> SceneManager::FindScene(const std::string& name) const {
    Resources* store = Resources::Current();
    std::shared_ptr<SceneData> data = store && !name.empty() ? store->Load<SceneData>("Scenes/" + name) : nullptr;
    if (!data) Log::Warning("SceneManager: unknown scene \"" + name + "\"; the current scene stays");
    return data;
}

bool SceneManager::LoadScene(const std::string& name) {
    std::shared_ptr<SceneData> data = FindScene(name);
    if (!data) return false;
    Engine* engine = Engine::Current();
    if (engine && engine->InFrame()) {
        // There is one slot: a second request in the same frame overwrites the first, though both
        // callers get true.
        m_pendingName = name;
        m_pendingScene = std::move(data);
        return true;
    }
    SwapIn(name, *data);
    return true;
}

void SceneManager::SwapIn(const std::string& name, const SceneData& data) {
    Engine* engine = Engine::Current();
    // Made active before building, since this builder, unlike the one in BuildSome, is given no
    // target scene.
    engine->SetActiveScene(std::make_unique<Scene>(name));
    ObjectTreeBuilder builder(engine->GetService<Resources>());
    for (size_t i = 0; i < data.roots().size(); ++i)
        builder.BuildSceneRoot(data.roots()[i], data.GetPath(), nullptr, i);
    builder.DeserializeAll();
    builder.ActivateRoots();
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                                 SceneLoadOperation::Completed completed) {
    std::shared_ptr<SceneData> data = FindScene(name);
    if (!data) return nullptr;
    std::shared_ptr<SceneLoadOperation> op(new SceneLoadOperation(name, std::move(data), std::move(completed)));
    m_loads.push_back(op);
    return op;
}

void SceneManager::OnUpdate() {
    if (!m_loads.empty() && !m_loads.front()->m_built) BuildSome(*m_loads.front());
}

void SceneManager::OnEndOfFrame() {
    if (m_pendingScene) {
        // Emptied before the swap, so a load requested during it can park for the next end of
        // frame instead of being cleared with this one.
        std::shared_ptr<SceneData> data = std::move(m_pendingScene);
        SwapIn(m_pendingName, *data);
    }
    if (!m_loads.empty() && m_loads.front()->m_built && m_loads.front()->m_allowActivation) {
        // Held locally and popped first, so the operation stays alive through its callback, which
        // may queue further loads.
        std::shared_ptr<SceneLoadOperation> op = m_loads.front();
        m_loads.pop_front();
        Activate(*op);
    }
}

void SceneManager::BuildSome(SceneLoadOperation& op) {
    Engine* engine = Engine::Current();
    const auto& roots = op.m_data->roots();
    const size_t count = roots.size();
    if (!op.m_builder) {
        op.m_scene = std::make_unique<Scene>(op.m_name);
        op.m_builder = std::make_unique<ObjectTreeBuilder>(engine->GetService<Resources>());
        op.m_builder->SetTargetScene(op.m_scene.get());
    }
    // With 10 roots and 4 per frame, three updates build 4, 4 and 2, and progress reads 0.36, 0.72
    // and 0.9.
    for (int built = 0; built < m_rootsPerFrame && op.m_nextRoot < count; ++built, ++op.m_nextRoot)
        op.m_builder->BuildSceneRoot(roots[op.m_nextRoot], op.m_data->GetPath(), nullptr, op.m_nextRoot);
    op.m_built = op.m_nextRoot >= count;
    // An empty scene counts as built on the first call; its separate case avoids dividing 0 by 0.
    op.m_progress = count == 0 ? 0.9f : 0.9f * float(op.m_nextRoot) / float(count);
}

void SceneManager::Activate(SceneLoadOperation& op) {
    Engine* engine = Engine::Current();
    // Taken before the move empties op.m_scene, because the callback below still needs the scene.
    Scene* active = op.m_scene.get();
    engine->SetActiveScene(std::move(op.m_scene));
    op.m_builder->DeserializeAll();
    op.m_builder->ActivateRoots();
    op.m_builder.reset();
    op.m_progress = 1.0f;
    op.m_done = true;
    if (op.m_completed) op.m_completed(*active);
}

}  // namespace engine
