#pragma once

#include "framework/ui/IUIModule.h"

namespace game {

// The login scene's one module: shown, it brings up the login screen; hidden, it takes it down.
// (The hall belongs to the scene "Hall", loaded once the player is signed in.)
class LoginModule : public Vudura::IUIModule {
public:
    void ShowModule() override;
    void HideModule() override;
};

}  // namespace game
