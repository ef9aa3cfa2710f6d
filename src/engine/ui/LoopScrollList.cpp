/*
 * Shows a long list through a small pool of item objects, giving those that scroll out of view to
 * the indices that scroll in. Changes of count, size or spacing go through Relayout, and scrolling
 * goes through ApplyOffset; both place the content and call UpdateItems, which hands cells to
 * indices and then calls m_render. Drag, wheel, tween and the glide in LateUpdate share m_offset,
 * so a new gesture first stops the movement under way. Until EnsureSetUp has run, content and
 * items stay unplaced.
 */
#include "engine/ui/LoopScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/res/PropertyReader.h"
#include "engine/res/Resources.h"
#include "engine/res/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiCloner.h"
#include "engine/ui/UiReference.h"

namespace engine {

namespace {

// A critically damped spring towards `target` that never overshoots it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or crossed the target from either side; landing on it with no
    // speed prevents a swing back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// How far content pulled `overStretch` past an end actually goes: less and less the further
// it is pulled, never more than the view's length.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // In a view of 400, a pull of 100 moves the content about 48 and a pull of 400 about 142.
    const float pulled = (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretch < 0.0f ? -pulled : pulled;
}

constexpr float REST_SPEED = 1.0f;  // canvas units a second below which a glide stops

}  // namespace

LoopScrollList::LoopScrollList() = default;

LoopScrollList::~LoopScrollList() { m_scrollTween.Kill(); }

void LoopScrollList::SetDirection(RectAxis axis) {
    m_direction = axis;
    Relayout();
}

// The child and the asset exclude each other: setting either one clears the other. The child is
// hidden because it serves as a pattern to clone, not as an item of the list.
void LoopScrollList::SetItemTemplate(GameObject* child) {
    m_templateChild = child;
    m_templateAsset.reset();
    if (child) child->SetActive(false);
}

void LoopScrollList::SetItemTemplatePath(const std::string& path) {
    Resources* resources = Resources::Current();
    std::shared_ptr<Template> asset = resources ? resources->Load<Template>(path) : nullptr;
    if (!asset) Log::Error("LoopScrollList: no item template \"" + path + "\"");
    // Also passed on when loading failed, so a bad path leaves the list with no template instead
    // of the former one.
    SetItemTemplate(std::shared_ptr<const Template>(asset));
}

void LoopScrollList::SetItemTemplate(std::shared_ptr<const Template> asset) {
    m_templateAsset = std::move(asset);
    m_templateChild = nullptr;
}

void LoopScrollList::SetContent(RectTransform* content) {
    m_content = content;
    // Makes EnsureSetUp run again for the new content; an inactive list waits for OnEnable. With
    // null, the content is looked up or created there.
    m_setUp = false;
    if (isActiveAndEnabled()) EnsureSetUp();
}

void LoopScrollList::SetItemCount(int count) {
    m_layout.itemCount = std::max(count, 0);
    // The offset is not touched here. If the list became too short for it, LateUpdate brings it
    // back within the ends.
    Relayout();
}

void LoopScrollList::SetItemSize(glm::vec2 size) {
    m_itemSize = size;
    Relayout();
}

void LoopScrollList::SetSpacing(glm::vec2 spacing) {
    m_spacing = spacing;
    Relayout();
}

void LoopScrollList::SetCellsPerLine(int cells) {
    m_layout.cellsPerLine = std::max(cells, 1);
    Relayout();
}

void LoopScrollList::SetPadding(float start, float end) {
    m_layout.paddingStart = start;
    m_layout.paddingEnd = end;
    Relayout();
}

// Renders each visible item again, for data that changed while the count stayed the same.
void LoopScrollList::RefreshCells() { UpdateItems(true); }

void LoopScrollList::ScrollToIndex(int index, float duration) {
    // The target depends on the viewport and item size, so these are brought up to date first.
    SyncLayout();
    const float target = m_layout.OffsetToShow(index);
    StopMovement();
    if (duration <= 0.0f) {
        SetScrollOffset(target);
        return;
    }
    // The tween's callbacks hold a Ref and check it, so a call after the list is gone does
    // nothing.
    const Ref<LoopScrollList> self(this);
    m_scrollTween = Tweens::To([self] { return self ? self->m_offset : 0.0f; },
                               [self](float value) {
                                   if (self) self->SetScrollOffset(value);
                               },
                               target, duration)
                        .SetUpdate(true)
                        .SetTarget(this, AliveToken());
}

void LoopScrollList::SetScrollOffset(float offset) {
    // An elastic list accepts an offset past its ends, and LateUpdate then springs it back.
    m_offset = m_movement == ScrollMovement::Clamped ? m_layout.Clamp(offset) : offset;
    // Moved along with the offset, so a jump is not taken for drag speed in LateUpdate.
    m_prevOffset = m_offset;
    ApplyOffset();
}

void LoopScrollList::StopMovement() {
    m_velocity = 0.0f;
    m_scrollTween.Kill();
}

GameObject* LoopScrollList::ItemAt(int index) const {
    // Free cells carry index -1; the extra check on index keeps a request for -1 from returning
    // one of them.
    for (const Cell& cell : m_cells)
        if (cell.index == index && index >= 0) return cell.object.Get();
    return nullptr;
}

float LoopScrollList::ViewportSize() const {
    const RectTransform* rt = RectTransform::Of(gameObject());
    // A size of 0 makes VisibleItems return an empty range, so no items are made without a rect.
    return rt ? rt->rect().size()[axis()] : 0.0f;
}

void LoopScrollList::EnsureSetUp() {
    if (m_setUp) return;
    GameObject* self = gameObject();
    RectTransform::Require(self);
    // Items partly outside the view must be clipped; a mask already on the object is kept.
    if (!self->GetComponent<Mask>() && !self->GetComponent<RectMask2D>()) self->AddComponent<RectMask2D>();
    // An assigned content comes first, then a child named "Content", then a new object.
    if (!m_content.Get()) {
        GameObject* content = self->FindChild("Content");
        if (!content) content = GameObject::Create("Content", self);
        m_content = RectTransform::Require(content);
    }
    if (GameObject* child = m_templateChild.Get()) child->SetActive(false);
    // Set before the two calls below: SyncLayout makes an item to measure only when this is true,
    // and ApplyOffset has no effect without it.
    m_setUp = true;
    SyncLayout();
    ApplyOffset();
}

GameObject* LoopScrollList::MakeItem() {
    RectTransform* content = m_content.Get();
    if (!content) return nullptr;
    GameObject* item = nullptr;
    // The template child is tried before the asset.
    if (GameObject* child = m_templateChild.Get()) {
        item = UiCloner::Clone(*child, content->gameObject());
    } else if (m_templateAsset) {
        item = m_templateAsset->Instantiate(content->gameObject());
        if (item) item->SetName(m_templateAsset->root().name);
    }
    if (!item) {
        Log::Error("LoopScrollList " + gameObject()->Path() + ": no item template to make items from");
        return nullptr;
    }
    // A new item starts hidden and free; UpdateItems shows it once it has been placed.
    item->SetActive(false);
    RectTransform::Require(item);
    m_cells.push_back({item, -1});
    return item;
}

void LoopScrollList::SyncLayout() {
    glm::vec2 size = m_itemSize;
    if (size.x <= 0.0f || size.y <= 0.0f) {
        // The template's own size: the child's, or a first item's for a template resource.
        const RectTransform* source = nullptr;
        if (GameObject* child = m_templateChild.Get()) source = RectTransform::Of(child);
        // A template asset has no rect to measure until an item is made from it, and that needs
        // the content as parent. The item made here stays in the pool for later use.
        if (!source && m_setUp && (m_templateAsset || m_templateChild.Get())) {
            GameObject* any = m_cells.empty() ? MakeItem() : m_cells.front().object.Get();
            source = any ? RectTransform::Of(any) : nullptr;
        }
        const glm::vec2 measured = source ? source->rect().size() : glm::vec2(100.0f);
        // Each axis is filled in on its own: a size of (0, 40) with a template of 300 by 50
        // becomes (300, 40).
        if (size.x <= 0.0f) size.x = measured.x;
        if (size.y <= 0.0f) size.y = measured.y;
    }
    const int a = axis();
    m_layout.itemSize = size[a];
    m_layout.spacing = m_spacing[a];
    m_layout.viewportSize = ViewportSize();
    if (m_itemSize.x <= 0.0f || m_itemSize.y <= 0.0f) m_itemSize = size;
}

// Signed distance past the nearer end, 0 in between: with a largest offset of 500, -20 gives -20
// and 530 gives 30. Subtracting it from the offset therefore lands on that end.
float LoopScrollList::Overshoot(float offset) const {
    if (offset < 0.0f) return offset;
    const float max = m_layout.MaxOffset();
    return offset > max ? offset - max : 0.0f;
}

void LoopScrollList::Relayout() {
    SyncLayout();
    PositionContent();
    // Places may have changed for items already on show, so they are placed and rendered again
    // too.
    UpdateItems(true);
}

void LoopScrollList::ApplyOffset() {
    PositionContent();
    // Scrolling moves the content as a whole, so only items that newly appear need placing and
    // rendering.
    UpdateItems(false);
}

void LoopScrollList::PositionContent() {
    RectTransform* content = m_content.Get();
    if (!m_setUp || !content) return;
    const float length = m_layout.ContentLength();
    // A vertical list hangs from the top edge over the full width, and a growing offset moves it
    // up. The horizontal case starts at the left edge and moves the other way, hence the minus
    // sign there.
    if (m_direction == RectAxis::Vertical) {
        content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content->SetPivot({0.0f, 1.0f});
        content->SetSizeDelta({0.0f, length});
        content->SetAnchoredPosition({0.0f, m_offset});
    } else {
        content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        content->SetPivot({0.0f, 1.0f});
        content->SetSizeDelta({length, 0.0f});
        content->SetAnchoredPosition({-m_offset, 0.0f});
    }
}

void LoopScrollList::PlaceItem(GameObject* item, int index) {
    RectTransform* rt = RectTransform::Require(item);
    const int perLine = std::max(m_layout.cellsPerLine, 1);
    const float along = m_layout.LineStart(m_layout.LineOf(index));
    const int across = index % perLine;
    rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt->SetPivot({0.0f, 1.0f});
    rt->SetSizeDelta(m_itemSize);
    if (m_direction == RectAxis::Vertical)
        rt->SetAnchoredPosition({static_cast<float>(across) * (m_itemSize.x + m_spacing.x), -along});
    else
        rt->SetAnchoredPosition({along, -static_cast<float>(across) * (m_itemSize.y + m_spacing.y)});
}

void LoopScrollList::UpdateItems(bool renderAll) {
    if (!m_setUp) return;
    // Drops cells whose object was destroyed elsewhere, so the code below can use the objects
    // without checking.
    std::erase_if(m_cells, [](const Cell& c) { return !c.object.Get(); });
    const LoopScrollLayout::Range range = m_layout.VisibleItems(m_offset);
    // Cells that left the range are released before any are filled, so the same pass can reuse
    // them.
    for (Cell& cell : m_cells) {
        if (cell.index < 0 || range.Contains(cell.index)) continue;
        cell.object->SetActive(false);
        cell.index = -1;
    }
    std::vector<GameObject*> fill;
    for (int i = range.first; i < range.end; ++i) {
        // An item that stays in view keeps its object, and is rendered again only on request.
        if (GameObject* shown = ItemAt(i)) {
            if (renderAll) {
                PlaceItem(shown, i);
                fill.push_back(shown);
            }
            continue;
        }
        auto free = std::find_if(m_cells.begin(), m_cells.end(), [](const Cell& c) { return c.index < 0; });
        GameObject* item = free != m_cells.end() ? free->object.Get() : MakeItem();
        if (!item) return;
        // The cell is found again by its object, because MakeItem may have grown m_cells and the
        // iterator above does not point at the new cell.
        for (Cell& cell : m_cells)
            if (cell.object.Get() == item) cell.index = i;
        PlaceItem(item, i);
        item->SetActive(true);
        fill.push_back(item);
    }
    // Filled after the bookkeeping, so a callback that scrolls or resizes the list sees it whole.
    if (!m_render) return;
    const Ref<LoopScrollList> self(this);
    for (GameObject* item : fill) {
        // A callback may destroy the list, so this is checked before the members are touched
        // again.
        if (!self) return;
        // The index is looked up anew for each item, since an earlier callback may have scrolled
        // the list and given the object to another index or freed it.
        for (const Cell& cell : m_cells)
            if (cell.object.Get() == item && cell.index >= 0) {
                m_render(cell.index, item);
                // Leaves the loop at once, as the callback may have changed m_cells.
                break;
            }
    }
}

void LoopScrollList::OnEnable() { EnsureSetUp(); }

void LoopScrollList::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    if (m_layout.viewportSize != ViewportSize()) {
        SyncLayout();
        UpdateItems(false);
    }
    // Without elapsed time there is no speed to compute, and dt is a divisor below. A running
    // tween sets the offset itself.
    if (dt <= 0.0f || m_scrollTween.IsActive()) return;
    float offset = m_offset;
    if (!m_dragging) {
        const float over = Overshoot(offset);
        if (over != 0.0f && m_movement == ScrollMovement::Elastic) {
            // The spring pulls towards the nearer end, which is the offset less its overshoot.
            offset = SmoothDamp(offset, offset - over, m_velocity, m_elasticity, dt);
            // Close enough counts as arrived; the offset is set exactly on the end and the spring
            // stops.
            if (std::abs(Overshoot(offset)) < 0.01f) {
                offset = m_layout.Clamp(offset);
                m_velocity = 0.0f;
            }
        } else if (m_inertia && m_velocity != 0.0f) {
            // Raising the rate to dt makes the slowdown independent of the frame rate: a rate of
            // 0.25 halves the speed in half a second.
            m_velocity *= std::pow(m_decelerationRate, dt);
            if (std::abs(m_velocity) < REST_SPEED) m_velocity = 0.0f;
            offset += m_velocity * dt;
        } else {
            m_velocity = 0.0f;
        }
        if (m_movement == ScrollMovement::Clamped) {
            const float clamped = m_layout.Clamp(offset);
            // Reaching an end of a clamped list also ends the glide.
            if (clamped != offset) m_velocity = 0.0f;
            offset = clamped;
        }
    } else if (m_inertia) {
        // During a drag OnDrag sets the offset; here its change per second is blended into
        // m_velocity for the glide after release. A frame of 0.02 seconds moves the velocity 20%
        // of the way, which evens out jerky input.
        const float current = (offset - m_prevOffset) / dt;
        m_velocity += (current - m_velocity) * std::min(dt * 10.0f, 1.0f);
    }
    m_prevOffset = offset;
    // A list at rest skips placing and the search for visible items.
    if (offset != m_offset) {
        m_offset = offset;
        ApplyOffset();
    }
}

