#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

namespace engine {

std::string Base64::Encode(std::span<const std::uint8_t> data) {
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    if (out.empty()) return out;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                        static_cast<int>(data.size()));
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::vector<std::uint8_t>{};
    // EVP_DecodeBlock accepts some sloppiness (leading blanks, padding anywhere at the end of a
    // quantum), so the alphabet and the padding are checked here first.
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                           c == '/';
        if (alpha) {
            if (padding) return std::nullopt;
            continue;
        }
        if (c != '=' || i + 2 < text.size()) return std::nullopt;
        ++padding;
    }
    std::vector<std::uint8_t> out(3 * (text.size() / 4));
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0 || static_cast<std::size_t>(written) < padding) return std::nullopt;
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

}  // namespace engine
