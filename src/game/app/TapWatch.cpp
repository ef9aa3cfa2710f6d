#include "game/app/TapWatch.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/app/GameAutoPlayer.h"

namespace game {

bool TapWatch::Ready(const engine::GameObject* target) {
    const auto* button = target ? target->GetComponent<engine::Button>() : nullptr;
    const std::optional<glm::vec2> at = GameAutoPlayer::TapPointOf(target);
    if (!at || (button && !button->IsInteractable())) {
        m_last.reset();
        m_stillFrames = 0;
        return false;
    }
    m_stillFrames = m_last && glm::distance(*m_last, *at) < 0.5f ? m_stillFrames + 1 : 0;
    m_last = at;
    return m_stillFrames >= STILL_FRAMES;
}

}  // namespace game
