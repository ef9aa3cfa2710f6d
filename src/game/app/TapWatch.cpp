#include "game/app/TapWatch.h"

#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

bool IsAncestorOrSelf(const engine::GameObject* ancestor, const engine::GameObject* object) {
    for (const engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

}  // namespace

std::optional<glm::vec2> TapWatch::PointOf(const engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const glm::vec2 centre = rect->GetScreenRect().Centre();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= float(engine::Screen::width()) ||
        centre.y >= float(engine::Screen::height()))
        return std::nullopt;
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return std::nullopt;
    const engine::UiRaycastResult hit = events->Raycast(centre);
    if (!IsAncestorOrSelf(object, hit.gameObject)) return std::nullopt;
    return centre;
}

bool TapWatch::Ready(const engine::GameObject* target) {
    const auto* button = target ? target->GetComponent<engine::Button>() : nullptr;
    const std::optional<glm::vec2> at = PointOf(target);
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
