/*
 * Binds the fourth layer's view to its show and hide messages, adding no handlers of its own.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/Canvas4View.h"

namespace Vudura {

class Canvas4Mediator : public VelmarUiViewMediator<Canvas4View> {
public:
    static inline const std::string NAME = "Canvas4Mediator";

    // RegMediator checks for this signature before constructing; without it, an error is logged
    // and nothing is registered.
    Canvas4Mediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_CANVAS4_VIEW,
                               UIViewDisplayNotificationConstants::HIDE_CANVAS4_VIEW) {}
};

}  // namespace Vudura
