/*
 * Showing the module sends the SHOW_GAMEHALL_VIEW notification through the facade and touches no
 * view directly.
 */
#include "game/startup/LoadingModule.h"

#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace game {

void LoadingModule::ShowModule() {
    Vudura::VelmarFacade::Ins().SendNotification(Vudura::UIViewDisplayNotificationConstants::SHOW_GAMEHALL_VIEW);
}

}  // namespace game
