#pragma once

namespace engine {

// The front end the engine runs on: a window with a renderer, or nothing at all. The headless
// backend is a first-class front end: tests, autoplay and benchmarks run the real game on it.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool IsHeadless() const = 0;
    // Reads pending window and input events; returns false when the user asked to quit.
    virtual bool PollEvents() = 0;
    // Shows the frame the render services drew (a buffer swap); headless does nothing.
    virtual void Present() = 0;
    // Waits until the drawing asked for this frame is done, so its cost can be told apart from
    // the swap's wait for the display.
    virtual void FinishDrawing() {}
    // Seconds on a monotonic wall clock.
    virtual double WallClock() const = 0;
    // Waits out the rest of the frame when a frame rate is set (the real-time loop only).
    virtual void WaitForNextFrame(double frameStartWallClock, int targetFrameRate) = 0;
};

class HeadlessBackend final : public Backend {
public:
    bool IsHeadless() const override { return true; }
    bool PollEvents() override { return true; }
    void Present() override {}
    double WallClock() const override;
    void WaitForNextFrame(double frameStartWallClock, int targetFrameRate) override;
};

}  // namespace engine
