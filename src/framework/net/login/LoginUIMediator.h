#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/net/login/LoginUIView.h"

namespace Vudura {

// Shows the login screen ("SHOW_LOGIN_VIEW" / "HIDE_LOGIN_VIEW"). Once signed in
// ("LOGINGSUCCESS") it sends "UpdateGameAssets" {int server type, std::function<void()> done}
// on EventMsgMgr, so the scene brings the content up to date first, and loads the scene "Hall"
// asynchronously when `done` is called (at once when nothing handles the event).
class LoginUIMediator : public VelmarUiViewMediator<LoginUIView> {
public:
    static inline const std::string NAME = "LoginUIMediator";

    LoginUIMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr);

protected:
    void OnLocalRegister() override;

private:
    void SignedIn();

    bool m_goingOn = false;
};

}  // namespace Vudura
