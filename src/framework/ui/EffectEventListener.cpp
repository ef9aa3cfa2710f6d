/*
 * Tweens the object's scale on press and on release, then passes the event on to the base
 * listener.
 */
#include "framework/ui/EffectEventListener.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Vudura {

void EffectEventListener::ScaleTo(float scale) {
    // Otherwise a quick release would leave two tweens driving the same scale.
    engine::Tweens::KillTweensOf(transform());
    engine::Tweens::Scale(transform(), scale, PRESS_DURATION);
}

void EffectEventListener::OnPointerDown(engine::PointerEventData& data) {
    ScaleTo(PRESSED_SCALE);
    EventListener::OnPointerDown(data);
}

void EffectEventListener::OnPointerUp(engine::PointerEventData& data) {
    ScaleTo(1.0f);
    EventListener::OnPointerUp(data);
}

}  // namespace Vudura
