/*
 * Samples the pointer once a frame in Process, finds the object under it with a single Raycast and
 * passes that hit through hover, press, move, drag, release and scroll, in that order, before the
 * focused object gets its update. m_pointer carries the gesture from frame to frame: ProcessPress
 * fills in the press and drag targets, ProcessDrag may turn the press into a drag, and
 * ProcessRelease delivers the outcome and clears them. Drag and release run only while m_pressed
 * is set. m_canvases is kept sorted from bottom to top, so hit tests walk it backwards and the
 * first hit is the top-most.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

namespace engine {

EventSystem::EventSystem() {
    // Looked up on each call, not captured: the query outlives nothing it does not find.
    Input::SetPointerOverUiQuery([](int pointerId) {
        Engine* engine = Engine::Current();
        EventSystem* events = engine ? engine->FindService<EventSystem>() : nullptr;
        return events && events->IsPointerOverGameObject(pointerId);
    });
}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetService<EventSystem>() : nullptr;
}

// Does its own hit test at the pointer's present position instead of reading the hover state, so
// it answers even while events are disabled. A negative id means the mouse.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    glm::vec2 position;
    if (pointerId < 0) {
        position = glm::vec2(Input::mousePosition());
    } else {
        bool found = false;
        for (int i = 0; i < Input::touchCount() && !found; ++i) {
            const Touch touch = Input::GetTouch(i);
            if (touch.fingerId == pointerId) {
                position = touch.position;
                found = true;
            }
        }
        // A finger that is not among the current touches is over nothing.
        if (!found) return false;
    }
    return Raycast(position).gameObject != nullptr;
}

EventSystem::LayoutHold::LayoutHold(EventSystem* events) : m_events(events) {
    if (m_events) ++m_events->m_layoutHolds;
}

// Only the end of the outermost hold empties the list; an inner one just lowers the count, so
// canvases laid out under it stay valid for the rest of the outer run.
EventSystem::LayoutHold::~LayoutHold() {
    if (m_events && --m_events->m_layoutHolds == 0) m_events->m_heldLayouts.clear();
}

// Without a hold each call lays the canvas out again. Under a hold the canvas is remembered at its
// first test, and later tests reuse that layout, so anything moved in between is not seen until
// the hold ends.
void EventSystem::LayOut(Canvas& canvas) {
    if (m_layoutHolds > 0) {
        if (std::find(m_heldLayouts.begin(), m_heldLayouts.end(), &canvas) != m_heldLayouts.end()) return;
        m_heldLayouts.push_back(&canvas);
    }
    canvas.UpdateLayout();
}

UiRaycastResult EventSystem::Raycast(glm::vec2 screenPoint) {
    for (auto it = m_canvases.rbegin(); it != m_canvases.rend(); ++it) {
        Canvas* canvas = *it;
        LayOut(*canvas);
        if (const CanvasItem* item = canvas->Frame().Raycast(screenPoint))
            return {item->graphic->gameObject(), item->graphic, canvas};
    }
    return {};
}

std::vector<UiRaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<UiRaycastResult> out;
    std::vector<const CanvasItem*> items;
    for (auto it = m_canvases.rbegin(); it != m_canvases.rend(); ++it) {
        Canvas* canvas = *it;
        LayOut(*canvas);
        items.clear();
        canvas->Frame().RaycastAll(screenPoint, items);
        for (const CanvasItem* item : items) out.push_back({item->graphic->gameObject(), item->graphic, canvas});
    }
    return out;
}

float EventSystem::dragThreshold() const {
    // A 1440-pixel-wide screen gives 10 * 1440 / 1080 = 13.3 pixels, a 540-pixel-wide one 5.
    return DRAG_THRESHOLD_AT_1080 * float(Screen::width()) / 1080.0f;
}

void EventSystem::SetEventsEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (!enabled) {
        // The press ends before the hover does, so the pressed object hears its up event before
        // any exit event.
        CancelPress();
        UpdateHover(nullptr);
    }
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (object == m_selected.Get()) return;
    BaseEventData data;
    GameObject* previous = m_selected.Get();
    m_selected = object;
    // The new focus is set first, so a deselect handler that asks sees where the focus went.
    if (previous) ExecuteEvents::Execute<IDeselectHandler, BaseEventData>(previous, data, &IDeselectHandler::OnDeselect);
    // The deselect handler may itself have moved the focus. That nested call has already sent its
    // own select event, so this object is told only if it still holds the focus.
    if (object && m_selected.Get() == object)
        ExecuteEvents::Execute<ISelectHandler, BaseEventData>(object, data, &ISelectHandler::OnSelect);
}

void EventSystem::SortCanvases() {
    std::stable_sort(m_canvases.begin(), m_canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->creationSerial() < b->creationSerial();
    });
}

void EventSystem::RegisterCanvas(Canvas* canvas) {
    // Registering a canvas twice keeps one entry, but the order and the drawers are still redone.
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end()) m_canvases.push_back(canvas);
    CanvasOrderChanged();
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
    // Removing an entry leaves the others in sorted order, so no new sort is needed.
    std::erase(m_canvases, canvas);
    // Another canvas made later at the same address is laid out afresh.
    std::erase(m_heldLayouts, canvas);
}

void EventSystem::CanvasOrderChanged() {
    SortCanvases();
    // Drawers of equal order draw in the order they were added, so adding all of them again in
    // the sorted order makes creation order the tie-break.
    for (Canvas* canvas : m_canvases) canvas->RegisterDrawer();
}

void EventSystem::OnPreUpdate() {
    if (!m_enabled) return;
    Process();
}

void EventSystem::Process() {
    const glm::vec2 position(Input::mousePosition());
    m_pointer.Reset();
    // The delta has to be taken while m_pointer.position still holds the previous frame's value.
    // The first frame has no previous position and counts as no movement.
    m_pointer.delta = m_havePosition ? position - m_pointer.position : glm::vec2(0.0f);
    m_havePosition = true;
    m_pointer.position = position;
    m_pointer.scrollDelta = Input::mouseScrollDelta();
    m_pointer.button = 0;
    // The first touch lends its finger id to the pointer. Once no touch is left, the id returns to
    // -1 only when the pointer moves or the button goes down, so a finger lifted without moving is
    // still known as a touch when its release is handled below.
    if (Input::touchCount() > 0) {
        m_pointer.pointerId = Input::GetTouch(0).fingerId;
        m_touchPointer = true;
    } else if (m_pointer.IsPointerMoving() || Input::GetMouseButtonDown(0)) {
        m_pointer.pointerId = -1;
        m_touchPointer = false;
    }

    GameObject* hit = Raycast(position).gameObject;
    m_pointer.pointerCurrentRaycast = hit;

    UpdateHover(hit);
    // Press is handled before drag and release, so a button that goes down and up within one frame
    // still gets both events, and can click.
    if (Input::GetMouseButtonDown(0)) ProcessPress(hit);
    if (m_pointer.IsPointerMoving() && hit)
        ExecuteEvents::ExecuteHierarchy<IPointerMoveHandler, PointerEventData>(hit, m_pointer,
                                                                               &IPointerMoveHandler::OnPointerMove);
    if (m_pressed) ProcessDrag();
    if (Input::GetMouseButtonUp(0) && m_pressed) {
        ProcessRelease(hit);
        // A lifted finger is no longer over anything.
        if (m_touchPointer) UpdateHover(nullptr);
    }
    if (m_pointer.IsScrolling() && hit)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler, PointerEventData>(hit, m_pointer, &IScrollHandler::OnScroll);
    // Read after the press was handled, so an object that took the focus in this frame gets its
    // first update in the same frame.
    if (GameObject* selected = m_selected.Get()) {
        BaseEventData data;
        ExecuteEvents::Execute<IUpdateSelectedHandler, BaseEventData>(selected, data,
                                                                      &IUpdateSelectedHandler::OnUpdateSelected);
    }
}

void EventSystem::UpdateHover(GameObject* hit) {
    // An unchanged hit needs no events. A null hit also matches when the entered object was
    // destroyed, and then hovered may still list living ancestors that are owed an exit, so the
    // shortcut for null requires an empty list.
    if (hit == m_pointer.pointerEnter.Get() && (hit || m_pointer.hovered.empty())) return;
    std::vector<GameObject*> chain;
    for (GameObject* go = hit; go; go = go->parent()) chain.push_back(go);
    // Exit and enter go only to objects that are in one chain and not the other. Moving from a
    // button to its sibling in the same panel sends exit to the first and enter to the second,
    // while the panel hears nothing.
    const auto inChain = [&chain](GameObject* go) { return std::find(chain.begin(), chain.end(), go) != chain.end(); };
    std::vector<Ref<GameObject>> previous;
    previous.swap(m_pointer.hovered);
    m_pointer.pointerEnter = hit;
    // Child first, as the pointer leaves the innermost object first.
    for (const Ref<GameObject>& ref : previous)
        if (GameObject* go = ref.Get(); go && !inChain(go))
            ExecuteEvents::Execute<IPointerExitHandler, PointerEventData>(go, m_pointer, &IPointerExitHandler::OnPointerExit);
    for (GameObject* go : chain) {
        const bool wasHovered = std::any_of(previous.begin(), previous.end(),
                                            [go](const Ref<GameObject>& r) { return r.Get() == go; });
        if (!wasHovered)
            ExecuteEvents::Execute<IPointerEnterHandler, PointerEventData>(go, m_pointer,
                                                                           &IPointerEnterHandler::OnPointerEnter);
        m_pointer.hovered.emplace_back(go);
    }
}

void EventSystem::ProcessPress(GameObject* hit) {
    m_pressed = true;
    m_pointer.eligibleForClick = true;
    m_pointer.dragging = false;
    // Set again at each press, so an OnInitializePotentialDrag handler that turns the threshold
    // off does so for this press only.
    m_pointer.useDragThreshold = true;
    m_pointer.pressPosition = m_pointer.position;

    // Pressing anywhere that cannot take the focus takes it away; a control that can takes it
    // in its own down handler.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != m_selected.Get()) SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler, PointerEventData>(
        hit, m_pointer, &IPointerDownHandler::OnPointerDown);
    // An object that handles down wins over one that handles only clicks. Without a down handler
    // the nearest click handler becomes the pressed object, so it can still be clicked on release.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);

    // Only clicks count towards a double click: a drag just before does not.
    if (pressed && pressed == m_lastClicked.Get() && Time::unscaledTime() - m_pointer.clickTime < DOUBLE_CLICK_SECONDS)
        ++m_pointer.clickCount;
    else
        m_pointer.clickCount = 1;

    m_pointer.pointerPress = pressed;
    m_pointer.rawPointerPress = hit;
    // The drag target is looked up apart from the pressed object, so a press on a button inside a
    // list can press the button and still drag the list.
    m_pointer.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = m_pointer.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler, PointerEventData>(
            drag, m_pointer, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessDrag() {
    GameObject* drag = m_pointer.pointerDrag.Get();
    if (!m_pointer.dragging) {
        const bool beyond = glm::length(m_pointer.position - m_pointer.pressPosition) >= dragThreshold();
        // Past the threshold a press is a drag, whether or not anything drags: it cannot click.
        if (beyond) m_pointer.eligibleForClick = false;
        // Waits until there is a drag target, the pointer moves in this frame and the threshold is
        // passed or switched off. Losing the click above is permanent for this press, even if the
        // pointer comes back.
        if (!drag || !m_pointer.IsPointerMoving() || (m_pointer.useDragThreshold && !beyond)) return;
        ExecuteEvents::Execute<IBeginDragHandler, PointerEventData>(drag, m_pointer, &IBeginDragHandler::OnBeginDrag);
        m_pointer.dragging = true;
        m_pointer.eligibleForClick = false;
        // A press on a control inside a dragged list is let go: the list took the gesture.
        if (GameObject* pressed = m_pointer.pointerPress.Get(); pressed && pressed != drag) {
            ExecuteEvents::Execute<IPointerUpHandler, PointerEventData>(pressed, m_pointer, &IPointerUpHandler::OnPointerUp);
            // Cleared so that ProcessRelease does not send this object a second up event.
            m_pointer.pointerPress = nullptr;
        }
        // Read again because the begin-drag and up handlers may have destroyed the target. If it
        // is still there, its first OnDrag follows in this same frame.
        drag = m_pointer.pointerDrag.Get();
    }
    if (drag && m_pointer.dragging && m_pointer.IsPointerMoving())
        ExecuteEvents::Execute<IDragHandler, PointerEventData>(drag, m_pointer, &IDragHandler::OnDrag);
}

void EventSystem::ProcessRelease(GameObject* hit) {
    // Cleared before any handler runs: one that disables events during the release then finds no
    // press to cancel, and the release is not entered twice.
    m_pressed = false;
    GameObject* pressed = m_pointer.pointerPress.Get();
    if (pressed) ExecuteEvents::Execute<IPointerUpHandler, PointerEventData>(pressed, m_pointer, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // The click needs the release to resolve to the very object that was pressed. If a child took
    // the down event and only its parent handles clicks, the two differ and nothing is clicked.
    if (pressed && pressed == clickHandler && m_pointer.eligibleForClick) {
        m_pointer.clickTime = Time::unscaledTime();
        m_lastClicked = pressed;
        ExecuteEvents::Execute<IPointerClickHandler, PointerEventData>(pressed, m_pointer,
                                                                       &IPointerClickHandler::OnPointerClick);
    } else {
        // A release without a click breaks the chain, so the next press counts as the first.
        m_lastClicked = nullptr;
    }
    // End-drag comes after up and click, while dragging and pointerDrag are still set for the
    // handlers to read; the gesture is cleared only afterwards.
    if (GameObject* drag = m_pointer.pointerDrag.Get(); drag && m_pointer.dragging)
        ExecuteEvents::Execute<IEndDragHandler, PointerEventData>(drag, m_pointer, &IEndDragHandler::OnEndDrag);
    m_pointer.eligibleForClick = false;
    m_pointer.pointerPress = nullptr;
    m_pointer.rawPointerPress = nullptr;
    m_pointer.pointerDrag = nullptr;
    m_pointer.dragging = false;
}

void EventSystem::CancelPress() {
    if (!m_pressed) return;
    m_pointer.eligibleForClick = false;
    // A null hit has no click handler, so the pressed object gets its up event and a running drag
    // its end, but no click follows.
    ProcessRelease(nullptr);
}

}  // namespace engine
