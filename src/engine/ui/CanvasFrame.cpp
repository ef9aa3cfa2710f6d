/*
 * Flattens a canvas's subtree into a list of items in paint order, then paints from that list and
 * answers hit tests with it. Build starts at the canvas, Visit records one element and Walk
 * descends to its children, passing rect, matrix, alpha and clip down in Inherited. Draw replays
 * the list forwards and the raycasts read it backwards, so Build has to run first. Items point at
 * live graphics and rect transforms, so a frame must not outlast them.
 */
#include "engine/ui/CanvasFrame.h"

#include <cmath>

#include "engine/render2d/Painter2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

// All four corners count, since a turn can make any of them the extreme: a 10 by 2 rect turned 90
// degrees gets bounds 2 by 10.
ScreenRect Bounds(const glm::mat3& m, const UiRect& r) {
    const glm::vec2 a = Apply(m, r.min()), b = Apply(m, {r.x + r.width, r.y});
    const glm::vec2 c = Apply(m, r.max()), d = Apply(m, {r.x, r.y + r.height});
    return ScreenRect::FromCorners(glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d)));
}

// Upright and not mirrored: the rect maps onto an upright screen rect with the same corners.
bool IsAxisAligned(const glm::mat3& m) { return m[0][1] == 0.0f && m[1][0] == 0.0f && m[0][0] > 0.0f && m[1][1] > 0.0f; }

glm::mat3 Scale(float s) {
    glm::mat3 m(1.0f);
    m[0][0] = s;
    m[1][1] = s;
    return m;
}

}  // namespace

