#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/render2d/ScreenRect.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class RectMask2D;

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Bottom, Top };

// Where an interface element sits in its parent's rectangle, in canvas units (reference pixels).
// The anchors are fractions of the parent's rect (equal anchors pin a point, different ones
// stretch), the pivot a fraction of the element's own rect, the anchored position the pivot's
// offset from the anchor reference point (the anchors' rect, lerped by the pivot) and the size
// delta what the element adds to the anchors' rect.
//
// The object's Transform stays the one truth for position: localPosition.xy is always the anchor
// reference point in the parent (relative to the parent's pivot) plus anchoredPosition, z is left
// alone. So a tween of localPosition and SetAnchoredPosition move the same thing. When the parent's
// rect changes (a window resize, a new parent, new anchors) the canvas's next layout pass shifts
// localPosition by the move of the reference point, which keeps anchoredPosition as it was.
//
// An element whose parent has no RectTransform is laid out against the nearest ancestor that has
// one, which is the canvas for plain grouping objects directly under it; a Canvas's own rect is
// the screen in canvas units and ignores its anchors.
class RectTransform final : public Component {
public:
    // The element's RectTransform, or null.
    static RectTransform* Of(const GameObject* object);
    // The same, adding one when it has none.
    static RectTransform* Require(GameObject* object);

    glm::vec2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    glm::vec2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 pivot() const { return m_pivot; }
    void SetPivot(glm::vec2 value);
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);
    glm::vec2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(glm::vec2 value);
    // The lower-left and upper-right corners' offsets from their anchors.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(glm::vec2 value);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(glm::vec2 value);
    // Anchors (0,0)-(1,1), both offsets zero: covers the parent exactly.
    void StretchToParent();

    // Own space, relative to the pivot, in canvas units.
    UiRect rect() const;
    glm::vec2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    // The parent rect this element is laid out in (canvas units, the parent's own space).
    UiRect ParentRect() const;

    // Own space to screen pixels (bottom-left origin), through every parent up to the canvas.
    glm::mat3 LocalToScreenMatrix() const;
    // Corners in screen pixels (z 0): bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(std::array<glm::vec3, 4>& corners) const;
    // The upright screen bounds of the rect.
    ScreenRect GetScreenRect() const;
    // A screen point in own space; false when the element cannot be mapped (zero scale).
    bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // The root canvas the element draws in (null outside any canvas) and its pixels per unit.
    Canvas* canvas() const;
    float canvasScale() const;

    std::string TypeName() const override { return "RectTransform"; }
    void Deserialize(const PropertyReader& reader) override;

    // Toolkit bookkeeping: the live interface components of this object (set while they are
    // enabled), so a canvas pass finds them without searching the component list.
    Graphic* graphic() const { return m_graphic; }
    Mask* mask() const { return m_mask; }
    RectMask2D* rectMask() const { return m_rectMask; }
    CanvasGroup* canvasGroup() const { return m_group; }
    Canvas* ownCanvas() const { return m_canvas; }
    void Attach(Graphic* graphic);
    void Detach(Graphic* graphic);
    void Attach(Mask* mask);
    void Detach(Mask* mask);
    void Attach(RectMask2D* mask);
    void Detach(RectMask2D* mask);
    void Attach(CanvasGroup* group);
    void Detach(CanvasGroup* group);
    void Attach(Canvas* canvas);
    void Detach(Canvas* canvas);

    // Layout pass: sizes the element in `parentRect` and moves its localPosition with its
    // reference point. Returns the element's rect in its own space.
    UiRect LayoutIn(const UiRect& parentRect);
    // The element's 2D local transform (position, rotation and scale of its Transform seen in
    // the canvas plane), mapping own space into the parent's.
    glm::mat3 LocalMatrix2D() const;

protected:
    bool WantsUpdate() const override { return false; }
    bool FillsLayoutSlot() const override { return true; }

private:
    glm::vec2 ReferencePoint(const UiRect& parentRect) const;
    glm::vec2 RectSize(const UiRect& parentRect) const;
    // Makes sure the remembered reference point is known (first use keeps localPosition as set).
    void EnsureReference() const;
    // Re-bases the reference point after an anchor, pivot or parent change, keeping
    // anchoredPosition.
    void Rebase();
    // localPosition.xy as it will be after the next layout pass (anchoredPosition + current ref).
    glm::vec2 EffectiveLocalPosition(const UiRect& parentRect) const;

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.0f};
    mutable glm::vec2 m_appliedReference{0.0f};
    mutable bool m_referenceKnown = false;

    Graphic* m_graphic = nullptr;
    Mask* m_mask = nullptr;
    RectMask2D* m_rectMask = nullptr;
    CanvasGroup* m_group = nullptr;
    Canvas* m_canvas = nullptr;
};

}  // namespace engine
