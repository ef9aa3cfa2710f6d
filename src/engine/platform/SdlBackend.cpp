#include "engine/platform/SdlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputService.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/platform/WindowFit.h"
#include "engine/platform/WindowIcon.h"
#include "engine/platform/X11WindowSize.h"

namespace engine {

namespace {

std::string SdlError() {
    const char* error = SDL_GetError();
    return error && *error ? error : "unknown SDL error";
}

int PointerButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

void SetWindowIcon(SDL_Window* window) {
    std::vector<std::uint8_t> pixels = WindowIcon::Pixels();
    const int size = WindowIcon::SIZE;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning("SdlBackend: cannot make the window icon: " + SdlError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
}

void RequestContext(int msaa, bool sceneApart) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No alpha in the window: blending leaves partial alpha behind, and a captured frame must
    // read back opaque.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // Without multisampling the window has no depth either: the renderer then draws the scene
    // into a framebuffer of its own and copies it over. Only on a framebuffer without depth does
    // Mesa's llvmpipe set upright quads up as rectangles rather than as two triangles each, which
    // takes a fifth or more off a frame of many interface elements, while the copy costs a level
    // nothing that shows in its frame times. (Its linear rasteriser then takes those tiles too,
    // but on Mesa 22.3 its span shaders do not take over ours: LP_PERF=no_rast_linear changes
    // nothing.) A multisampled window keeps its depth, as a copy would lose the samples.
    const bool depth = msaa > 0 || !sceneApart;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depth ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa > 0 ? msaa : 0);
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options) {
    // A click that focuses the window is also a click in the game, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Full screen is toggled by the player; losing focus must not iconify the game.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Mouse and fingers are told apart here: the input service makes the first finger the
    // pointer itself, so neither kind may be copied into the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::unique_ptr<SdlBackend> self(new SdlBackend());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning("SdlBackend: no display available (" + SdlError() + "); running headless");
        return nullptr;
    }
    self->m_videoInitialised = true;
    // With no display SDL falls back to drivers that draw nowhere; unless asked for by name,
    // that is no window, and the headless backend serves better.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(requested && std::strcmp(requested, driver) == 0)) {
        Log::Warning("SdlBackend: no display available (only SDL's " + std::string(driver) +
                     " video driver); running headless");
        return nullptr;
    }
    self->m_counterPeriod = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());

    SdlBackendOptions opening = options;
    if (options.fitDisplay) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            const glm::ivec2 fitted = WindowFit::Fit({options.width, options.height}, {usable.w, usable.h});
            opening.width = fitted.x;
            opening.height = fitted.y;
            Log::Info("SdlBackend: the display's usable area is " + std::to_string(usable.w) + "x" +
                      std::to_string(usable.h) + "; the window opens at " + std::to_string(fitted.x) + "x" +
                      std::to_string(fitted.y));
        } else {
            Log::Info("SdlBackend: the display's usable area is unknown (" + SdlError() + "); the window opens at " +
                      std::to_string(options.width) + "x" + std::to_string(options.height));
        }
    }

    // A display without multisampled visuals still gets a window, just with hard edges.
    const int msaa = std::max(0, opening.msaa);
    if (!self->OpenWindow(opening, msaa) && !(msaa > 0 && self->OpenWindow(opening, 0))) return nullptr;
    if (msaa > 0 && self->m_msaa == 0) Log::Info("SdlBackend: no multisampling available; drawing without it");

    // Asking for swap interval 0 matters as much as 1: some drivers default to syncing.
    self->m_vsync = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;
    if (options.vsync && !self->m_vsync) Log::Info("SdlBackend: vsync is not available; frames are paced by the clock");

    SetWindowIcon(self->m_window);
    self->m_fullScreen = options.fullScreen;
    Screen::SetFullScreen(self->m_fullScreen);
    self->RefreshScreenSize();
    SDL_StartTextInput();
    return self;
}

