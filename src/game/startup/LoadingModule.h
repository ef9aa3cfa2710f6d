#pragma once

#include "framework/ui/IUIModule.h"

namespace game {

// The start-up scene's one module: being shown brings up the hall.
class LoadingModule : public Vudura::IUIModule {
public:
    void ShowModule() override;
    void HideModule() override {}
};

}  // namespace game
