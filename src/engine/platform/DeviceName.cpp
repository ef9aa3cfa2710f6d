/*
 * Reads the host name into a zeroed buffer, keeping the last byte as terminator.
 */
#include "engine/platform/DeviceName.h"

#include <unistd.h>

namespace engine {

std::string DeviceName::Get() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "desktop";
    return name;
}

}  // namespace engine