bool SdlBackend::OpenWindow(const SdlBackendOptions& options, int msaa) {
    const bool lastTry = msaa == 0;
    RequestContext(msaa, options.sceneApart);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height), flags);
    if (!m_window) {
        if (lastTry) Log::Warning("SdlBackend: cannot open a window (" + SdlError() + "); running headless");
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context && SDL_GL_MakeCurrent(m_window, m_context) == 0) m_glVersion = epoxy_gl_version();
    if (!m_context || m_glVersion < 33) {
        if (lastTry) {
            Log::Warning(m_context ? "SdlBackend: OpenGL " + std::to_string(m_glVersion / 10) + "." +
                                         std::to_string(m_glVersion % 10) + " is below 3.3; running headless"
                                   : "SdlBackend: no OpenGL 3.3 core context (" + SdlError() + "); running headless");
        }
        if (m_context) SDL_GL_DeleteContext(m_context);
        SDL_DestroyWindow(m_window);
        m_context = nullptr;
        m_window = nullptr;
        m_glVersion = 0;
        return false;
    }
    int buffers = 0, samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    m_msaa = buffers > 0 ? samples : 0;
    return true;
}

SdlBackend::~SdlBackend() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_fullScreen) Screen::SetFullScreen(false);
    if (m_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::RefreshScreenSize() {
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(m_window, &drawableWidth, &drawableHeight);
    // On X11 SDL's drawable size is its record of the window size, which can be stale (see
    // X11WindowSize); the server's size is the one the frame must be drawn at.
    if (const std::optional<glm::ivec2> actual = X11WindowSize::Of(m_window)) {
        // SDL's record is left alone: a resize asked for may simply not have reached the
        // server yet, and SDL sends no event when it does (its record already has the size), so
        // the next frames look again until the two agree.
        const bool disagree = actual->x != windowWidth || actual->y != windowHeight;
        if (disagree) {
            if (!m_sizesDisagree)
                Log::Info("SdlBackend: the window is " + std::to_string(actual->x) + "x" + std::to_string(actual->y) +
                          ", not the " + std::to_string(windowWidth) + "x" + std::to_string(windowHeight) +
                          " SDL has; drawing at its real size");
            m_sizeChecksLeft = SIZE_CHECK_FRAMES;
        }
        m_sizesDisagree = disagree;
        windowWidth = drawableWidth = actual->x;
        windowHeight = drawableHeight = actual->y;
    }
    m_drawableWidth = std::max(1, drawableWidth);
    m_drawableHeight = std::max(1, drawableHeight);
    m_scaleX = windowWidth > 0 ? float(m_drawableWidth) / float(windowWidth) : 1.0f;
    m_scaleY = windowHeight > 0 ? float(m_drawableHeight) / float(windowHeight) : 1.0f;
    float dpi = 96.0f * m_scaleX;
    float diagonal = 0;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0)
        dpi = diagonal;
    Screen::Set(m_drawableWidth, m_drawableHeight, dpi);
}

