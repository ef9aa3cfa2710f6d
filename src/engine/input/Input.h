#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// What the player is doing this frame, read the way game code expects ("Input::GetKeyDown").
// The state lives in the current engine's InputService; with no engine everything reads as idle.
//
// Positions are pixels of the drawable area with the origin at the bottom-left, y up, as Screen
// counts them. Buttons: 0 primary, 1 secondary, 2 middle. On a touch screen the first finger
// down (while no other is) is also the primary button and the pointer, so code written for a
// mouse works unchanged.
//
// A press and its release always land in different frames (see InputService), so a tap shorter
// than a frame still reads as down in one frame and up in the next.
class Input {
public:
    // Scale of the "Mouse X" / "Mouse Y" axes: pixels moved this frame times this, so a 10-pixel
    // drag within one frame reads 1.0, whatever the frame rate.
    static constexpr float MOUSE_AXIS_SCALE = 0.1f;

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();  // z is always 0
    // Wheel notches this frame; y up (away from the player), x right.
    static glm::vec2 mouseScrollDelta();

    // "Mouse X" and "Mouse Y": pixels the pointer moved this frame (y up) times MOUSE_AXIS_SCALE;
    // "Mouse ScrollWheel": wheel notches this frame (y) times the same. Other names read 0 and
    // are logged once each.
    static float GetAxis(std::string_view axisName);

    static int touchCount();
    // Touches in the order their fingers went down; an index out of range gives a touch with
    // fingerId -1.
    static Touch GetTouch(int index);

    // Down and up hold for the one frame the key changed; the system's auto-repeat does not
    // count as down. GetKeyRepeat is true on the press and on every auto-repeat (input fields
    // erase on a held Backspace with it). Escape is also the phone's back key.
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKeyRepeat(KeyCode key);
    // Any key or mouse button went down this frame.
    static bool anyKeyDown();

    // UTF-8 text typed this frame, and the text an input method is still composing.
    static std::string inputString();
    static std::string compositionString();

    static std::string GetClipboardText();
    static void SetClipboardText(const std::string& text);

    // The interface toolkit answers whether a pointer is over one of its elements: pointerId -1
    // is the mouse, otherwise a touch's fingerId. False until a query is set; the query belongs
    // to the current engine.
    static void SetPointerOverUiQuery(std::function<bool(int pointerId)> query);
    static bool IsPointerOverUi(int pointerId = -1);
};

}  // namespace engine
