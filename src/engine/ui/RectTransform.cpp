/*
 * Turns anchors, pivot and size delta into rects and matrices by walking up to the nearest
 * ancestor that has a RectTransform, or to the screen when there is none. Position is held only in
 * the Transform; m_appliedReference remembers the reference point that localPosition currently
 * includes, and anchoredPosition is the difference. Setters that move the reference point go
 * through Rebase, while a change of the parent's rect is caught up by LayoutIn. Until that pass
 * runs, the screen mapping corrects for the pending shift itself through EffectiveLocalPosition.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Screen.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// The origin lies at the screen's centre, one unit per pixel: 1280x720 gives {-640, -360, 1280,
// 720}. ScreenCentreMatrix adds (640, 360) to return to bottom-left pixels.
UiRect ScreenUnitRect() {
    const float w = float(Screen::width()), h = float(Screen::height());
    return {-w * 0.5f, -h * 0.5f, w, h};
}

glm::mat3 ScreenCentreMatrix() {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f, 1.0f);
    return m;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

// Starts at the parent, so an element never finds itself, and passes over grouping objects without
// a RectTransform.
RectTransform* NearestAncestorRect(const GameObject* object) {
    for (GameObject* p = object ? object->parent() : nullptr; p; p = p->parent())
        if (RectTransform* rt = RectTransform::Of(p)) return rt;
    return nullptr;
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject* object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::Require(GameObject* object) {
    if (!object) return nullptr;
    if (RectTransform* rt = Of(object)) return rt;
    return object->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    m_anchorMin = value;
    Rebase();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    m_anchorMax = value;
    Rebase();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
    Rebase();
}

void RectTransform::SetPivot(glm::vec2 value) {
    m_pivot = value;
    Rebase();
}

// Taken lazily from the current anchors and parent. It is mutable state because even the const
// anchoredPosition() needs it.
void RectTransform::EnsureReference() const {
    if (m_referenceKnown) return;
    m_appliedReference = ReferencePoint(ParentRect());
    m_referenceKnown = true;
}

glm::vec2 RectTransform::anchoredPosition() const {
    EnsureReference();
    return glm::vec2(transform()->localPosition()) - m_appliedReference;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    EnsureReference();
    Transform* t = transform();
    const glm::vec3 local = t->localPosition();
    t->SetLocalPosition({value + m_appliedReference, local.z});
}

// Callers have already stored the new anchors or pivot. With a known reference, localPosition
// moves by the reference's shift; with none yet, anchoredPosition() takes the new one first, so
// localPosition stays put.
void RectTransform::Rebase() {
    if (!gameObject()) return;
    // Anchors or pivot changed: the reference point moves, anchoredPosition stays.
    const glm::vec2 keep = anchoredPosition();
    m_appliedReference = ReferencePoint(ParentRect());
    SetAnchoredPosition(keep);
}

// The reference point does not depend on the size, so nothing has to move: the rect grows or
// shrinks about its pivot.
void RectTransform::SetSizeDelta(glm::vec2 value) { m_sizeDelta = value; }

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - m_sizeDelta * m_pivot; }

glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + m_sizeDelta * (glm::vec2(1.0f) - m_pivot); }

// Moves one corner and leaves offsetMax alone. With position 0, size 100 and pivot 0.5, going from
// -50 to -30 is a change of 20: size 80, position 10, and the upper offset is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 change = value - offsetMin();
    m_sizeDelta -= change;
    SetAnchoredPosition(anchoredPosition() + change * (glm::vec2(1.0f) - m_pivot));
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 change = value - offsetMax();
    m_sizeDelta += change;
    SetAnchoredPosition(anchoredPosition() + change * m_pivot);
}

void RectTransform::StretchToParent() {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    m_sizeDelta = glm::vec2(0.0f);
    SetAnchoredPosition(glm::vec2(0.0f));
}

glm::vec2 RectTransform::RectSize(const UiRect& parentRect) const {
    return parentRect.size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
}

// The pivot picks the point between the anchors. In a parent spanning -400 to 400, anchors 0 and 1
// with pivot 0.25 give -400 + 800 * 0.25 = -200.
glm::vec2 RectTransform::ReferencePoint(const UiRect& parentRect) const {
    const glm::vec2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return parentRect.min() + parentRect.size() * anchor;
}

UiRect RectTransform::ParentRect() const {
    if (const RectTransform* parent = NearestAncestorRect(gameObject())) return parent->rect();
    return ScreenUnitRect();
}

// Computed on each call, recursing through the ancestors' rects until a root canvas or the screen
// ends the chain.
UiRect RectTransform::rect() const {
    if (m_canvas && m_canvas->isRootCanvas()) {
        const glm::vec2 s = m_canvas->size();
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    const glm::vec2 s = RectSize(ParentRect());
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

// The first pass only records the reference, so a localPosition set beforehand is kept. Later
// passes add just the difference, which preserves anchoredPosition and whatever else has moved
// localPosition meanwhile.
UiRect RectTransform::LayoutIn(const UiRect& parentRect) {
    const glm::vec2 reference = ReferencePoint(parentRect);
    if (!m_referenceKnown) {
        m_appliedReference = reference;
        m_referenceKnown = true;
    } else if (reference != m_appliedReference) {
        Transform* t = transform();
        t->SetLocalPosition(t->localPosition() + glm::vec3(reference - m_appliedReference, 0.0f));
        m_appliedReference = reference;
    }
    const glm::vec2 s = RectSize(parentRect);
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

// Swaps the remembered reference for the one in the given parent rect without writing to the
// Transform, so const queries are right even before the next layout pass.
glm::vec2 RectTransform::EffectiveLocalPosition(const UiRect& parentRect) const {
    EnsureReference();
    return glm::vec2(transform()->localPosition()) - m_appliedReference + ReferencePoint(parentRect);
}

namespace {

glm::mat3 Affine(const Transform& t, glm::vec2 position) {
    const glm::quat q = t.localRotation();
    const glm::vec3 s = t.localScale();
    glm::mat3 m(1.0f);
    if (q == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        m[0] = {s.x, 0.0f, 0.0f};
        m[1] = {0.0f, s.y, 0.0f};
    } else {
        // Rotations out of the canvas plane (a card flip about y) show as the squashed
        // projection of the turned rect.
        const glm::mat3 r = glm::mat3_cast(q);
        // Dropping z from the turned axes gives the projection: 60 degrees about y leaves the x
        // axis at cos 60 = 0.5 of its length.
        m[0] = glm::vec3(glm::vec2(r[0]) * s.x, 0.0f);
        m[1] = glm::vec3(glm::vec2(r[1]) * s.y, 0.0f);
    }
    m[2] = glm::vec3(position, 1.0f);
    return m;
}

}  // namespace

glm::mat3 RectTransform::LocalMatrix2D() const {
    return Affine(*transform(), glm::vec2(transform()->localPosition()));
}

// Applied right to left: own space into the parent's, then on up. A root canvas ends the recursion
// with its own matrix, and its Transform plays no part.
glm::mat3 RectTransform::LocalToScreenMatrix() const {
    if (m_canvas && m_canvas->isRootCanvas()) return m_canvas->ToScreenMatrix();
    const RectTransform* parent = NearestAncestorRect(gameObject());
    if (!parent) return ScreenCentreMatrix() * Affine(*transform(), EffectiveLocalPosition(ScreenUnitRect()));
    return parent->LocalToScreenMatrix() * Affine(*transform(), EffectiveLocalPosition(parent->rect()));
}

void RectTransform::GetWorldCorners(std::array<glm::vec3, 4>& corners) const {
    const glm::mat3 m = LocalToScreenMatrix();
    const UiRect r = rect();
    const glm::vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(Apply(m, local[i]), 0.0f);
}

// Takes the extremes of all four corners, since under rotation any of them can be the lowest or
// the leftmost.
ScreenRect RectTransform::GetScreenRect() const {
    std::array<glm::vec3, 4> c;
    GetWorldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return ScreenRect::FromCorners(lo, hi);
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint) const {
    const glm::mat3 m = LocalToScreenMatrix();
    // A zero determinant means the element is flattened to a line or point and has no inverse;
    // localPoint is then left unwritten.
    if (glm::determinant(m) == 0.0f) return false;
    localPoint = Apply(glm::inverse(m), screenPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Does not stop at the first hit: each canvas further up overwrites the last, so the topmost
    // one wins.
    for (const GameObject* go = gameObject(); go; go = go->parent())
        if (const RectTransform* rt = Of(go); rt && rt->m_canvas) found = rt->m_canvas;
    return found;
}

float RectTransform::canvasScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

// Inverts RectSize on one axis: 300 wide under an 800 parent with anchors 0 and 1 stores 300 - 800
// = -500.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int a = axis == RectAxis::Horizontal ? 0 : 1;
    const glm::vec2 parentSize = ParentRect().size();
    m_sizeDelta[a] = size - parentSize[a] * (m_anchorMax[a] - m_anchorMin[a]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int a = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool far = edge == RectEdge::Top || edge == RectEdge::Right;
    glm::vec2 min = m_anchorMin, max = m_anchorMax;
    min[a] = max[a] = far ? 1.0f : 0.0f;
    SetAnchors(min, max);
    m_sizeDelta[a] = size;
    glm::vec2 position = anchoredPosition();
    // Places the pivot so that the edge lands at the inset. For Top, inset 10, size 40 and pivot
    // 0.5 it is -10 - 20 = -30, putting the top edge at -10.
    position[a] = far ? -inset - size * (1.0f - m_pivot[a]) : inset + size * m_pivot[a];
    SetAnchoredPosition(position);
}

void RectTransform::Deserialize(const PropertyReader& reader) {
    // Set together, then the reference point is taken afresh: localPosition from the object's
    // transform block means the same as an anchoredPosition here.
    m_anchorMin = reader.GetVec2("anchorMin", m_anchorMin);
    m_anchorMax = reader.GetVec2("anchorMax", m_anchorMax);
    m_pivot = reader.GetVec2("pivot", m_pivot);
    m_sizeDelta = reader.GetVec2("sizeDelta", m_sizeDelta);
    m_referenceKnown = false;
    // Order matters: the offsets come after the position and size and override them. Each offset
    // setter keeps the opposite corner, so both can be given together.
    if (reader.Has("anchoredPosition")) SetAnchoredPosition(reader.GetVec2("anchoredPosition"));
    if (reader.Has("offsetMin")) SetOffsetMin(reader.GetVec2("offsetMin"));
    if (reader.Has("offsetMax")) SetOffsetMax(reader.GetVec2("offsetMax"));
}

void RectTransform::Attach(Graphic* graphic) { m_graphic = graphic; }
// Clears the slot only if it still holds the caller, so a component that was replaced cannot
// unhook its successor. The other Detach overloads do the same.
void RectTransform::Detach(Graphic* graphic) {
    if (m_graphic == graphic) m_graphic = nullptr;
}
void RectTransform::Attach(Mask* mask) { m_mask = mask; }
void RectTransform::Detach(Mask* mask) {
    if (m_mask == mask) m_mask = nullptr;
}
void RectTransform::Attach(RectMask2D* mask) { m_rectMask = mask; }
void RectTransform::Detach(RectMask2D* mask) {
    if (m_rectMask == mask) m_rectMask = nullptr;
}
void RectTransform::Attach(CanvasGroup* group) { m_group = group; }
void RectTransform::Detach(CanvasGroup* group) {
    if (m_group == group) m_group = nullptr;
}
void RectTransform::Attach(Canvas* canvas) { m_canvas = canvas; }
void RectTransform::Detach(Canvas* canvas) {
    if (m_canvas == canvas) m_canvas = nullptr;
}

}  // namespace engine
