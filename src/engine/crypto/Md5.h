#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// MD5 through OpenSSL: content checks of downloads and the login signature. Not for secrets.
class Md5 {
public:
    static std::array<std::uint8_t, 16> Digest(std::span<const std::uint8_t> data);
    // Lower-case hexadecimal text, the form content lists compare.
    static std::string Of(std::span<const std::uint8_t> bytes);
    // Reads the file in blocks, so a bundle of any size costs a block of memory. Nothing when the
    // file cannot be read (logged).
    static std::optional<std::string> OfFile(const std::string& path);
};

}  // namespace engine
