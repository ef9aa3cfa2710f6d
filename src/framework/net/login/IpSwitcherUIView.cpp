/*
 * Lets the player point the login link at a typed address. The controls are looked up and
 * translated first, then the buttons are wired, and each showing refreshes the line with the
 * current server. A switch checks both texts before it stores anything in AppBaseDataVO, then
 * drops the link and asks for a new one, hides the screen and shows a tip.
 */
#include "framework/net/login/IpSwitcherUIView.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/scene/GameObject.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/GameNetMgr.h"
#include "framework/net/login/ServerAddress.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace Vudura {
namespace {

// The text already in the control serves as the message id, so this has to run before anything
// else replaces it.
void Translate(engine::Text* text) {
    if (text) text->SetText(engine::Tr(text->text()));
}

// The template's captions and placeholders are message ids in the language it is written in.
void TranslateInput(engine::InputField* input) {
    if (!input) return;
    // A missing placeholder, or one that is not a Text, becomes null in the cast and Translate
    // ignores it.
    Translate(dynamic_cast<engine::Text*>(input->placeholder()));
}

}  // namespace

void IpSwitcherUIView::OnControlInit() {
    PopUIView::OnControlInit();
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        // Entries count from 1 in the template: index 0 gives "Window/Entries/Entry1/".
        const std::string entry = ENTRIES + std::to_string(i + 1) + "/";
        m_entries[i].ip = FindChildComponent<engine::InputField>(entry + IP);
        m_entries[i].port = FindChildComponent<engine::InputField>(entry + PORT);
        m_entries[i].button = FindChildComponent<engine::Button>(entry + BTN_SWITCH);
        // A missing control is logged but does not stop the setup; later uses test for null.
        if (!m_entries[i].ip.Get() || !m_entries[i].port.Get() || !m_entries[i].button.Get())
            engine::Log::Error("IpSwitcherUIView: the template lacks \"" + entry + IP + "\", \"" + entry + PORT +
                               "\" or \"" + entry + BTN_SWITCH + "\"");
        TranslateInput(m_entries[i].ip.Get());
        TranslateInput(m_entries[i].port.Get());
        Translate(FindChildComponent<engine::Text>(entry + BTN_SWITCH + "/Label"));
    }
    m_btnClose = FindChildComponent<engine::Button>(BTN_CLOSE);
    m_txtCurrent = FindChildComponent<engine::Text>(TXT_CURRENT);
    Translate(FindChildComponent<engine::Text>(TXT_TITLE));
}

void IpSwitcherUIView::OnRegControlEvent() {
    PopUIView::OnRegControlEvent();
    // The listeners hold the view weakly, so they do not keep it alive, and a click after it is
    // gone does nothing.
    std::weak_ptr<UIView> weak = weak_from_this();
    for (int i = 0; i < ENTRY_COUNT; ++i)
        if (engine::Button* button = m_entries[i].button.Get())
            button->onClick().AddListener([this, weak, i] {
                if (weak.lock()) OnSwitchClick(i);
            });
    if (engine::Button* close = m_btnClose.Get())
        close->onClick().AddListener([this, weak] {
            if (weak.lock()) OnCloseClick();
        });
}

void IpSwitcherUIView::OnShow(const Body* body) {
    PopUIView::OnShow(body);
    const AppBaseDataVO& data = AppBaseDataVO::Ins();
    if (engine::Text* current = m_txtCurrent.Get())
        current->SetText(engine::TrFormat("Now: {0}", {data.LoginIp.empty() ? engine::Tr("no server")
                                                                             : data.LoginIp + ":" +
                                                                                   std::to_string(data.LoginPort)}));
}

void IpSwitcherUIView::OnSwitchClick(int index) {
    if (index < 0 || index >= ENTRY_COUNT) return;
    const Entry& entry = m_entries[index];
    const std::string ip = entry.ip.Get() ? entry.ip.Get()->text() : std::string();
    const std::string portText = entry.port.Get() ? entry.port.Get()->text() : std::string();
    // A wrong entry changes nothing: half an address stored would send the next reconnect
    // (the heartbeat's, for one) to a server that is not there.
    if (!ServerAddress::IsIp(ip)) {
        TipsMediator::Show(engine::Tr(WRONG_IP_TEXT));
        return;
    }
    // An empty optional means the text is not a usable port.
    const std::optional<int> port = ServerAddress::ParsePort(portText);
    if (!port) {
        TipsMediator::Show(engine::Tr(WRONG_PORT_TEXT));
        return;
    }
    AppBaseDataVO& data = AppBaseDataVO::Ins();
    // Stored before the reconnect, because TcpConnection reads the address from AppBaseDataVO when
    // an attempt starts.
    data.LoginIp = ip;
    data.LoginPort = *port;
    engine::Log::Info("IpSwitcherUIView: the login server is now " + ip + ":" + std::to_string(*port));
    if (GameNetMgr* net = GameNetMgr::Ins()) {
        // The link is dropped first, since a TcpConnection that is connecting or connected starts
        // no new attempt.
        net->Disconnect();
        net->Reconnect();
    } else {
        engine::Log::Warning("IpSwitcherUIView: no network manager; the next connection goes to the new server");
    }
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_LG_IpSwitcher_VIEW);
    TipsMediator::Show(engine::TrFormat("切换IP：{0}端口：{1}", {ip, std::to_string(*port)}));
}

void IpSwitcherUIView::OnCloseClick() {
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_LG_IpSwitcher_VIEW);
}

}  // namespace Vudura
