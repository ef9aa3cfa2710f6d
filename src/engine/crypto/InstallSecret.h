#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A random secret that belongs to one install: 32 bytes in a file only its owner may read,
// made on first need. Keys for data the game keeps on disk are derived from it, so a copied
// preferences file is of no use without this file.
class InstallSecret {
public:
    static constexpr std::size_t BYTES = 32;
    static constexpr const char* FILE_NAME = "install.secret";

    // The secret in `path`, made there (mode 0600) when there is none. A file of another size is
    // not a secret of ours and is refused rather than replaced, so nothing sealed under it is
    // lost by accident; nothing (logged) then, or when the file cannot be made or read.
    // A file others could read is narrowed to 0600 first.
    static std::optional<std::vector<std::uint8_t>> Load(const std::string& path);
};

}  // namespace engine
