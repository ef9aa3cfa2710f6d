#include "engine/core/Backend.h"

#include <chrono>
#include <thread>

namespace engine {

double HeadlessBackend::WallClock() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine

namespace engine {

void HeadlessBackend::WaitForNextFrame(double frameStartWallClock, int targetFrameRate) {
    // Only the real-time loop comes here; stepped runs (tests) never wait.
    if (targetFrameRate <= 0) return;
    const double until = frameStartWallClock + 1.0 / targetFrameRate;
    const double left = until - WallClock();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace engine
