/*
 * Turns the engine's load state into progress for callers.
 */
#include "framework/scene/SceneLoadProgress.h"

namespace Vudura {

float SceneLoadProgress::Progress() const {
    if (!m_operation) return 0.0f;
    const float progress = m_operation->progress();
    // An engine value of 0.9 gives 1; 0.45 stays 0.45.
    return progress >= READY ? 1.0f : progress;
}

void SceneLoadProgress::NotifyEnterScene() {
    if (m_operation) m_operation->SetAllowSceneActivation(true);
}

}  // namespace Vudura
