/*
 * Connects the level-list popup to the notifications that open and close it; the class only hands
 * its base a name, the view and that pair of notifications.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/screens/ChapterOptionUIView.h"

namespace game {

class ChapterOptionMediator final : public Vudura::VelmarUiViewMediator<ChapterOptionUIView> {
public:
    static inline const std::string NAME = "ChapterOptionMediator";
    // The shared pointer is taken by value and moved on, so the base ends up holding this
    // reference.
    ChapterOptionMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr,
                               Vudura::UIViewDisplayNotificationConstants::SHOW_CHAPTEROPTION_VIEW,
                               Vudura::UIViewDisplayNotificationConstants::HIDE_CHAPTEROPTION_VIEW) {}
};

}  // namespace game
