/*
 * Connects the background view to its show and hide messages and adds a third that swaps the
 * picture by itself.
 */
#include "framework/ui/overlays/BackgroundMediator.h"

#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace Vudura {

BackgroundMediator::BackgroundMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
    : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_BACKGROUND_VIEW,
                           UIViewDisplayNotificationConstants::HIDE_BACKGROUND_VIEW) {}

void BackgroundMediator::OnLocalRegister() {
    RegNotifyHandler(UPDATE_BACKGROUND, NotifyHandler(this, &BackgroundMediator::OnUpdateBackground));
}

void BackgroundMediator::OnUpdateBackground(const Body* body) {
    // A message without a value leaves the present picture standing, as does one that arrives
    // while no view is held.
    if (!body || body->Value.IsNull() || !UIViewObj) return;
    UIViewObj->UpdateBackground(body->ValueString());
}

}  // namespace Vudura
