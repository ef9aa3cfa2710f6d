/*
 * Runs a popup's opening and closing around the shared stack, the mask notifications and a scale
 * tween. Showing pushes the popup, runs the base show step, raises the root above its siblings and
 * starts the animation. Hiding pops the stack, moves or hides the mask, and leaves the base hide
 * step to the end of the closing animation.
 */
#include "framework/ui/PopUIView.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/GlobalConstants.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace Vudura {

PopUIMgr PopUIView::PopUiMgr;

namespace {

// Only the initialiser's side effect matters: it registers a callback that empties the static
// stack.
[[maybe_unused]] const bool g_ResetRegistered = [] {
    SingletonRegistry::RegisterReset([] { PopUIView::PopUiMgr.Clear(); });
    return true;
}();

}  // namespace

void PopUIView::OnShowBefore() {
    if (engine::GameObject* root = ViewRoot()) root->transform()->SetLocalScale(glm::vec3(0.0f));
}

void PopUIView::OnShow(const Body* body) {
    const Body show = body ? *body : Body::DurationFactory(GlobalConstants::DEFAULT_SHOW_DURATION);
    // The stack needs a shared pointer to this popup, which exists only while a shared_ptr owns
    // it.
    if (auto self = std::dynamic_pointer_cast<PopUIView>(weak_from_this().lock()))
        PopUiMgr.Push(self);
    else
        engine::Log::Error("PopUIView " + std::to_string(ViewId()) + " is not held by a view table; not stacked");
    OSUIView::OnShow(&show);
    engine::GameObject* root = ViewRoot();
    if (!root) return;
    root->transform()->SetAsLastSibling();
    // A closing animation may still be running and would pull the scale back to zero.
    engine::Tweens::KillTweensOf(root->transform());
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_MASK_VIEW,
                                         Body::ValueFactory(root->transform()));
    std::weak_ptr<UIView> weak = weak_from_this();
    // The popup may be destroyed before the tween ends; the weak pointer is checked before the
    // captured `this` is used.
    OnShowAnimation(show).OnComplete([this, weak] {
        if (weak.lock()) OnShowFinish();
    });
}

bool PopUIView::OnBackKey() {
    UIMgrBehaviour* manager = Behaviour();
    if (!manager || !manager->UIMgrObj()) return false;
    manager->UIMgrObj()->HideUI(ViewId());
    return true;
}

void PopUIView::OnHide(const Body* body) {
    // Popped before the root is checked, so the stack and mask are updated even when the root is
    // gone. With A below B, closing B returns A and the mask goes to A; closing A then returns
    // null and the mask is hidden.
    std::shared_ptr<PopUIView> top = PopUiMgr.Pop();
    const Body hide = body ? *body : Body::DurationFactory(GlobalConstants::DEFAULT_HIDE_DURATION);
    if (top && top->ViewRoot())
        VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_MASK_VIEW,
                                             Body::ValueFactory(top->ViewRoot()->transform()));
    else
        VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_MASK_VIEW, hide);
    engine::GameObject* root = ViewRoot();
    if (!root) return;
    engine::Tweens::KillTweensOf(root->transform());
    std::weak_ptr<UIView> weak = weak_from_this();
    // The body is captured by value because the local is gone by the time the animation completes.
    OnHideAnimation(hide).OnComplete([this, weak, hide] {
        if (weak.lock()) OSUIView::OnHide(&hide);
    });
}

engine::Tween PopUIView::OnShowAnimation(const Body& body) {
    return engine::Tweens::Scale(ViewRoot()->transform(), 1.0f, body.Duration)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(body.Delay);
}

engine::Tween PopUIView::OnHideAnimation(const Body& body) {
    return engine::Tweens::Scale(ViewRoot()->transform(), 0.0f, body.Duration)
        .SetEase(engine::Ease::OutQuint)
        .SetDelay(body.Delay);
}

}  // namespace Vudura
