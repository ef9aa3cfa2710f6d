#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <numeric>

namespace engine {

glm::ivec2 WindowFit::Fit(glm::ivec2 wanted, glm::ivec2 usable, int titleBar) {
    if (wanted.x <= 0 || wanted.y <= 0 || usable.x <= 0 || usable.y <= 0) return wanted;
    const int steps = std::gcd(wanted.x, wanted.y);
    const glm::ivec2 unit = wanted / steps;
    const int room = usable.y - std::max(0, titleBar);
    int fits = std::min({steps, usable.x / unit.x, room / unit.y});
    // At least MIN_HEIGHT tall (when the wanted window is), even if the title bar then hangs
    // off the display: a window too small to play in is worse.
    const int least = std::min(steps, (MIN_HEIGHT + unit.y - 1) / unit.y);
    fits = std::max(fits, least);
    return unit * fits;
}

}  // namespace engine
