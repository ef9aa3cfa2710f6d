/*
 * Binds the second layer's view to its show and hide messages and leaves the rest to the base
 * mediator.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/Canvas2View.h"

namespace Vudura {

class Canvas2Mediator : public VelmarUiViewMediator<Canvas2View> {
public:
    static inline const std::string NAME = "Canvas2Mediator";

    // RegMediator passes exactly these two arguments for a view id other than -1.
    Canvas2Mediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_CANVAS2_VIEW,
                               UIViewDisplayNotificationConstants::HIDE_CANVAS2_VIEW) {}
};

}  // namespace Vudura
