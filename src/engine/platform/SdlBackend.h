#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Backend.h"

namespace engine {

class InputService;

struct SdlBackendOptions {
    std::string title = "Cube Pairs";
    // Window size in screen points, portrait like the phone the game is laid out for; on a
    // high-density display the drawable has more pixels.
    int width = 540;
    int height = 960;
    // Swap in step with the display; off lets benchmarks and captures run as fast as they can.
    bool vsync = true;
    bool fullScreen = false;
    // Shrink width x height, keeping its shape, to what the display's usable area holds with a
    // title bar (WindowFit); for the default size, not for one the user asked for.
    bool fitDisplay = false;
    // Tests and screenshot runs may keep the window off screen.
    bool hidden = false;
    // Samples per pixel of the default framebuffer; 0 for none (software GL pays dearly for it).
    int msaa = 0;
    // A window without depth, the scene drawn into a framebuffer of its own and copied over
    // (see RequestContext): it pays off where interface elements fill most of a small window;
    // a large window given mostly to 3D views pays more for the copy than it gains.
    bool sceneApart = true;
};

// The desktop front end: an SDL window with an OpenGL 3.3 core context (functions through
// epoxy), current on the main thread from creation on. It hands the drawable size in pixels to
// Screen on creation and on every resize, and pointer, key, text and touch events to the current
// engine's InputService. F11 toggles desktop full screen, as does Screen::SetFullScreen from
// game code; closing the window makes PollEvents return false from then on, and the engine quits
// at the end of that frame.
class SdlBackend final : public Backend {
public:
    // Null, with one log line saying why, when there is no display or no OpenGL 3.3 context;
    // callers then fall back to the headless backend.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool IsHeadless() const override { return false; }
    bool PollEvents() override;
    void Present() override;
    void FinishDrawing() override;
    double WallClock() const override;
    void WaitForNextFrame(double frameStartWallClock, int targetFrameRate) override;

    SDL_Window* window() const { return m_window; }
    SDL_GLContext glContext() const { return m_context; }
    // The OpenGL version the context gives, 33 for 3.3.
    int glVersion() const { return m_glVersion; }
    int msaaSamples() const { return m_msaa; }
    bool vsync() const { return m_vsync; }

    bool IsFullScreen() const { return m_fullScreen; }
    void SetFullScreen(bool fullScreen);
    // Reads the drawable size again and hands it to Screen: on every event that may bring a new
    // size, after every full-screen switch, and for a while after either when the window and
    // SDL's record of it disagree.
    void RefreshScreenSize();

    // Window points (top-left origin, y down) to engine pixels (bottom-left origin, y up).
    glm::vec2 WindowPointToPixels(float x, float y) const;

private:
    SdlBackend() = default;
    bool OpenWindow(const SdlBackendOptions& options, int msaa);
    void Translate(const SDL_Event& event, InputService* input);
    int FingerSlot(SDL_FingerID finger, bool create);
    void FreeFinger(SDL_FingerID finger);

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_videoInitialised = false;
    bool m_fullScreen = false;
    bool m_vsync = false;
    bool m_quit = false;
    int m_glVersion = 0;
    int m_msaa = 0;
    double m_counterPeriod = 0;
    // Window points to drawable pixels (2 on a typical high-density display).
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int m_drawableWidth = 1;
    int m_drawableHeight = 1;
    // Frames left in which the window's size is read again without an event saying it changed:
    // after a mode change, and while SDL's record and the window disagree.
    static constexpr int SIZE_CHECK_FRAMES = 120;
    int m_sizeChecksLeft = 0;
    bool m_sizesDisagree = false;
    // SDL's finger ids are large and arbitrary; games expect small ones, reused once lifted.
    std::vector<SDL_FingerID> m_fingers;
};

}  // namespace engine
