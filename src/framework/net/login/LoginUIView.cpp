/*
 * Wires the login screen's buttons to the login requests and to other views, and lays out the ways
 * in that are switched on. OnControlInit has to run before the other steps that use the buttons,
 * because it fills the references they read. A guest tap and the timed AutoLogin go straight to
 * LoginRequests, while the phone and server buttons just ask for another view. OnShow applies the
 * configuration on each showing and then restacks the buttons.
 */
#include "framework/net/login/LoginUIView.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/login/LoginDataStore.h"
#include "framework/net/login/LoginRequests.h"
#include "framework/net/login/NetWorkSiteMediator.h"
#include "framework/timing/TimerCountHelper.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace Vudura {
namespace {

// The template's three slots: the middle one's centre below the panel's top, and the step
// from one button's centre to the next.
constexpr float BUTTONS_CENTRE_Y = -360.0f;
// Negative because a smaller y lies lower in the panel, so each further button goes below the one
// before.
constexpr float BUTTON_STEP_Y = -150.0f;

}  // namespace

void LoginUIView::OnControlInit() {
    m_account = FindChildObject("Panel/Btn_Account");
    m_guest = FindChildObject("Panel/Btn_YouKe");
    m_phone = FindChildObject("Panel/Btn_Phone");
    m_server = FindChildObject("Servers/Btn_Server");
    m_serverList = FindChildObject("Servers/Btn_ServerList");
}

void LoginUIView::OnRegControlEvent() {
    // Does nothing for a missing object or one without a Button, so a template that lacks one of
    // them still works with the rest.
    auto onClick = [](engine::GameObject* object, std::function<void()> action) {
        if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
            button->onClick().AddListener(std::move(action));
    };
    onClick(m_account.Get(), [] { TipsMediator::Show(engine::Tr(NO_ACCOUNT_SDK_TEXT)); });
    onClick(m_guest.Get(), [] {
        // The indicator also goes up when the login merely waits for the link, as SendYouKeLogin
        // returns true for that too.
        if (LoginRequests::SendYouKeLogin()) LoginRequests::ShowBusy();
    });
    onClick(m_phone.Get(), [] {
        VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_LG_PhoneLoginUI_VIEW);
    });
    onClick(m_server.Get(), [] {
        VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_LG_IpSwitcher_VIEW);
    });
    onClick(m_serverList.Get(), [] { VelmarFacade::Ins().SendNotification(NetWorkSiteMediator::SHOW); });
}

void LoginUIView::OnValueInit1() {
    // With the test panel open no timer is started, and the player has to choose a way in.
    if (AppBaseDataVO::Ins().IsOpenTestPanel) return;
    TimerCountHelper::In(ViewRoot(), LOGIN_TIMER_TAG, AUTO_LOGIN_DELAY, [] { AutoLogin(); });
}

// Returns false before showing anything when no login is stored or the text does not split. True
// covers a login that waits for the link as well as one that was sent.
bool LoginUIView::AutoLogin() {
    const std::optional<std::string> loginData = LoginDataStore::Load();
    if (!loginData) return false;
    std::int64_t playerId = 0;
    std::string password;
    if (!LoginRequests::SplitLoginData(*loginData, playerId, password)) {
        engine::Log::Info("LoginUIView: the stored login has no password part; waiting for the player");
        return false;
    }
    LoginRequests::ShowBusy();
    return LoginRequests::SendUserLogin(playerId, password);
}

void LoginUIView::OnShow(const Body* body) {
    UIView::OnShow(body);
    const VoLoginData& config = AppBaseDataVO::Ins().VoGameConfig.gameConfig;
    if (engine::GameObject* b = m_account.Get()) b->SetActive(config.nIsOpenWeiXin == 1);
    if (engine::GameObject* b = m_guest.Get()) b->SetActive(config.nIsOpenYouKe == 1);
    if (engine::GameObject* b = m_phone.Get()) b->SetActive(config.nIsOpenShouJi == 1);
    // Has to follow the SetActive calls, since the stacking picks its buttons by activeSelf.
    StackShownButtons();
}

void LoginUIView::StackShownButtons() {
    // A switched-off way in would otherwise leave its empty slot in the panel: the shown ones
    // close up and sit centred where the three would.
    std::vector<engine::RectTransform*> shown;
    // The order of this list is the order on screen, from top to bottom.
    for (engine::GameObject* b : {m_account.Get(), m_guest.Get(), m_phone.Get()})
        if (b && b->activeSelf())
            if (engine::RectTransform* rect = engine::RectTransform::Of(b)) shown.push_back(rect);
    // Moves the first button up by half the height of the stack. Three shown give -210, -360 and
    // -510; two give -285 and -435; one sits at -360. With none shown the value goes unused, as
    // the loop does not run.
    const float first = BUTTONS_CENTRE_Y - BUTTON_STEP_Y * float(shown.size() - 1) * 0.5f;
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->SetAnchoredPosition({shown[i]->anchoredPosition().x, first + BUTTON_STEP_Y * float(i)});
}

}  // namespace Vudura
