#pragma once

#include <string>

#include "framework/scene/InitMgrBehaviour.h"

namespace Vudura {

// The start-up scene's global initialiser, on a child of "GlobalMgr": puts the process-wide
// managers on its object (each only when missing, so a second start-up scene adds nothing) and
// makes "GlobalMgr" outlive every scene change.
class GlobalInitMgrBehaviour : public InitMgrBehaviour {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    std::string TypeName() const override { return "GlobalInitMgrBehaviour"; }

protected:
    void OnInit() override;
    void DontDestroyObj() override;
};

}  // namespace Vudura
