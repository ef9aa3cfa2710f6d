/*
 * Binds the tuning panel to its show and hide notifications; whatever the panel does once open
 * lives in GMUIView, and this class adds only the name and the two notification constants.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/screens/GMUIView.h"

namespace game {

class GMMediator final : public Vudura::VelmarUiViewMediator<GMUIView> {
public:
    static inline const std::string NAME = "GMMediator";
    GMMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr, Vudura::UIViewDisplayNotificationConstants::SHOW_GM_VIEW,
                               Vudura::UIViewDisplayNotificationConstants::HIDE_GM_VIEW) {}
};

}  // namespace game
