#include "framework/ui/MusicEffectEventListener.h"

#include "framework/messaging/Singleton.h"

namespace Vudura {

namespace {

[[maybe_unused]] const bool g_ResetRegistered = [] {
    SingletonRegistry::RegisterReset([] { MusicEffectEventListener::ButtonSoundPlayer() = nullptr; });
    return true;
}();

}  // namespace

std::function<void(const std::string& path)>& MusicEffectEventListener::ButtonSoundPlayer() {
    static std::function<void(const std::string&)> player;
    return player;
}

void MusicEffectEventListener::OnPointerClick(engine::PointerEventData& data) {
    if (auto play = ButtonSoundPlayer()) play(BUTTON_SOUND);
    EffectEventListener::OnPointerClick(data);
}

}  // namespace Vudura
