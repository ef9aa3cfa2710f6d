#pragma once

#include <functional>

#include "framework/messaging/Singleton.h"

namespace Vudura {

// The social network's service, as the game meets it: started once (off unless the settings
// turn it on), told when the application is activated, and able to hide the game behind its own
// screens. A desktop has no such service: with the setting on, starting reports a failure, which
// is logged and otherwise ignored, and nothing is recorded or sent.
class SocialNetworkMgr : public Singleton<SocialNetworkMgr> {
public:
    using InitComplete = std::function<void(bool started)>;
    using HideUnity = std::function<void(bool hidden)>;

    bool IsStarted() const { return m_started; }
    // enabled: the setting. Without it nothing starts and onInit is not called.
    void Start(bool enabled, InitComplete onInit, HideUnity onHide);
    void ActivateApp();
    // The service hides or shows the game (its screens over the game's).
    void OnHideUnity(bool hidden);

    // What the game does when hidden and shown: stops game time, then gives back the time scale it
    // had (a game paused before stays paused, a slowed one stays slowed).
    void KeepTimeScaleAcross(bool hidden);

private:
    bool m_started = false;
    HideUnity m_onHide;
    bool m_hidden = false;
    float m_timeScaleBeforeHide = 1.0f;
};

}  // namespace Vudura
