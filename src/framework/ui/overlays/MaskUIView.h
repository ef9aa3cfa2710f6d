#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "framework/messaging/Object.h"
#include "framework/ui/UIView.h"

namespace Vudura {

// The dimming mask behind the top popup. Each "SHOW_MASK_VIEW" (body value: the popup root's
// engine::Transform*) puts the mask into the popup's parent right below the popup and dims it
// to black at 2/3 opacity over the body's Duration after its Delay (at once for a plain value
// body); "HIDE_MASK_VIEW" puts it back in its resting layer and fades it out the same way
// before hiding it, or hides it at once without a body.
// A show body without a Transform* is refused (the mask stays as it was).
// Event bus: "MASK_LIGHT_UP" fades it to 0.1 opacity, "MASK_DARK_DOWN" back to 2/3, in 0.33 s.
class MaskUIView : public UIView {
public:
    static inline const std::string TEMPLATE = "Prefabs/MaskView";
    static constexpr float DARK_ALPHA = 0.6666667f;
    static constexpr float LIGHT_ALPHA = 0.1f;
    static constexpr float FADE_SECONDS = 0.33f;

    MaskUIView(int viewId, engine::GameObject* viewRoot, UIMgrBehaviour* behaviour);

    void OnControlInit() override;
    void OnRemove() override;
    bool IsRepeat() override { return true; }
    bool IsCanShow(const Body* body) override;
    // Rebuilds the root from the template when the old one is gone.
    void OnShowBefore() override;
    void OnShow(const Body* body) override;
    void OnHide(const Body* body) override;

    engine::Image* mMask() const { return m_Mask.Get(); }
    engine::GameObject* _trParent() const { return m_trParent.Get(); }

private:
    static engine::Transform* PopupOf(const Body* body);
    void FadeTo(glm::vec4 colour, float duration, float delay, bool hideWhenDone);
    void FadeAlpha(float alpha);
    void OnLightUp(const ObjectArray& objs);
    void OnDarkDown(const ObjectArray& objs);

    engine::Ref<engine::Image> m_Mask;
    engine::Ref<engine::GameObject> m_trParent;
};

}  // namespace Vudura
