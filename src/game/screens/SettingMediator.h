/*
 * Pairs SettingUIView with SHOW_SETTING_VIEW and HIDE_SETTING_VIEW through the base mediator. The
 * in-game settings button sends the first, and the popup's own menu, restart and resume handlers
 * send the second before anything else happens to the level.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/screens/SettingUIView.h"

namespace game {

class SettingMediator final : public Vudura::VelmarUiViewMediator<SettingUIView> {
public:
    static inline const std::string NAME = "SettingMediator";
    SettingMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr,
                               Vudura::UIViewDisplayNotificationConstants::SHOW_SETTING_VIEW,
                               Vudura::UIViewDisplayNotificationConstants::HIDE_SETTING_VIEW) {}
};

}  // namespace game
