/*
 * Pairs TestGameMainUIView with SHOW_TEST_GAME_MAIN_VIEW and HIDE_TEST_GAME_MAIN_VIEW through the
 * base mediator. The settings popup sends the second when the player goes back to the hall, ahead
 * of the notification that shows the hall.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/screens/TestGameMainUIView.h"

namespace game {

class TestGameMainMediator final : public Vudura::VelmarUiViewMediator<TestGameMainUIView> {
public:
    static inline const std::string NAME = "TestGameMainMediator";
    TestGameMainMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr,
                               Vudura::UIViewDisplayNotificationConstants::SHOW_TEST_GAME_MAIN_VIEW,
                               Vudura::UIViewDisplayNotificationConstants::HIDE_TEST_GAME_MAIN_VIEW) {}
};

}  // namespace game
