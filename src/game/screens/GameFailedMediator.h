/*
 * Lets notifications show and hide the failure popup: the class passes its base a name, the view
 * and the two constants, while the retry and back actions stay in GameFailedUIView.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/screens/GameFailedUIView.h"

namespace game {

// Final and without state of its own.
class GameFailedMediator final : public Vudura::VelmarUiViewMediator<GameFailedUIView> {
public:
    static inline const std::string NAME = "GameFailedMediator";
    GameFailedMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr,
                               Vudura::UIViewDisplayNotificationConstants::SHOW_GAME_FAILED_VIEW,
                               Vudura::UIViewDisplayNotificationConstants::HIDE_GAME_FAILED_VIEW) {}
};

}  // namespace game
