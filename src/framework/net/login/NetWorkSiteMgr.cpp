/*
 * Draws a list of login servers and stores the one clicked. SetNetData hands in the servers,
 * Refresh tells the scroll list how many there are, and the render callback fills rows from
 * m_sites by index. A click goes to OnSiteClick, which checks the entry, writes it to
 * AppBaseDataVO and PlayerPrefs, and then sends the hide notification. Controls missing from the
 * template stay null and are tested before use.
 */
#include "framework/net/login/NetWorkSiteMgr.h"

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/login/NetWorkSiteMediator.h"
#include "framework/net/login/ServerAddress.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace Vudura {
namespace {

// The text already in the template serves as the translation key, so this belongs in the one-time
// setup.
void Translate(engine::Text* text) {
    if (text) text->SetText(engine::Tr(text->text()));
}

void SendHide() { VelmarFacade::Ins().SendNotification(NetWorkSiteMediator::HIDE); }

engine::Text* RowLabel(engine::GameObject* item, const std::string& name) {
    engine::GameObject* child = item ? item->FindChild(name) : nullptr;
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

std::string NetWorkSiteMgr::RowText(const NetData& site) { return site.ip + ":" + std::to_string(site.prot); }

void NetWorkSiteMgr::OnControlInit() {
    PopUIView::OnControlInit();
    m_list = FindChildComponent<engine::LoopScrollList>(LIST);
    m_btnClose = FindChildComponent<engine::Button>(BTN_CLOSE);
    m_txtEmpty = FindChildComponent<engine::Text>(TXT_EMPTY);
    if (!m_list.Get() || !m_btnClose.Get())
        engine::Log::Error("NetWorkSiteMgr: the template lacks \"" + LIST + "\" or \"" + BTN_CLOSE + "\"");
    Translate(FindChildComponent<engine::Text>(TXT_TITLE));
    Translate(m_txtEmpty.Get());
}

void NetWorkSiteMgr::OnRegControlEvent() {
    PopUIView::OnRegControlEvent();
    // The listeners hold only a weak pointer: they do nothing once the view is gone, and a strong
    // one would let a button keep its view alive.
    std::weak_ptr<UIView> weak = weak_from_this();
    if (engine::Button* close = m_btnClose.Get())
        close->onClick().AddListener([this, weak] {
            if (weak.lock()) OnCloseClick();
        });
    if (engine::LoopScrollList* list = m_list.Get())
        list->SetRenderItem([this, weak](int index, engine::GameObject* item) {
            // The index is checked against m_sites because the list control keeps its own item
            // count, which changes only in Refresh.
            if (!weak.lock() || !item || index < 0 || index >= static_cast<int>(m_sites.size())) return;
            if (engine::Text* address = RowLabel(item, ROW_ADDRESS)) address->SetText(RowText(m_sites[index]));
            if (engine::Text* desc = RowLabel(item, ROW_DESC)) desc->SetText(m_sites[index].desc);
            // Rows are reused as the list scrolls: the button picks whatever the row shows now.
            if (auto* button = item->GetComponent<engine::Button>()) {
                // Without this a reused row would also fire for the servers it showed before.
                button->onClick().RemoveAllListeners();
                button->onClick().AddListener([this, weak, index] {
                    if (weak.lock()) OnSiteClick(index);
                });
            }
        });
}

void NetWorkSiteMgr::OnShow(const Body* body) {
    PopUIView::OnShow(body);
    Refresh();
}

void NetWorkSiteMgr::SetNetData(std::vector<NetData> sites) {
    m_sites = std::move(sites);
    Refresh();
}

void NetWorkSiteMgr::Refresh() {
    if (engine::LoopScrollList* list = m_list.Get()) {
        list->SetItemCount(static_cast<int>(m_sites.size()));
        // A new list of the same length leaves the item count as it was, so the visible rows have
        // to be redrawn as well.
        list->RefreshCells();
    }
    if (engine::Text* empty = m_txtEmpty.Get()) empty->gameObject()->SetActive(m_sites.empty());
}

void NetWorkSiteMgr::OnSiteClick(int index) {
    if (index < 0 || index >= static_cast<int>(m_sites.size())) return;
    // A copy, so the entry stays valid even if something called below replaces m_sites.
    const NetData site = m_sites[index];
    // The list may have been handed over by code rather than read from the file: what is
    // saved for the next runs must be what the switch would accept.
    if (!ServerAddress::IsIp(site.ip) || site.prot < 1 || site.prot > 65535) {
        engine::Log::Warning("NetWorkSiteMgr: \"" + RowText(site) + "\" is not a server address; not picked");
        return;
    }
    AppBaseDataVO& data = AppBaseDataVO::Ins();
    // The shared data serves the current run and the preferences keep the choice; address and port
    // must change together in both.
    data.LoginIp = site.ip;
    data.LoginPort = site.prot;
    engine::PlayerPrefs::SetString(AppBaseDataVO::LOGIN_IP_KEY, site.ip);
    engine::PlayerPrefs::SetInt(AppBaseDataVO::LOGIN_PORT_KEY, site.prot);
    engine::Log::Info("NetWorkSiteMgr: the login server is now " + RowText(site));
    TipsMediator::Show(engine::TrFormat("切换成功IP：{0}", {site.ip}));
    SendHide();
}

void NetWorkSiteMgr::OnCloseClick() { SendHide(); }

}  // namespace Vudura
