#pragma once

#include <string>

namespace engine {

// The Wi-Fi signal as /proc/net/wireless reports it.
class WirelessLink {
public:
    static constexpr const char* FILE = "/proc/net/wireless";
    static constexpr int MAX_BARS = 4;

    // Signal bars 1-4 of the best wireless interface (from its link quality out of 70, as the
    // kernel's drivers count), 0 when there is no wireless interface or the file cannot be read.
    static int SignalBars(const std::string& file = FILE);
};

}  // namespace engine
