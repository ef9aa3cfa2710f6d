#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "framework/ui/ILifecycle.h"

namespace Vudura {

// Sits on a view's root and tells the view when the root first comes to life: its OnStart runs
// at the root's Start, before the root's first frame update after it was first shown. A view
// that has gone by then is not called.
class LifecycleBehaviour : public engine::Component {
public:
    std::weak_ptr<ILifecycle> TrackingObj;

    std::string TypeName() const override { return "LifecycleBehaviour"; }

protected:
    void Start() override;
    void OnDestroy() override { TrackingObj.reset(); }
    bool WantsUpdate() const override { return false; }
};

}  // namespace Vudura
