#pragma once

#include <string>

namespace Vudura {

// One gateway of the reconnection list; the port is decimal text as the server sends it.
struct VoGateWayItem {
    std::string loginIp;
    std::string loginPort;
    bool IsUse = false;
};

}  // namespace Vudura
