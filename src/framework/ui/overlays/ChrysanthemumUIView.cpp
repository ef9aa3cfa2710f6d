/*
 * Runs an overlay in two waits: a show at first only records its key and starts the delay, the end
 * of the delay does the real show and starts the time-out, and the time-out runs the callbacks and
 * asks for the hide by notification. The two routine handles tie this together: each wait clears
 * its own handle as it fires, and a new show, a hide or a removal stops what is still pending.
 */
#include "framework/ui/overlays/ChrysanthemumUIView.h"

#include "engine/scene/Transform.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/ReferenceCollector.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/OverlayParams.h"

namespace Vudura {

void ChrysanthemumUIView::OnControlInit() {
    engine::GameObject* root = ViewRoot();
    auto* refs = root ? root->GetComponent<ReferenceCollector>() : nullptr;
    if (refs) m_txtContent = refs->Get<engine::Text>("txt_Content");
}

bool ChrysanthemumUIView::IsCanShow(const Body* body) { return OverlayParams::HasParams(body, PARAM_COUNT); }

void ChrysanthemumUIView::OnShowBefore() {
    StopSequences();
    StartUpdate();
}

void ChrysanthemumUIView::OnShow(const Body* body) {
    if (engine::GameObject* root = ViewRoot()) root->transform()->SetAsLastSibling();
    const Body show = *body;
    // Set before the delay starts, so Hide(key) can already match a show that has not appeared
    // yet.
    m_sKey = OverlayParams::Text(show, 3);
    std::weak_ptr<UIView> weak = weak_from_this();
    m_delayedShow = SimpleRoutineMgr::Ins().WaitSecondDoAction(OverlayParams::Float(show, 0), [this, weak, show] {
        if (!weak.lock()) return;
        m_delayedShow = {};
        UIView::OnShow(&show);
        if (engine::Text* text = m_txtContent.Get()) text->SetText(OverlayParams::Text(show, 3));
        m_timeout = SimpleRoutineMgr::Ins().WaitSecondDoAction(OverlayParams::Float(show, 1), [this, weak, show] {
            if (!weak.lock()) return;
            // Cleared before the notification below, so a hide that follows from it does not stop
            // the routine now running.
            m_timeout = {};
            // Callback [4] runs before the hide request and [2] after it; both come from the
            // captured copy, which OnHide does not touch.
            if (auto first = OverlayParams::Callback(show, 4)) first();
            VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_CHRYSANTHEMUM_VIEW);
            if (auto timedOut = OverlayParams::Callback(show, 2)) timedOut();
        });
    });
}

void ChrysanthemumUIView::OnHide(const Body* body) {
    UIView::OnHide(body);
    StopSequences();
    if (engine::Text* text = m_txtContent.Get()) text->SetText("");
    m_sKey.clear();
}

void ChrysanthemumUIView::OnRemove() {
    UIView::OnRemove();
    StopSequences();
}

void ChrysanthemumUIView::Hide(const std::string& key) {
    if (key != m_sKey) return;
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_CHRYSANTHEMUM_VIEW);
}

void ChrysanthemumUIView::StopSequences() {
    SimpleRoutineMgr& routines = SimpleRoutineMgr::Ins();
    if (m_delayedShow) routines.StopRoutine(m_delayedShow);
    if (m_timeout) routines.StopRoutine(m_timeout);
    m_delayedShow = {};
    m_timeout = {};
}

}  // namespace Vudura
