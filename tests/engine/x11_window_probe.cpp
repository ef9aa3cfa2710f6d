/*
 * Takes the X11 display and window from SDL and reads the size from the server's attributes; a
 * failed query gives {0, 0}.
 */
#include "x11_window_probe.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

glm::ivec2 ServerWindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's version filled in before the call, or it fails.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {0, 0};
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}
