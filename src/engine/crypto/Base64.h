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

    // The text's length for `size` bytes.
    static constexpr std::size_t EncodedSize(std::size_t size) { return 4 * ((size + 2) / 3); }
    // Writes the text of `data` at `out`, which holds EncodedSize(data.size()) + 1 characters
    // (a NUL follows the text); returns the text's length. For callers that encode into a
    // buffer of their own, as the server link does per packet.
    static std::size_t EncodeTo(std::span<const std::uint8_t> data, char* out);
    // Decode into `out` (its old content replaced, its memory kept); false where Decode gives
    // nullopt.
    static bool DecodeInto(std::string_view text, std::vector<std::uint8_t>& out);
};

}  // namespace engine
