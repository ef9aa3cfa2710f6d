#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/LoopScrollLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Template;

enum class ScrollMovement { Elastic, Clamped };

// A scrolling list of itemCount items that makes objects only for the items in view and hands
// them on as the content scrolls: an item that leaves the view is hidden and kept, and the next
// one to come into view takes it, filled through the render callback with its new index. So a
// list of a thousand levels costs the dozen objects a screen shows.
//
// The list's own rect is the viewport (clipped by a RectMask2D, added when it has no mask); the
// items sit in its content child, top-left first, cellsPerLine items across each line (a grid
// when more than one), lines itemSize apart plus spacing. Items are copies of the item template:
// a child object (kept hidden) or a template resource. Dragging moves the content with the
// pointer and lets it glide on (inertia, slowing by decelerationRate per second); past an end
// it stretches and springs back (Elastic) or stops (Clamped). The wheel scrolls
// scrollSensitivity canvas units a notch. The list reacts to drags anywhere over it, so it
// needs a graphic of its own (a transparent Image will do) to take the pointer between items.
class LoopScrollList : public Component,
                       public IInitializePotentialDragHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IScrollHandler {
public:
    using RenderItem = std::function<void(int index, GameObject* item)>;

    LoopScrollList();
    ~LoopScrollList() override;

    RectAxis direction() const { return m_direction; }
    void SetDirection(RectAxis axis);

    // The item template: a child of the list (hidden from then on) or a template resource path.
    void SetItemTemplate(GameObject* child);
    void SetItemTemplatePath(const std::string& path);
    void SetItemTemplate(std::shared_ptr<const Template> asset);

    RectTransform* content() const { return m_content.Get(); }
    void SetContent(RectTransform* content);

    int itemCount() const { return m_layout.itemCount; }
    // Keeps the scroll position (an elastic list springs back if it now lies past the end) and
    // fills every visible item again.
    void SetItemCount(int count);
    // Canvas units; zero takes the template's own size.
    glm::vec2 itemSize() const { return m_itemSize; }
    void SetItemSize(glm::vec2 size);
    glm::vec2 spacing() const { return m_spacing; }
    void SetSpacing(glm::vec2 spacing);
    int cellsPerLine() const { return m_layout.cellsPerLine; }
    void SetCellsPerLine(int cells);
    // Before the first line and after the last, along the scroll axis.
    void SetPadding(float start, float end);

    void SetRenderItem(RenderItem render) { m_render = std::move(render); }
    // Fills every visible item again (the data behind them changed).
    void RefreshCells();

    // Brings the line of `index` to the start of the view (as far as the ends allow), over
    // `duration` seconds of unscaled time, or at once for 0.
    void ScrollToIndex(int index, float duration);
    float scrollOffset() const { return m_offset; }
    void SetScrollOffset(float offset);
    float velocity() const { return m_velocity; }
    void StopMovement();

    ScrollMovement movementType() const { return m_movement; }
    void SetMovementType(ScrollMovement movement) { m_movement = movement; }
    bool inertia() const { return m_inertia; }
    void SetInertia(bool inertia) { m_inertia = inertia; }
    float decelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    float elasticity() const { return m_elasticity; }
    void SetElasticity(float seconds) { m_elasticity = seconds; }
    float scrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float units) { m_scrollSensitivity = units; }

    bool isDragging() const { return m_dragging; }
    // The layout along the scroll axis as it stands.
    const LoopScrollLayout& layout() const { return m_layout; }
    // The object showing `index`, or null when that item is not in view.
    GameObject* ItemAt(int index) const;
    // Every item object made so far, shown or kept for reuse.
    int createdItemCount() const { return static_cast<int>(m_cells.size()); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    std::string TypeName() const override { return "LoopScrollList"; }
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Cell {
        Ref<GameObject> object;
        int index = -1;  // -1: hidden, free for reuse
    };

    void EnsureSetUp();
    GameObject* MakeItem();
    void SyncLayout();
    // Layout changed: content resized and placed, every visible item filled again.
    void Relayout();
    // Offset changed: content placed, items handed on.
    void ApplyOffset();
    void PositionContent();
    void UpdateItems(bool renderAll);
    void PlaceItem(GameObject* item, int index);
    float ViewportSize() const;
    bool PointerLocal(glm::vec2 screenPoint, glm::vec2& local) const;
    float Overshoot(float offset) const;
    int axis() const { return m_direction == RectAxis::Vertical ? 1 : 0; }

    RectAxis m_direction = RectAxis::Vertical;
    Ref<GameObject> m_templateChild;
    std::shared_ptr<const Template> m_templateAsset;
    Ref<RectTransform> m_content;
    LoopScrollLayout m_layout;
    glm::vec2 m_itemSize{0.0f};
    glm::vec2 m_spacing{0.0f};
    RenderItem m_render;
    std::vector<Cell> m_cells;
    bool m_setUp = false;

    float m_offset = 0.0f;
    float m_prevOffset = 0.0f;
    float m_velocity = 0.0f;
    bool m_dragging = false;
    glm::vec2 m_dragStartPointer{0.0f};
    float m_dragStartOffset = 0.0f;
    Tween m_scrollTween;

    ScrollMovement m_movement = ScrollMovement::Elastic;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_elasticity = 0.1f;
    float m_scrollSensitivity = 50.0f;
};

}  // namespace engine
