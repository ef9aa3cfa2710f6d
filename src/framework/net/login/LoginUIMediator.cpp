#include "framework/net/login/LoginUIMediator.h"

#include "engine/core/Log.h"
#include "framework/net/login/LoginNetProxy.h"
#include "framework/scene/SceneMgrBehaviour.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace Vudura {

LoginUIMediator::LoginUIMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
    : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_LOGIN_VIEW,
                           UIViewDisplayNotificationConstants::HIDE_LOGIN_VIEW) {}

void LoginUIMediator::OnLocalRegister() {
    RegNotifyHandler(LoginNetProxy::LOGINGSUCCESS, NotifyHandler(this, "signedIn", [](const Body*) {
                         SceneMgrBehaviour* scenes = SceneMgrBehaviour::Ins();
                         if (!scenes) {
                             engine::Log::Error("LoginUIMediator: no scene manager to go on to the hall");
                             return;
                         }
                         // A second answer (a re-login) while the hall loads changes nothing.
                         if (scenes->IsLoading()) return;
                         scenes->LoadSceneAsync(ScenesOption::Hall);
                     }));
}

}  // namespace Vudura
