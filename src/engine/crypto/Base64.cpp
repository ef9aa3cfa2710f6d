#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include <array>

namespace engine {
namespace {

// 1 for the 64 characters of the alphabet, 0 for everything else ('=' is handled apart).
constexpr std::array<std::uint8_t, 256> ALPHABET = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = 1;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = 1;
    for (int c = '0'; c <= '9'; ++c) table[c] = 1;
    table['+'] = table['/'] = 1;
    return table;
}();

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> data) {
    std::string out(EncodedSize(data.size()) + 1, '\0');
    out.resize(EncodeTo(data, out.data()));
    return out;
}

std::size_t Base64::EncodeTo(std::span<const std::uint8_t> data, char* out) {
    if (data.empty()) {
        out[0] = '\0';
        return 0;
    }
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out), data.data(), static_cast<int>(data.size()));
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    if (!DecodeInto(text, out)) return std::nullopt;
    return out;
}

bool Base64::DecodeInto(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    if (text.empty()) return true;
    // EVP_DecodeBlock accepts some sloppiness (leading blanks, padding anywhere at the end of a
    // quantum), so the alphabet and the padding are checked here first: at most two '=', and
    // only at the very end.
    std::size_t padding = 0;
    std::size_t body = text.size();
    while (padding < 2 && body > 0 && text[body - 1] == '=') {
        --body;
        ++padding;
    }
    unsigned bad = 0;
    for (std::size_t i = 0; i < body; ++i) bad |= ALPHABET[static_cast<unsigned char>(text[i])] ^ 1u;
    if (bad) return false;
    out.resize(3 * (text.size() / 4));
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0 || static_cast<std::size_t>(written) < padding) {
        out.clear();
        return false;
    }
    out.resize(static_cast<std::size_t>(written) - padding);
    return true;
}

}  // namespace engine
