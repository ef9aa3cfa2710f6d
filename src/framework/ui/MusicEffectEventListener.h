#pragma once

#include <functional>
#include <string>

#include "framework/ui/EffectEventListener.h"

namespace Vudura {

// A squeezing listener that also plays the button sound on click, before its callbacks.
//
// The sound goes through ButtonSoundPlayer, which the audio manager sets when it starts; until
// then (and in processes without one) clicks are silent.
class MusicEffectEventListener : public EffectEventListener {
public:
    static inline const std::string BUTTON_SOUND = "Common/Res/Music/Button/Button3";

    static std::function<void(const std::string& path)>& ButtonSoundPlayer();

    void OnPointerClick(engine::PointerEventData& data) override;

    std::string TypeName() const override { return "MusicEffectEventListener"; }
};

}  // namespace Vudura
