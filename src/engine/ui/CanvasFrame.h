#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render2d/ScreenRect.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Painter2D;
class RectTransform;

// One laid-out step of a canvas: a graphic to draw or a clip to push or pop.
struct CanvasItem {
    enum class Kind : std::uint8_t { Draw, PushClip, PopClip };
    Kind kind = Kind::Draw;
    bool axisAligned = true;     // toScreen neither rotates nor flips: drawn in screen pixels
    bool blocksRaycasts = true;  // no CanvasGroup above turns the pointer off
    bool visible = true;         // false for a Mask's own graphic when showMaskGraphic is off
    float alpha = 1.0f;          // product of the CanvasGroups above
    Graphic* graphic = nullptr;
    RectTransform* rectTransform = nullptr;
    glm::mat3 toScreen{1.0f};  // own space (canvas units) -> screen pixels
    UiRect rect;               // own space
    ScreenRect bounds;         // screen bounds of the rect
    int clip = -1;             // index into Clips(): what ancestors' masks leave visible; -1 none
};

// A canvas's tree as one frame sees it: the layout pass walks the active objects in sibling order
// (parents before children, so later siblings and children draw on top) and records what to draw
// in that order. Drawing replays the list forwards; hit tests read it backwards.
class CanvasFrame {
public:
    // Lays out `canvas`'s subtree for a screen of `screenSize` pixels.
    void Build(Canvas& canvas, glm::vec2 screenSize);
    void Draw(Painter2D& painter) const;
    // The top-most item whose graphic takes the pointer at `screenPoint`, or null.
    const CanvasItem* Raycast(glm::vec2 screenPoint) const;
    // Every such item, top-most first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<const CanvasItem*>& out) const;

    const std::vector<CanvasItem>& Items() const { return m_items; }
    const std::vector<ScreenRect>& Clips() const { return m_clips; }
    float scaleFactor() const { return m_scale; }

    // Whether `item`'s graphic would take the pointer at `screenPoint` (masks, groups, its rect).
    bool Hits(const CanvasItem& item, glm::vec2 screenPoint) const;

private:
    struct Inherited {
        UiRect parentRect;
        glm::mat3 parentToScreen{1.0f};
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        int clip = -1;
    };
    void Walk(GameObject& object, const Inherited& inherited);
    void Visit(GameObject& object, RectTransform& rt, const UiRect& rect, const glm::mat3& toScreen,
               const Inherited& inherited);

    std::vector<CanvasItem> m_items;
    std::vector<ScreenRect> m_clips;
    float m_scale = 1.0f;
};

}  // namespace engine
