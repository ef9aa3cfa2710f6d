#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

// The X server's word on a window's size, asked here apart from the backend's own reading
// ({0, 0} when the window is not an X11 one). A file of its own: Xlib's macros (None, Status,
// Bool) clash with GoogleTest's names.
glm::ivec2 ServerWindowSize(SDL_Window* window);
