#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// Writes 8-bit RGBA pixels (rows from the top down) as a PNG, creating the folder when needed.
// False (logged) when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
