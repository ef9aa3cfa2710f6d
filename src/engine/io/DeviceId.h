#pragma once

#include <string>

namespace engine {

// A stable id of this installation: a random UUID (version 4) made on the first run and kept in
// the data folder. It is never derived from the hardware or the user, so it says nothing about
// the computer and goes away with the data folder.
class DeviceId {
public:
    static constexpr const char* FILE = "device-id";

    // The id kept in dataDir, made and written there when it is missing or not a UUID. "" when
    // dataDir is "" or no random bytes could be had; an id that cannot be written is still given
    // for this run (logged).
    static std::string Get(const std::string& dataDir);
    static bool IsUuid(const std::string& text);
};

}  // namespace engine
