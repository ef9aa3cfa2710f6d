/*
 * Ties the victory popup to the framework's notifications: the constructor passes its base the
 * view, the manager and the names of the show and hide notifications, and the class adds no logic
 * of its own.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/screens/GameVictoryUIView.h"

namespace game {

class GameVictoryMediator final : public Vudura::VelmarUiViewMediator<GameVictoryUIView> {
public:
    static inline const std::string NAME = "GameVictoryMediator";
    GameVictoryMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr, Vudura::UIViewDisplayNotificationConstants::SHOW_GAME_VICTORY_VIEW,
                               Vudura::UIViewDisplayNotificationConstants::HIDE_GAME_VICTORY_VIEW) {}
};

}  // namespace game
