/*
 * Declares the mediator that drives the background view by notification.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/overlays/BackgroundUIView.h"

namespace Vudura {

class BackgroundMediator : public VelmarUiViewMediator<BackgroundUIView> {
public:
    static inline const std::string NAME = "BackgroundMediator";
    // The body's value is the template path of the new picture. The handler calls only
    // UpdateBackground, so it does not activate a hidden view.
    static inline const std::string UPDATE_BACKGROUND = "UPDATE_BACKGROUND";

    BackgroundMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr);

protected:
    void OnLocalRegister() override;

private:
    void OnUpdateBackground(const Body* body);
};

}  // namespace Vudura
