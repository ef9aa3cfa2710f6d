/*
 * Connects PhoneLoginUIView to the pair of shared notification constants that show and hide it.
 * The view sends the same hide constant itself for its close button and the back key, so both must
 * stay the same.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/net/login/PhoneLoginUIView.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace Vudura {

class PhoneLoginUIMediator : public VelmarUiViewMediator<PhoneLoginUIView> {
public:
    static inline const std::string NAME = "PhoneLoginUIMediator";

    PhoneLoginUIMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_LG_PhoneLoginUI_VIEW,
                               UIViewDisplayNotificationConstants::HIDE_LG_PhoneLoginUI_VIEW) {}
};

}  // namespace Vudura
