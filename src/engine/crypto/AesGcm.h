#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// AES-256-GCM through OpenSSL, for small secrets kept on disk. A sealed value is
// nonce (12 bytes, random per seal) + ciphertext + tag (16 bytes), so the same text sealed twice
// never looks the same, and a changed byte anywhere makes Open fail instead of yielding garbage.
class AesGcm {
public:
    static constexpr std::size_t KEY_BYTES = 32;
    static constexpr std::size_t NONCE_BYTES = 12;
    static constexpr std::size_t TAG_BYTES = 16;

    // Empty when the key is not 32 bytes or OpenSSL refuses (logged).
    static std::vector<std::uint8_t> Seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain);
    // Nothing when the value is too short, was sealed under another key or was changed.
    static std::optional<std::vector<std::uint8_t>> Open(std::span<const std::uint8_t> key,
                                                         std::span<const std::uint8_t> sealed);
};

}  // namespace engine
