/*
 * Turns the link quality column of each interface's row into signal bars and keeps the highest,
 * skipping rows it cannot parse.
 */
#include "engine/net/WirelessLink.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

int WirelessLink::SignalBars(const std::string& file) {
    // Two heading lines, then one per interface: "wlan0: 0000   54.  -56.  -256 ...".
    std::ifstream in(file);
    std::string line;
    int best = 0;
    for (int row = 0; std::getline(in, line); ++row) {
        if (row < 2) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream fields(line.substr(colon + 1));
        std::string status, quality;
        if (!(fields >> status >> quality)) continue;
        char* end = nullptr;
        const double link = std::strtod(quality.c_str(), &end);
        if (end == quality.c_str() || !std::isfinite(link) || link < 0) continue;
        // Rounds up: 35 gives 2.0, so 2 bars, and 36 gives about 2.06, so 3. The clamp lifts 0 to
        // 1 bar and holds values above 70 at 4.
        const int bars = std::clamp(static_cast<int>(std::ceil(link / 70.0 * MAX_BARS)), 1, MAX_BARS);
        best = std::max(best, bars);
    }
    return best;
}

}  // namespace engine
