/*
 * Passes the picker's name and its show and hide notifications to the base.
 */
#include "framework/net/login/NetWorkSiteMediator.h"

namespace Vudura {

NetWorkSiteMediator::NetWorkSiteMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
    : VelmarUiViewMediator(NAME, std::move(view), uIMgr, SHOW, HIDE) {}

}  // namespace Vudura