void CanvasFrame::Build(Canvas& canvas, glm::vec2 screenSize) {
    // Cleared before the checks, so an inactive canvas or an empty screen leaves a frame that
    // draws and hits nothing.
    m_items.clear();
    m_clips.clear();
    m_scale = canvas.scaleFactor();
    GameObject* root = canvas.gameObject();
    RectTransform* rt = RectTransform::Of(root);
    if (!root || !rt || !root->activeInHierarchy() || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return;
    if (canvas.isRootCanvas()) {
        const glm::vec2 size = canvas.size();
        const UiRect rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        Visit(*root, *rt, rect, canvas.ToScreenMatrix(), Inherited{rect, canvas.ToScreenMatrix(), 1.0f, true, -1});
        return;
    }
    // A nested layer: placed by its parents (whose layout pass moved it already), drawn alone;
    // groups and masks above it still count.
    Inherited inherited;
    for (GameObject* p = root->parent(); p; p = p->parent()) {
        const RectTransform* above = RectTransform::Of(p);
        if (!above) continue;
        if (const CanvasGroup* group = above->canvasGroup()) {
            inherited.alpha *= group->alpha();
            inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts();
        }
        if (above->mask() || above->rectMask()) {
            const ScreenRect clip = above->GetScreenRect();
            // The masks above share one entry, index 0, which each further mask narrows.
            if (inherited.clip >= 0)
                m_clips[inherited.clip] = m_clips[inherited.clip].Intersect(clip);
            else {
                m_clips.push_back(clip);
                inherited.clip = 0;
            }
        }
    }
    const UiRect rect = rt->rect();
    Visit(*root, *rt, rect, rt->LocalToScreenMatrix(), inherited);
}

void CanvasFrame::Walk(GameObject& object, const Inherited& inherited) {
    if (!object.activeSelf()) return;
    RectTransform* rt = RectTransform::Of(&object);
    if (!rt) {
        // A plain grouping object: its children are laid out as if they were its parent's.
        for (int i = 0; i < object.childCount(); ++i) Walk(*object.GetChild(i), inherited);
        return;
    }
    // Layout comes before the nested canvas test, because that canvas's own Build reads the result
    // with rt->rect() and does not lay it out.
    const UiRect rect = rt->LayoutIn(inherited.parentRect);
    // A nested canvas that sorts itself draws in its own pass.
    if (const Canvas* nested = rt->ownCanvas(); nested && nested->overrideSorting()) return;
    Visit(object, *rt, rect, inherited.parentToScreen * rt->LocalMatrix2D(), inherited);
}

void CanvasFrame::Visit(GameObject& object, RectTransform& rt, const UiRect& rect, const glm::mat3& toScreen,
                        const Inherited& inherited) {
    // `below` is for the children, but the element's own group applies to it too: a 0.5 group
    // inside a 0.5 group gives alpha 0.25 for both, or 0.5 if it ignores parent groups.
    Inherited below = inherited;
    below.parentRect = rect;
    below.parentToScreen = toScreen;
    if (const CanvasGroup* group = rt.canvasGroup()) {
        if (group->ignoreParentGroups()) {
            below.alpha = group->alpha();
            below.blocksRaycasts = group->blocksRaycasts();
        } else {
            below.alpha *= group->alpha();
            below.blocksRaycasts = below.blocksRaycasts && group->blocksRaycasts();
        }
    }
    CanvasItem item;
    item.rectTransform = &rt;
    item.toScreen = toScreen;
    item.rect = rect;
    item.bounds = Bounds(toScreen, rect);
    item.axisAligned = IsAxisAligned(toScreen);
    item.alpha = below.alpha;
    item.blocksRaycasts = below.blocksRaycasts;
    // The clip from above, not the element's own: a mask does not cut its own graphic.
    item.clip = inherited.clip;
    if (Graphic* graphic = rt.graphic()) {
        item.kind = CanvasItem::Kind::Draw;
        item.graphic = graphic;
        // A hidden mask graphic stays in the list, so it can still be hit.
        item.visible = !(rt.mask() && !rt.mask()->showMaskGraphic());
        m_items.push_back(item);
    }
    const bool clips = rt.mask() || rt.rectMask();
    if (clips) {
        ScreenRect visible = item.bounds;
        // Stored already narrowed by the clip above, so Hits needs one lookup: 0 to 100 and 50 to
        // 150 leave 50 to 100.
        if (inherited.clip >= 0) visible = visible.Intersect(m_clips[inherited.clip]);
        m_clips.push_back(visible);
        below.clip = static_cast<int>(m_clips.size()) - 1;
        item.kind = CanvasItem::Kind::PushClip;
        item.graphic = nullptr;
        m_items.push_back(item);
    }
    for (int i = 0; i < object.childCount(); ++i) Walk(*object.GetChild(i), below);
    if (clips) {
        // Added after the whole subtree, so pushes and pops nest, and pair up even without
        // children.
        item.kind = CanvasItem::Kind::PopClip;
        m_items.push_back(item);
    }
}

void CanvasFrame::Draw(Painter2D& painter) const {
    bool identity = true;
    painter.ResetTransform();
    for (const CanvasItem& item : m_items) {
        switch (item.kind) {
        case CanvasItem::Kind::PushClip:
            // The bounds are in screen pixels, so no item's transform may still be set. A rotated
            // mask clips to its bounding box.
            if (!identity) {
                painter.ResetTransform();
                identity = true;
            }
            painter.PushClip(item.bounds);
            break;
        case CanvasItem::Kind::PopClip:
            painter.PopClip();
            break;
        case CanvasItem::Kind::Draw: {
            if (!item.visible || item.alpha <= 0.0f) break;
            GraphicDrawContext context;
            context.alpha = item.alpha;
            context.pivot = item.rectTransform->pivot();
            if (item.axisAligned) {
                if (!identity) {
                    painter.ResetTransform();
                    identity = true;
                }
                context.rect = item.bounds;
                context.pixelScale = item.toScreen[1][1];
            } else {
                // Drawn in own space scaled to pixels, so glyphs are rasterised at the size
                // they show; the painter's transform carries the rotation.
                const float s = std::sqrt(std::abs(item.toScreen[0][0] * item.toScreen[1][1] -
                                                   item.toScreen[0][1] * item.toScreen[1][0]));
                // Leaves the switch, not the loop; a matrix with no area would make 1 / s a
                // division by zero.
                if (s <= 0.0f) break;
                // The two scalings cancel: with s = 2 a corner at 10 is passed as 20 and brought
                // back to 10 before toScreen applies.
                painter.SetTransform(item.toScreen * Scale(1.0f / s));
                identity = false;
                context.rect = {item.rect.x * s, item.rect.y * s, item.rect.width * s, item.rect.height * s};
                context.pixelScale = s;
            }
            item.graphic->OnDraw(painter, context);
            break;
        }
        }
    }
    if (!identity) painter.ResetTransform();
}

bool CanvasFrame::Hits(const CanvasItem& item, glm::vec2 screenPoint) const {
    if (item.kind != CanvasItem::Kind::Draw || !item.graphic || !item.blocksRaycasts) return false;
    if (!item.graphic->raycastTarget()) return false;
    if (item.clip >= 0 && !m_clips[item.clip].Contains(screenPoint)) return false;
    if (item.axisAligned) {
        if (!item.bounds.Contains(screenPoint)) return false;
    } else {
        // Bounds would accept points beside a rotated rect, so the point is taken back to own
        // space; a matrix without an inverse hits nothing.
        const float det = glm::determinant(item.toScreen);
        if (det == 0.0f || !item.rect.Contains(Apply(glm::inverse(item.toScreen), screenPoint))) return false;
    }
    return item.graphic->IsRaycastLocationValid(screenPoint);
}

const CanvasItem* CanvasFrame::Raycast(glm::vec2 screenPoint) const {
    // Last painted is on top, so the first hit from the back wins. The pointer is into m_items and
    // is invalid after the next Build.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (Hits(*it, screenPoint)) return &*it;
    return nullptr;
}

void CanvasFrame::RaycastAll(glm::vec2 screenPoint, std::vector<const CanvasItem*>& out) const {
    // Topmost first, appended to whatever `out` already holds.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (Hits(*it, screenPoint)) out.push_back(&*it);
}

}  // namespace engine
