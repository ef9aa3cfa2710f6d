#pragma once

#include <string>

namespace engine {

// The battery's charge as the kernel reports it under /sys/class/power_supply.
class PowerSupply {
public:
    static constexpr const char* ROOT = "/sys/class/power_supply";

    // Percent 0-100 of the first battery (a supply whose "type" is "Battery"); 0 when the computer
    // has none or it cannot be read. root is for tests.
    static int BatteryPercent(const std::string& root = ROOT);
};

}  // namespace engine
