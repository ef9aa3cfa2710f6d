/*
 * Passes the service's hide and show messages to a stored callback, and freezes game time while
 * the game is hidden. Start stores that callback, so messages before an enabled Start are dropped.
 */
#include "framework/sdk/SocialNetworkMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Vudura {

void SocialNetworkMgr::Start(bool enabled, InitComplete onInit, HideUnity onHide) {
    if (!enabled) return;
    m_onHide = std::move(onHide);
    engine::Log::Info("social network: there is no social-network service on a desktop");
    m_started = false;
    if (onInit) onInit(false);
}

void SocialNetworkMgr::ActivateApp() {
    if (m_started) engine::Log::Info("social network: application activated");
}

void SocialNetworkMgr::OnHideUnity(bool hidden) {
    if (m_onHide) m_onHide(hidden);
}

void SocialNetworkMgr::KeepTimeScaleAcross(bool hidden) {
    if (hidden) {
        // A second "hidden" must not take the 0 of the first as the scale to give back.
        if (!m_hidden) m_timeScaleBeforeHide = engine::Time::timeScale();
        m_hidden = true;
        engine::Time::SetTimeScale(0.0f);
        return;
    }
    // A show with no hide before it is ignored, as it would set a stale scale. Example: at 0.5,
    // hiding gives 0 and showing gives 0.5 back.
    if (!m_hidden) return;
    m_hidden = false;
    engine::Time::SetTimeScale(m_timeScaleBeforeHide);
}

}  // namespace Vudura
