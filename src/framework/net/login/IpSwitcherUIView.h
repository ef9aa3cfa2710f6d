#pragma once

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/i18n/Tr.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/ui/PopUIView.h"

namespace Vudura {

// The server switch: four entries, each an address, a port and a button that switches the
// link to them. Only a sound address and port are taken; anything else says which of the two
// is wrong and leaves the link and its address as they were. A good entry becomes the login
// server, the link is dropped and made again there, and the screen closes.
//
// The switch lasts for the run: what the player keeps across runs is chosen in the server
// picker (NetWorkSiteMgr).
class IpSwitcherUIView : public PopUIView {
public:
    static inline const std::string TEMPLATE = "Prefabs/Login/IpSwitcherView";
    static constexpr int ENTRY_COUNT = 4;
    // Below the root: "Window/Entries/Entry1".."Entry4", each holding these three.
    static inline const std::string ENTRIES = "Window/Entries/Entry";
    static inline const std::string IP = "Ip";
    static inline const std::string PORT = "Port";
    static inline const std::string BTN_SWITCH = "Btn_Switch";
    static inline const std::string BTN_CLOSE = "Window/Btn_Close";
    static inline const std::string TXT_TITLE = "Window/Title";
    static inline const std::string TXT_CURRENT = "Window/Current";

    static constexpr const char* WRONG_IP_TEXT = engine::TrId("输入正确的IP");
    static constexpr const char* WRONG_PORT_TEXT = engine::TrId("输入正确的端口");

    using PopUIView::PopUIView;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    // Shows where the link goes now, so the player sees what a switch would change.
    void OnShow(const Body* body) override;

    // Entry `index` (0..3) asks for its address and port.
    void OnSwitchClick(int index);
    void OnCloseClick();

    engine::InputField* IpInput(int index) const { return m_entries[index].ip.Get(); }
    engine::InputField* PortInput(int index) const { return m_entries[index].port.Get(); }
    engine::Button* SwitchButton(int index) const { return m_entries[index].button.Get(); }
    engine::Button* CloseButton() const { return m_btnClose.Get(); }

private:
    struct Entry {
        engine::Ref<engine::InputField> ip, port;
        engine::Ref<engine::Button> button;
    };
    std::array<Entry, ENTRY_COUNT> m_entries;
    engine::Ref<engine::Button> m_btnClose;
    engine::Ref<engine::Text> m_txtCurrent;
};

}  // namespace Vudura
