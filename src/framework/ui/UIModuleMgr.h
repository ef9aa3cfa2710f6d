#pragma once

#include <memory>
#include <vector>

#include "framework/ui/IUIModule.h"

namespace Vudura {

class UIMgrBehaviour;

// The stack of scene-level modules of one view manager; only the top one is shown.
class UIModuleMgr {
public:
    explicit UIModuleMgr(UIMgrBehaviour* behaviour) : Behaviour(behaviour) {}

    // Hides the current top, pushes the module and shows it. A null module is ignored.
    void PushModule(std::unique_ptr<IUIModule> module);
    // With two modules or more: hides and drops the top, then shows the new top. The last module
    // is never popped.
    void PopModule();
    // Forgets the manager, then pops and hides every module, top first.
    void OnCleanup();

    IUIModule* Top() const { return mUIModule.empty() ? nullptr : mUIModule.back().get(); }
    int Count() const { return static_cast<int>(mUIModule.size()); }

    UIMgrBehaviour* Behaviour;

private:
    std::vector<std::unique_ptr<IUIModule>> mUIModule;
};

}  // namespace Vudura
