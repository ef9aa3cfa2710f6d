#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/PopUIView.h"

namespace Vudura {

// The confirmation panel: a message with confirm and cancel buttons and a close button. Its
// show body is [text, confirm callback or null, cancel callback or null]; each of the two
// buttons is shown only when its callback is given. Confirm and cancel run their callback once
// (it is cleared) and close the panel; close runs the cancel callback when there is one.
class TipsPanelUIView : public PopUIView {
public:
    static inline const std::string TEMPLATE = "Common/Res/Prefabs/UI/Global/View/TipPanelView";
    static inline const std::string BTN_CLOSE = "Img_Bg/Btn_Close";
    static inline const std::string BTN_CONFIG = "Img_Bg/Btn_List/Btn_Config";
    static inline const std::string BTN_CANCEL = "Img_Bg/Btn_List/Btn_Cancel";
    static inline const std::string TXT_CONTENT = "Img_Bg/Txt_Content";

    using Listener = std::function<void()>;

    using PopUIView::PopUIView;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnShow(const Body* body) override;
    // The back key answers as the close button does: the cancel callback runs.
    bool OnBackKey() override;

    void OnCloseClick();
    void OnConfigClick();
    void OnCancelClick();

    const Listener& _configListener() const { return m_configListener; }
    const Listener& _cancelListener() const { return m_cancelListener; }

private:
    engine::Ref<engine::Button> m_btnClose, m_btnConfig, m_btnCancel;
    engine::Ref<engine::Text> m_txtContent;
    Listener m_configListener;
    Listener m_cancelListener;
};

}  // namespace Vudura
