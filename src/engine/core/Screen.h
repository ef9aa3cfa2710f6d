#pragma once

namespace engine {

// The drawable area in pixels, as the front end reports it (window size times the display's
// pixel density). Headless runs keep the size they were given, so screen-space maths in tests
// works as in a window.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    // Front-end side.
    static void Set(int width, int height, float dpi = 96.0f);
    static void SetFullScreen(bool fullScreen);
};

}  // namespace engine
