#pragma once

#include <memory>

#include "engine/core/Screen.h"
#include "engine/platform/SdlBackend.h"

namespace testsupport {

// The window the rendering tests draw into: hidden, not paced by the display, the screen set to
// the same size. Null when the display gives no GL 3.3 window.
inline std::unique_ptr<engine::SdlBackend> OpenHiddenWindow(int width, int height) {
    engine::Screen::Set(width, height);
    engine::SdlBackendOptions options;
    options.hidden = true;
    options.vsync = false;
    options.width = width;
    options.height = height;
    return engine::SdlBackend::Create(options);
}

}  // namespace testsupport
