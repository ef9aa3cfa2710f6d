#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// MD5 as lower-case hexadecimal text, the form content lists compare (OpenSSL underneath).
class Md5 {
public:
    static std::string Of(std::span<const std::uint8_t> bytes);
    // Reads the file in blocks, so a bundle of any size costs a block of memory. Nothing when the
    // file cannot be read (logged).
    static std::optional<std::string> OfFile(const std::string& path);
};

}  // namespace engine
