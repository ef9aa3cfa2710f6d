#include "engine/crypto/Md5.h"

#include <openssl/evp.h>

namespace engine {

std::array<std::uint8_t, 16> Md5::Digest(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, 16> out{};
    unsigned int length = 0;
    // EVP_Digest cannot fail for MD5 with the default provider short of memory exhaustion; a
    // zeroed digest then simply never matches.
    EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_md5(), nullptr);
    return out;
}

}  // namespace engine
