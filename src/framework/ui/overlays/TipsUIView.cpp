#include "framework/ui/overlays/TipsUIView.h"

#include "engine/scene/Transform.h"
#include "framework/messaging/Body.h"
#include "framework/ui/overlays/TipsMgr.h"

namespace Vudura {

void TipsUIView::OnControlInit() { TipsMgr::Ins().Root = ViewRoot(); }

void TipsUIView::OnShow(const Body* body) {
    UIView::OnShow(body);
    if (engine::GameObject* root = ViewRoot()) root->transform()->SetAsLastSibling();
    // A show without a text only brings the layer up.
    if (body && !body->Value.IsNull()) TipsMgr::Ins().SetText(body->ValueString());
}

void TipsUIView::OnRemove() {
    UIView::OnRemove();
    TipsMgr::Ins().Release();
}

}  // namespace Vudura
