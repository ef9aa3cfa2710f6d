#pragma once

#include "engine/scene/Component.h"

namespace Vudura {

// Runs TimerCountHelper's frame step. Lives only on the persistent object "Timers" that the
// service makes for itself; added anywhere else it removes itself, so timers never step twice
// in a frame.
class TimerCountHelperBehaviour : public engine::Component {
protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Vudura
