#pragma once

#include "framework/ui/EventListener.h"

namespace Vudura {

// A listener that also squeezes its object while pressed: to 0.85 over 0.15 s on down, back to 1
// over 0.15 s on up, stopping whatever animation ran on it first.
class EffectEventListener : public EventListener {
public:
    static constexpr float PRESSED_SCALE = 0.85f;
    static constexpr float PRESS_DURATION = 0.15f;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    std::string TypeName() const override { return "EffectEventListener"; }

private:
    void ScaleTo(float scale);
};

}  // namespace Vudura
