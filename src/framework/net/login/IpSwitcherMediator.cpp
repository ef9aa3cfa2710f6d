/*
 * Hands the base mediator its name, the view, the UI manager and the two notifications that show
 * and hide this screen.
 */
#include "framework/net/login/IpSwitcherMediator.h"

#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace Vudura {

IpSwitcherMediator::IpSwitcherMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
    : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_LG_IpSwitcher_VIEW,
                           UIViewDisplayNotificationConstants::HIDE_LG_IpSwitcher_VIEW) {}

}  // namespace Vudura
