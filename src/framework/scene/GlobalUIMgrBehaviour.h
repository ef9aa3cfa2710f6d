#pragma once

#include <string>

#include "framework/ui/UIMgrBehaviour.h"

namespace Vudura {

// The process-wide view manager on "GlobalMgr": the overlays every scene shares. The mask lies
// under "Canvas3" for the popups; the toasts rise in "Canvas4", above every screen.
class GlobalUIMgrBehaviour : public UIMgrBehaviour {
public:
    std::string TypeName() const override { return "GlobalUIMgrBehaviour"; }

protected:
    void OnInit() override;
    void OnStart() override;
    void RegProxys() override;
    void InitUIViews() override;
    void RegMediators() override;
    void InitFinish() override;
};

}  // namespace Vudura
