/*
 * Turns being shown or hidden into a pair of notifications sent through the facade, so the module
 * holds no view and keeps no state.
 */
#include "game/startup/LoginModule.h"

#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace game {

void LoginModule::ShowModule() {
    Vudura::VelmarFacade::Ins().SendNotification(Vudura::UIViewDisplayNotificationConstants::SHOW_LOGIN_VIEW);
}

void LoginModule::HideModule() {
    Vudura::VelmarFacade::Ins().SendNotification(Vudura::UIViewDisplayNotificationConstants::HIDE_LOGIN_VIEW);
}

}  // namespace game
