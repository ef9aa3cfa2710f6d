// The one rule of CardHelp that needs the interface toolkit, kept apart so that the rules
// themselves link (and fuzz) without a scene.
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "pushtile/CardHelp.h"

namespace pushtile {

glm::vec2 CardHelp::ExchangePosition(engine::GameObject* viewRoot, glm::vec2 screenPos) {
    if (!viewRoot) return screenPos;
    engine::Transform* parent = viewRoot->transform()->parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    const engine::RectTransform* canvasRect = grand ? grand->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    glm::vec2 local;
    if (!canvasRect || !canvasRect->ScreenPointToLocalPoint(screenPos, local)) return screenPos;
    return local;
}

}  // namespace pushtile
