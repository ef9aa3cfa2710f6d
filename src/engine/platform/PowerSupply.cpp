/*
 * Looks through the supply folders under a root and returns the charge of the first battery with a
 * readable capacity.
 */
#include "engine/platform/PowerSupply.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

// A file that cannot be opened gives an empty word, which both callers treat as no match.
std::string FirstWord(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

}  // namespace

int PowerSupply::BatteryPercent(const std::string& root) {
    std::error_code error;
    std::filesystem::directory_iterator entries(root, error);
    if (error) return 0;
    for (const auto& entry : entries) {
        if (FirstWord(entry.path() / "type") != "Battery") continue;
        const std::string capacity = FirstWord(entry.path() / "capacity");
        // At most three digits keeps stoi within range; "104" passes and is clamped to 100.
        if (capacity.empty() || !std::all_of(capacity.begin(), capacity.end(), ::isdigit) || capacity.size() > 3)
            continue;
        return std::clamp(std::stoi(capacity), 0, 100);
    }
    return 0;
}

}  // namespace engine
