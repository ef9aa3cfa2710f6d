/*
 * Joins the hall screen to its show and hide notifications; loading shapes, sliding the controls
 * and starting the game belong to GameHallUIView, so only the name and the notification pair are
 * set here.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/screens/GameHallUIView.h"

namespace game {

class GameHallMediator final : public Vudura::VelmarUiViewMediator<GameHallUIView> {
public:
    static inline const std::string NAME = "GameHallMediator";
    GameHallMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr,
                               Vudura::UIViewDisplayNotificationConstants::SHOW_GAMEHALL_VIEW,
                               Vudura::UIViewDisplayNotificationConstants::HIDE_GAMEHALL_VIEW) {}
};

}  // namespace game
