#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/BaseEventData.h"

namespace engine {

class GameObject;

// One pointer (the mouse, or the first finger, which plays the mouse) as the event system tracks
// it across frames. Positions are screen pixels, bottom-left origin.
class PointerEventData : public BaseEventData {
public:
    int pointerId = -1;  // -1 the mouse; a finger's id while a touch drives the pointer
    int button = 0;      // 0 primary, 1 secondary, 2 middle
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // pixels moved since the last frame
    glm::vec2 pressPosition{0.0f};  // where the current press began
    glm::vec2 scrollDelta{0.0f};    // wheel notches this frame
    int clickCount = 0;             // 2 for a double click
    float clickTime = 0.0f;         // unscaled time of the last click
    bool eligibleForClick = false;  // the press can still become a click (no drag yet)
    bool dragging = false;
    bool useDragThreshold = true;   // a begin-drag handler may clear it to drag at once

    Ref<GameObject> pointerEnter;           // the object the pointer is over (the hit)
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> rawPointerPress;        // the object hit at the press, handler or not
    Ref<GameObject> pointerDrag;            // the object that receives the drag
    Ref<GameObject> pointerCurrentRaycast;  // the hit of this frame
    std::vector<Ref<GameObject>> hovered;   // the hit and its ancestors the pointer entered

    bool IsPointerMoving() const { return delta != glm::vec2(0.0f); }
    bool IsScrolling() const { return scrollDelta != glm::vec2(0.0f); }
};

}  // namespace engine
