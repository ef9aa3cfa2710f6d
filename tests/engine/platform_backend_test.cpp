/*
 * Checks the SDL side of the engine from both ends: synthetic events go into SDL's real queue, an
 * engine step drains them, and the results are read back from Input, Screen, window flags and GL
 * pixels. The window tests share a fixture that skips them when there is no X display; the
 * missing-display and icon tests run without one. Input and Screen are global state, so a test has
 * to step the engine between pushing an event and reading its effect. Window positions count down
 * from the top while engine pixels count up from the bottom, which is why many expected values are
 * flipped and scaled.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/WindowIcon.h"
#include "engine/render/Renderer.h"
#include "x11_window_probe.h"
#include "support/ScopedEnv.h"

using namespace engine;

namespace {

using testsupport::ScopedEnv;

// An unset DISPLAY gives a null pointer and an empty one gives a string of no length; both count
// as no display.
bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

SdlBackendOptions HiddenWindow() {
    SdlBackendOptions options;
    options.hidden = true;
    return options;
}

// SDL copies the event into its queue, so handing over the address of a parameter is fine.
// SDL_PushEvent returns 1 only when the event was queued: 0 means filtered out, a negative value
// an error. The assert leaves this helper, not the test that called it.
void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// Zeroing the whole event leaves modifiers and the repeat count at 0, so it reads as a first,
// plain key press.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return e;
}

}  // namespace

TEST(SdlBackendTest, WithoutADisplayCreateGivesNullAndOneLine) {
    // Pinning the x11 driver stops SDL from choosing another video driver that could open a window
    // without DISPLAY.
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", ":4999");  // no server there
    ScopedLogCapture log;
    EXPECT_EQ(SdlBackend::Create(HiddenWindow()), nullptr);
    // Exactly one line in total, whatever its level; the next check then shows that this line is
    // the headless warning.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "headless"));
}

// Four bytes per pixel with alpha last, so pixel (x, y) has its alpha at (y * n + x) * 4 + 3. The
// size is asserted first because the lookups index without a bounds check. The samples at 12 and
// 52 are fixed positions, so they need an icon more than 52 pixels wide.
TEST(WindowIconTest, TwoTilesOnATransparentGround) {
    const std::vector<std::uint8_t> px = WindowIcon::Pixels();
    const int n = WindowIcon::SIZE;
    ASSERT_EQ(px.size(), size_t(n) * n * 4);
    const auto alpha = [&](int x, int y) { return px[(size_t(y) * n + size_t(x)) * 4 + 3]; };
    EXPECT_EQ(alpha(0, n - 1), 0) << "corners the tiles do not cover";
    EXPECT_EQ(alpha(n - 1, 0), 0);
    EXPECT_EQ(alpha(n / 2, n / 2), 255) << "where the tiles overlap";
    EXPECT_EQ(alpha(12, 12), 255);
    EXPECT_EQ(alpha(52, 52), 255);
}

// Skipping in SetUp keeps the test body from running at all, so the bodies may take a display for
// granted.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no X display (DISPLAY is not set); run under xvfb-run";
    }

    // An engine on a hidden window; `backend` stays usable to push events at it.
    std::unique_ptr<Engine> WindowedEngine(SdlBackend*& backend) {
        std::unique_ptr<SdlBackend> created = SdlBackend::Create(HiddenWindow());
        // The plain pointer has to be taken before the move below empties `created`. It is
        // borrowed: the engine's config takes the ownership, so use it only while the returned
        // engine lives. When no window opens, both it and the result are null.
        backend = created.get();
        if (!created) return nullptr;
        EngineConfig config;
        config.backend = std::move(created);
        return std::make_unique<Engine>(std::move(config));
    }
};

TEST_F(SdlWindowTest, OpensAPortraitGlWindowAndTellsScreenItsPixels) {
    SdlBackendOptions options = HiddenWindow();
    options.vsync = false;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options);
    ASSERT_NE(backend, nullptr) << "a display is set but no GL 3.3 window opens";
    EXPECT_FALSE(backend->IsHeadless());
    // The version is major * 10 + minor, so 33 is GL 3.3.
    EXPECT_GE(backend->glVersion(), 33);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0) << "vsync off asks for swap interval 0";
    EXPECT_STREQ(SDL_GetWindowTitle(backend->window()), "Cube Pairs");
    const Uint32 flags = SDL_GetWindowFlags(backend->window());
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
    // Window size is in SDL's window units and drawable size in pixels; on a high-DPI display they
    // differ, and Screen must follow the drawable.
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(backend->window(), &w, &h);
    SDL_GL_GetDrawableSize(backend->window(), &dw, &dh);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_EQ(Screen::width(), dw);
    EXPECT_EQ(Screen::height(), dh);
    // The window's bottom-left corner is pixel origin; its top edge is the drawable height.
    EXPECT_EQ(backend->WindowPointToPixels(0.0f, float(h)), glm::vec2(0.0f));
    // The top-right corner in window units, (w, 0), lands on the full drawable size: x is scaled,
    // y scaled and flipped.
    EXPECT_EQ(backend->WindowPointToPixels(float(w), 0.0f), glm::vec2(float(dw), float(dh)));
}

TEST_F(SdlWindowTest, WindowEventsReachInputInEnginePixels) {
    SdlBackend* backend = nullptr;
    const std::unique_ptr<Engine> windowed = WindowedEngine(backend);
    ASSERT_NE(windowed, nullptr);
    Engine& engine = *windowed;
    const float W = float(Screen::width()), H = float(Screen::height());
    int ww = 0, wh = 0;
    SDL_GetWindowSize(backend->window(), &ww, &wh);
    // Pixels per window unit. At a scale of 1 and a height of 960, the press at y = 20 below is
    // expected at 960 - 20 = 940.
    const float sx = W / float(ww), sy = H / float(wh);

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = 10;
    down.button.y = 20;
    Push(down);
    SDL_Event copied = down;  // SDL's copy of a finger as a mouse press: the finger counts instead
    copied.button.which = SDL_TOUCH_MOUSEID;
    // A different button from the real press, so if the copy were counted it would show up as
    // button 1 being held.
    copied.button.button = SDL_BUTTON_RIGHT;
    Push(copied);
    // The scancode is unknown, so only the keycode can identify the back key, which has to arrive
    // as Escape.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN, SDLK_AC_BACK));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Multi-byte UTF-8, to show that typed text reaches inputString byte for byte.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA9t\xC3\xA9");
    Push(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    // One step has to take in the whole batch: the press, the ignored copy, the key, the text and
    // the wheel.
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10.0f * sx, H - 20.0f * sy, 0.0f)) << "y flipped to bottom-up";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0.0f, 2.0f));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 40;
    motion.motion.y = 10;
    motion.motion.xrel = 30;
    motion.motion.yrel = -10;  // up the window
    Push(motion);
    engine.Step(1.0f / 60.0f);
    // The axis is the movement in pixels times 0.1: at a scale of 1, xrel 30 gives 3 and yrel -10
    // gives +1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 30.0f * sx * 0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 10.0f * sy * 0.1f) << "moving up the window is +y";

    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    Push(up);
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // SDL gives finger positions as fractions of the window from its top-left corner, so no sx or
    // sy here: y = 0.25 from the top becomes 0.75 * H from the bottom.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 987654;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, 0) << "SDL's finger ids become small ones";
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touch.position.x, 0.25f * W);
    EXPECT_FLOAT_EQ(touch.position.y, 0.75f * H);
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsTheRunAtTheEndOfTheFrame) {
    SdlBackend* backend = nullptr;
    const std::unique_ptr<Engine> windowed = WindowedEngine(backend);
    ASSERT_NE(windowed, nullptr);
    Engine& engine = *windowed;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before Run, which would otherwise have nothing to end its loop.
    Push(quit);
    EXPECT_EQ(engine.Run(), 0);
    EXPECT_TRUE(engine.QuitRequested());
    // Run has already consumed the quit event, so the false result must come from remembered
    // state, not from the queue.
    EXPECT_FALSE(backend->PollEvents()) << "a closed window stays closed";
}

TEST_F(SdlWindowTest, F11AndScreenSetFullScreenToggleDesktopFullScreen) {
    SdlBackend* backend = nullptr;
    const std::unique_ptr<Engine> windowed = WindowedEngine(backend);
    ASSERT_NE(windowed, nullptr);
    Engine& engine = *windowed;
    EXPECT_FALSE(Screen::fullScreen());
    // Press and release arrive within the same frame, and the toggle must still happen, and only
    // once.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11));
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11, SDLK_F11));
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(backend->IsFullScreen());
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_TRUE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);

    Screen::SetFullScreen(false);  // as game code would
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(backend->IsFullScreen());
    // The desktop flag includes SDL's plain full-screen bit, so a zero result rules out both kinds
    // of full screen.
    EXPECT_FALSE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Under xvfb-run there is no window manager: nobody answers the full-screen request, the window
// keeps its size, and SDL's record of it says the display's size from then on (back in a window
// too). The frame must still be drawn at the window's size, or the player sees a corner of it.
TEST_F(SdlWindowTest, TheFrameKeepsTheWindowsSizeThroughF11AndBack) {
    SdlBackendOptions options;  // shown: a hidden window is never made full screen
    options.vsync = false;
    std::unique_ptr<SdlBackend> created = SdlBackend::Create(options);
    SdlBackend* backend = created.get();
    ASSERT_NE(backend, nullptr) << "a display is set but no GL 3.3 window opens";
    EngineConfig config;
    config.backend = std::move(created);
    Engine engine(std::move(config));
    Renderer& renderer = engine.GetService<Renderer>();
    // A marker in the top-right corner of whatever size the frame is drawn at.
    renderer.AddOverlay(0, [](int w, int h) {
        // glClear ignores the viewport but obeys the scissor box, so only the 4 by 4 corner turns
        // red. At 540 by 960 the box starts at (536, 956). The test is switched off again so that
        // later clears cover the whole frame.
        glEnable(GL_SCISSOR_TEST);
        glScissor(w - 4, h - 4, 4, 4);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    // Compares the window size held by the X server with Screen, the GL viewport and the pixels
    // drawn. An assert in here returns from the lambda only, so the test carries on with its next
    // stage.
    const auto expectFrameFitsWindow = [&](const char* when) {
        // The server answers in its own time; a second is a hang guard, not a speed check.
        glm::ivec2 window = ServerWindowSize(backend->window());
        // Stepping inside the wait matters: Screen can catch up with the server only when the
        // engine runs a frame.
        for (int i = 0; i < 100 && glm::ivec2(Screen::width(), Screen::height()) != window; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine.Step(0.01f);
            window = ServerWindowSize(backend->window());
        }
        ASSERT_GT(window.x, 0) << "not an X11 window";
        EXPECT_EQ(Screen::width(), window.x) << when;
        EXPECT_EQ(Screen::height(), window.y) << when;
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.CaptureRgba(rgba, w, h));
        GLint viewport[4] = {};
        // GL_VIEWPORT fills in x, y, width, height, so the size sits at indices 2 and 3.
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], window.x) << when;
        EXPECT_EQ(viewport[3], window.y) << when;
        // What the player sees in the window's own top-right corner: the marker.
        std::uint8_t corner[4] = {};
        // The last pixel is at size - 1. A frame drawn larger than the window would put the marker
        // beyond this pixel, and one drawn smaller would leave it short, so red here means the
        // sizes agree.
        glReadPixels(window.x - 1, window.y - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
        EXPECT_EQ(corner[0], 255) << when;
        EXPECT_EQ(corner[1], 0) << when;
        EXPECT_EQ(corner[2], 0) << when;
    };
    engine.Step(1.0f / 60.0f);
    expectFrameFitsWindow("in a window");

    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11));
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11, SDLK_F11));
    engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(backend->IsFullScreen());
    // The step before handled the key; this one gives a whole frame begun in the new mode before
    // anything is measured.
    engine.Step(1.0f / 60.0f);
    expectFrameFitsWindow("after F11");

    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11));
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11, SDLK_F11));
    engine.Step(1.0f / 60.0f);
    ASSERT_FALSE(backend->IsFullScreen());
    engine.Step(1.0f / 60.0f);
    expectFrameFitsWindow("after F11 again");
}

TEST_F(SdlWindowTest, ResizingTheWindowUpdatesScreen) {
    SdlBackend* backend = nullptr;
    const std::unique_ptr<Engine> windowed = WindowedEngine(backend);
    ASSERT_NE(windowed, nullptr);
    Engine& engine = *windowed;
    // The new width differs from the starting 540, which is what the wait below watches for.
    SDL_SetWindowSize(backend->window(), 600, 400);
    // The server answers in its own time; a couple of seconds is a hang guard, not a speed check.
    for (int i = 0; i < 200 && Screen::width() == 540; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.Step(0.01f);
    }
    int dw = 0, dh = 0;
    // Compared with the drawable instead of 600 by 400, since pixel density or a window manager
    // may make the real size different.
    SDL_GL_GetDrawableSize(backend->window(), &dw, &dh);
    EXPECT_EQ(Screen::width(), dw);
    EXPECT_EQ(Screen::height(), dh);
    // Without this, a resize that never happened would pass, as Screen and the drawable would
    // still agree at the old size.
    EXPECT_NE(Screen::width(), 540);
}

// Whether or not the driver grants four samples, a GL 3.3 window must open, and without a warning
// in the log.
TEST_F(SdlWindowTest, AMultisamplingRequestNeverCostsTheWindow) {
    SdlBackendOptions options = HiddenWindow();
    options.msaa = 4;
    ScopedLogCapture log;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options);
    // On failure the first captured log line becomes the message; the empty check is needed
    // because front() on an empty list is undefined.
    ASSERT_NE(backend, nullptr) << (log.Lines().empty() ? std::string() : log.Lines().front().second);
    EXPECT_GE(backend->glVersion(), 33);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}
