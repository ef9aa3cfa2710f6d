#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// File access for the game and its tools. Failures are logged with the path and the reason and
// reported by the return value; nothing here throws.
class FileSystem {
public:
    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    static std::optional<std::string> ReadText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
    // Writes a temporary file beside the target and renames it over the target, so a crash
    // mid-write leaves the old file or the new one, never half of either.
    static bool WriteAtomic(const std::string& path, const void* data, std::size_t size);
    static bool WriteText(const std::string& path, const std::string& text);
    static bool Delete(const std::string& path);
    static bool CreateDirectories(const std::string& path);
    static std::vector<std::string> List(const std::string& dir);
};

}  // namespace engine
