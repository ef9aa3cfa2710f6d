#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/input/KeyCode.h"

namespace engine {

// Plays the player's part on any front end: tests and the autoplay bot queue pointer, key,
// text and touch events into the current engine's input, through the same queue the window
// feeds, so the same code path runs with and without one. They apply at the next frame:
//   InputInjector::PointerDown(p); engine.Step(dt);   // Update sees GetMouseButtonDown(0)
// Positions are pixels with the origin at the bottom-left. Down and up move the pointer to
// their position without counting motion (a tap is no drag); Move counts the distance moved
// in the "Mouse X" / "Mouse Y" axes.
class InputInjector {
public:
    static void PointerDown(glm::vec2 position, int button = 0);
    static void PointerMove(glm::vec2 position);
    static void PointerUp(glm::vec2 position, int button = 0);
    // Down and up at one place, queued together: down shows in the next frame, up in the one after.
    static void Tap(glm::vec2 position, int button = 0);
    static void Scroll(glm::vec2 notches);
    static void KeyDown(KeyCode key, bool repeat = false);
    static void KeyUp(KeyCode key);
    static void Text(const std::string& utf8);
    static void TouchBegin(int finger, glm::vec2 position);
    static void TouchMove(int finger, glm::vec2 position);
    static void TouchEnd(int finger, glm::vec2 position);
    // The system took the finger away (a gesture, a call): no tap, but the press ends.
    static void TouchCancel(int finger);
    // Releases every held button, key and finger, as when the window loses focus.
    static void ReleaseAll();
    // The application gains or loses the focus (losing it does not release anything by itself).
    static void Focus(bool focused);
};

}  // namespace engine
