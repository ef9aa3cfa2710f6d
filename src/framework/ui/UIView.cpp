/*
 * Ties a view to its root object: showing and hiding switch the root's active flag, lookups search
 * below it, and removal ends the tie.
 */
#include "framework/ui/UIView.h"

#include "engine/core/Engine.h"

namespace Vudura {

UIView::UIView(int viewId, engine::GameObject* viewRoot, UIMgrBehaviour* behaviour)
    : m_ViewId(viewId), m_ViewRoot(viewRoot), m_Behaviour(behaviour) {}

void UIView::OnRemove() {
    if (engine::GameObject* root = m_ViewRoot.Get()) engine::Destroy(root);
    // From here ViewRoot is null, which turns later OnShow, OnHide and FindChildObject calls into
    // no-ops.
    m_ViewId = -1;
    m_ViewRoot = nullptr;
    m_Behaviour = nullptr;
}

void UIView::OnShow(const Body*) {
    engine::GameObject* root = m_ViewRoot.Get();
    if (root && !root->activeInHierarchy()) root->SetActive(true);
}

void UIView::OnHide(const Body*) {
    engine::GameObject* root = m_ViewRoot.Get();
    // The root's own flag is tested here, so a root under an inactive parent is still switched off
    // and does not reappear with that parent.
    if (root && root->activeSelf()) root->SetActive(false);
}

engine::GameObject* UIView::FindChildObject(const std::string& name) const {
    engine::GameObject* root = m_ViewRoot.Get();
    return root ? root->FindChild(name) : nullptr;
}

engine::GameObject* UIView::FindChild(const engine::GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i);
        // The whole name must match; a path such as "Panel/BtnClose" is not split here.
        if (child->GetName() == name) return child;
        if (engine::GameObject* found = FindChild(child, name)) return found;
    }
    return nullptr;
}

}  // namespace Vudura
