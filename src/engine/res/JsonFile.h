#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class Resources;

// Reads a resource's JSON file, comments allowed, key order kept. Empty, with a warning that
// starts with `context` and names the file, when it cannot be read or is not JSON.
class JsonFile {
public:
    static std::optional<nlohmann::ordered_json> Read(const std::filesystem::path& file, const std::string& context);
    // The same through the store, which may read its files from somewhere other than the disk.
    static std::optional<nlohmann::ordered_json> Read(const Resources& store, const std::filesystem::path& file,
                                                      const std::string& context);

private:
    static std::optional<nlohmann::ordered_json> Parse(const std::optional<std::string>& text,
                                                       const std::filesystem::path& file, const std::string& context);
};

}  // namespace engine
