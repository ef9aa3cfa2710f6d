/*
 * Requests the button sound before the inherited click handling, so it comes ahead of whatever the
 * callbacks do.
 */
#include "framework/ui/MusicEffectEventListener.h"

#include "framework/audio/MusicMgr.h"

namespace Vudura {

void MusicEffectEventListener::OnPointerClick(engine::PointerEventData& data) {
    MusicMgr::Ins().PlayGlobalSoundEffect(BUTTON_SOUND);
    EffectEventListener::OnPointerClick(data);
}

}  // namespace Vudura
