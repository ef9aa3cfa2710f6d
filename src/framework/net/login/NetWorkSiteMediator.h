/*
 * Binds a NetWorkSiteMgr view to the two notifications that open and close it. Code that wants the
 * picker sends SHOW or HIDE instead of calling the view.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/net/login/NetWorkSiteMgr.h"

namespace Vudura {

class NetWorkSiteMediator : public VelmarUiViewMediator<NetWorkSiteMgr> {
public:
    static inline const std::string NAME = "NetWorkSiteMediator";
    static inline const std::string SHOW = "SHOW_LG_NetWorkSite_VIEW";
    static inline const std::string HIDE = "HIDE_LG_NetWorkSite_VIEW";

    NetWorkSiteMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr);
};

}  // namespace Vudura
