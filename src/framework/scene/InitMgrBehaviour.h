#pragma once

#include "engine/scene/Component.h"

namespace Vudura {

// Base of the components that start a scene up. Each runs once, as it is created and before any
// component of its scene starts: OnInit, then DontDestroyObj, then it removes itself (its object
// stays).
class InitMgrBehaviour : public engine::Component {
protected:
    virtual void OnInit() {}
    virtual void DontDestroyObj() {}
    virtual void OnCleanup() {}

    void Awake() override;
    void OnDestroy() override { OnCleanup(); }
    bool WantsUpdate() const override { return false; }
};

}  // namespace Vudura
