#pragma once

#include <string>

#include "framework/ui/EffectEventListener.h"

namespace Vudura {

// A squeezing listener that also plays the button sound through the audio manager on click,
// before its callbacks (silently skipped when the process has no audio manager).
class MusicEffectEventListener : public EffectEventListener {
public:
    static inline const std::string BUTTON_SOUND = "Common/Res/Music/Button/Button3";

    void OnPointerClick(engine::PointerEventData& data) override;

    std::string TypeName() const override { return "MusicEffectEventListener"; }
};

}  // namespace Vudura
