/*
 * Ties the reward popup to the framework's notifications: the constructor hands its base the view,
 * the manager and the names of the show and hide notifications, and adds no behaviour of its own.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/screens/GameRewardUIView.h"

namespace game {

class GameRewardMediator final : public Vudura::VelmarUiViewMediator<GameRewardUIView> {
public:
    static inline const std::string NAME = "GameRewardMediator";
    GameRewardMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr, Vudura::UIViewDisplayNotificationConstants::SHOW_GAME_REWARD_VIEW,
                               Vudura::UIViewDisplayNotificationConstants::HIDE_GAME_REWARD_VIEW) {}
};

}  // namespace game
