/*
 * Keeps a CanvasGroup attached to its object's RectTransform while it is enabled, which is where
 * the walk up the parents in GroupsAllowInteraction finds it.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/res/PropertyReader.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

bool CanvasGroup::GroupsAllowInteraction(const GameObject* object) {
    for (const GameObject* go = object; go; go = go->parent()) {
        const RectTransform* rt = RectTransform::Of(go);
        const CanvasGroup* group = rt ? rt->canvasGroup() : nullptr;
        if (!group) continue;
        // This test comes first: a group that is not interactable blocks even when it ignores its
        // parents, since that flag only cuts off the groups above it.
        if (!group->interactable()) return false;
        if (group->ignoreParentGroups()) return true;
    }
    return true;
}

void CanvasGroup::OnEnable() { RectTransform::Require(gameObject())->Attach(this); }

void CanvasGroup::OnDisable() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) rt->Detach(this);
}

void CanvasGroup::Deserialize(const PropertyReader& reader) {
    SetAlpha(reader.GetFloat("alpha", m_alpha));
    m_interactable = reader.GetBool("interactable", m_interactable);
    m_blocksRaycasts = reader.GetBool("blocksRaycasts", m_blocksRaycasts);
    m_ignoreParentGroups = reader.GetBool("ignoreParentGroups", m_ignoreParentGroups);
}

}  // namespace engine
