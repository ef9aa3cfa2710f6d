/*
 * Steps the engine through all but the last frame, requests a capture, then steps once more and
 * reports whether the picture was saved.
 */
#include "engine/render/ScreenshotRun.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

bool RunScreenshot(Engine& engine, int frames, float dt, const std::string& path) {
    auto* renderer = engine.FindService<Renderer>();
    if (!renderer || engine.GetBackend().IsHeadless()) {
        Log::Error("no window to take a screenshot of (is there a display?)");
        return false;
    }
    if (frames > 1) engine.StepFrames(frames - 1, dt);
    bool saved = false;
    // Requested before the last step because the result is read right after it: a callback that
    // has not run by then counts as failure.
    renderer->RequestCapture(path, [&saved](bool ok) { saved = ok; });
    engine.Step(dt);
    if (!saved) {
        Log::Error("could not save the screenshot to " + path);
        return false;
    }
    Log::Info("screenshot saved to " + path);
    return true;
}

}  // namespace engine
