#pragma once

#include "engine/i18n/Tr.h"

#include <string>

#include "engine/core/Object.h"
#include "framework/timing/TimerCountHelperHandle.h"
#include "framework/ui/UIView.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace Vudura {

// Sign in with a phone number and the code the account service texts to it: a phone input
// (11 characters), a code input (6), a send-code button with a countdown, a login button and a
// close button. The login button works only with both inputs full and a valid number, and is
// drawn grey otherwise; the send-code button is grey for the 60 s its countdown runs.
class PhoneLoginUIView : public UIView {
public:
    static constexpr const char* TEMPLATE = "Prefabs/Login/PhoneLoginView";
    static constexpr int PHONE_LIMIT = 11;
    static constexpr int CODE_LIMIT = 6;
    static constexpr int COUNTDOWN_SECONDS = 60;
    static constexpr const char* COUNTDOWN_TAG = "PhoneLoginCountdown";
    static constexpr const char* BAD_PHONE_TEXT = engine::TrId("请输入正确的手机号!");
    static constexpr const char* BAD_INPUT_TEXT = engine::TrId("您输入的手机号或验证码格式有误!");
    static constexpr const char* SEND_FAILED_TEXT = engine::TrId("验证码发送异常,请稍后再次尝试!");

    using UIView::UIView;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnShow(const Body* body) override;
    void OnHide(const Body* body) override;
    bool OnBackKey() override;

    engine::InputField* PhoneInput() const { return m_phone.Get(); }
    engine::InputField* CodeInput() const { return m_code.Get(); }
    engine::Button* SendCodeButton() const { return m_send.Get(); }
    engine::Button* LoginButton() const { return m_login.Get(); }
    engine::Button* CloseButton() const { return m_close.Get(); }
    engine::Text* CountdownLabel() const { return m_countdown.Get(); }
    // Seconds the countdown shows, -1 when it is not running.
    int CountdownLeft() const { return m_left; }

private:
    void RefreshLoginButton();
    void OnPhoneEndEdit();
    void OnSendCode();
    void OnLogin();
    void StartCountdown();
    void Tick();
    void EndCountdown();
    // The send button's caption gives way to the countdown while it runs.
    void ShowCaption(bool shown);

    engine::Ref<engine::InputField> m_phone;
    engine::Ref<engine::InputField> m_code;
    engine::Ref<engine::Button> m_send;
    engine::Ref<engine::Button> m_login;
    engine::Ref<engine::Button> m_close;
    engine::Ref<engine::Text> m_countdown;
    TimerCountHelper::Handle m_timer;
    int m_left = -1;
};

}  // namespace Vudura
