#include "framework/net/login/LoginUIMediator.h"

#include <functional>

#include "engine/core/Log.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/net/SvrType.h"
#include "framework/net/login/LoginNetProxy.h"
#include "framework/scene/SceneMgrBehaviour.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace Vudura {

LoginUIMediator::LoginUIMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
    : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_LOGIN_VIEW,
                           UIViewDisplayNotificationConstants::HIDE_LOGIN_VIEW) {}

void LoginUIMediator::OnLocalRegister() {
    RegNotifyHandler(LoginNetProxy::LOGINGSUCCESS, NotifyHandler(this, "signedIn", [this](const Body*) { SignedIn(); }));
}

void LoginUIMediator::SignedIn() {
    SceneMgrBehaviour* scenes = SceneMgrBehaviour::Ins();
    if (!scenes) {
        engine::Log::Error("LoginUIMediator: no scene manager to go on to the hall");
        return;
    }
    // A second answer (a re-login) while the content updates or the hall loads changes nothing.
    if (m_goingOn || scenes->IsLoading()) return;
    m_goingOn = true;
    std::function<void()> enterHall = [] {
        SceneMgrBehaviour* scenes = SceneMgrBehaviour::Ins();
        if (!scenes) {
            engine::Log::Error("LoginUIMediator: no scene manager to go on to the hall");
            return;
        }
        if (!scenes->IsLoading()) scenes->LoadSceneAsync(ScenesOption::Hall);
    };
    // The scene's view manager runs the content update when it has one to run, and calls back
    // once it has ended; with no one listening the hall loads at once.
    const ObjectArray args{Object(static_cast<int>(SvrType::Hall)), Object(enterHall)};
    if (!EventMsgMgr::Ins().SendEvent(MessageDef::UPDATE_GAME_ASSETS, args)) enterHall();
}

}  // namespace Vudura
