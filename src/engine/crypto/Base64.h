#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> data);
    // Strict: a character outside the alphabet, a length that is not a multiple of 4 or padding
    // in the middle gives nullopt. Whitespace is not skipped.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
