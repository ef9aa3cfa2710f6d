/*
 * Shows its object late by chaining delayed calls: Start or ReHide queues Show, and OnEnable
 * queues ReHide.
 */
#include "framework/timing/Delay.h"

#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"

namespace Vudura {
void Delay::Deserialize(const engine::PropertyReader& reader) { delayTime = reader.GetFloat("delayTime", delayTime); }

void Delay::Awake() {
    RegisterMethod(SHOW_METHOD, [this] { Show(); });
    RegisterMethod(REHIDE_METHOD, [this] { ReHide(); });
}

void Delay::Start() {
    if (delayTime < 0.0f) {
        gameObject()->SetActive(false);
        return;
    }
    if (delayTime > 0.0f) gameObject()->SetActive(false);
    Invoke(SHOW_METHOD, delayTime);
}

void Delay::OnEnable() {
    if (!m_bFlag) return;
    CancelInvoke(SHOW_METHOD);
    CancelInvoke(REHIDE_METHOD);
    Invoke(REHIDE_METHOD, REHIDE_DELAY);
    m_bFlag = false;
}

void Delay::Show() {
    gameObject()->SetActive(true);
    // Set after the activation: OnEnable, run by SetActive, must still see false, or this showing
    // would count as a re-show and hide the object again.
    m_bFlag = true;
}

void Delay::ReHide() {
    Invoke(SHOW_METHOD, delayTime);
    gameObject()->SetActive(false);
}

}  // namespace Vudura
