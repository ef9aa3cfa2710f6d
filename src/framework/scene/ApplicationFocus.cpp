/*
 * Listens for focus changes while the component is enabled and passes each one on to the analytics
 * log and the framework's messages.
 */
#include "framework/scene/ApplicationFocus.h"

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/sdk/AnalyticsEventMgr.h"

namespace Vudura {

void ApplicationFocus::OnEnable() {
    engine::Engine* engine = engine::Engine::Current();
    // A nonzero id means a listener is already registered, so a repeated enable adds no second
    // one.
    if (!engine || m_listener) return;
    engine::Ref<ApplicationFocus> self(this);
    // The callback can outlast this call, so it holds a Ref and checks it before use.
    m_listener = engine->GetService<engine::InputService>().AddFocusListener([self](bool focused) {
        if (ApplicationFocus* watcher = self.Get()) watcher->OnApplicationFocus(focused);
    });
}

void ApplicationFocus::OnDisable() {
    engine::Engine* engine = engine::Engine::Current();
    if (engine && m_listener) engine->GetService<engine::InputService>().RemoveFocusListener(m_listener);
    m_listener = 0;
}

void ApplicationFocus::OnApplicationFocus(bool focus) {
    if (!focus) AnalyticsEventMgr::SendAnalyticsEvent(BACKSTAGE_EVENT);
    EventMsgMgr::Ins().SendEvent(MessageDef::START_TIME_APPSFLYER, {Vudura::Object(focus)});
}

}  // namespace Vudura
