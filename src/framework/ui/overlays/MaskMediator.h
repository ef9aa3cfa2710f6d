/*
 * Ties the mask view to its show and hide notifications; all handling is left to the base
 * mediator.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/MaskUIView.h"

namespace Vudura {

class MaskMediator : public VelmarUiViewMediator<MaskUIView> {
public:
    // Passed to the base constructor below as the name of this mediator.
    static inline const std::string NAME = "MaskMediator";

    MaskMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_MASK_VIEW,
                               UIViewDisplayNotificationConstants::HIDE_MASK_VIEW) {}
};

}  // namespace Vudura
