#pragma once

#include <string>

namespace engine {

// What the machine calls itself (the host name), for servers that label a player's devices;
// "desktop" when the system gives none.
class DeviceName {
public:
    static std::string Get();
};

}  // namespace engine
