#include "framework/timing/TimerCountHelperBehaviour.h"

#include "engine/core/Engine.h"
#include "framework/timing/TimerCountHelper.h"

namespace Vudura {

void TimerCountHelperBehaviour::Awake() {
    const bool onHost = TimerCountHelper::IsMainObject(gameObject()) &&
                        gameObject()->GetComponent<TimerCountHelperBehaviour>() == this;
    if (onHost && engine::Engine::Current()) return;
    SetEnabled(false);
    engine::Destroy(this);
}

void TimerCountHelperBehaviour::Update() {
    // A host left over from before a reset may still be alive until its frame ends.
    if (!TimerCountHelper::IsMainObject(gameObject()) || gameObject()->GetComponent<TimerCountHelperBehaviour>() != this)
        return;
    TimerCountHelper::Update();
}

}  // namespace Vudura