bool LoopScrollList::PointerLocal(glm::vec2 screenPoint, glm::vec2& local) const {
    const RectTransform* rt = RectTransform::Of(gameObject());
    return rt && rt->ScreenPointToLocalPoint(screenPoint, local);
}

void LoopScrollList::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != 0) return;
    // A press catches a gliding list even if no drag follows.
    StopMovement();
}

void LoopScrollList::OnBeginDrag(PointerEventData& data) {
    // If the pointer cannot be mapped into the list's rect, no drag begins and OnDrag ignores the
    // moves.
    if (data.button != 0 || !PointerLocal(data.position, m_dragStartPointer)) return;
    StopMovement();
    // OnDrag works from this start and not from the previous event, so the rubber effect is not
    // applied on top of itself.
    m_dragStartOffset = m_offset;
    m_dragging = true;
}

void LoopScrollList::OnDrag(PointerEventData& data) {
    glm::vec2 local;
    if (!m_dragging || !PointerLocal(data.position, local)) return;
    const glm::vec2 moved = local - m_dragStartPointer;
    // Content follows the finger: up shows later items of a vertical list, left of a horizontal.
    float offset = m_dragStartOffset + (m_direction == RectAxis::Vertical ? moved.y : -moved.x);
    // With a largest offset of 500 and a view of 400, a finger position worth 600 is 100 over, and
    // an elastic list shows about 548.
    const float over = Overshoot(offset);
    if (over != 0.0f) {
        if (m_movement == ScrollMovement::Elastic)
            offset = offset - over + RubberDelta(over, m_layout.viewportSize);
        else
            offset = m_layout.Clamp(offset);
    }
    // Written directly because SetScrollOffset would also move m_prevOffset, and LateUpdate would
    // then measure no drag speed.
    m_offset = offset;
    ApplyOffset();
}

