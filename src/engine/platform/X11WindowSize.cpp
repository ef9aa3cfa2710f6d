#include "engine/platform/X11WindowSize.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace engine {

std::optional<glm::ivec2> X11WindowSize::Of(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return std::nullopt;
    if (attributes.width <= 0 || attributes.height <= 0) return std::nullopt;
    return glm::ivec2(attributes.width, attributes.height);
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace engine
