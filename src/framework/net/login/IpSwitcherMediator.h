/*
 * Binds IpSwitcherUIView to the mediator base under a fixed name, which the constructor passes on
 * to that base.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/net/login/IpSwitcherUIView.h"

namespace Vudura {

class IpSwitcherMediator : public VelmarUiViewMediator<IpSwitcherUIView> {
public:
    static inline const std::string NAME = "IpSwitcherMediator";

    IpSwitcherMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr);
};

}  // namespace Vudura
