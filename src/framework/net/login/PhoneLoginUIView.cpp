/*
 * Runs the phone sign-in form: edits re-evaluate the login button, the send button requests a code
 * over HTTP, and the login button passes number and code to LoginRequests. m_left is the state
 * behind the resend wait: 0 or more means a countdown is running, -1 means a code may be
 * requested. StartCountdown sets it, Tick lowers it once a second, and EndCountdown resets it,
 * either when time is up or when the request fails.
 */
#include "framework/net/login/PhoneLoginUIView.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/VoInterfaceData.h"
#include "framework/net/login/LoginRequests.h"
#include "framework/res/WWWForm.h"
#include "framework/res/WWWLoaderHelper.h"
#include "framework/timing/TimeUtility.h"
#include "framework/timing/TimerCountHelper.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/TipsMediator.h"
#include "framework/util/ToolMgrBehaviour.h"

namespace Vudura {
namespace {

// Our toolkit's images carry no material, so "grey" is a tint of the button's picture.
constexpr glm::vec4 COLOURED{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 GREY{0.55f, 0.55f, 0.55f, 1.0f};

void SetUsable(engine::Button* button, bool usable) {
    if (!button) return;
    button->SetInteractable(usable);
    if (engine::Graphic* graphic = button->targetGraphic()) graphic->SetColor(usable ? COLOURED : GREY);
}

// Counts characters, not bytes, in UTF-8 text: continuation bytes (10xxxxxx) are skipped. "1é" is
// the bytes 31 C3 A9, and A9 is not counted, so the result is 2. A missing field counts as 0.
int Length(const engine::InputField* field) {
    if (!field) return 0;
    const std::string text = field->text();
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

void PhoneLoginUIView::OnControlInit() {
    m_close = FindChildComponent<engine::Button>("Window/Btn_Close");
    m_phone = FindChildComponent<engine::InputField>("Window/Input_Phone");
    m_code = FindChildComponent<engine::InputField>("Window/Input_Code");
    m_send = FindChildComponent<engine::Button>("Window/Btn_SendCode");
    m_login = FindChildComponent<engine::Button>("Window/Btn_Login");
    m_countdown = FindChildComponent<engine::Text>("Window/Btn_SendCode/Txt_Countdown");
    if (engine::InputField* phone = m_phone.Get()) phone->SetCharacterLimit(PHONE_LIMIT);
    if (engine::InputField* code = m_code.Get()) code->SetCharacterLimit(CODE_LIMIT);
}

void PhoneLoginUIView::OnRegControlEvent() {
    if (engine::InputField* phone = m_phone.Get()) {
        // The warning about a bad number is tied to the end of editing; on each change it would
        // appear while the number is still half typed.
        phone->onEndEdit().AddListener([this](const std::string&) { OnPhoneEndEdit(); });
        // As the player types too, so the last digit makes the button usable before any click.
        phone->onValueChanged().AddListener([this](const std::string&) { RefreshLoginButton(); });
    }
    if (engine::InputField* code = m_code.Get()) {
        code->onEndEdit().AddListener([this](const std::string&) { RefreshLoginButton(); });
        code->onValueChanged().AddListener([this](const std::string&) { RefreshLoginButton(); });
    }
    if (engine::Button* send = m_send.Get()) send->onClick().AddListener([this] { OnSendCode(); });
    if (engine::Button* login = m_login.Get()) login->onClick().AddListener([this] { OnLogin(); });
    if (engine::Button* close = m_close.Get())
        close->onClick().AddListener([] {
            VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_LG_PhoneLoginUI_VIEW);
        });
}

void PhoneLoginUIView::OnShow(const Body* body) {
    UIView::OnShow(body);
    // OnHide does not stop a countdown, so one may still be running here; its label is then left
    // as it is.
    if (m_left < 0 && m_countdown.Get()) m_countdown.Get()->gameObject()->SetActive(false);
    RefreshLoginButton();
}

void PhoneLoginUIView::OnHide(const Body* body) {
    if (engine::InputField* phone = m_phone.Get()) phone->SetText("");
    if (engine::InputField* code = m_code.Get()) code->SetText("");
    // Disabled directly, so the result does not depend on whether SetText raises onValueChanged.
    SetUsable(m_login.Get(), false);
    UIView::OnHide(body);
}

bool PhoneLoginUIView::OnBackKey() {
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_LG_PhoneLoginUI_VIEW);
    return true;
}

void PhoneLoginUIView::RefreshLoginButton() {
    const bool full = Length(m_phone.Get()) >= PHONE_LIMIT && Length(m_code.Get()) >= CODE_LIMIT;
    // `full` also guards the dereference: a missing phone input has length 0, which is below
    // PHONE_LIMIT, so the right side is not evaluated.
    SetUsable(m_login.Get(), full && ToolMgrBehaviour::IsPhoneNum(m_phone.Get()->text()));
}

void PhoneLoginUIView::OnPhoneEndEdit() {
    RefreshLoginButton();
    if (engine::InputField* phone = m_phone.Get(); phone && !ToolMgrBehaviour::IsPhoneNum(phone->text()))
        TipsMediator::Show(engine::Tr(BAD_PHONE_TEXT));
}

void PhoneLoginUIView::OnSendCode() {
    engine::InputField* phone = m_phone.Get();
    if (!phone || !ToolMgrBehaviour::IsPhoneNum(phone->text())) {
        TipsMediator::Show(engine::Tr(BAD_PHONE_TEXT));
        return;
    }
    // 0 still counts as running: the label shows "0(s)" for a last second before the button comes
    // back.
    if (m_left >= 0) return;
    const AppBaseDataVO& data = AppBaseDataVO::Ins();
    const std::string time = std::to_string(TimeUtility::ClientNow());
    WWWForm form;
    form.AddField("time", time);
    // The digest covers the same time string that is sent in the "time" field; reading the clock
    // again for either one could make them differ.
    form.AddField("sign", ToolMgrBehaviour::MD5Encrypt32("time=" + time + "&key=" + data.SKey));
    form.AddField("phone", phone->text());
    // Started before the request goes out, so a second click while it is in flight stops at the
    // m_left check. A failed request ends the wait early so the player can try again.
    StartCountdown();
    // The failure callback captures `this` raw, so it touches the view only while this reference
    // to the root still resolves.
    engine::Ref<engine::GameObject> root(ViewRoot());
    WWWLoaderHelper::PostEnumerator<VoEmpty>(
        data.VoGameConfig.gameConfig.SzInterfaceUrl + "getVerifyCode", form, [](const VoEmpty&) {},
        [this, root](const std::string& reason) {
            engine::Log::Warning("PhoneLoginUIView: the code was not sent: " + reason);
            TipsMediator::Show(engine::Tr(SEND_FAILED_TEXT));
            // The screen may have gone while the request ran.
            if (root.Get()) EndCountdown();
        });
}

void PhoneLoginUIView::OnLogin() {
    engine::InputField* phone = m_phone.Get();
    engine::InputField* code = m_code.Get();
    if (!phone || !code) return;
    const std::string number = phone->text();
    const std::string digits = code->text();
    int checkCode = 0;
    // Parsing must consume the whole text: "12a456" stops at the "a", so `end` falls short of the
    // end and the input is refused. A value too large for int is reported through `error`.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), checkCode);
    if (!ToolMgrBehaviour::IsPhoneNum(number) || Length(code) <= 5 || error != std::errc() ||
        end != digits.data() + digits.size()) {
        TipsMediator::Show(engine::Tr(BAD_INPUT_TEXT));
        return;
    }
    // The busy display appears only when the request was reported as sent.
    if (LoginRequests::SendMobileLogin(number, checkCode)) LoginRequests::ShowBusy();
}

void PhoneLoginUIView::StartCountdown() {
    m_left = COUNTDOWN_SECONDS;
    SetUsable(m_send.Get(), false);
    ShowCaption(false);
    if (engine::Text* label = m_countdown.Get()) {
        label->gameObject()->SetActive(true);
        label->SetText(std::to_string(m_left) + "(s)");
    }
    // One tick more than the seconds shown: the label starts at 60, the first tick shows 59, the
    // 60th shows 0, and the 61st takes m_left to -1 and ends the countdown.
    TimerCountHelper::In(ViewRoot(), 1.0f, [this] { Tick(); }, COUNTDOWN_SECONDS + 1, 1.0f, &m_timer);
}

void PhoneLoginUIView::Tick() {
    // Ignores a tick that arrives after EndCountdown, which would otherwise lower m_left further.
    if (m_left < 0) return;
    if (--m_left < 0) {
        EndCountdown();
        return;
    }
    if (engine::Text* label = m_countdown.Get()) label->SetText(std::to_string(m_left) + "(s)");
}

void PhoneLoginUIView::EndCountdown() {
    // Needed when a failed request ends the countdown early: the remaining ticks would otherwise
    // run into the next countdown started with the same handle.
    TimerCountHelper::Cancel(&m_timer);
    m_left = -1;
    if (engine::Text* label = m_countdown.Get()) label->gameObject()->SetActive(false);
    SetUsable(m_send.Get(), true);
    ShowCaption(true);
}

// Only the caption child is switched off; the countdown text is another child of the same button
// and must stay visible.
void PhoneLoginUIView::ShowCaption(bool shown) {
    engine::Button* send = m_send.Get();
    if (engine::GameObject* caption = send ? send->gameObject()->FindChild("Label") : nullptr) caption->SetActive(shown);
}

}  // namespace Vudura
