#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Reads a file named from outside the game (a path another program handed over) only when it
// is a readable regular file: not a folder, a device, a pipe or a socket, and not over a size.
// The type is checked on the opened descriptor, so the path cannot be swapped between the check
// and the read, and opening never waits on a pipe or takes a terminal.
class RegularFile {
public:
    // The bytes, or none with `why` (when given) saying what was wrong.
    static std::optional<std::vector<std::uint8_t>> Read(const std::string& path, std::size_t maxBytes,
                                                         std::string* why = nullptr);
};

}  // namespace engine
