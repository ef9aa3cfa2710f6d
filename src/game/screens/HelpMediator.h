/*
 * Pairs HelpUIView with its two notifications: the base mediator is given SHOW_HELP_VIEW to open
 * the help and HIDE_HELP_VIEW to close it, the latter also being what the view's close button
 * sends.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/screens/HelpUIView.h"

namespace game {

class HelpMediator final : public Vudura::VelmarUiViewMediator<HelpUIView> {
public:
    static inline const std::string NAME = "HelpMediator";
    HelpMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr, Vudura::UIViewDisplayNotificationConstants::SHOW_HELP_VIEW,
                               Vudura::UIViewDisplayNotificationConstants::HIDE_HELP_VIEW) {}
};

}  // namespace game
