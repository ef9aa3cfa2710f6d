#pragma once

#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace engine {

// SDL's key positions to the engine's key codes. Positions, not symbols: a shortcut stays on the
// same key whatever the keyboard layout. The phone's back key reads as Escape.
class SdlKeyMap {
public:
    // KeyCode::None for keys the engine does not name. The symbol only decides keys that have
    // no fixed position: a phone's back key may come with no scancode of its own.
    static KeyCode FromScancode(SDL_Scancode scancode);
    static KeyCode FromKeysym(const SDL_Keysym& keysym);
};

}  // namespace engine
