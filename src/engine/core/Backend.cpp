#include "engine/core/Backend.h"

#include <chrono>

namespace engine {

double HeadlessBackend::WallClock() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
