/*
 * Fills a message panel and answers its buttons and the back key. Controls must be looked up
 * before clicks are bound, because binding reads the stored buttons. Each show then replaces the
 * text and both callbacks, and a click runs the callback that belongs to it before asking for the
 * view to be hidden through a facade notification.
 */
#include "framework/ui/overlays/TipsPanelUIView.h"

#include "engine/i18n/Tr.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/OverlayParams.h"

namespace Vudura {

namespace {

void SendHide() { VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_TIPSPANEL_VIEW); }

void ShowIf(engine::Button* button, bool visible) {
    if (button) button->gameObject()->SetActive(visible);
}

}  // namespace

void TipsPanelUIView::OnControlInit() {
    PopUIView::OnControlInit();
    m_btnClose = FindChildComponent<engine::Button>(BTN_CLOSE);
    m_btnConfig = FindChildComponent<engine::Button>(BTN_CONFIG);
    m_btnCancel = FindChildComponent<engine::Button>(BTN_CANCEL);
    m_txtContent = FindChildComponent<engine::Text>(TXT_CONTENT);
    // The buttons' captions come with the template, in the language it is written in.
    for (const std::string& button : {BTN_CLOSE, BTN_CONFIG, BTN_CANCEL})
        if (engine::Text* caption = FindChildComponent<engine::Text>(button + "/Label"))
            caption->SetText(engine::Tr(caption->text()));
}

void TipsPanelUIView::OnRegControlEvent() {
    PopUIView::OnRegControlEvent();
    // The listeners hold the view weakly, so a button does not keep it alive and a click after the
    // view is gone does nothing. This needs the view to be owned by a shared_ptr already;
    // otherwise the weak pointer is empty and clicks are ignored.
    std::weak_ptr<UIView> weak = weak_from_this();
    auto bind = [this, weak](engine::Button* button, void (TipsPanelUIView::*click)()) {
        if (!button) return;
        button->onClick().AddListener([this, weak, click] {
            if (weak.lock()) (this->*click)();
        });
    };
    bind(m_btnClose.Get(), &TipsPanelUIView::OnCloseClick);
    bind(m_btnConfig.Get(), &TipsPanelUIView::OnConfigClick);
    bind(m_btnCancel.Get(), &TipsPanelUIView::OnCancelClick);
}

void TipsPanelUIView::OnShow(const Body* body) {
    PopUIView::OnShow(body);
    const Body values = body ? *body : Body::Empty();
    if (engine::Text* text = m_txtContent.Get()) text->SetText(OverlayParams::Text(values, 0));
    // Both callbacks are overwritten on every show, so one left over from an earlier message
    // cannot run for this one.
    m_configListener = OverlayParams::Callback(values, 1);
    m_cancelListener = OverlayParams::Callback(values, 2);
    ShowIf(m_btnConfig.Get(), static_cast<bool>(m_configListener));
    ShowIf(m_btnCancel.Get(), static_cast<bool>(m_cancelListener));
}

bool TipsPanelUIView::OnBackKey() {
    OnCloseClick();
    return true;
}

void TipsPanelUIView::OnCloseClick() {
    if (Listener cancel = m_cancelListener) cancel();
    SendHide();
}

void TipsPanelUIView::OnConfigClick() {
    // Emptied before the call, so a second click during the callback finds nothing to run. The
    // explicit nullptr is needed because a moved-from std::function has an unspecified state.
    Listener confirm = std::move(m_configListener);
    m_configListener = nullptr;
    if (confirm) confirm();
    SendHide();
}

void TipsPanelUIView::OnCancelClick() {
    Listener cancel = std::move(m_cancelListener);
    m_cancelListener = nullptr;
    if (cancel) cancel();
    SendHide();
}

}  // namespace Vudura