void LoopScrollList::OnEndDrag(PointerEventData& data) {
    if (data.button != 0) return;
    // The velocity is kept for the glide; without inertia LateUpdate clears it.
    m_dragging = false;
}

void LoopScrollList::OnScroll(PointerEventData& data) {
    float notches = m_direction == RectAxis::Vertical ? data.scrollDelta.y : data.scrollDelta.x;
    // A plain wheel (y only) scrolls a horizontal list too.
    if (m_direction == RectAxis::Horizontal && notches == 0.0f) notches = data.scrollDelta.y;
    // The event stays unused when the wheel did not move along this list's axis.
    if (notches == 0.0f) return;
    StopMovement();
    // Wheel away from the player shows earlier items.
    SetScrollOffset(m_offset - notches * m_scrollSensitivity);
    data.Use();
}

void LoopScrollList::Deserialize(const PropertyReader& reader) {
    // Unknown names are logged and leave the current value in place, here and for the movement
    // type.
    if (reader.Has("direction")) {
        const std::string name = reader.GetString("direction");
        if (name == "Vertical") m_direction = RectAxis::Vertical;
        else if (name == "Horizontal") m_direction = RectAxis::Horizontal;
        else Log::Warning(reader.Context() + ": unknown list direction \"" + name + "\"");
    }
    if (reader.Has("content")) m_content = ReadReference<RectTransform>(reader, "content");
    if (reader.Has("itemTemplate")) SetItemTemplate(ReadReference<GameObject>(reader, "itemTemplate"));
    // Read after itemTemplate, so when both are given the path replaces the child.
    if (reader.Has("itemTemplatePath")) SetItemTemplatePath(reader.GetString("itemTemplatePath"));
    // The layout values are written without their setters, so loading does not lay the list out
    // after each one; the same lower limits are applied here.
    m_layout.itemCount = std::max(reader.GetInt("itemCount", m_layout.itemCount), 0);
    m_itemSize = reader.GetVec2("itemSize", m_itemSize);
    m_spacing = reader.GetVec2("spacing", m_spacing);
    m_layout.cellsPerLine = std::max(reader.GetInt("cellsPerLine", m_layout.cellsPerLine), 1);
    m_layout.paddingStart = reader.GetFloat("paddingStart", m_layout.paddingStart);
    m_layout.paddingEnd = reader.GetFloat("paddingEnd", m_layout.paddingEnd);
    if (reader.Has("movementType")) {
        const std::string name = reader.GetString("movementType");
        if (name == "Elastic") m_movement = ScrollMovement::Elastic;
        else if (name == "Clamped") m_movement = ScrollMovement::Clamped;
        else Log::Warning(reader.Context() + ": unknown movement type \"" + name + "\"");
    }
    m_inertia = reader.GetBool("inertia", m_inertia);
    m_decelerationRate = reader.GetFloat("decelerationRate", m_decelerationRate);
    m_elasticity = reader.GetFloat("elasticity", m_elasticity);
    m_scrollSensitivity = reader.GetFloat("scrollSensitivity", m_scrollSensitivity);
}

}  // namespace engine
