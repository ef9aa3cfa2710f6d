/*
 * Turns a text into a show notification for the toast view. Server notices end in the same Show
 * call as direct requests, so both follow one path.
 */
#include "framework/ui/overlays/TipsMediator.h"

#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace Vudura {

TipsMediator::TipsMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
    : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_TIPS_VIEW,
                           UIViewDisplayNotificationConstants::HIDE_TIPS_VIEW) {}

void TipsMediator::Show(const std::string& msg) {
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_TIPS_VIEW,
                                         Body::ValueFactory(msg));
}

void TipsMediator::OnLocalRegister() {
    RegNotifyHandler(NOTICE_MSG_HANDLE, NotifyHandler(this, &TipsMediator::OnNotice));
}

void TipsMediator::OnNotice(const Body* body) {
    // A notice without a value is dropped here, so it does not lead to an empty toast.
    if (!body || body->Value.IsNull()) return;
    Show(body->ValueString());
}

}  // namespace Vudura
