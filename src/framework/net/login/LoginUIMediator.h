#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/net/login/LoginUIView.h"

namespace Vudura {

// Shows the login screen ("SHOW_LOGIN_VIEW" / "HIDE_LOGIN_VIEW"); once signed in
// ("LOGINGSUCCESS") it loads the scene "Hall" asynchronously.
class LoginUIMediator : public VelmarUiViewMediator<LoginUIView> {
public:
    static inline const std::string NAME = "LoginUIMediator";

    LoginUIMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr);

protected:
    void OnLocalRegister() override;
};

}  // namespace Vudura
