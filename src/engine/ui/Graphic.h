#pragma once

#include <glm/glm.hpp>

#include "engine/render2d/ScreenRect.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class Painter2D;
class RectTransform;

// Where and how a graphic draws this frame. `rect` is in the painter's current space: screen
// pixels for an upright element (the painter's transform is the identity), or the element's own
// space scaled by `pixelScale` for a rotated or flipped one (the painter then carries the rotation).
struct GraphicDrawContext {
    ScreenRect rect;
    float pixelScale = 1.0f;  // screen pixels per canvas unit for this element
    float alpha = 1.0f;       // CanvasGroup alpha above the element
    glm::vec2 pivot{0.5f};    // the element's pivot as a fraction of `rect`
};

// Base of everything an interface element draws (Image, Text, widgets' own graphics). One graphic
// per object. A graphic's colour is multiplied by the tint a Selectable cross-fades it to and by
// the CanvasGroups above it. The pointer hits a graphic when raycastTarget is on, the point lies
// in its rect and inside every mask above it, and no CanvasGroup above blocks raycasts.
class Graphic : public Component {
public:
    glm::vec4 color() const { return m_color; }
    virtual void SetColor(glm::vec4 color) { m_color = color; }
    // Alpha of the colour only, for fades.
    void SetAlpha(float alpha) { m_color.a = alpha; }

    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Tints the graphic towards `target` over `duration` seconds of unscaled (or scaled) time.
    void CrossFadeColor(glm::vec4 target, float duration, bool ignoreTimeScale = true);
    // The tint at this moment (white when nothing was cross-faded).
    glm::vec4 tintColor() const;
    // colour x tint, with the alpha also scaled by `groupAlpha`.
    glm::vec4 DrawColor(float groupAlpha = 1.0f) const;

    // Paints the graphic; called by its canvas in draw order.
    virtual void OnDraw(Painter2D& painter, const GraphicDrawContext& context) = 0;
    // A finer hit test after the rect test (default: the whole rect counts).
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint) const;

    void Deserialize(const PropertyReader& reader) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    glm::vec4 m_color{1.0f};
    bool m_raycastTarget = true;
    glm::vec4 m_tintFrom{1.0f};
    glm::vec4 m_tintTo{1.0f};
    float m_tintStart = 0.0f;
    float m_tintDuration = 0.0f;
    bool m_tintUnscaled = true;
};

}  // namespace engine
