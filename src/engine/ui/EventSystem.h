#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct UiRaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Turns the pointer into interface events. Created on first use (by the first canvas); each
// frame, right after input is read (pre-update), it finds the top-most graphic under the pointer
// (canvases from the highest sortingOrder down, then each canvas's items from the last drawn up)
// and sends enter / exit, down / up / click, move, begin-drag / drag / end-drag and scroll to the
// objects that handle them, and the focus events (select, deselect, update-selected).
//
// The pointer is the mouse, which a touch screen's first finger also drives. A press that moves
// further than the drag threshold (10 pixels on a 1080-pixel-wide screen, in proportion on
// others) becomes a drag of the object that handles drags and can no longer click.
class EventSystem final : public EngineService {
public:
    // Keeps the interface's layout for a run of hit tests that nothing between them moves (a
    // search over every block of a board for a point the interface leaves uncovered): each canvas
    // is laid out at its first test of the run, not again at every test, which on a full screen
    // costs more than the frame. Holds nest; the layout is fresh again once the last one ends.
    class LayoutHold {
    public:
        explicit LayoutHold(EventSystem* events);  // null: holds nothing
        ~LayoutHold();
        LayoutHold(const LayoutHold&) = delete;
        LayoutHold& operator=(const LayoutHold&) = delete;

    private:
        EventSystem* m_events;
    };

    static constexpr float DRAG_THRESHOLD_AT_1080 = 10.0f;
    static constexpr float DOUBLE_CLICK_SECONDS = 0.3f;

    EventSystem();
    ~EventSystem() override;

    // The current engine's event system, made on first use; null without an engine.
    static EventSystem* current();

    // Whether the pointer (-1 the mouse, otherwise a finger's id) is over a graphic that takes
    // the pointer. Also answers Input::IsPointerOverUi.
    bool IsPointerOverGameObject(int pointerId = -1);

    GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    // Moves the focus: deselect to the old object, select to the new (null clears the focus).
    void SetSelectedGameObject(GameObject* object);

    // The top-most graphic under a screen point (lays the canvases out first, unless a
    // LayoutHold already did).
    UiRaycastResult Raycast(glm::vec2 screenPoint);
    // Every graphic under the point, top-most first.
    std::vector<UiRaycastResult> RaycastAll(glm::vec2 screenPoint);

    // The drag threshold in pixels on the current screen.
    float dragThreshold() const;

    // Off: no events are sent (hover ends, a press in progress is let go without a click).
    void SetEventsEnabled(bool enabled);
    bool eventsEnabled() const { return m_enabled; }

    const PointerEventData& pointer() const { return m_pointer; }

    // Canvas bookkeeping: enabled root canvases, bottom (lowest order) to top.
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Re-sorts after a sorting order changed and rebuilds the canvases' drawers in that order.
    void CanvasOrderChanged();
    const std::vector<Canvas*>& Canvases() const { return m_canvases; }

    void OnPreUpdate() override;

private:
    void Process();
    void ProcessPress(GameObject* hit);
    void ProcessRelease(GameObject* hit);
    void ProcessDrag();
    void UpdateHover(GameObject* hit);
    void CancelPress();
    void SortCanvases();
    void LayOut(Canvas& canvas);

    std::vector<Canvas*> m_canvases;
    int m_layoutHolds = 0;
    std::vector<Canvas*> m_heldLayouts;  // laid out since the outermost hold began
    PointerEventData m_pointer;
    Ref<GameObject> m_selected;
    Ref<GameObject> m_lastClicked;
    bool m_pressed = false;
    bool m_enabled = true;
    bool m_touchPointer = false;  // the pointer was last driven by a finger
    bool m_havePosition = false;
};

}  // namespace engine