void SdlBackend::SetFullScreen(bool fullScreen) {
    if (fullScreen != m_fullScreen) {
        if (SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
            m_fullScreen = fullScreen;
        else
            Log::Warning("SdlBackend: cannot switch full screen: " + SdlError());
    }
    // Screen reports what the window is, also when a request from game code failed. The
    // window manager (if any) answers in its own time: the size is read now and again on the
    // next frames.
    Screen::SetFullScreen(m_fullScreen);
    m_sizeChecksLeft = SIZE_CHECK_FRAMES;
    RefreshScreenSize();
}

glm::vec2 SdlBackend::WindowPointToPixels(float x, float y) const {
    return {x * m_scaleX, float(m_drawableHeight) - y * m_scaleY};
}

int SdlBackend::FingerSlot(SDL_FingerID finger, bool create) {
    for (size_t i = 0; i < m_fingers.size(); ++i)
        if (m_fingers[i] == finger) return int(i);
    if (!create) return -1;
    for (size_t i = 0; i < m_fingers.size(); ++i)
        if (m_fingers[i] == -1) {
            m_fingers[i] = finger;
            return int(i);
        }
    m_fingers.push_back(finger);
    return int(m_fingers.size()) - 1;
}

void SdlBackend::FreeFinger(SDL_FingerID finger) {
    for (SDL_FingerID& f : m_fingers)
        if (f == finger) f = -1;
}

bool SdlBackend::PollEvents() {
    // Game code asks for full screen through Screen; the window follows at the next frame.
    if (Screen::fullScreen() != m_fullScreen) SetFullScreen(Screen::fullScreen());
    if (m_sizeChecksLeft > 0) {
        --m_sizeChecksLeft;
        RefreshScreenSize();
    }
    Engine* engine = Engine::Current();
    InputService* input = engine ? &engine->GetService<InputService>() : nullptr;
    if (input && !input->HasSystemClipboard()) {
        input->SetClipboardHandlers(
            [] {
                char* text = SDL_GetClipboardText();
                std::string out = text ? text : "";
                SDL_free(text);
                return out;
            },
            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event, input);
    return !m_quit;
}

void SdlBackend::Translate(const SDL_Event& event, InputService* input) {
    InputEvent out;
    using Kind = InputEvent::Kind;
    switch (event.type) {
        case SDL_QUIT: m_quit = true; return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: m_quit = true; return;
                // Every event that may come with a new size: some window managers (and none at
                // all) send only some of them, and a size read too early is read again later.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: RefreshScreenSize(); return;
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    // Held input is released before anyone hears of the loss.
                    InputEvent release;
                    release.kind = Kind::ReleaseAll;
                    if (input) input->Queue(std::move(release));
                    out.kind = Kind::FocusChanged;
                    out.focused = false;
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.kind = Kind::FocusChanged;
                    out.focused = true;
                    break;
                default: return;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = SdlKeyMap::FromKeysym(event.key.keysym);
            const bool down = event.type == SDL_KEYDOWN;
            if (down && key == KeyCode::F11 && !event.key.repeat) SetFullScreen(!m_fullScreen);
            if (key == KeyCode::None) return;
            out.kind = down ? Kind::KeyDown : Kind::KeyUp;
            out.key = key;
            out.repeat = event.key.repeat != 0;
            break;
        }
        case SDL_TEXTINPUT:
            out.kind = Kind::Text;
            out.text = event.text.text;
            break;
        case SDL_TEXTEDITING:
            out.kind = Kind::Composition;
            out.text = event.edit.text;
            break;
        case SDL_MOUSEMOTION:
            // Fingers drive the pointer themselves; SDL's copies of them as mouse events would
            // count every touch twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            out.kind = Kind::PointerMove;
            out.position = WindowPointToPixels(float(event.motion.x), float(event.motion.y));
            out.delta = {float(event.motion.xrel) * m_scaleX, -float(event.motion.yrel) * m_scaleY};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            out.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp;
            out.button = PointerButton(event.button.button);
            if (out.button < 0) return;
            out.position = WindowPointToPixels(float(event.button.x), float(event.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.kind = Kind::Scroll;
            out.delta = {event.wheel.preciseX * flip, event.wheel.preciseY * flip};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (slot < 0) return;
            out.kind = event.type == SDL_FINGERDOWN ? Kind::TouchBegin
                       : event.type == SDL_FINGERUP ? Kind::TouchEnd
                                                    : Kind::TouchMove;
            out.finger = slot;
            // Finger coordinates are fractions of the window, top-left origin.
            const float w = float(m_drawableWidth), h = float(m_drawableHeight);
            out.position = {event.tfinger.x * w, (1.0f - event.tfinger.y) * h};
            out.delta = {event.tfinger.dx * w, -event.tfinger.dy * h};
            if (event.type == SDL_FINGERUP) FreeFinger(event.tfinger.fingerId);
            break;
        }
        default: return;
    }
    if (input) input->Queue(std::move(out));
}

void SdlBackend::Present() { SDL_GL_SwapWindow(m_window); }

void SdlBackend::FinishDrawing() { glFinish(); }

double SdlBackend::WallClock() const { return static_cast<double>(SDL_GetPerformanceCounter()) * m_counterPeriod; }

void SdlBackend::WaitForNextFrame(double frameStartWallClock, int targetFrameRate) {
    // With vsync the swap already waited for the display; this only caps faster displays.
    if (targetFrameRate <= 0) return;
    const double left = frameStartWallClock + 1.0 / targetFrameRate - WallClock();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace engine
