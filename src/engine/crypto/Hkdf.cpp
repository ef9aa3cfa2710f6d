/*
 * Derives key bytes from a secret with OpenSSL's HKDF in one call, returning either the full
 * length asked for or an empty vector.
 */
#include "engine/crypto/Hkdf.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <memory>

#include "engine/core/Log.h"

namespace engine {

std::vector<std::uint8_t> Hkdf::Sha256(std::span<const std::uint8_t> secret, std::string_view salt,
                                       std::string_view info, std::size_t length) {
    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr), &EVP_KDF_free);
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> ctx(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr,
                                                                 &EVP_KDF_CTX_free);
    // ctx is also null when the fetch failed, so one test covers both. HKDF numbers its 32-byte
    // SHA-256 blocks with a single byte, hence the ceiling of 255 * 32 = 8160.
    if (!ctx || length == 0 || length > 255 * 32) {
        Log::Error("Hkdf: cannot derive " + std::to_string(length) + " bytes");
        return {};
    }
    char digest[] = "SHA256";
    // These entries only point at digest and the caller's buffers, so all of them must stay alive
    // until EVP_KDF_derive returns.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t*>(secret.data()), secret.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(salt.data()), salt.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()), info.size()),
        OSSL_PARAM_construct_end(),
    };
    std::vector<std::uint8_t> out(length);
    if (EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) {
        Log::Error("Hkdf: OpenSSL refused to derive");
        return {};
    }
    return out;
}

}  // namespace engine
