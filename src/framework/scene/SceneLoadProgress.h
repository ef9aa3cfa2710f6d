#pragma once

#include <memory>

#include "engine/scene/SceneLoadOperation.h"

namespace Vudura {

// One pending asynchronous scene load, as handed to the caller's progress callback.
class SceneLoadProgress {
public:
    // The engine holds a built scene at 0.9 until it may activate; that is as good as done.
    static constexpr float READY = 0.899999f;

    explicit SceneLoadProgress(std::shared_ptr<engine::SceneLoadOperation> operation)
        : m_operation(std::move(operation)) {}

    // 1 once the engine's progress reaches READY, otherwise the engine's progress (0 to 0.9).
    float Progress() const;
    // Lets the loaded scene replace the current one.
    void NotifyEnterScene();

private:
    std::shared_ptr<engine::SceneLoadOperation> m_operation;
};

}  // namespace Vudura
