#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace engine {

// MD5 through OpenSSL: content checks of downloads and the login signature. Not for secrets.
class Md5 {
public:
    static std::array<std::uint8_t, 16> Digest(std::span<const std::uint8_t> data);
};

}  // namespace engine
