#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/Text.h"
#include "framework/net/login/NetData.h"
#include "framework/ui/PopUIView.h"

namespace Vudura {

// The server picker: one row per server it was given (address:port and what it is). Picking a
// row makes that server the login server for this run and the runs after it (the preferences
// "LOGIN_IP" and "LOGIN_PORT"), says so and closes; the close button closes without a change.
// The link itself is not touched: the next connection goes to the server picked.
class NetWorkSiteMgr : public PopUIView {
public:
    static inline const std::string TEMPLATE = "Prefabs/Login/NetWorkSiteView";
    static inline const std::string LIST = "Window/SiteList";
    static inline const std::string BTN_CLOSE = "Window/Btn_Close";
    static inline const std::string TXT_TITLE = "Window/Title";
    static inline const std::string TXT_EMPTY = "Window/Empty";
    // In each row (template "Prefabs/Login/NetWorkSiteItem"): the address and the description.
    static inline const std::string ROW_ADDRESS = "Address";
    static inline const std::string ROW_DESC = "Desc";

    using PopUIView::PopUIView;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnShow(const Body* body) override;

    // The servers to offer; the rows follow at once when the picker is up.
    void SetNetData(std::vector<NetData> sites);
    const std::vector<NetData>& Sites() const { return m_sites; }

    void OnSiteClick(int index);
    void OnCloseClick();

    // What row `index` shows: ip + ":" + port.
    static std::string RowText(const NetData& site);

    engine::LoopScrollList* List() const { return m_list.Get(); }
    engine::Button* CloseButton() const { return m_btnClose.Get(); }

private:
    void Refresh();

    std::vector<NetData> m_sites;
    engine::Ref<engine::LoopScrollList> m_list;
    engine::Ref<engine::Button> m_btnClose;
    engine::Ref<engine::Text> m_txtEmpty;
};

}  // namespace Vudura
