#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// HKDF with SHA-256 (RFC 5869) through OpenSSL: turns one secret into keys for separate uses,
// each named by its `info`, so a key for one purpose says nothing about another's.
class Hkdf {
public:
    // `length` bytes (at most 255 * 32); empty when OpenSSL refuses (logged).
    static std::vector<std::uint8_t> Sha256(std::span<const std::uint8_t> secret, std::string_view salt,
                                            std::string_view info, std::size_t length);
};

}  // namespace engine
