/*
 * Swaps the picture held under the view's root, on request or as part of a show that carries a
 * path.
 */
#include "framework/ui/overlays/BackgroundUIView.h"

#include "engine/core/Engine.h"
#include "framework/messaging/Body.h"
#include "framework/ui/UIMgr.h"

namespace Vudura {

void BackgroundUIView::OnShow(const Body* body) {
    UIView::OnShow(body);
    if (body && !body->Value.IsNull()) UpdateBackground(body->ValueString());
}

void BackgroundUIView::UpdateBackground(const std::string& path) {
    if (engine::GameObject* old = m_Background.Get()) engine::Destroy(old);
    m_Background = nullptr;
    m_CurrentBackground = path;
    // If the path yields no root, the old picture is already gone while the path stays recorded.
    m_Background = UIMgr::CreateUIViewObj(path, ViewRoot(), true);
}

}  // namespace Vudura
