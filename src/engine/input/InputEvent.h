#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/input/KeyCode.h"

namespace engine {

// One thing the player did, in the engine's terms: pixels with the origin at the bottom-left,
// engine key codes. Front ends (the SDL window, test and bot injection) queue these; the input
// service applies them all at the start of the next frame.
struct InputEvent {
    enum class Kind {
        PointerDown,  // button, position; sets the position without counting motion
        PointerUp,    // button, position; sets the position without counting motion
        PointerMove,  // position, delta
        Scroll,       // delta (wheel notches; y up)
        KeyDown,      // key, repeat
        KeyUp,        // key
        Text,         // text typed (UTF-8)
        Composition,  // text being composed in an input method, replacing the earlier one
        TouchBegin,   // finger, position
        TouchMove,    // finger, position, delta
        TouchEnd,     // finger, position
        TouchCancel,  // finger
        // Focus went elsewhere: whatever is held is released, so nothing stays stuck down.
        ReleaseAll,
        // The application gained or lost the focus (focused); focus listeners hear it when it applies.
        FocusChanged,
    };

    Kind kind = Kind::PointerMove;
    int button = 0;
    int finger = 0;
    KeyCode key = KeyCode::None;
    bool repeat = false;
    bool focused = true;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    std::string text;
};

}  // namespace engine
