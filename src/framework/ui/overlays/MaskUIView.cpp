/*
 * Keeps one image under the current popup and drives its colour. A show moves the image next to
 * the popup and a hide moves it back to the parent remembered at construction; both then go
 * through FadeTo, while the two bus events go through FadeAlpha. Each path kills the running tween
 * of the image before it starts its own, so two fades do not drive the colour together. The base
 * OnHide runs only once a fade-out is done, or at once when there is nothing to fade.
 */
#include "framework/ui/overlays/MaskUIView.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/ui/UIMgr.h"

namespace Vudura {

MaskUIView::MaskUIView(int viewId, engine::GameObject* viewRoot, UIMgrBehaviour* behaviour)
    : UIView(viewId, viewRoot, behaviour) {
    // The parent is taken here, before a show can move the root, because OnHide and OnShowBefore
    // both need the resting layer.
    if (viewRoot) {
        m_trParent = viewRoot->parent();
        m_Mask = viewRoot->GetComponent<engine::Image>();
    }
}

void MaskUIView::OnControlInit() {
    if (engine::GameObject* root = ViewRoot()) m_Mask = root->GetComponent<engine::Image>();
    EventMsgMgr::Ins().RegisterEvent(MessageDef::MASK_LIGHT_UP, EventFunc(this, &MaskUIView::OnLightUp));
    EventMsgMgr::Ins().RegisterEvent(MessageDef::MASK_DARK_DOWN, EventFunc(this, &MaskUIView::OnDarkDown));
}

void MaskUIView::OnRemove() {
    // The handlers point at this view; a removed view must not be reached from the bus.
    EventMsgMgr::Ins().RemoveEvent(MessageDef::MASK_LIGHT_UP, EventFunc(this, &MaskUIView::OnLightUp));
    // Built from the same object and method as in OnControlInit; keep the two registrations and
    // the two removals in step.
    EventMsgMgr::Ins().RemoveEvent(MessageDef::MASK_DARK_DOWN, EventFunc(this, &MaskUIView::OnDarkDown));
    if (engine::Image* mask = m_Mask.Get()) engine::Tweens::KillTweensOf(mask);
    UIView::OnRemove();
    m_Mask = nullptr;
}

engine::Transform* MaskUIView::PopupOf(const Body* body) {
    if (!body) return nullptr;
    if (auto* transform = body->Value.TryAs<engine::Transform*>()) return *transform;
    return nullptr;
}

bool MaskUIView::IsCanShow(const Body* body) { return PopupOf(body) != nullptr; }

void MaskUIView::OnShowBefore() {
    // A live image means the root is still usable, so only a lost one leads to a rebuild under the
    // resting parent.
    if (m_Mask) return;
    engine::GameObject* root = UIMgr::CreateUIViewObj(TEMPLATE, m_trParent.Get(), false);
    if (!root) return;
    SetViewRoot(root);
    m_Mask = root->GetComponent<engine::Image>();
}

void MaskUIView::OnShow(const Body* body) {
    UIView::OnShow(body);
    engine::GameObject* root = ViewRoot();
    engine::Transform* popup = PopupOf(body);
    if (!root || !popup) return;
    engine::Transform* mask = root->transform();
    if (mask != popup) {
        // The popup goes last and the mask right before it, so nothing (a popup still closing
        // behind it, say) ends up between the two.
        mask->SetParent(popup->parent(), false);
        // Both calls are needed, in this order: children A, popup, B, mask end up as A, B, mask,
        // popup.
        mask->SetAsLastSibling();
        popup->SetAsLastSibling();
    }
    FadeTo(glm::vec4(0.0f, 0.0f, 0.0f, DARK_ALPHA), body->Duration, body->Delay, false);
}

void MaskUIView::OnHide(const Body* body) {
    engine::GameObject* root = ViewRoot();
    if (root) root->transform()->SetParent(m_trParent.Get() ? m_trParent->transform() : nullptr, false);
    // Without a body there is no duration to fade by, and without an image nothing to fade, so the
    // view hides at once.
    if (!body || !m_Mask) {
        if (engine::Image* mask = m_Mask.Get()) engine::Tweens::KillTweensOf(mask);
        UIView::OnHide(body);
        return;
    }
    FadeTo(glm::vec4(0.0f), body->Duration, body->Delay, true);
}

void MaskUIView::FadeTo(glm::vec4 colour, float duration, float delay, bool hideWhenDone) {
    engine::Image* mask = m_Mask.Get();
    if (!mask) return;
    engine::Tweens::KillTweensOf(mask);
    // Both must be zero or less: a duration of 0 with a delay of 0.5 still goes through the tween,
    // so the delay is kept.
    if (duration <= 0.0f && delay <= 0.0f) {
        mask->SetColor(colour);
        if (hideWhenDone) UIView::OnHide(nullptr);
        return;
    }
    engine::Ref<engine::Image> target(mask);
    engine::Tween tween = engine::Tweens::Color([target] { return target ? target->color() : glm::vec4(0.0f); },
                                                [target](glm::vec4 c) {
                                                    if (target) target->SetColor(c);
                                                },
                                                colour, duration)
                              .SetTarget(mask, mask->AliveToken())
                              .SetDelay(delay);
    if (hideWhenDone) {
        // The hide waits for the end of the fade, when the view may be gone; the weak pointer is
        // checked before the view is touched.
        std::weak_ptr<UIView> weak = weak_from_this();
        tween.OnComplete([this, weak] {
            if (weak.lock()) UIView::OnHide(nullptr);
        });
    }
}

void MaskUIView::FadeAlpha(float alpha) {
    engine::Image* mask = m_Mask.Get();
    if (!mask) return;
    engine::Tweens::KillTweensOf(mask);
    engine::Ref<engine::Image> target(mask);
    // Gives an alpha target only, unlike FadeTo, which sets a whole colour.
    engine::Tweens::Fade([target] { return target ? target->color() : glm::vec4(0.0f); },
                         [target](glm::vec4 c) {
                             if (target) target->SetColor(c);
                         },
                         alpha, FADE_SECONDS)
        .SetTarget(mask, mask->AliveToken());
}

void MaskUIView::OnLightUp(const ObjectArray&) { FadeAlpha(LIGHT_ALPHA); }

void MaskUIView::OnDarkDown(const ObjectArray&) { FadeAlpha(DARK_ALPHA); }

}  // namespace Vudura
