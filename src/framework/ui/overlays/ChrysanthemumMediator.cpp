/*
 * Lets any code raise or drop the overlay through the facade without holding its view, and handles
 * one extra message that hides it with a text.
 */
#include "framework/ui/overlays/ChrysanthemumMediator.h"

#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/OverlayParams.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace Vudura {

ChrysanthemumMediator::ChrysanthemumMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
    : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_CHRYSANTHEMUM_VIEW,
                           UIViewDisplayNotificationConstants::HIDE_CHRYSANTHEMUM_VIEW) {}

void ChrysanthemumMediator::Show(const std::string& outMsg, const std::string& showMsg, float delay, float timeout,
                                 std::function<void()> outAction) {
    // Copies outMsg, because the action may run after the caller's string is gone.
    OverlayParams::Action toast = [outMsg] { TipsMediator::Show(outMsg); };
    // The values go out in another order than the parameters: Show("late", "wait", 1, 10, f) sends
    // 1, 10, the toast for "late", "wait", f. Code that reads them by position depends on this
    // order.
    VelmarFacade::Ins().SendNotification(
        UIViewDisplayNotificationConstants::SHOW_CHRYSANTHEMUM_VIEW,
        Body::ValueParamsFactory({Object(delay), Object(timeout), OverlayParams::Box(std::move(toast)),
                                  Object(showMsg), OverlayParams::Box(std::move(outAction))}));
}

void ChrysanthemumMediator::Show() {
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_CHRYSANTHEMUM_VIEW);
}

void ChrysanthemumMediator::Hide() {
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_CHRYSANTHEMUM_VIEW);
}

void ChrysanthemumMediator::OnLocalRegister() {
    RegNotifyHandler(CHRYSANHIDEMSG, NotifyHandler(this, &ChrysanthemumMediator::OnHideMsg));
}

void ChrysanthemumMediator::OnHideMsg(const Body* body) {
    if (!body || !UIViewObj) return;
    // A body without a value still hides the overlay, with an empty text; a missing body does
    // nothing.
    UIViewObj->Hide(body->Value.IsNull() ? std::string() : body->Value.ToString());
}

}  // namespace Vudura
