#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <optional>

namespace engine {

// A window's size as the X server has it. SDL keeps its own record, and on X11 hands that back
// as the drawable size; a full-screen request that no window manager answers sets the record to
// the display's size while the window stays as it was (and leaving full screen keeps it so), so
// a frame drawn at SDL's size shows only its corner. The server's answer is the window's truth.
class X11WindowSize {
public:
    // Pixels; nothing when the window is not on X11 (Wayland, another driver) or the server
    // cannot tell, and SDL's own size is then the one to use.
    static std::optional<glm::ivec2> Of(SDL_Window* window);
};

}  // namespace engine
