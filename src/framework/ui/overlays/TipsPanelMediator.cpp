/*
 * Packs a message and two optional callbacks into one body and sends it as the show notification
 * of the tips panel.
 */
#include "framework/ui/overlays/TipsPanelMediator.h"

#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/GlobalConstants.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/OverlayParams.h"

namespace Vudura {

TipsPanelMediator::TipsPanelMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
    : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_TIPSPANEL_VIEW,
                           UIViewDisplayNotificationConstants::HIDE_TIPSPANEL_VIEW) {}

void TipsPanelMediator::Show(const std::string& msg, std::function<void()> configListener,
                             std::function<void()> cancelListener) {
    // The order is what the receiver reads by: text, confirm, cancel. A missing callback still
    // fills its place as null, so the array has three elements in each case.
    Body body = Body::ValueParamsFactory({Object(msg), OverlayParams::Box(std::move(configListener)),
                                          OverlayParams::Box(std::move(cancelListener))});
    body.Duration = GlobalConstants::DEFAULT_SHOW_DURATION;
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_TIPSPANEL_VIEW, body);
}

}  // namespace Vudura
