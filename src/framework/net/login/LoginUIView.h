#pragma once

#include "engine/i18n/Tr.h"

#include "engine/core/Object.h"
#include "framework/ui/UIView.h"

namespace engine {
class GameObject;
}

namespace Vudura {

// The login screen: an account button (the platform's sign-in), a guest button and a phone
// button, each shown when the game configuration's switch for it is 1. Made with the test panel
// off, it signs in by itself 0.2 s later with the stored credentials, when there are any. Two
// small buttons at its foot open the server switch and the server picker, for testers.
class LoginUIView : public UIView {
public:
    static constexpr const char* TEMPLATE = "Prefabs/Login/LoginView";
    static constexpr const char* LOGIN_TIMER_TAG = "Login";
    static constexpr float AUTO_LOGIN_DELAY = 0.2f;
    // A desktop has no sign-in SDK behind the account button.
    static constexpr const char* NO_ACCOUNT_SDK_TEXT = engine::TrId("Account sign-in is not available on this computer");

    using UIView::UIView;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnValueInit1() override;
    void OnShow(const Body* body) override;

    engine::GameObject* AccountButton() const { return m_account.Get(); }
    engine::GameObject* GuestButton() const { return m_guest.Get(); }
    engine::GameObject* PhoneButton() const { return m_phone.Get(); }
    engine::GameObject* ServerButton() const { return m_server.Get(); }
    engine::GameObject* ServerListButton() const { return m_serverList.Get(); }

    // The stored credentials, sent when there are two parts; false when nothing was sent.
    static bool AutoLogin();

private:
    void StackShownButtons();

    engine::Ref<engine::GameObject> m_account;
    engine::Ref<engine::GameObject> m_guest;
    engine::Ref<engine::GameObject> m_phone;
    engine::Ref<engine::GameObject> m_server;
    engine::Ref<engine::GameObject> m_serverList;
};

}  // namespace Vudura
